// SPDX-License-Identifier: MIT
// The controls of the connection profile dialog and their arrangement.
#include "UnitConfig.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/AdoQuery.h"

namespace {

// The password field shows one "*" per character, whatever the platform style
// would draw.
class StarPasswordStyle final : public QProxyStyle
{
public:
    // The hint's return value is the character code itself; other hints go on to the underlying
    // style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Passes the arguments after the name to the widget's constructor. A widget made without a parent
// belongs to nobody until a toolbar or an installed layout takes it in.
template <typename Widget, typename... Args> Widget *named(const char *name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

void TFormConfig::buildLayout()
{
    setWindowTitle(tr("Config"));
    resize(500, 340);

    ListBox_cfg = named<QListWidget>("ListBox_cfg");
    ListBox_cfg->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox_cfg->setFixedWidth(150);
    ListBox_cfg->installEventFilter(this);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar_cfg"));
    Button_add = named<QPushButton>("Button_add", tr("添加"));
    Button_del = named<QPushButton>("Button_del", tr("删除"));
    Button_edit = named<QPushButton>("Button_edit", tr("修改"));
    for (auto *button : { Button_add, Button_del, Button_edit })
        toolBar->addWidget(button);
    Button_import = named<QPushButton>("Button_import", tr("导入…"));
    toolBar->addWidget(Button_import);
    // Every button stays in view, "导入…" too, however narrow the dialog is
    // made: the bar never hides one behind its extension button.
    toolBar->setMinimumWidth(toolBar->sizeHint().width());

    Edit_depict = named<QLineEdit>("Edit_depict");
    Edit_app = named<QLineEdit>("Edit_app");
    Edit_system = named<QLineEdit>("Edit_system");
    Edit_sysnum = named<QLineEdit>("Edit_sysnum");
    Edit_client = named<QLineEdit>("Edit_client");
    Edit_user = named<QLineEdit>("Edit_user");
    Edit_pwd = named<QLineEdit>("Edit_pwd");
    Edit_pwd->setEchoMode(QLineEdit::Password);
    auto *starStyle = new StarPasswordStyle;
    starStyle->setParent(this);
    Edit_pwd->setStyle(starStyle);

    auto *connectionGroup = named<QGroupBox>("GroupBox_connection", tr("系统连接参数"));
    auto *connectionForm = new QFormLayout(connectionGroup);
    connectionForm->addRow(tr("描述"), Edit_depict);
    connectionForm->addRow(tr("应用服务器"), Edit_app);
    connectionForm->addRow(tr("实例编号"), Edit_system);
    connectionForm->addRow(tr("系统编号"), Edit_sysnum);
    // The row key of the profile shown; it is never visible.
    Edit_id = named<QLineEdit>("Edit_id", connectionGroup);
    Edit_id->hide();

    auto *logonGroup = named<QGroupBox>("GroupBox_logon", tr("系统登陆参数"));
    auto *logonForm = new QFormLayout(logonGroup);
    logonForm->addRow(tr("客户端"), Edit_client);
    logonForm->addRow(tr("用户"), Edit_user);
    logonForm->addRow(tr("密码"), Edit_pwd);

    // One label column across both groups, so the fields line up.
    int labelWidth = 0;
    for (auto *form : { connectionForm, logonForm }) {
        for (int row = 0; row < form->rowCount(); ++row)
            labelWidth
                = qMax(labelWidth, form->itemAt(row, QFormLayout::LabelRole)->widget()->sizeHint().width());
    }
    for (auto *form : { connectionForm, logonForm }) {
        for (int row = 0; row < form->rowCount(); ++row)
            form->itemAt(row, QFormLayout::LabelRole)->widget()->setMinimumWidth(labelWidth);
    }

    CheckBox_default = named<QCheckBox>("CheckBox_default", tr("默认连接"));
    Button_close = named<QPushButton>("Button_close", tr("关闭"));
    Button_save = named<QPushButton>("Button_save", tr("保存"));
    Button_test = named<QPushButton>("Button_test", tr("连接测试"));
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(CheckBox_default);
    bottomRow->addStretch();
    bottomRow->addWidget(Button_close);
    bottomRow->addWidget(Button_save);
    bottomRow->addWidget(Button_test);

    auto *right = new QVBoxLayout;
    right->addWidget(toolBar);
    right->addWidget(connectionGroup);
    right->addWidget(logonGroup);
    right->addStretch();
    right->addLayout(bottomRow);

    auto *columns = new QHBoxLayout(this);
    columns->addWidget(ListBox_cfg);
    columns->addLayout(right, 1);

    ADOQuery_cfg = new platform::AdoQuery(this);
    ADOQuery_cfg->setObjectName(QStringLiteral("ADOQuery_cfg"));

    connect(ListBox_cfg, &QListWidget::itemClicked, this, [this] { ListBox_cfgClick(); });
    connect(Button_add, &QPushButton::clicked, this, [this] { Button_addClick(); });
    connect(Button_del, &QPushButton::clicked, this, [this] { Button_delClick(); });
    connect(Button_edit, &QPushButton::clicked, this, [this] { Button_editClick(); });
    connect(Button_import, &QPushButton::clicked, this, [this] { Button_importClick(); });
    connect(Button_save, &QPushButton::clicked, this, [this] { Button_saveClick(); });
    connect(Button_close, &QPushButton::clicked, this, [this] { Button_closeClick(); });
    connect(Button_test, &QPushButton::clicked, this, [this] { Button_testClick(); });
}

// ClearFields and SetEditState work through this list. A new input field has to be added here, or
// it would keep its old text and stay open for typing while browsing. Edit_id is left out because
// it is neither shown nor edited.
QList<QLineEdit *> TFormConfig::visibleFields() const
{
    return { Edit_system, Edit_client, Edit_app, Edit_sysnum, Edit_user, Edit_pwd, Edit_depict };
}
