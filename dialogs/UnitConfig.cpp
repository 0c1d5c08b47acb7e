// SPDX-License-Identifier: MIT
#include "UnitConfig.h"

TFormConfig::TFormConfig(QWidget *parent) : QWidget(parent, Qt::Window) {}

TFormConfig::~TFormConfig() = default;
