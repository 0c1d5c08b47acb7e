// SPDX-License-Identifier: MIT
#include "UnitAbout.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Language.h"
#include "Pictures.h"
#include "sap/SapLogon.h"
#include "sap/TransportChoice.h"
#include "store/Notices.h"
#include "store/UserSettings.h"
#include "widgets/ReadablePalette.h"

namespace {

// The box's size before any text is in it, and its least size after.
constexpr QSize FirstSize(305, 172);
// The picture's panel on the left.
constexpr int PanelWidth = 72;

} // namespace

TFormAbout::TFormAbout(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(tr("About"));
    setFixedSize(FirstSize);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(PanelWidth);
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
    // Long lines (the RFC library's report names every place it looked)
    // wrap: the box is sized to show them whole (fitToText).
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
    fitToText();
}

void TFormAbout::fitToText()
{
    // The box takes the size of its text: a line wider than two thirds of the
    // screen wraps there, and the height grows with the lines (at most to the
    // screen's). Never smaller than its first size.
    const QSize screenSize = screen() ? screen()->availableGeometry().size() : QSize(1024, 768);
    const int widthCap = std::max(FirstSize.width(), screenSize.width() * 2 / 3);
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * m_text->frameWidth();
    const int besideText = margins.left() + margins.right() + PanelWidth + layout()->spacing() + frame;

    const QTextDocument &document = *m_text->document();
    const qreal margin = document.documentMargin();
    const QFontMetricsF metrics(document.defaultFont());
    qreal widest = 0;
    for (const QString &line : m_text->toPlainText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // A pixel or two over, for rounding and the cursor.
    const int textWidth = std::min(int(std::ceil(widest + 2 * margin)) + 2, widthCap - besideText);

    // The height of the lines wrapped at that width, laid out as the text's
    // own layout lays them out.
    qreal height = 2 * margin;
    for (const QString &line : m_text->toPlainText().split(u'\n')) {
        QTextLayout lines(line, document.defaultFont());
        lines.setTextOption(document.defaultTextOption());
        lines.beginLayout();
        for (QTextLine wrapped = lines.createLine(); wrapped.isValid(); wrapped = lines.createLine()) {
            wrapped.setLeadingIncluded(true);
            wrapped.setLineWidth(textWidth - 2 * margin);
            height += wrapped.height();
        }
        lines.endLayout();
    }

    m_text->setMinimumSize(textWidth + frame, int(std::ceil(height)) + 2 + frame);
    layout()->activate();
    setFixedSize(
        layout()->minimumSize().expandedTo(FirstSize).boundedTo(QSize(widthCap, screenSize.height())));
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
