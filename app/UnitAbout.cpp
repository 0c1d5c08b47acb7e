// SPDX-License-Identifier: MIT
#include "UnitAbout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "Pictures.h"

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
    m_text->setPlainText(QStringLiteral("Kovalin Version 2.0\n"
                                        "Made by the Kovalin developers\n"
                                        "Web: https://www.kovalin.org/\n"
                                        "Mail: developers@kovalin.org"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(panel);
    layout->addWidget(m_text, 1);
}

TFormAbout::~TFormAbout() = default;
