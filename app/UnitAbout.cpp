// SPDX-License-Identifier: MIT
#include "UnitAbout.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "Language.h"
#include "Pictures.h"
#include "sap/SapLogon.h"
#include "sap/TransportChoice.h"
#include "store/Notices.h"
#include "store/UserSettings.h"
#include "widgets/ReadablePalette.h"

TFormAbout::TFormAbout(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(tr("About"));
    setFixedSize(305, 172);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(72);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    m_picture = new QLabel(panel);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(app::AboutPicture(66, 156));
    m_picture->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(m_picture);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Memo1"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette greyed = m_text->palette();
    widgets::SetBaseAndText(greyed, palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    m_text->setPalette(greyed);

    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("ComboBox_language"));
    m_language->addItem(tr("中文"), int(app::UiLanguage::Chinese));
    m_language->addItem(tr("英文"), int(app::UiLanguage::English));
    m_language->setToolTip(tr("界面语言, 下次启动时生效"));
    m_language->setCurrentIndex(m_language->findData(int(app::StartLanguage(store::UserSettings()))));
    connect(m_language, &QComboBox::activated, this,
        [this] { store::Guarded([this] { ComboBox_languageChange(); }); });

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    right->addWidget(m_text, 1);
    right->addWidget(m_language);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(panel);
    layout->addLayout(right, 1);
}

TFormAbout::~TFormAbout() = default;

void TFormAbout::setDatabaseFile(const QString &path)
{
    m_databaseFile = path;
    showText();
}

void TFormAbout::showEvent(QShowEvent *event)
{
    // Read at each showing: the last logon may have changed, and the library
    // is looked for only when someone asks.
    showText();
    QWidget::showEvent(event);
}

void TFormAbout::showText()
{
    const QString transport = sap::LastTransport();
    QStringList lines { tr("Kovalin Version 2.0"), tr("制作: Kovalin 开发者"),
        tr("网站: %1").arg(QStringLiteral("https://www.kovalin.org/")),
        tr("邮件: %1").arg(QStringLiteral("developers@kovalin.org")),
        tr("上次登录: %1").arg(transport.isEmpty() ? tr("尚无") : transport),
        tr("RFC: %1").arg(QString::fromStdU16String(sap::RfcLibraryReport())),
        tr("数据库文件: %1").arg(QDir::toNativeSeparators(m_databaseFile)) };
    // SAP GUI's controls, where there are any (Windows).
    if (const QString sapGui = sap::SapGuiControlsReport(); !sapGui.isEmpty())
        lines.insert(lines.size() - 1, tr("SAP GUI: %1").arg(sapGui));
    m_text->setPlainText(lines.join(u'\n'));
}

void TFormAbout::ComboBox_languageChange()
{
    const auto language = app::UiLanguage(m_language->currentData().toInt());
    store::UserSettings settings;
    if (app::StartLanguage(settings) == language)
        return;
    app::SetChosenLanguage(settings, language);
    store::ShowNotice(tr("界面语言将在下次启动时更改."));
}
