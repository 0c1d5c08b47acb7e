// SPDX-License-Identifier: MIT
// The workbench at the keyboard: Enter in the name field describes (or
// searches), F8 executes as SAP's own test screen does, Ctrl+S saves the
// function; the log pane is read-only, keeps its last lines and saves itself.
#include "UnitMain.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>

#include "store/Notices.h"
#include "store/UserSettings.h"
#include "widgets/DataGrid.h"

namespace {

// The keys that press the buttons, named in their tool tips.
QKeySequence ExecuteKey()
{
    return QKeySequence(Qt::Key_F8);
}
QKeySequence SaveFunctionKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_S);
}

// A cell being typed into is finished first, as a click on a button would
// finish it. False when the grid kept its editor (the value was refused).
bool FinishTyping()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<widgets::DataGrid *>(w)) {
            grid->commitEdit();
            return !grid->isEditing();
        }
    }
    return true;
}

QString WithKey(const QString &what, const QKeySequence &key)
{
    return what + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + u')';
}

} // namespace

void TFormMain::bindKeys()
{
    connect(m_ui.Edit_frcname, &QLineEdit::returnPressed, m_ui.ButtonTest, &QPushButton::click);
    auto *execute = new QShortcut(ExecuteKey(), this);
    execute->setObjectName(QStringLiteral("Shortcut_execute"));
    connect(execute, &QShortcut::activated, this, [this] {
        if (FinishTyping())
            m_ui.ButtonCALL->click();
    });
    auto *save = new QShortcut(SaveFunctionKey(), this);
    save->setObjectName(QStringLiteral("Shortcut_saveRFC"));
    connect(save, &QShortcut::activated, this, [this] {
        if (FinishTyping())
            m_ui.Button1->click();
    });

    m_ui.Edit_frcname->setToolTip(tr("函数模块名 (Enter: 读取接口; 含 * 时查找)"));
    m_ui.ButtonTest->setToolTip(WithKey(tr("读取函数接口"), QKeySequence(Qt::Key_Return)));
    m_ui.ButtonCALL->setToolTip(WithKey(tr("执行函数"), ExecuteKey()));
    m_ui.Button1->setToolTip(WithKey(tr("保存为收藏函数"), SaveFunctionKey()));
    m_ui.Edit_frcname->setFocus(Qt::OtherFocusReason);

    // Read-only, and bounded: about the last 5,000 entries (three lines or more each).
    m_ui.Memo_log->setReadOnly(true);
    m_ui.Memo_log->setMaximumBlockCount(LogLineLimit);
    m_ui.Memo_log->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui.Memo_log, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = m_ui.Memo_log->createStandardContextMenu(at);
        menu->setObjectName(QStringLiteral("Menu_log"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        QAction *saveLog = menu->addAction(tr("保存日志…"), this, &TFormMain::saveLog);
        saveLog->setObjectName(QStringLiteral("Action_saveLog"));
        saveLog->setEnabled(!m_ui.Memo_log->document()->isEmpty());
        menu->popup(m_ui.Memo_log->viewport()->mapToGlobal(at));
    });
}

void TFormMain::saveLog()
{
    // One dialog, made on first use, that remembers its folder.
    auto *dialog = findChild<QFileDialog *>(QStringLiteral("FileDialog_log"));
    if (!dialog) {
        dialog = new QFileDialog(this, tr("保存日志"), store::ExportFolder(), tr("文本 (*.txt)"));
        dialog->setObjectName(QStringLiteral("FileDialog_log"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("txt"));
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
            store::Guarded([&] {
                QSaveFile file(path);
                const bool written = file.open(QIODevice::WriteOnly)
                    && file.write(m_ui.Memo_log->toPlainText().toUtf8()) >= 0 && file.commit();
                if (written)
                    store::RememberExportFolder(path);
                store::ShowNotice(written ? tr("日志已保存.") : tr("日志保存失败."));
            });
        });
    }
    dialog->selectFile(QStringLiteral("kovalin-log.txt"));
    dialog->open();
}
