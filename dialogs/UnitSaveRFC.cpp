// SPDX-License-Identifier: MIT
#include "UnitSaveRFC.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ActivationFilter.h"
#include "SystemColours.h"
#include "store/LocalDatabase.h"
#include "store/Notices.h"
#include "store/Workbench.h"
#include "widgets/ReadablePalette.h"

namespace {
// Adds one function name with a typed description to FUNCLIST. FormActivate copies the name from
// the workbench into a disabled field, and Button1Click passes both field texts to the insert, in
// the order of its two placeholders. The statement runs on the workbench's ADOQuery_tmp, so saving
// needs a workbench.
const QString InsertFunction = QStringLiteral("insert into FUNCLIST ([FUNCNAME],[FUNCINFO]) values (?,?)");
}

TFormSaverfc::TFormSaverfc(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormSaverfc"));
    setWindowTitle(tr("保存"));
    resize(380, 90);

    Edit_name = new QLineEdit(this);
    Edit_name->setObjectName(QStringLiteral("Edit_name"));
    Edit_name->setEnabled(false);
    QPalette namePalette = Edit_name->palette();
    widgets::SetBaseAndText(namePalette, dialogs::ScrollBarColour());
    namePalette.setColor(QPalette::Disabled, QPalette::Text, dialogs::GrayTextColour());
    Edit_name->setPalette(namePalette);
    Edit_info = new QLineEdit(this);
    Edit_info->setObjectName(QStringLiteral("Edit_info"));
    Button1 = new QPushButton(tr("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto *fields = new QFormLayout;
    fields->addRow(tr("函数名称"), Edit_name);
    fields->addRow(tr("描述"), Edit_info);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(Button1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    dialogs::ActivationFilter::install(*this, [this] { FormActivate(); });
}

TFormSaverfc::~TFormSaverfc() = default;

void TFormSaverfc::FormActivate()
{
    store::Guarded([this] {
        if (auto *workbench = store::FormMain())
            Edit_name->setText(workbench->Edit_frcnameText());
    });
}

void TFormSaverfc::Button1Click()
{
    store::Guarded([this] {
        auto *workbench = store::FormMain();
        const bool saved = workbench
            && store::ExecSql(
                workbench->ADOQuery_tmp(), InsertFunction, { Edit_name->text(), Edit_info->text() });
        store::ShowNotice(saved ? tr("保存成功.") : tr("保存失败."));
        close();
    });
}
