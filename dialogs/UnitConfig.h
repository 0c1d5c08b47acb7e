// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// The connection profile dialog. Created once at start-up, hidden; shown
// modeless by the workbench's configuration button.
class TFormConfig final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormConfig)

public:
    explicit TFormConfig(QWidget *parent = nullptr);
    ~TFormConfig() override;
};
