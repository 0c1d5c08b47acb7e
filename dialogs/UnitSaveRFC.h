// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The save-function dialog. Created once at start-up, hidden; shown modeless
// by the workbench's "Save RFC" button. Adds the workbench's function name with
// a typed description to FUNCLIST.
class TFormSaverfc final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormSaverfc)

public:
    explicit TFormSaverfc(QWidget *parent = nullptr);
    ~TFormSaverfc() override;

    // Event routines; each runs its body guarded, so no exception leaves it.
    void FormActivate();
    void Button1Click();

private:
    QLineEdit *Edit_name = nullptr;
    QLineEdit *Edit_info = nullptr;
    QPushButton *Button1 = nullptr;
};
