// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// The save-function dialog. Created once at start-up, hidden; shown modeless
// by the workbench's "Save RFC" button.
class TFormSaverfc final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormSaverfc)

public:
    explicit TFormSaverfc(QWidget *parent = nullptr);
    ~TFormSaverfc() override;
};
