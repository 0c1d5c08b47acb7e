// SPDX-License-Identifier: MIT
// The workbench as a daily user drives it: from the keyboard (Enter in the
// name field describes, F8 executes, Ctrl+S saves the function; the log pane
// is read-only, bounded and saves itself), and what it remembers from one run
// to the next (window, splitters, grid columns, the functions described last).
// Against kovalin-sapsim on loopback, the window driven by object names.
#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "app/Program.h"
#include "app/UnitMain.h"
#include "dialogs/UnitFuncSearch.h"
#include "dialogs/UnitSaveRFC.h"
#include "store/UserSettings.h"
#include "support/SapSimProcess.h"
#include "support/TestMain.h"
#include "support/WindowActivation.h"
#include "tst_app_workbenchfixture.h"
#include "widgets/DataGrid.h"

namespace {

// The cell of the grid in the row whose first shown column holds key, in the
// column titled title; invalid when there is none.
QModelIndex CellOf(const widgets::DataGrid &grid, const QString &key, const QString &title)
{
    const QAbstractItemModel *model = grid.model();
    const QHeaderView *header = grid.horizontalHeader();
    const int first = header->logicalIndex(0);
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!header->isSectionHidden(c) && model->headerData(c, Qt::Horizontal).toString() == title)
            column = c;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, first).data().toString() == key)
            return column < 0 ? QModelIndex() : model->index(row, column);
    return {};
}

} // namespace

class TestAppHabits final : public QObject
{
    Q_OBJECT

    std::optional<SapSimProcess> m_sim;

    // A workbench made and shown as the program makes it, and made active.
    std::unique_ptr<SimWorkbench> start() const { return StartShownWorkbench(m_sim->url()); }

private Q_SLOTS:
    void initTestCase()
    {
        m_sim.emplace();
        QVERIFY2(m_sim->start(), qPrintable(m_sim->standardError()));
    }
    void cleanupTestCase() { m_sim.reset(); }
    void cleanup() { QFile::remove(store::UserSettings::path()); }

    // ---- the keyboard ----

    // Typed and pressed as a user does: the name into the field that has the
    // focus at start, Enter; a value into the import grid and, without
    // leaving the cell, F8: the value typed is the one sent.
    void describeWithEnterExecuteWithF8()
    {
        const auto b = start();
        QVERIFY(b);
        QTRY_COMPARE(QApplication::focusWidget(), &b->window->Edit_frcname());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("STFC_CONNECTION"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(b->window->Edit_func().text(), QStringLiteral("STFC_CONNECTION"));
        QVERIFY(logMessages(b->log()).contains(QStringLiteral("已连接[STFC_CONNECTION]")));

        auto *grid = b->onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imp");
        QVERIFY(grid);
        const QModelIndex value = CellOf(*grid, QStringLiteral("REQUTEXT"), QStringLiteral("值"));
        QVERIFY(value.isValid());
        grid->setFocus();
        grid->setCurrentIndex(value);
        QTest::keyClick(grid, Qt::Key_F2);
        QTRY_VERIFY(grid->isEditing());
        const QString typed = QStringLiteral("typed, then F8 %1").arg(QString(200, u'x'));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);

        QVERIFY(logMessages(b->log()).contains(QStringLiteral("结束执行[STFC_CONNECTION]")));
        QVERIFY(!grid->isEditing());
        auto *exports = b->onPage<widgets::DataGrid>(QStringLiteral("Export"), "DBGrid_exp");
        QVERIFY(exports);
        QCOMPARE(CellOf(*exports, QStringLiteral("ECHOTEXT"), QStringLiteral("值")).data().toString(), typed);
        QCOMPARE(b->boxes.notices, QStringList());
    }

    // Enter on a name with '*' searches: the list of matches opens.
    void enterOnAPatternSearches()
    {
        const auto b = start();
        QVERIFY(b);
        QTRY_COMPARE(QApplication::focusWidget(), &b->window->Edit_frcname());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("STFC*"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *list = b->window->findChild<TFormFuncSearch *>();
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(b->window->Edit_func().text(), QString());
        list->close();
    }

    // Ctrl+S opens "Save RFC" for the described function; the tool tips name the keys.
    void saveWithCtrlSAndTheKeysInToolTips()
    {
        const auto b = start();
        QVERIFY(b);
        b->describe(QStringLiteral("STFC_CONNECTION"));
        QCOMPARE(b->window->Edit_func().text(), QStringLiteral("STFC_CONNECTION"));
        QTest::keyClick(b->window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(b->window->FormSaverfc());
        QTRY_VERIFY(b->window->FormSaverfc()->isVisible());
        b->window->FormSaverfc()->close();

        QVERIFY(b->child<QPushButton>("ButtonCALL")->toolTip().contains(QStringLiteral("F8")));
        QVERIFY(b->child<QPushButton>("Button1")->toolTip().contains(QStringLiteral("Ctrl+S")));
        QVERIFY(b->child<QPushButton>("ButtonTest")->toolTip().contains(QStringLiteral("Return")));
        QVERIFY(b->window->Edit_frcname().toolTip().contains(QStringLiteral("Enter")));
    }

    // The log takes no typing, keeps its last lines only, and "保存日志…" in
    // its menu writes what it shows.
    void logIsReadOnlyBoundedAndSaved()
    {
        const auto b = start();
        QVERIFY(b);
        QPlainTextEdit &log = b->log();
        QVERIFY(log.isReadOnly());
        log.setFocus();
        QTest::keyClicks(&log, QStringLiteral("typed"));
        QCOMPARE(log.toPlainText(), QString());

        for (int i = 0; i < TFormMain::LogLineLimit + 500; ++i)
            log.appendPlainText(QStringLiteral("line %1").arg(i));
        QCOMPARE(log.blockCount(), TFormMain::LogLineLimit);
        QVERIFY(log.toPlainText().endsWith(QStringLiteral("line %1").arg(TFormMain::LogLineLimit + 499)));

        Q_EMIT log.customContextMenuRequested(QPoint(10, 10));
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = b->window->findChild<QMenu *>(QStringLiteral("Menu_log"))) && menu->isVisible());
        auto *saveLog = menu->findChild<QAction *>(QStringLiteral("Action_saveLog"));
        QVERIFY(saveLog && saveLog->isEnabled());
        QCOMPARE(saveLog->text(), QStringLiteral("保存日志…"));
        saveLog->trigger();
        menu->close();
        auto *dialog = b->window->findChild<QFileDialog *>(QStringLiteral("FileDialog_log"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("日志.txt"));
        Q_EMIT dialog->fileSelected(path);
        dialog->close();
        QCOMPARE(b->boxes.notices, QStringList { QStringLiteral("日志已保存.") });
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), log.toPlainText());
        // Export dialogs start where the last file went.
        QCOMPARE(store::ExportFolder(), folder.path());
    }

    // ---- what is remembered ----

    // A window resized, its splitters and columns moved and two functions
    // described comes back so, made anew; the completer offers the functions,
    // newest first.
    void stateSurvivesARestart()
    {
        const QSize size(1300, 700);
        QList<int> splitterSizes;
        int columnWidth = 0;
        {
            const auto b = start();
            QVERIFY(b);
            QCOMPARE(b->window->size(), QSize(1008, 605));
            b->window->resize(size);
            QTRY_COMPARE(b->window->size(), size);
            auto *splitter = b->onPage<QSplitter>(QStringLiteral("Import"), "Splitter_imp");
            QVERIFY(splitter);
            splitter->setSizes({ 300, 900 });
            splitterSizes = splitter->sizes();
            // The third column, "值", made wider as by dragging its edge; the
            // descriptions that follow keep that width.
            auto *grid = b->child<widgets::DataGrid>("DBGrid_imp");
            columnWidth = 333;
            grid->horizontalHeader()->resizeSection(grid->horizontalHeader()->logicalIndex(2), columnWidth);
            b->describe(QStringLiteral("STFC_CONNECTION"));
            b->describe(QStringLiteral("STFC_STRUCTURE"));
            b->describe(QStringLiteral("STFC_CONNECTION"));
            QVERIFY(b->window->close());
        }
        const auto b = start();
        QVERIFY(b);
        QCOMPARE(b->window->size(), size);
        auto *splitter = b->onPage<QSplitter>(QStringLiteral("Import"), "Splitter_imp");
        QVERIFY(splitter);
        QCOMPARE(splitter->sizes(), splitterSizes);
        auto *grid = b->child<widgets::DataGrid>("DBGrid_imp");
        QCOMPARE(
            grid->horizontalHeader()->sectionSize(grid->horizontalHeader()->logicalIndex(2)), columnWidth);
        QCompleter *completer = b->window->Edit_frcname().completer();
        QVERIFY(completer);
        QCOMPARE(qobject_cast<QStringListModel *>(completer->model())->stringList(),
            (QStringList { QStringLiteral("STFC_CONNECTION"), QStringLiteral("STFC_STRUCTURE") }));

        // Closed as it came back (its pages made, nothing moved), the window
        // leaves the file alone: it is not written again. (Where it stands is
        // kept first: without a window manager, a window put back comes up
        // lower by its title bar.)
        store::UserSettings().setValue(store::settings::WindowGeometry, b->window->saveGeometry());
        const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
        QFile kept(store::UserSettings::path());
        QVERIFY(kept.open(QIODevice::ReadWrite));
        QVERIFY(kept.setFileTime(yesterday, QFileDevice::FileModificationTime));
        kept.close();
        QVERIFY(b->window->close());
        QVERIFY(QFileInfo(store::UserSettings::path()).lastModified() < yesterday.addSecs(3600));
    }

    // At most the last 20 functions are kept, each once.
    void recentFunctionsAreBounded()
    {
        for (int i = 0; i < store::RecentFunctionLimit + 5; ++i)
            store::RememberFunction(QStringLiteral("Z_%1").arg(i));
        store::RememberFunction(QStringLiteral("Z_10"));
        const QStringList recent = store::RecentFunctions();
        QCOMPARE(recent.size(), store::RecentFunctionLimit);
        QCOMPARE(recent.first(), QStringLiteral("Z_10"));
        QCOMPARE(recent.count(QStringLiteral("Z_10")), 1);
        QCOMPARE(recent.at(1), QStringLiteral("Z_%1").arg(store::RecentFunctionLimit + 4));
        QVERIFY(!recent.contains(QStringLiteral("Z_0")));
    }
};

KOVALIN_TEST_MAIN(TestAppHabits)
#include "tst_app_habits.moc"
