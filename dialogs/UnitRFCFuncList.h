// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// The favourite-function list. Created once at start-up, hidden; shown
// modeless by the workbench's "...." button.
class TFormRFCFuncList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormRFCFuncList)

public:
    explicit TFormRFCFuncList(QWidget *parent = nullptr);
    ~TFormRFCFuncList() override;
};
