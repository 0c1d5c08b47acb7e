// SPDX-License-Identifier: MIT
// Start-up of the workbench against real database files: caption, notices and
// the standard error box, the default profile, and RefreshCaption.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include "app/Program.h"
#include "app/UnitAbout.h"
#include "app/UnitMain.h"
#include "dialogs/UnitConfig.h"
#include "dialogs/UnitRFCFuncList.h"
#include "dialogs/UnitSaveRFC.h"
#include "store/LocalDatabase.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/WorkbenchPages.h"
#include "widgets/DataGrid.h"

namespace {

const QString NoDefault = QStringLiteral("Kovalin [ 尚未配置默认服务器 ]");
const QString Missing = QStringLiteral("配置文件不存在.");

// What lies where the workbench looks for kovalindb.mdb.
enum class Folder {
    NoFile,
    EmptyFile,
    NotADatabase,
    NoSapconfig,
    NoDefault,
    OneDefault,
    NullServer,
    TwoDefaults,
};

// A folder prepared for one case: a copy of the delivered database, or a
// temporary folder holding something else (or nothing).
struct PreparedFolder
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<QTemporaryDir> plain;
    QString path() const { return database ? database->folder() : plain->path(); }
};

PreparedFolder prepare(Folder kind)
{
    PreparedFolder folder;
    if (kind == Folder::NoFile || kind == Folder::EmptyFile || kind == Folder::NotADatabase) {
        folder.plain = std::make_unique<QTemporaryDir>();
        QFile file(folder.plain->filePath(store::DatabaseFileName()));
        if (kind == Folder::EmptyFile)
            file.open(QIODevice::WriteOnly);
        if (kind == Folder::NotADatabase) {
            file.open(QIODevice::WriteOnly);
            for (int i = 0; i < 64; ++i)
                file.write("These lines are plain text and no database at all.\n");
        }
        return folder;
    }
    folder.database = std::make_unique<TestDatabase>();
    TestDatabase &db = *folder.database;
    switch (kind) {
    case Folder::NoSapconfig:
        db.exec(QStringLiteral("DROP TABLE sapconfig"));
        break;
    case Folder::NoDefault:
        db.addProfile(QStringLiteral("DEV"), QStringLiteral("saphost"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("USER"), QString(), false);
        break;
    case Folder::OneDefault:
        db.addProfile(QStringLiteral("QAS"), QStringLiteral("saphost"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("USER"), QString(), false);
        db.addProfile(QStringLiteral("生产系统"), QStringLiteral("prd.example"), QStringLiteral("01"),
            QStringLiteral("800"), QStringLiteral("USER"), QString(), true);
        break;
    case Folder::NullServer:
        db.exec(QStringLiteral("UPDATE sapconfig SET ip = NULL WHERE id = ?"),
            { db.addProfile(QStringLiteral("DEV"), QStringLiteral("saphost"), QStringLiteral("00"),
                QStringLiteral("001"), QStringLiteral("USER"), QString(), true) });
        break;
    case Folder::TwoDefaults:
        db.addProfile(QStringLiteral("FIRST"), QStringLiteral("one"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("USER"), QString(), true);
        db.addProfile(QStringLiteral("SECOND"), QStringLiteral("two"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("USER"), QString(), true);
        break;
    default:
        break;
    }
    return folder;
}

} // namespace

Q_DECLARE_METATYPE(Folder)

class TestAppStartup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs first: nothing before it may have read an image or sent a request.
    // The tool bars (with those of the parameter pages, opened as a user opens
    // them) keep a picture on their extension buttons, and no image format
    // plugin is loaded for it; libcurl is not loaded either.
    void startLoadsNoImagePlugin()
    {
        TestDatabase db;
        db.addProfile(QStringLiteral("DEV"), QStringLiteral("devhost"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("USER"), QString(), true);
        ScriptedNotices boxes;
        const auto workbench = app::StartWorkbench(db.folder());
        // The caption's query ran on the driver loaded beside the window's building.
        QCOMPARE(workbench->windowTitle(), QStringLiteral("Kovalin [DEV ][ devhost ] "));
        QVERIFY(OpenWorkbenchPage(*workbench, QStringLiteral("Import")));
        QVERIFY(OpenWorkbenchPage(*workbench, QStringLiteral("Export")));
        const auto bars = workbench->findChildren<QToolBar *>();
        QVERIFY(bars.size() >= 3);
        for (const QToolBar *bar : bars) {
            const auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
            QVERIFY2(extension && !extension->icon().isNull(), qPrintable(bar->objectName()));
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            QSKIP("no /proc/self/maps to read the loaded libraries from");
        const QByteArray loaded = maps.readAll();
        QVERIFY2(!loaded.contains("/imageformats/"), "an image format plugin was loaded");
        // libcurl is opened by the first request only.
        QVERIFY2(!loaded.contains("libcurl"), "libcurl was loaded");
        QCOMPARE(boxes.errors, QStringList());
    }

    // Only the first page is made with the window. Each other page gets its
    // grids the first time it is shown, once, and the window's smallest size
    // is the same before and after.
    void otherPagesAreMadeWhenFirstShown()
    {
        TestDatabase db;
        ScriptedNotices boxes;
        const auto workbench = app::StartWorkbench(db.folder());
        QVERIFY(QTest::qWaitForWindowExposed(workbench.get()));
        const QSize smallest = workbench->minimumSizeHint();
        const auto grids = [&] { return workbench->findChildren<widgets::DataGrid *>().size(); };
        QCOMPARE(grids(), 0);
        const struct
        {
            const char *page;
            QStringList grids;
        } pages[] = {
            { "Export", { "DBGrid_exp", "DBGrid_exps" } },
            { "Import", { "DBGrid_imp", "DBGrid_imps" } },
            { "Tables", { "DBGrid_tab" } },
        };
        qsizetype made = 0;
        for (const auto &page : pages) {
            QCOMPARE(grids(), made);
            QVERIFY(OpenWorkbenchPage(*workbench, QLatin1String(page.page)));
            for (const QString &name : page.grids) {
                const auto *grid = workbench->findChild<widgets::DataGrid *>(name);
                QVERIFY2(grid && grid->isVisible(), qPrintable(name));
            }
            made += page.grids.size();
        }
        QCOMPARE(grids(), made);
        QVERIFY(OpenWorkbenchPage(*workbench, QStringLiteral("Import")));
        QVERIFY(OpenWorkbenchPage(*workbench, QStringLiteral("Attributes")));
        QCOMPARE(grids(), made);
        QCOMPARE(workbench->minimumSizeHint(), smallest);
        QCOMPARE(boxes.errors, QStringList());
    }

    void caption_data()
    {
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("errorText"); // part of the one error box's text; null: no box
        QTest::addColumn<bool>("connected"); // DbConnectionString names the file

        QTest::newRow("no file") << Folder::NoFile << NoDefault << QString() << QStringList { Missing }
                                 << QString() << false;
        QTest::newRow("empty file") << Folder::EmptyFile << QStringLiteral("KOVALIN") << QString()
                                    << QStringList() << QStringLiteral("sapconfig") << true;
        QTest::newRow("not a database") << Folder::NotADatabase << QStringLiteral("KOVALIN") << QString()
                                        << QStringList() << QStringLiteral("not a database") << true;
        QTest::newRow("no sapconfig table") << Folder::NoSapconfig << QStringLiteral("KOVALIN") << QString()
                                            << QStringList() << QStringLiteral("sapconfig") << true;
        QTest::newRow("no default") << Folder::NoDefault << NoDefault << QString() << QStringList()
                                    << QString() << true;
        QTest::newRow("one default") << Folder::OneDefault
                                     << QStringLiteral("Kovalin [生产系统 ][ prd.example ] ")
                                     << QStringLiteral("生产系统") << QStringList() << QString() << true;
        QTest::newRow("null server") << Folder::NullServer << QStringLiteral("Kovalin [DEV ][ 0 ] ")
                                     << QStringLiteral("DEV") << QStringList() << QString() << true;
        QTest::newRow("two defaults") << Folder::TwoDefaults << QStringLiteral("Kovalin [FIRST ][ one ] ")
                                      << QStringLiteral("FIRST") << QStringList() << QString() << true;
    }

    void caption()
    {
        QFETCH(Folder, folder);
        QFETCH(QString, caption);
        QFETCH(QString, profile);
        QFETCH(QStringList, notices);
        QFETCH(QString, errorText);
        QFETCH(bool, connected);

        const PreparedFolder prepared = prepare(folder);
        ScriptedNotices boxes;
        const auto workbench = app::StartWorkbench(prepared.path());

        QCOMPARE(workbench->windowTitle(), caption);
        QCOMPARE(workbench->CurrentProfile(), profile);
        QCOMPARE(boxes.notices, notices);
        if (errorText.isNull()) {
            QCOMPARE(boxes.errors, QStringList());
        } else {
            QCOMPARE(boxes.errors.size(), 1);
            QVERIFY2(boxes.errors.first().contains(errorText, Qt::CaseInsensitive),
                qPrintable(boxes.errors.first()));
        }
        const QString expected = connected
            ? store::ConnectionStringFor(QDir(prepared.path()).filePath(store::DatabaseFileName()))
            : QString();
        QCOMPARE(workbench->DbConnectionString(), expected);

        // Whatever the caption rule met, the workbench opens and is the program-wide one.
        QVERIFY(QTest::qWaitForWindowExposed(workbench.get()));
        QCOMPARE(store::FormMain(), static_cast<store::Workbench *>(workbench.get()));
        QCOMPARE(workbench->size(), QSize(1008, 605));
        // The program never makes a database file where none was.
        QCOMPARE(QFile::exists(QDir(prepared.path()).filePath(store::DatabaseFileName())),
            folder != Folder::NoFile);
    }

    void refreshCaptionFollowsTheDefault()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        const int dev = db.addProfile(QStringLiteral("DEV"), QStringLiteral("devhost"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("USER"), QString(), true);
        ScriptedNotices boxes;
        TFormMain workbench(db.folder());
        QCOMPARE(workbench.windowTitle(), QStringLiteral("Kovalin [DEV ][ devhost ] "));

        // A new default, as the profile dialog saves it.
        db.exec(QStringLiteral("UPDATE sapconfig SET decheck = ''"));
        db.addProfile(QStringLiteral("PRD"), QStringLiteral("prdhost"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("USER"), QString(), true);
        workbench.RefreshCaption();
        QCOMPARE(workbench.windowTitle(), QStringLiteral("Kovalin [PRD ][ prdhost ] "));
        QCOMPARE(workbench.CurrentProfile(), QStringLiteral("PRD"));

        // No default any more: the caption says so, and no profile is current.
        db.exec(QStringLiteral("UPDATE sapconfig SET decheck = ''"));
        workbench.RefreshCaption();
        QCOMPARE(workbench.windowTitle(), NoDefault);
        QCOMPARE(workbench.CurrentProfile(), QString());

        db.exec(QStringLiteral("UPDATE sapconfig SET decheck = 'X' WHERE id = ?"), { dev });
        workbench.RefreshCaption();
        QCOMPARE(workbench.windowTitle(), QStringLiteral("Kovalin [DEV ][ devhost ] "));
        QCOMPARE(boxes.notices, QStringList());
        QCOMPARE(boxes.errors, QStringList());
    }

    void dialogsAreCreatedOnceOnFirstUse()
    {
        TestDatabase db;
        ScriptedNotices boxes;
        const auto workbench = app::StartWorkbench(db.folder());
        QVERIFY(workbench->isVisible());
        const auto forms = [] {
            int count = 0;
            for (QWidget *top : QApplication::topLevelWidgets())
                count += qobject_cast<TFormConfig *>(top) || qobject_cast<TFormRFCFuncList *>(top)
                    || qobject_cast<TFormSaverfc *>(top) || qobject_cast<TFormAbout *>(top);
            return count;
        };
        // Start-up makes none of them.
        QCOMPARE(forms(), 0);

        // Shown, closed (hidden) and shown again: always the same instance.
        workbench->ToolButton_cfgClick();
        TFormConfig *config = workbench->FormConfig();
        QVERIFY(config && config->isWindow());
        QTRY_VERIFY(config->isVisible());
        config->close();
        QVERIFY(!config->isVisible());
        workbench->ToolButton_cfgClick();
        QCOMPARE(workbench->FormConfig(), config);
        QTRY_VERIFY(config->isVisible());
        workbench->ToolButton_aboutClick();
        QVERIFY(workbench->FormAbout());
        QCOMPARE(forms(), 2);
        config->close();
        workbench->FormAbout()->close();
        QCOMPARE(boxes.errors, QStringList());
    }
};

KOVALIN_TEST_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
