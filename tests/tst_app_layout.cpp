// SPDX-License-Identifier: MIT
// The workbench as a user sees it before any SAP call: tool bar, function bar,
// pages, grids with their columns, and what the tool-bar buttons open.
#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "app/HelpPage.h"
#include "app/Pictures.h"
#include "app/Program.h"
#include "app/ThemeIconFiles.h"
#include "app/UnitAbout.h"
#include "app/UnitMain.h"
#include "dialogs/UnitConfig.h"
#include "dialogs/UnitRFCFuncList.h"
#include "dialogs/UnitSaveRFC.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/WindowActivation.h"
#include "support/WorkbenchPages.h"
#include "widgets/DataGrid.h"

using Columns = QList<QStringList>; // {field, title, width}

// Receives the address the help button asks the desktop to open.
class UrlCatcher final : public QObject
{
    Q_OBJECT

public:
    // Filled in call order, so comparing the whole list exposes a missing, wrong or repeated
    // request.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices finds this slot by its name as text. It must stay a slot with one QUrl
    // parameter, and a new name has to be repeated in the call to setUrlHandler.
    void open(const QUrl &url) { opened << url; }
};

class TestAppLayout final : public QObject
{
    Q_OBJECT

private:
    // Looks through the whole widget tree by object name. QVERIFY cannot be used here, because on
    // failure it returns without a value, so a miss is logged with type and name and null goes
    // back to the caller. Calls that use the result directly need the widget to exist.
    template <typename T> T *child(const char *name)
    {
        T *found = m_workbench->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no %s named %s", T::staticMetaObject.className(), name);
        return found;
    }

    // The widest the About box grows: two thirds of its screen.
    static int aboutWidthCap(const TFormAbout &about)
    {
        return about.screen()->availableGeometry().width() * 2 / 3;
    }

    // How many of the About box's lines are wrapped.
    static int wrappedLines(const QPlainTextEdit &memo)
    {
        int wrapped = 0;
        for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
            wrapped += block.layout()->lineCount() > 1 ? 1 : 0;
        return wrapped;
    }

    // The About box shows all of its text without scrolling: its last line
    // ends inside the text's view, and a line wraps only in a box as wide as
    // it grows.
    static bool textInView(TFormAbout &about)
    {
        auto *memo = about.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        if (!memo || !memo->isVisible())
            return false;
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        const QRect last = memo->cursorRect(end);
        bool ok = true;
        if (memo->verticalScrollBar()->maximum() > 0 || memo->horizontalScrollBar()->maximum() > 0) {
            qWarning("the text scrolls: %d px across, %d lines down", memo->horizontalScrollBar()->maximum(),
                memo->verticalScrollBar()->maximum());
            ok = false;
        }
        if (last.bottom() > memo->viewport()->height()) {
            qWarning(
                "the last line ends at %d, under the view's %d", last.bottom(), memo->viewport()->height());
            ok = false;
        }
        if (wrappedLines(*memo) > 0 && about.width() < aboutWidthCap(about) - 8) {
            qWarning("%d lines wrapped in a box %d wide", wrappedLines(*memo), about.width());
            ok = false;
        }
        return ok;
    }

    // Members are destroyed in reverse order, so the workbench declared last goes before the
    // notices and the database it was started with, even if cleanupTestCase has not reset it.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedNotices> m_boxes;
    std::unique_ptr<TFormMain> m_workbench;

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before anything asks for a standard path. From here on QStandardPaths answers
        // with test locations, which keeps the run out of the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->isValid());
        // Made before the workbench, so that it is already in place while the window starts.
        m_boxes = std::make_unique<ScriptedNotices>();
        m_workbench = app::StartWorkbench(m_db->folder());
        // The tests below compare widget positions and visibility, which are only settled once the
        // window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_workbench.get()));
    }

    void cleanupTestCase()
    {
        // The window is destroyed before the errors are compared, so an error reported while it
        // closes down still fails the run.
        m_workbench.reset();
        QCOMPARE(m_boxes->errors, QStringList());
    }

    void toolBar()
    {
        auto *bar = child<QToolBar>("ToolBar1");
        QVERIFY(bar);
        // The bar is flattened to one string per entry, "|" for a separator and "name=text" for a
        // button, so a single comparison covers names, captions and order.
        QStringList shown;
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                shown << QStringLiteral("|");
            else if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
                shown << button->objectName() + u'=' + button->text();
        }
        // The blanks around the first caption are part of the expected text; trimming them on
        // either side makes this fail.
        QCOMPARE(shown,
            (QStringList { QStringLiteral("ToolButton_cfg=     配置    "),
                QStringLiteral("ToolButton_about=关于"), QStringLiteral("|"),
                QStringLiteral("ToolButton8=帮助") }));
        for (const char *name : { "ToolButton_cfg", "ToolButton_about", "ToolButton8" }) {
            auto *button = child<QToolButton>(name);
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
    }

    void functionBar()
    {
        auto *label = child<QLabel>("Label_frcname");
        auto *entry = child<QLineEdit>("Edit_frcname");
        auto *list = child<QToolButton>("SpeedButton_LIST");
        auto *describe = child<QPushButton>("ButtonTest");
        auto *execute = child<QPushButton>("ButtonCALL");
        QVERIFY(label && entry && list && describe && execute);
        QCOMPARE(label->text(), QStringLiteral("RFC Funtion Name:"));
        QCOMPARE(list->text(), QStringLiteral("...."));
        QCOMPARE(describe->text(), QStringLiteral("RFC连接"));
        QCOMPARE(execute->text(), QStringLiteral("RFC执行"));
        // The accessor and the lookup by name must give the same widget, because the tests use
        // both ways to reach the entry field.
        QCOMPARE(&m_workbench->Edit_frcname(), entry);
        // Left to right, on one bar above the pages.
        const QList<QWidget *> order { label, entry, list, describe, execute };
        // x() alone is relative to a widget's own parent, so each top left corner is mapped to the
        // window before comparing. Starting at 1 pairs each widget with its left neighbour: five
        // widgets give four comparisons, and equal positions fail.
        for (int i = 1; i < order.size(); ++i)
            QVERIFY(order[i - 1]->mapTo(m_workbench.get(), QPoint()).x()
                < order[i]->mapTo(m_workbench.get(), QPoint()).x());
        // Smaller y is higher up, so this places the entry field above the page control.
        QVERIFY(entry->mapTo(m_workbench.get(), QPoint()).y()
            < child<QTabWidget>("PageControl_")->mapTo(m_workbench.get(), QPoint()).y());
    }

    void pages()
    {
        auto *pages = child<QTabWidget>("PageControl_");
        QVERIFY(pages);
        QStringList titles;
        for (int i = 0; i < pages->count(); ++i)
            titles << pages->tabText(i);
        // The order counts as well as the titles: later tests select pages by index, with 1 for
        // Import and 2 for Export.
        QCOMPARE(titles,
            (QStringList { QStringLiteral("Attributes"), QStringLiteral("Import"), QStringLiteral("Export"),
                QStringLiteral("Tables") }));
        // Opened before PageControl_tab is looked up, so the lookup does not depend on the page
        // having been filled when the window was made.
        QVERIFY(OpenWorkbenchPage(*m_workbench, QStringLiteral("Tables")));
        QCOMPARE(child<QTabWidget>("PageControl_tab")->count(), 0);
        QVERIFY(m_workbench->TableFrames().isEmpty());
        // Puts the first page back in front for the tests that follow.
        QVERIFY(OpenWorkbenchPage(*m_workbench, QStringLiteral("Attributes")));
    }

    void attributesPage()
    {
        auto *group = child<QGroupBox>("GroupBox_class");
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Classification"));
        QStringList buttons;
        int lastX = -1;
        for (const char *name : { "Button1", "Button_load", "Button_save" }) {
            auto *button = child<QPushButton>(name);
            QVERIFY(button && group->isAncestorOf(button));
            QVERIFY(button->x() > lastX);
            lastX = button->x();
            buttons << button->text();
        }
        QCOMPARE(buttons,
            (QStringList {
                QStringLiteral("Save RFC"), QStringLiteral("Save PARM"), QStringLiteral("Loading PARM") }));
        for (const char *name : { "Edit_group", "Edit_gptxt", "Edit_func", "Edit_txt" }) {
            auto *field = child<QLineEdit>(name);
            QVERIFY(field && group->isAncestorOf(field));
            QVERIFY(field->isReadOnly());
            QVERIFY(field->text().isEmpty());
            QVERIFY(field->palette().color(QPalette::Base)
                != child<QLineEdit>("Edit_frcname")->palette().color(QPalette::Base));
        }
        QVERIFY(child<QLineEdit>("Edit_gptxt")->x() > child<QLineEdit>("Edit_group")->x());
        QStringList labels;
        for (const char *name : { "Label_group", "Label_func", "Label_txt" })
            labels << child<QLabel>(name)->text();
        QCOMPARE(labels,
            (QStringList { QStringLiteral("Function Group"), QStringLiteral("Function Name"),
                QStringLiteral("Short Text") }));

        auto *log = child<QPlainTextEdit>("Memo_log");
        QVERIFY(log);
        QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(log->isReadOnly());
        QCOMPARE(log->maximumBlockCount(), TFormMain::LogLineLimit);
        QVERIFY(log->y() > group->y());
        QVERIFY(log->toPlainText().isEmpty());

        // With no function described, "Save PARM" and "Loading PARM" do nothing.
        child<QPushButton>("Button_load")->click();
        child<QPushButton>("Button_save")->click();
        QVERIFY(log->toPlainText().isEmpty());
        QCOMPARE(m_boxes->notices, QStringList());
    }

    // Each row describes one grid with its page, dataset, columns and fields. Widths are kept as
    // text so that field, title and width fit in one QStringList.
    void grids_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<QString>("fields"); // the dataset's own field order, with sizes

        // Field order and column order are separate. The dataset declares impValue before impType,
        // while the grid shows impType before impValue, so neither list can be derived from the
        // other.
        QTest::newRow("imports") << "Import"
                                 << "DBGrid_imp"
                                 << "ClientDataSet_imp"
                                 << Columns { { "impField", "输入字段", "149" }, { "impType", "参照", "94" },
                                        { "impValue", "值", "112" } }
                                 << "impField 50, impValue 60, impType 50";
        QTest::newRow("import structures")
            << "Import"
            << "DBGrid_imps"
            << "ClientDataSet_imps"
            << Columns { { "impsField", "字段", "120" }, { "impsStru", "结构", "122" },
                   { "impsStruValue", "值", "106" } }
            << "impsField 50, impsStru 50, impsStruValue 50";
        QTest::newRow("exports") << "Export"
                                 << "DBGrid_exp"
                                 << "ClientDataSet_exp"
                                 << Columns { { "expField", "输出字段", "148" }, { "expType", "参照", "97" },
                                        { "expValue", "值", "122" } }
                                 << "expField 50, expValue 50, expType 50";
        QTest::newRow("export structures")
            << "Export"
            << "DBGrid_exps"
            << "ClientDataSet_exps"
            << Columns { { "expsField", "字段", "120" }, { "expsStru", "结构", "122" },
                   { "expsStruValue", "值", "106" } }
            << "expsField 50, expsStru 50, expsStruValue 50";
        QTest::newRow("tables") << "Tables"
                                << "DBGrid_tab"
                                << "ClientDataSet_tab"
                                << Columns { { "TableName", "表", "89" }, { "TableType", "参照", "114" } }
                                << "TableName 50, TableType 50";
    }

    void grids()
    {
        QFETCH(QString, page);
        QFETCH(QString, grid);
        QFETCH(QString, dataSet);
        QFETCH(Columns, columns);
        QFETCH(QString, fields);

        QVERIFY(OpenWorkbenchPage(*m_workbench, page));
        auto *view = m_workbench->findChild<widgets::DataGrid *>(grid);
        auto *data = m_workbench->findChild<platform::ClientDataSet *>(dataSet);
        QVERIFY(view && data);
        QVERIFY(view->dataSource());
        QCOMPARE(view->dataSource()->dataSet(), data);
        QCOMPARE(view->dataSource()->objectName(),
            QString(dataSet).replace(QStringLiteral("ClientDataSet"), QStringLiteral("DataSource")));
        QAbstractItemModelTester tester(data, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(data->active());
        QCOMPARE(data->recordCount(), 0);

        QStringList declared;
        for (const platform::FieldDef &def : data->fieldDefs())
            declared << def.name + u' ' + QString::number(def.size);
        QCOMPARE(declared.join(QStringLiteral(", ")), fields);

        // The columns as bound, and what the grid shows left to right (title, width).
        Columns bound, shown, expected;
        for (const platform::GridColumn &column : view->columns())
            bound << QStringList { column.field, column.title, QString::number(column.width) };
        QCOMPARE(bound, columns);
        QHeaderView *header = view->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                shown << QStringList { view->model()->headerData(logical, Qt::Horizontal).toString(),
                    QString::number(view->columnWidth(logical)) };
        }
        // Empty, each column is as wide as given, the last one reaching the
        // right edge of the grid.
        int others = 0;
        for (const QStringList &column : columns)
            expected << QStringList { column[1], column[2] };
        for (qsizetype i = 0; i + 1 < columns.size(); ++i)
            others += columns[i][2].toInt();
        expected.last()[1]
            = QString::number(std::max(columns.last()[2].toInt(), view->viewport()->width() - others));
        QCOMPARE(shown, expected);
    }

    void structureStripsHideTheirButton_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        // The two button names do not follow one pattern, so they are spelled out here and not
        // built from the page name.
        QTest::newRow("imports") << "Import"
                                 << "Button_impk";
        QTest::newRow("exports") << "Export"
                                 << "Button_exps";
    }

    void structureStripsHideTheirButton()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        // The page has to be in front: on a page in the background the button would count as
        // hidden anyway, and the last check would prove nothing.
        QVERIFY(OpenWorkbenchPage(*m_workbench, page));
        auto *expand = m_workbench->findChild<QToolButton *>(button);
        QVERIFY(expand);
        QCOMPARE(expand->text(), QStringLiteral("展开结构字段"));
        // isVisibleTo asks whether the button would show whenever the window does, so the result
        // does not depend on the window being on screen at this moment.
        QVERIFY(!expand->isVisibleTo(m_workbench.get()));
    }

    // Tab goes from the page tabs into the page shown, its grids in turn, as
    // it did when every page was made with the window.
    void theKeyboardReachesTheGridsOfThePageShown_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("grids");
        QTest::newRow("imports") << "Import" << QStringList { "DBGrid_imp", "DBGrid_imps" };
        QTest::newRow("exports") << "Export" << QStringList { "DBGrid_exp", "DBGrid_exps" };
        QTest::newRow("tables") << "Tables" << QStringList { "DBGrid_tab" };
    }

    void theKeyboardReachesTheGridsOfThePageShown()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, grids);
        // A widget has keyboard focus only while its window is active; without this the wait for
        // hasFocus below would time out.
        QVERIFY(ActivateWindow(*m_workbench));
        QVERIFY(OpenWorkbenchPage(*m_workbench, page));
        QTabBar *tabs = child<QTabWidget>("PageControl_")->tabBar();
        // Starting on the tab bar fixes the count of key presses: one Tab per grid. On Import the
        // first must reach DBGrid_imp and the second DBGrid_imps, with no other stop between.
        tabs->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tabs->hasFocus());
        for (const QString &grid : grids) {
            // The key goes to whichever widget has the focus now, since that changes with each
            // round.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), grid);
        }
        QVERIFY(OpenWorkbenchPage(*m_workbench, QStringLiteral("Attributes")));
    }

    void toolButtonsShowTheirDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialogClass");
        QTest::newRow("profiles") << "ToolButton_cfg"
                                  << "TFormConfig";
        QTest::newRow("function list") << "SpeedButton_LIST"
                                       << "TFormRFCFuncList";
        QTest::newRow("about") << "ToolButton_about"
                               << "TFormAbout";
    }

    void toolButtonsShowTheirDialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, dialogClass);
        // Searches the top-level widgets by exact class name and gives null while no such dialog
        // exists. It is called anew each time because the click may create the dialog.
        auto dialog = [&]() -> QWidget * {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (QLatin1String(top->metaObject()->className()) == dialogClass)
                    return top;
            return nullptr;
        };
        QWidget *before = dialog();
        // An instance left by earlier use is accepted, provided it is hidden; otherwise its being
        // visible later would not show that the button worked.
        QVERIFY(!before || !before->isVisible());
        auto *tool = m_workbench->findChild<QToolButton *>(button);
        QTest::mouseClick(tool, Qt::LeftButton);
        if (!before)
            before = dialog(); // made by its first use
        QVERIFY(before);
        QTRY_VERIFY(before->isVisible());
        // Closing only hides it; the button shows the same instance again, modeless.
        before->close();
        QVERIFY(!before->isVisible());
        tool->click();
        QTRY_VERIFY(before->isVisible());
        QCOMPARE(dialog(), before);
        // The dialog must not block the workbench, so both sides are checked: the dialog is not
        // modal and the main window still takes input.
        QVERIFY(!before->isModal());
        QVERIFY(m_workbench->isEnabled());
        // Hidden again so that the next row and the tests after it start without an open dialog.
        before->close();
    }

    // The window's icon: the theme's "kovalin" where one is installed, else
    // the program's own drawing (a blue square with a white sheet).
    void windowIcon()
    {
        const QIcon icon = m_workbench->windowIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(64, 64).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
        QCOMPARE(QColor(image.pixel(6, 32)), QColor(0x1d, 0x4f, 0x91));
        QCOMPARE(QColor(image.pixel(20, 35)), QColor(Qt::white));

        // With a theme that has "kovalin" (as the package installs it), that one.
        QTemporaryDir themes;
        QVERIFY(QDir(themes.path()).mkpath(QStringLiteral("test/48x48/apps")));
        QFile index(themes.filePath(QStringLiteral("test/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=test\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        index.close();
        QImage red(48, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(themes.filePath(QStringLiteral("test/48x48/apps/kovalin.png"))));
        // And a theme in use that only inherits that one (its own folders empty).
        QVERIFY(QDir(themes.path()).mkpath(QStringLiteral("child/48x48/apps")));
        QFile childIndex(themes.filePath(QStringLiteral("child/index.theme")));
        QVERIFY(childIndex.open(QIODevice::WriteOnly));
        childIndex.write("[Icon Theme]\nName=child\nInherits=test\nDirectories=48x48/apps\n\n"
                         "[48x48/apps]\nSize=48\nType=Fixed\n");
        childIndex.close();
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({ themes.path() });
        QStringList names;
        QList<QColor> colours;
        for (const QString &theme : { QStringLiteral("test"), QStringLiteral("child") }) {
            QIcon::setThemeName(theme);
            // Read while the theme is set: a theme icon is looked up again when it changes.
            const QIcon themed = app::ProgramIcon();
            names << themed.name();
            colours << themed.pixmap(48, 48).toImage().pixelColor(24, 24);
        }
        QIcon::setThemeName(themeName);
        QIcon::setThemeSearchPaths(searchPaths);
        QCOMPARE(names, QStringList(2, QStringLiteral("kovalin")));
        QCOMPARE(colours, QList<QColor>(2, QColor(Qt::red)));
    }

    // Where a theme holds an icon-theme.cache that QIcon::fromTheme trusts (not
    // older than the theme's folder nor than any it lists), the check answers
    // from it and says what the lookup then finds, file or none.
    void themeIconCache_data()
    {
        QTest::addColumn<bool>("iconBeforeCache");
        QTest::addColumn<bool>("folderChangedAfter");
        QTest::addColumn<bool>("found");
        QTest::newRow("the cache lists the icon") << true << false << true;
        QTest::newRow("icon added, the cache still the newest") << false << false << false;
        QTest::newRow("icon added, its folder newer than the cache") << false << true << true;
    }

    void themeIconCache()
    {
        QFETCH(bool, iconBeforeCache);
        QFETCH(bool, folderChangedAfter);
        QFETCH(bool, found);
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("gtk-update-icon-cache"));
        if (tool.isEmpty())
            QSKIP("no gtk-update-icon-cache (scripts/setup installs it)");
        QTemporaryDir themes;
        const QDir theme(themes.filePath(QStringLiteral("cached")));
        QVERIFY(theme.mkpath(QStringLiteral("48x48/apps")));
        QFile index(theme.filePath(QStringLiteral("index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(
            "[Icon Theme]\nName=cached\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        index.close();
        QImage red(48, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Another icon, so that the cache lists the folder.
        QVERIFY(red.save(theme.filePath(QStringLiteral("48x48/apps/other.png"))));
        const QString icon = theme.filePath(QStringLiteral("48x48/apps/kovalin.png"));
        if (iconBeforeCache)
            QVERIFY(red.save(icon));
        QCOMPARE(QProcess::execute(tool, { QStringLiteral("--quiet"), theme.path() }), 0);
        const QString cache = theme.filePath(QStringLiteral("icon-theme.cache"));
        QVERIFY(QFileInfo::exists(cache));
        if (!iconBeforeCache) {
            QVERIFY(red.save(icon));
            // A minute ahead of everything else: the file times' resolution cannot decide.
            const QString changed = folderChangedAfter ? theme.filePath(QStringLiteral("48x48/apps")) : cache;
            const timespec later[2] = { { QDateTime::currentSecsSinceEpoch() + 60, 0 },
                { QDateTime::currentSecsSinceEpoch() + 60, 0 } };
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(changed).constData(), later, 0), 0);
        }

        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({ themes.path() });
        QIcon::setThemeName(QStringLiteral("cached"));
        const bool predicted = app::ThemeMayHaveIcon(QStringLiteral("kovalin"));
        const bool looked = !QIcon::fromTheme(QStringLiteral("kovalin")).isNull();
        QIcon::setThemeName(themeName);
        QIcon::setThemeSearchPaths(searchPaths);
        QCOMPARE(looked, found);
        QCOMPARE(predicted, found);
    }

    void aboutBox()
    {
        QTest::mouseClick(child<QToolButton>("ToolButton_about"), Qt::LeftButton);
        TFormAbout *about = m_workbench->FormAbout();
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        // At least its first size, never wider or taller than the screen.
        QVERIFY(about->width() >= 305 && about->height() >= 172);
        QCOMPARE(about->screen()->availableGeometry().size().boundedTo(about->size()), about->size());
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        auto *text = about->findChild<QPlainTextEdit *>();
        QVERIFY(text && text->isReadOnly());
        const QStringList lines = text->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(), QStringLiteral("Kovalin Version 2.0"));
        // No logon yet; what became of the RFC library, in one line.
        QCOMPARE(lines.at(4), QStringLiteral("上次登录: 尚无"));
        QVERIFY2(lines.at(5).startsWith(u"RFC: ") && lines.at(5).contains(u"NetWeaver RFC 库"),
            qPrintable(lines.at(5)));
        // The database file in use, by its full path.
        QVERIFY(QFileInfo(m_workbench->DatabaseFile().path).isAbsolute());
        QCOMPARE(lines.at(6), QStringLiteral("数据库文件: ") + m_workbench->DatabaseFile().path);
        auto *picture = about->findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(picture && picture->x() < text->x());
        auto *memo = about->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        QVERIFY(memo);
        // Sized to its text: every line, the last logon's and the RFC
        // library's among them, in view without scrolling.
        QTRY_VERIFY(textInView(*about));
        // A line far wider than the screen (a deep folder) wraps at two
        // thirds of the screen's width, and the box grows down instead.
        const QString deep = QDir::rootPath() + QStringLiteral("kovalin-settings-folder/").repeated(60)
            + QStringLiteral("kovalindb.mdb");
        about->setDatabaseFile(deep);
        QTRY_VERIFY(textInView(*about));
        QVERIFY(wrappedLines(*memo) > 0);
        QVERIFY2(about->width() <= aboutWidthCap(*about), qPrintable(QString::number(about->width())));
        // And back to its own size with the text of before.
        const QSize deepSize = about->size();
        about->setDatabaseFile(m_workbench->DatabaseFile().path);
        QTRY_VERIFY(textInView(*about));
        QVERIFY(about->height() < deepSize.height());
        about->close();
    }

    void helpOpensTheHelpPage()
    {
        const QUrl page = app::HelpPageUrl();
        // Both http and https pass. The scheme also matters below, as a URL handler is registered
        // for one scheme.
        QVERIFY(page.isValid() && page.scheme().startsWith(QStringLiteral("http")));
        UrlCatcher catcher;
        // While this handler is set, the address goes to the catcher and no browser opens.
        QDesktopServices::setUrlHandler(page.scheme(), &catcher, "open");
        QTest::mouseClick(child<QToolButton>("ToolButton8"), Qt::LeftButton);
        // Removed before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the handler would then point to a destroyed catcher.
        QDesktopServices::unsetUrlHandler(page.scheme());
        QCOMPARE(catcher.opened, QList<QUrl> { page });
        QCOMPARE(m_boxes->notices, QStringList());
    }

    void saveRfcDoesNothingWithoutADescription()
    {
        // States the precondition: no earlier test may have described a function in the shared
        // window.
        QVERIFY(m_workbench->Edit_func().text().isEmpty());
        child<QPushButton>("Button1")->click();
        // Two outcomes are accepted: the dialog was never made, or it exists but is hidden.
        QVERIFY(!m_workbench->FormSaverfc() || !m_workbench->FormSaverfc()->isVisible());
    }

    void executeDoesNothingWithoutADescription()
    {
        auto *log = child<QPlainTextEdit>("Memo_log");
        // Compared with its earlier content and not with an empty string, so this test does not
        // depend on what the log already held.
        const QString before = log->toPlainText();
        // Moves to Export first, so that a change of page caused by the button would be noticed.
        child<QTabWidget>("PageControl_")->setCurrentIndex(2);
        child<QPushButton>("ButtonCALL")->click();
        QCOMPARE(log->toPlainText(), before);
        QCOMPARE(child<QTabWidget>("PageControl_")->currentIndex(), 2);
        QCOMPARE(m_boxes->notices, QStringList());
    }

    void describeDoesNothingWithAnEmptyName()
    {
        auto *log = child<QPlainTextEdit>("Memo_log");
        // The entry field is shared with the other tests, so it is emptied here and not assumed to
        // be empty.
        m_workbench->Edit_frcname().clear();
        child<QTabWidget>("PageControl_")->setCurrentIndex(1);
        child<QPushButton>("ButtonTest")->click();
        // Expects an empty log outright, so it also relies on the earlier tests having written
        // nothing to it.
        QVERIFY(log->toPlainText().isEmpty());
        QCOMPARE(child<QTabWidget>("PageControl_")->currentIndex(), 1);
        QCOMPARE(m_boxes->notices, QStringList());
    }
};

// The .moc include that follows is needed because the Q_OBJECT classes are defined in this source
// file and not in a header; without it their meta-object code is missing at link time.
KOVALIN_TEST_MAIN(TestAppLayout)
#include "tst_app_layout.moc"
