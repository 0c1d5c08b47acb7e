// SPDX-License-Identifier: MIT
#include "UnitSaveRFC.h"

TFormSaverfc::TFormSaverfc(QWidget *parent) : QWidget(parent, Qt::Window) {}

TFormSaverfc::~TFormSaverfc() = default;
