// SPDX-License-Identifier: MIT
#include "UnitRFCFuncList.h"

TFormRFCFuncList::TFormRFCFuncList(QWidget *parent) : QWidget(parent, Qt::Window) {}

TFormRFCFuncList::~TFormRFCFuncList() = default;
