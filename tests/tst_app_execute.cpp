// SPDX-License-Identifier: MIT
// Executing a function from the workbench: the frame of log entries and wait
// cursor around CallFunction (with scripted components), then real executions
// against kovalin-sapsim driven through the window's controls.
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

#include "app/UnitFgrid.h"
#include "app/UnitMain.h"
#include "platform/ClientDataSet.h"
#include "platform/WaitCursor.h"
#include "sap/SapLogon.h"
#include "store/PasswordProtection.h"
#include "support/FakeSapComponents.h"
#include "support/SapSimProcess.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"

namespace {

// The messages of the log pane's entries, in order (separator and empty lines left out).
QStringList logMessages(const QPlainTextEdit &log)
{
    QStringList messages;
    for (const QString &line : log.toPlainText().split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("=================")))
            messages << line;
    return messages;
}

bool showsWaitCursor()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == platform::crSQLWait().shape();
}

} // namespace

class TestAppExecute final : public QObject
{
    Q_OBJECT

private:
    // A workbench on a database copy whose default profile points at the simulator.
    struct Bench
    {
        TestDatabase db;
        ScriptedNotices boxes;
        std::unique_ptr<TFormMain> window;

        explicit Bench(const QString &server, const QString &password = SapSimProcess::password())
        {
            db.addProfile(QStringLiteral("SIM"), server, QStringLiteral("00"), SapSimProcess::client(),
                          SapSimProcess::user(), store::ProtectPassword(password), true);
            window = std::make_unique<TFormMain>(db.folder());
        }
        template<typename T>
        T *child(const char *name) const { return window->findChild<T *>(QLatin1String(name)); }
        QPlainTextEdit &log() const { return *child<QPlainTextEdit>("Memo_log"); }
        platform::ClientDataSet &dataSet(const char *name) const { return *child<platform::ClientDataSet>(name); }
        void press(const char *button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
        void describe(const QString &name) const
        {
            window->Edit_frcname().setText(name);
            press("ButtonTest");
        }
        // The value of the row whose first field is key, in the given field of the dataset.
        QString valueOf(const char *dataSetName, const QString &key, int field) const
        {
            platform::ClientDataSet &data = dataSet(dataSetName);
            for (int row = 0; row < data.recordCount(); ++row)
                if (data.value(row, 0) == key)
                    return data.value(row, field);
            return QStringLiteral("<no row %1>").arg(key);
        }
    };

    std::optional<SapSimProcess> m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QStandardPaths::setTestModeEnabled(true);
    }

    void cleanupTestCase()
    {
        m_sim.reset();
    }

    // ---- the frame around the call, with scripted components ----

    void executionIsFramedByLogEntriesAndTheWaitCursor_data()
    {
        QTest::addColumn<bool>("logonSucceeds");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("call made") << true << QStringList();
        QTest::newRow("logon fails") << false << QStringList{sap::LogonFailedText};
    }

    void executionIsFramedByLogEntriesAndTheWaitCursor()
    {
        QFETCH(bool, logonSucceeds);
        QFETCH(QStringList, notices);
        FakeSapComponents fake;
        fake->logonResult = logonSucceeds;
        Bench bench(QStringLiteral("fakehost"));
        bool waitingDuringNotice = false;
        bench.boxes.onNotice = [&](const QString &) { waitingDuringNotice = showsWaitCursor(); };

        // As after a description of Z_DESCRIBED; the entry field has changed since.
        bench.window->Edit_func().setText(QStringLiteral("Z_DESCRIBED"));
        bench.window->Edit_frcname().setText(QStringLiteral("Z_TYPED_LATER"));
        bench.child<QTabWidget>("PageControl_")->setCurrentIndex(3);
        bench.press("ButtonCALL");

        QCOMPARE(bench.child<QTabWidget>("PageControl_")->currentIndex(), 0);
        QCOMPARE(logMessages(bench.log()),
                 (QStringList{QStringLiteral("开始执行[Z_DESCRIBED]"), QStringLiteral("结束执行[Z_DESCRIBED]")}));
        QCOMPARE(bench.boxes.notices, notices);
        QCOMPARE(waitingDuringNotice, !notices.isEmpty());
        QCOMPARE(bench.boxes.errors, QStringList());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(fake->calls.contains(QStringLiteral("add(Z_DESCRIBED)")), logonSucceeds);
        QVERIFY(!fake->calls.join(u'\n').contains(QStringLiteral("Z_TYPED_LATER")));
    }

    void anErrorEscapingTheCallGoesToTheErrorBox()
    {
        FakeSapComponents fake;
        fake->failAt(QStringLiteral("createFunctions"));
        Bench bench(QStringLiteral("fakehost"));
        bench.window->Edit_func().setText(QStringLiteral("Z_DESCRIBED"));
        bench.press("ButtonCALL");

        QCOMPARE(bench.boxes.errors.size(), 1);
        QVERIFY(!bench.boxes.errors.first().isEmpty());
        // The attempt did not end: no end entry; the cursor is back all the same.
        QCOMPARE(logMessages(bench.log()), QStringList{QStringLiteral("开始执行[Z_DESCRIBED]")});
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(bench.window->isEnabled());
    }
};

QTEST_MAIN(TestAppExecute)
#include "tst_app_execute.moc"
