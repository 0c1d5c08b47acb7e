// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;

// The About box: a picture on the left, the version and the makers on the
// right, and below them the transport of the last logon and what became of
// SAP's NetWeaver RFC library; under them the choice of the user interface's
// language, kept in the user's settings for the next start. Created once,
// hidden; closing it only hides it.
class TFormAbout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormAbout)

public:
    explicit TFormAbout(QWidget *parent = nullptr);
    ~TFormAbout() override;

    // The database file the workbench uses, named in the text.
    void setDatabaseFile(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Keeps the language chosen in ComboBox_language for the next start.
    void ComboBox_languageChange();

    void showText();
    // Sizes the box to its text: wrapped at two thirds of the screen, as
    // high as its lines, no smaller than its first size.
    void fitToText();

    QString m_databaseFile;
    QLabel *m_picture = nullptr;
    QComboBox *m_language = nullptr;
    QPlainTextEdit *m_text = nullptr;
};
