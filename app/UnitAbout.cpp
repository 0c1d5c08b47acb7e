// SPDX-License-Identifier: MIT
#include "UnitAbout.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "Pictures.h"
#include "sap/SapLogon.h"
#include "sap/TransportChoice.h"

TFormAbout::TFormAbout(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About"));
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
    greyed.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_text->setPalette(greyed);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(panel);
    layout->addWidget(m_text, 1);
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
    const QString sapGui = sap::SapGuiControlsReport(); // empty off Windows
    m_text->setPlainText(QStringLiteral("Kovalin Version 2.0\n"
                                        "Made by the Kovalin developers\n"
                                        "Web: https://www.kovalin.org/\n"
                                        "Mail: developers@kovalin.org\n")
        + QStringLiteral("Last logon: ") + (transport.isEmpty() ? QStringLiteral("none yet") : transport)
        + QStringLiteral("\nRFC: ") + QString::fromStdU16String(sap::RfcLibraryReport())
        + (sapGui.isEmpty() ? QString() : QStringLiteral("\nSAP GUI: ") + sapGui)
        + QStringLiteral("\n数据库文件: ") + QDir::toNativeSeparators(m_databaseFile));
}
