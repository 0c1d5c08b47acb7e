// SPDX-License-Identifier: MIT
// The two languages of the user interface. Under English the real windows
// (the workbench with every page opened, each dialog, the progress window)
// show no Chinese character in any title, label, button, tab, column header,
// action or tool tip; under Chinese they show none of the workbench's own
// texts in English (only the names and English captions the system itself
// has), and Qt's own buttons speak Chinese. The language comes from the
// locale unless the user chose one in the About box, which is kept per user.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "app/CallProgress.h"
#include "app/Language.h"
#include "app/Program.h"
#include "app/UnitAbout.h"
#include "app/UnitMain.h"
#include "dialogs/UnitConfig.h"
#include "dialogs/UnitFuncSearch.h"
#include "dialogs/UnitLandscapeImport.h"
#include "dialogs/UnitRFCFuncList.h"
#include "dialogs/UnitSaveRFC.h"
#include "sap/nwrfc/NwRfcLibrary.h"
#include "store/UserSettings.h"
#include "store/WorkbenchRows.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/DataGrid.h"

using app::UiLanguage;

Q_DECLARE_METATYPE(UiLanguage)
Q_DECLARE_METATYPE(std::optional<UiLanguage>)

namespace {

// One text a user can read, and where.
struct Shown
{
    QString where;
    QString text;
};

QString describe(const QObject *object)
{
    return QLatin1String(object->metaObject()->className()) + u' ' + object->objectName();
}

void collectView(const QAbstractItemView &view, const QString &where, QList<Shown> &shown)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        shown.append(
            { where + QStringLiteral(" column"), model->headerData(column, Qt::Horizontal).toString() });
    // Rows of fixed lists (a combo box's choices); data grids hold the user's values.
    if (qobject_cast<const QComboBox *>(view.parent()))
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append({ where + QStringLiteral(" item"), model->index(row, 0).data().toString() });
}

void collectWidget(const QWidget &widget, QList<Shown> &shown)
{
    const QString where = describe(&widget);
    if (widget.isWindow())
        shown.append({ where + QStringLiteral(" title"), widget.windowTitle() });
    shown.append({ where + QStringLiteral(" tool tip"), widget.toolTip() });
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        shown.append({ where, label->text() });
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        shown.append({ where, button->text() });
    if (const auto *group = qobject_cast<const QGroupBox *>(&widget))
        shown.append({ where, group->title() });
    if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
        shown.append({ where + QStringLiteral(" placeholder"), edit->placeholderText() });
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(&widget); text && text->isReadOnly())
        shown.append({ where, text->toPlainText() });
    if (const auto *pages = qobject_cast<const QTabWidget *>(&widget))
        for (int i = 0; i < pages->count(); ++i)
            shown.append({ where + QStringLiteral(" tab"), pages->tabText(i) });
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&widget))
        collectView(*view, where, shown);
    for (const QAction *action : widget.actions()) {
        shown.append({ where + QStringLiteral(" action"), action->text() });
        shown.append({ where + QStringLiteral(" action tip"), action->toolTip() });
    }
}

// Every text of the window and of all its children, hidden ones too (a
// page's controls, a context menu's actions).
QList<Shown> textsOf(const QWidget &window)
{
    QList<Shown> shown;
    collectWidget(window, shown);
    for (const QWidget *child : window.findChildren<QWidget *>())
        collectWidget(*child, shown);
    return shown;
}

const QRegularExpression Chinese(
    QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// English the system itself shows in a Chinese session: its own captions,
// names, and what SAP and the network call things.
const QStringList SystemEnglish {
    QStringLiteral("Kovalin Version 2.0"),
    QStringLiteral("RFC Funtion Name:"),
    QStringLiteral("Attributes"),
    QStringLiteral("Import"),
    QStringLiteral("Export"),
    QStringLiteral("Tables"),
    QStringLiteral("Classification"),
    QStringLiteral("Save RFC"),
    QStringLiteral("Save PARM"),
    QStringLiteral("Loading PARM"),
    QStringLiteral("Function Group"),
    QStringLiteral("Function Name"),
    QStringLiteral("Short Text"),
    QStringLiteral("About"),
    QStringLiteral("Config"),
    QStringLiteral("SAP Logon"),
    QStringLiteral("KOVALIN"),
    QStringLiteral("Kovalin"),
    QStringLiteral("NetWeaver"),
    QStringLiteral("SOAP"),
    QStringLiteral("BAPI"),
    QStringLiteral("SAP"),
    QStringLiteral("RFC"),
    QStringLiteral("CSV"),
    QStringLiteral("sap"),
    // Keys, as the keyboard names them.
    QStringLiteral("Enter"),
    QStringLiteral("Ctrl"),
    QStringLiteral("Shift"),
};

// What is left of a text once the system's own English, addresses and file
// names are taken out: the workbench's own words in English, if any.
QString englishOfOurs(QString text)
{
    static const QRegularExpression addresses(
        QStringLiteral("\\S+://\\S+|\\S+@\\S+|(?:[A-Za-z]:)?[/\\\\]\\S+|\\S+\\.(xml|csv|so|dll|mdb)\\b"));
    text.remove(addresses);
    for (const QString &own : SystemEnglish)
        text.remove(own);
    // SAP's names of modules and structures (STFC_CONNECTION, BAPI_*).
    static const QRegularExpression sapNames(QStringLiteral("\\b[A-Z][A-Z0-9_*/]+\\b"));
    text.remove(sapNames);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    const auto match = word.match(text);
    return match.hasMatch() ? match.captured() : QString();
}

} // namespace

class TestAppLanguage final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedNotices> m_boxes;

    // The windows a user can open, each made as the program makes it.
    QList<Shown> everyWindowsTexts()
    {
        // The RFC library is looked for once per run, and its report kept, in
        // the language of the run; here the language changes within one.
        sap::nwrfc::ForgetLoaded();
        QList<Shown> shown;
        const auto workbench = app::StartWorkbench(m_db->folder());
        auto *pages = workbench->findChild<QTabWidget *>(QStringLiteral("PageControl_"));
        if (!pages)
            return { { QStringLiteral("workbench"), QStringLiteral("no page control") } };
        for (int i = 0; i < pages->count(); ++i)
            pages->setCurrentIndex(i); // each page is made when first shown
        shown << textsOf(*workbench);
        // A structure parameter's value, the marker the rows keep, as the grids paint it.
        for (const char *name : { "DBGrid_imp", "DBGrid_exp" }) {
            auto *grid = workbench->findChild<widgets::DataGrid *>(QLatin1String(name));
            auto *delegate = grid ? qobject_cast<QStyledItemDelegate *>(grid->itemDelegate()) : nullptr;
            if (!delegate)
                return { { QLatin1String(name), QStringLiteral("no grid with a delegate") } };
            shown.append({ QLatin1String(name) + QStringLiteral(" marker"),
                delegate->displayText(store::StructureMarker, QLocale()) });
        }
        for (const char *button : { "ToolButton_cfg", "SpeedButton_LIST", "ToolButton_about" }) {
            QTest::mouseClick(workbench->findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);
        }
        for (QWidget *dialog : { static_cast<QWidget *>(workbench->FormConfig()),
                 static_cast<QWidget *>(workbench->FormRFCFuncList()),
                 static_cast<QWidget *>(workbench->FormAbout()) }) {
            if (!dialog)
                return { { QStringLiteral("workbench"), QStringLiteral("a tool button showed no dialog") } };
            shown << textsOf(*dialog);
            dialog->close();
        }
        TFormSaverfc save;
        TFormFuncSearch search;
        search.setMatches(QStringLiteral("BAPI_*"), sap::FunctionSearchResult {});
        TFormLandscapeImport landscape;
        app::CallProgressWindow progress(nullptr);
        progress.showWaiting(QStringLiteral("STFC_CONNECTION @ 127.0.0.1"), std::chrono::milliseconds(3000));
        for (const QWidget *window : { static_cast<QWidget *>(&save), static_cast<QWidget *>(&search),
                 static_cast<QWidget *>(&landscape), static_cast<QWidget *>(&progress) })
            shown << textsOf(*window);
        progress.finish();
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->isValid());
        m_boxes = std::make_unique<ScriptedNotices>();
    }

    void cleanup()
    {
        QVERIFY(app::UseLanguage(UiLanguage::Chinese, QLocale(QLocale::Chinese, QLocale::China)));
        store::UserSettings().clear();
        m_boxes->clear();
    }

    void languageOfTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<UiLanguage>("language");
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << UiLanguage::Chinese;
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << UiLanguage::Chinese;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << UiLanguage::English;
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << UiLanguage::English;
        QTest::newRow("C") << QLocale::c() << UiLanguage::English;
    }

    void languageOfTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(UiLanguage, language);
        QCOMPARE(app::LanguageOfLocale(locale), language);
        // With no choice kept, the locale decides; a kept choice wins over it.
        store::UserSettings settings;
        QCOMPARE(app::StartLanguage(settings, locale), language);
        const UiLanguage other = language == UiLanguage::Chinese ? UiLanguage::English : UiLanguage::Chinese;
        app::SetChosenLanguage(settings, other);
        QCOMPARE(app::StartLanguage(store::UserSettings(), locale), other);
    }

    // The kept value is a locale name; one of neither language leaves it to the locale.
    void keptValues_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<std::optional<UiLanguage>>("language");
        QTest::newRow("zh_CN") << "zh_CN" << std::optional(UiLanguage::Chinese);
        QTest::newRow("zh") << "zh" << std::optional(UiLanguage::Chinese);
        QTest::newRow("zh_TW") << "zh_TW" << std::optional(UiLanguage::Chinese);
        QTest::newRow("en") << "en" << std::optional(UiLanguage::English);
        QTest::newRow("en_GB") << "en_GB" << std::optional(UiLanguage::English);
        QTest::newRow("de") << "de" << std::optional<UiLanguage>();
        QTest::newRow("nonsense") << "!!" << std::optional<UiLanguage>();
        QTest::newRow("empty") << "" << std::optional<UiLanguage>();
    }

    void keptValues()
    {
        QFETCH(QString, kept);
        QFETCH(std::optional<UiLanguage>, language);
        store::UserSettings().setValue(store::settings::Language, kept);
        QCOMPARE(app::ChosenLanguage(store::UserSettings()), language);
    }

    void anEnglishSessionShowsNoChinese()
    {
        QVERIFY(app::UseLanguage(UiLanguage::English, QLocale(QLocale::English, QLocale::UnitedStates)));
        const QList<Shown> shown = everyWindowsTexts();
        QVERIFY(shown.size() > 100);
        for (const Shown &s : shown)
            QVERIFY2(!Chinese.match(s.text).hasMatch(), qPrintable(s.where + QStringLiteral(": ") + s.text));
        // The translation is the one built from translations/kovalin_en.ts.
        QCOMPARE(TFormMain::tr("RFC连接"), QStringLiteral("RFC Connect"));
        QCOMPARE(TFormMain::FailureLinePrefix(), QStringLiteral("Reason for the failure: "));
        QVERIFY(m_boxes->errors.isEmpty());
    }

    void aChineseSessionShowsNoneOfOurTextsInEnglish()
    {
        QVERIFY(app::UseLanguage(UiLanguage::Chinese, QLocale(QLocale::Chinese, QLocale::China)));
        const QList<Shown> shown = everyWindowsTexts();
        QVERIFY(shown.size() > 100);
        for (const Shown &s : shown) {
            const QString english = englishOfOurs(s.text);
            QVERIFY2(english.isEmpty(), qPrintable(s.where + QStringLiteral(": ") + s.text));
        }
        QCOMPARE(TFormMain::tr("RFC连接"), QStringLiteral("RFC连接"));
        QVERIFY(m_boxes->errors.isEmpty());
    }

    // Qt's own texts (standard buttons, file dialogs) follow the language.
    void qtsOwnTextsFollowTheLanguage_data()
    {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Chinese") << UiLanguage::Chinese << QStringLiteral("取消");
        QTest::newRow("English") << UiLanguage::English << QStringLiteral("Cancel");
    }

    void qtsOwnTextsFollowTheLanguage()
    {
        QFETCH(UiLanguage, language);
        QFETCH(QString, cancel);
        QVERIFY(app::UseLanguage(language, QLocale(QLocale::Chinese, QLocale::China)));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), cancel);
    }

    // The About box keeps the language the user picks, for the next start.
    void theAboutBoxKeepsTheChosenLanguage()
    {
        TFormAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto *choice = about.findChild<QComboBox *>(QStringLiteral("ComboBox_language"));
        QVERIFY(choice);
        QCOMPARE(choice->count(), 2);
        // The C locale of the tests: English until the user chooses.
        QCOMPARE(UiLanguage(choice->currentData().toInt()), app::StartLanguage(store::UserSettings()));
        choice->setFocus();
        const int chinese = choice->findData(int(UiLanguage::Chinese));
        QTest::keyClick(choice, chinese < choice->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(choice->currentIndex(), chinese);
        QCOMPARE(app::ChosenLanguage(store::UserSettings()), std::optional(UiLanguage::Chinese));
        QCOMPARE(m_boxes->notices, QStringList { QStringLiteral("界面语言将在下次启动时更改.") });
        // Going back to it is a choice too.
        QTest::keyClick(choice, chinese < choice->count() - 1 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(app::ChosenLanguage(store::UserSettings()), std::optional(UiLanguage::English));
    }
};

KOVALIN_TEST_MAIN(TestAppLanguage)
#include "tst_app_language.moc"
