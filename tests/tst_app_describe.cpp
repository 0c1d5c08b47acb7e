// SPDX-License-Identifier: MIT
// Describing function modules from the workbench against kovalin-sapsim,
// driven through the window's controls: attributes, grids, component order,
// table pages and their columns, the log, and the table-page coupling.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "app/UnitFgrid.h"
#include "app/UnitMain.h"
#include "dialogs/UnitSaveRFC.h"
#include "platform/ClientDataSet.h"
#include "sap/DictionaryReads.h"
#include "sap/SapLogon.h"
#include "store/WorkbenchRows.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "tst_app_workbenchfixture.h"
#include "widgets/DataGrid.h"
#include "widgets/DataNavigator.h"

namespace {

// "a; b; c" -> {"a", "b", "c"}; "" -> {}
QStringList list(const char *items)
{
    // The texts include Chinese, hence fromUtf8. The empty case is handled apart because split()
    // on an empty string gives a list with one empty item, not an empty list.
    const QString text = QString::fromUtf8(items);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("; "));
}

// The components of one structure under a parameter: "P.A; P.B; ...".
QString componentsOf(const QString &parameter, const char *names)
{
    // With "IS_FIRST" and "KEY; TEXT" this gives "IS_FIRST.KEY; IS_FIRST.TEXT", which the caller
    // passes through list() again to get the rows.
    QStringList rows;
    for (const QString &name : list(names))
        rows << parameter + u'.' + name;
    return rows.join(QStringLiteral("; "));
}

// The order counts: the tests compare whole lists, so these names stand in the order in which the
// components must appear, and RfcTestColumns below repeats that order with sizes.
const char *const RfcTestFields
    = "RFCFLOAT; RFCCHAR1; RFCINT2; RFCINT1; RFCCHAR4; RFCINT4; RFCHEX3; RFCCHAR2; "
      "RFCTIME; RFCDATE; RFCDATA1; RFCDATA2";
// RFCTEST's columns hold the whole text of each type: FLTP 24, CHAR n 2n
// (Chinese), INT2 6, INT1 3, INT4 11, RAW 3 six hex digits, TIMS and DATS
// their internal length (12, 16 bytes).
const char *const RfcTestColumns
    = "RFCFLOAT 24, RFCCHAR1 2, RFCINT2 6, RFCINT1 3, RFCCHAR4 8, RFCINT4 11, "
      "RFCHEX3 6, RFCCHAR2 4, RFCTIME 12, RFCDATE 16, RFCDATA1 100, RFCDATA2 100";

// A workbench on a database copy whose default profile points at the simulator.
struct Bench final : SimWorkbench
{
    using SimWorkbench::SimWorkbench;

    QString field(const char *name) const { return child<QLineEdit>(name)->text(); }
    // The table parameter pages, as the user sees them on the "Tables" page.
    QTabWidget &tablePages() const
    {
        // onPage switches the window to "Tables" as a side effect. A test that checks the current
        // page of the window must do so before it calls this or pages().
        return *onPage<QTabWidget>(QStringLiteral("Tables"), "PageControl_tab");
    }

    // The rows of a parameter dataset as "name type value", in grid order.
    QStringList parameters(const char *dataSetName, const char *prefix) const
    {
        platform::ClientDataSet &data = dataSet(dataSetName);
        const QString p = QLatin1String(prefix);
        QStringList rows;
        for (int row = 0; row < data.recordCount(); ++row) {
            // fieldByName reads the current record, so the cursor has to be moved and is left on
            // the last row. tableParameters() reads by row number instead.
            data.moveTo(row);
            // With the prefix "imp" the fields are impField, impType and impValue. trimmed() drops
            // the blank that an empty value leaves, giving "RESPTEXT SY-LISEL"; a structure keeps
            // its marker as the third word.
            rows << QStringList { data.fieldByName(p + QStringLiteral("Field")),
                data.fieldByName(p + QStringLiteral("Type")), data.fieldByName(p + QStringLiteral("Value")) }
                        .join(u' ')
                        .trimmed();
        }
        return rows;
    }

    // The component rows as "parameter.component"; every value must be empty.
    QStringList components(const char *dataSetName) const
    {
        platform::ClientDataSet &data = dataSet(dataSetName);
        QStringList rows;
        // A component that has a value gets "=?" appended, for example "IS_FIRST.KEY=?", so it
        // can't equal the expected name and the comparison fails showing which one it is.
        for (int row = 0; row < data.recordCount(); ++row)
            rows << data.value(row, 0) + u'.' + data.value(row, 1)
                    + (data.value(row, 2).isEmpty() ? QString() : QStringLiteral("=?"));
        return rows;
    }

    QStringList tableParameters() const
    {
        platform::ClientDataSet &data = dataSet("ClientDataSet_tab");
        QStringList rows;
        // value() takes the row number and leaves the cursor alone. describes() relies on that
        // when it checks afterwards that the current record is still the first.
        for (int row = 0; row < data.recordCount(); ++row)
            rows << data.value(row, 0) + u' ' + data.value(row, 1);
        return rows;
    }

    // Each page as "CAPTION(FIELD size, ...)", checked against its frame.
    QStringList pages() const
    {
        QStringList shown;
        const store::TableFrameList &frames = window->TableFrames();
        // Problems come back as the list's only entry, so the caller's QCOMPARE fails and prints
        // the reason. The counts are compared first because the loop uses one index for both pages
        // and frames.
        if (frames.size() != tablePages().count())
            return { QStringLiteral("%1 frames for %2 pages").arg(frames.size()).arg(tablePages().count()) };
        for (int i = 0; i < tablePages().count(); ++i) {
            // Page i has to contain frame i, and the frame's object name has to be the tab's text.
            // A null from the cast means that the list holds another kind of frame.
            auto *frame = dynamic_cast<TFrameGrid *>(frames.at(i));
            if (!frame || !tablePages().widget(i)->isAncestorOf(frame)
                || frame->objectName() != tablePages().tabText(i))
                return { QStringLiteral("page %1 does not hold its frame").arg(i) };
            QStringList columns;
            for (const platform::FieldDef &def : frame->ClientDataSet_Fra().fieldDefs())
                columns << def.name + u' ' + QString::number(def.size);
            // A dataset that is not open is shown as "closed" whatever fields it has defined, so a
            // page whose columns could not be read looks different from an open one.
            if (!frame->ClientDataSet_Fra().active())
                columns = QStringList { QStringLiteral("closed") };
            shown << tablePages().tabText(i) + u'(' + columns.join(QStringLiteral(", ")) + u')';
        }
        return shown;
    }
};

} // namespace

class TestAppDescribe final : public SapSimTestCase
{
    Q_OBJECT

private:
    std::unique_ptr<Bench> bench(const QString &password = SapSimProcess::password())
    {
        return std::make_unique<Bench>(m_sim->url(), password);
    }

private Q_SLOTS:
    void describes_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("attributes"); // text, group, group text
        QTest::addColumn<QStringList>("imports");
        QTest::addColumn<QStringList>("importComponents");
        QTest::addColumn<QStringList>("exports");
        QTest::addColumn<QStringList>("exportComponents");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("notices");

        const QString structure = store::StructureMarker;
        QTest::newRow("STFC_STRUCTURE")
            // Texts in the logon language (English), though German comes first.
            << "STFC_STRUCTURE" << list("Inhomogeneous structure; STFC; RFC test modules")
            << QStringList { "IMPORTSTRUCT RFCTEST " + structure }
            << list(componentsOf(QStringLiteral("IMPORTSTRUCT"), RfcTestFields).toUtf8())
            << QStringList { "ECHOSTRUCT RFCTEST " + structure, "RESPTEXT SY-LISEL" }
            << list(componentsOf(QStringLiteral("ECHOSTRUCT"), RfcTestFields).toUtf8())
            << list("RFCTABLE RFCTEST") << QStringList { QStringLiteral("RFCTABLE(%1)").arg(RfcTestColumns) }
            << QStringList();
        QTest::newRow("parameter name of 30 characters")
            << "Z_KOV_LONG_NAME"
            << list("Kovalin: parameter name of 30 characters; ZKOV; Kovalin simulator test modules")
            << list("I_A_PARAMETER_NAME_OF_30_CHARS SYST-UNAME") << QStringList() << list("E_RESULT SY-LISEL")
            << QStringList() << QStringList() << QStringList() << QStringList();
        QTest::newRow("two structures of one type")
            << "Z_KOV_TWO_STRUCTS"
            << list("Kovalin: two structures of one type; ZKOV; Kovalin simulator test modules")
            << QStringList { "IS_FIRST ZKOV_PAIR " + structure, "IS_SECOND ZKOV_PAIR " + structure }
            << list("IS_FIRST.KEY; IS_FIRST.TEXT; IS_SECOND.KEY; IS_SECOND.TEXT")
            << QStringList { "ES_RESULT ZKOV_PAIR " + structure, "EV_COUNT SYST-TABIX" }
            << list("ES_RESULT.KEY; ES_RESULT.TEXT") << list("IT_IN ZKOV_PAIR; ET_OUT ZKOV_PAIR")
            << list("IT_IN(KEY 20, TEXT 80); ET_OUT(KEY 20, TEXT 80)") << QStringList();
        QTest::newRow("structure with an include")
            << "Z_KOV_INCLUDE"
            << list("Kovalin: structure with an include; ZKOV; Kovalin simulator test modules")
            << QStringList { "IS_ADDRESS ZKOV_ADDRESS " + structure }
            << list("IS_ADDRESS.NAME; IS_ADDRESS.CITY; IS_ADDRESS.COUNTRY")
            << QStringList { "ES_ADDRESS ZKOV_ADDRESS " + structure }
            << list("ES_ADDRESS.NAME; ES_ADDRESS.CITY; ES_ADDRESS.COUNTRY") << QStringList() << QStringList()
            << QStringList();
        QTest::newRow("lengths 4 and 25, stored out of order")
            << "Z_KOV_LENGTHS"
            << list("Kovalin: fields of internal length 4 and 25; ZKOV; Kovalin simulator test modules")
            << QStringList() << QStringList() << QStringList() << QStringList() << list("T_ROWS ZKOV_LEN")
            << list("T_ROWS(CODE 4, BLOB 50)") << QStringList();
        QTest::newRow("Chinese texts")
            << "Z_KOV_CHINESE" << list("Kovalin: Chinese texts; ZKOV_CN; Kovalin simulator: Chinese texts")
            << list("IV_TEXT SY-LISEL") << QStringList() << list("EV_TEXT SY-LISEL") << QStringList()
            << QStringList() << QStringList() << QStringList();
        // The group has no text: the field stays empty, and that is no error.
        QTest::newRow("no parameters")
            << "Z_KOV_NO_PARAMS" << QStringList { "Kovalin: no parameters", "ZKOV_EMPTY", QString() }
            << QStringList() << QStringList() << QStringList() << QStringList() << QStringList()
            << QStringList() << QStringList();
        QTest::newRow("no short text")
            << "Z_KOV_NO_TEXT" << QStringList { QString(), "ZKOV", "Kovalin simulator test modules" }
            << list("IV_VALUE SY-LISEL") << QStringList() << list("EV_VALUE SY-LISEL") << QStringList()
            << QStringList() << QStringList() << QStringList();
        // Described, and said at once that it cannot be called from outside.
        QTest::newRow("not remote-enabled")
            << "Z_KOV_LOCAL" << list("Not remote-enabled; ZKOV; Kovalin simulator test modules")
            << QStringList() << QStringList() << QStringList() << QStringList() << QStringList()
            << QStringList() << QStringList { "[Z_KOV_LOCAL] 不是远程函数, 不能从外部调用." };
        // The inactive version's extra import and extra leading field are not shown.
        QTest::newRow("active version only")
            << "Z_KOV_VERSIONS"
            << list("Kovalin: inactive versions in the dictionary; ZKOV; Kovalin simulator test modules")
            << QStringList { "IS_ROW ZKOV_VERSIONED " + structure } << list("IS_ROW.KEY; IS_ROW.TEXT")
            << QStringList { "ES_ROW ZKOV_VERSIONED " + structure } << list("ES_ROW.KEY; ES_ROW.TEXT")
            << QStringList() << QStringList() << QStringList();
        // Table-typed parameters get pages after the table parameters; changing ones stand
        // on both sides.
        QTest::newRow("table types and changing parameters")
            << "Z_KOV_TABLE_TYPES"
            << list("Kovalin: table-typed and changing parameters; ZKOV; Kovalin simulator test modules")
            << QStringList { "CV_COUNT SYST-TABIX", "CS_PAIR ZKOV_PAIR " + structure }
            << list("CS_PAIR.KEY; CS_PAIR.TEXT")
            << QStringList { "CV_COUNT SYST-TABIX", "CS_PAIR ZKOV_PAIR " + structure }
            << list("CS_PAIR.KEY; CS_PAIR.TEXT")
            << list("IT_KEYS ZKOV_PAIRS; ET_PAIRS ZKOV_PAIRS; CT_LOG ZKOV_PAIRS")
            << list("IT_KEYS(KEY 20, TEXT 80); ET_PAIRS(KEY 20, TEXT 80); CT_LOG(KEY 20, TEXT 80)")
            << QStringList();
        QTest::newRow("several tables")
            << "RFC_READ_TABLE"
            << list("External access to R/3 tables via RFC; SDTX; "
                    "Remote access to database tables")
            << list("QUERY_TABLE DD02L-TABNAME; DELIMITER SONV-FLAG; NO_DATA SONV-FLAG; "
                    "ROWSKIPS SOID-ACCNT; ROWCOUNT SOID-ACCNT")
            << QStringList() << QStringList() << QStringList()
            << list("OPTIONS RFC_DB_OPT; FIELDS RFC_DB_FLD; DATA TAB512")
            << list("OPTIONS(TEXT 144); FIELDS(FIELDNAME 60, OFFSET 12, LENGTH 12, "
                    "TYPE 2, FIELDTEXT 120); DATA(WA 1024)")
            << QStringList();
    }

    void describes()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, attributes);
        QFETCH(QStringList, imports);
        QFETCH(QStringList, importComponents);
        QFETCH(QStringList, exports);
        QFETCH(QStringList, exportComponents);
        QFETCH(QStringList, tables);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, notices);

        const auto b = bench();
        // Starts away from the first page, so that finding index 0 afterwards shows that the
        // description moved the window back to it.
        b->child<QTabWidget>("PageControl_")->setCurrentIndex(2);
        b->describe(function);

        QCOMPARE(b->boxes.notices, notices);
        QCOMPARE(b->boxes.errors, QStringList());
        QCOMPARE(b->field("Edit_func"), function);
        QCOMPARE((QStringList { b->field("Edit_txt"), b->field("Edit_group"), b->field("Edit_gptxt") }),
            attributes);
        // Has to stand before pages(), which opens the "Tables" page and so changes this index.
        QCOMPARE(b->child<QTabWidget>("PageControl_")->currentIndex(), 0);
        QCOMPARE(b->parameters("ClientDataSet_imp", "imp"), imports);
        QCOMPARE(b->components("ClientDataSet_imps"), importComponents);
        QCOMPARE(b->parameters("ClientDataSet_exp", "exp"), exports);
        QCOMPARE(b->components("ClientDataSet_exps"), exportComponents);
        QCOMPARE(b->tableParameters(), tables);
        QCOMPARE(b->pages(), pages);
        // Without pages there is no current one: an empty QTabWidget reports index -1.
        if (!pages.isEmpty()) {
            QCOMPARE(b->tablePages().currentIndex(), 0);
            QCOMPARE(b->dataSet("ClientDataSet_tab").recNo(), 0);
        }
        for (store::TableFrame *frame : b->window->TableFrames()) {
            // The static_cast can't meet another type here, because pages() has already checked
            // each frame with a dynamic_cast and its result was compared above.
            auto *page = static_cast<TFrameGrid *>(frame);
            QCOMPARE(page->ClientDataSet_Fra().recordCount(), 0);
            QVERIFY(page->DBNavigator2().isActive());
            // An open page starts without rows, but its grid already has one column for each
            // field.
            QCOMPARE(page->DBGrid_Fra().model()->columnCount(), page->ClientDataSet_Fra().fieldCount());
        }
        // logMessages leaves out the line that names the transport; a test of its own covers that
        // one.
        QCOMPARE(logMessages(b->log()),
            (QStringList { "准备连接[" + function + "]", "已连接[" + function + "]" }));
    }

    void aPageFrameLoadsItsColumns_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("columns"); // empty: the read found nothing
        // Loaded by the frame itself, BLOB keeps its length of 25, whereas the page made by a
        // description gives it 50.
        QTest::newRow("lengths 4 and 25") << "ZKOV_LEN" << list("CODE 4; BLOB 25");
        QTest::newRow("include row left out") << "ZKOV_ADDRESS" << list("NAME 60; CITY 50; COUNTRY 6");
        // A field's type and not a structure, so there are no columns to read. The frame treats it
        // like an unknown type.
        QTest::newRow("data element") << "SY-LISEL" << QStringList();
        QTest::newRow("unknown type") << "ZKOV_NO_SUCH_TYPE" << QStringList();
    }

    void aPageFrameLoadsItsColumns()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, columns);
        // The frame below stands alone, outside the workbench's window. The bench is still needed:
        // it sets up the default profile that points at the simulator, and it collects the boxes
        // checked at the end.
        const auto b = bench();
        TFrameGrid frame(QStringLiteral("T_ROWS"), nullptr);
        QCOMPARE(frame.objectName(), QStringLiteral("T_ROWS"));
        QCOMPARE(frame.tableName(), QStringLiteral("T_ROWS"));
        // Until its columns are loaded the dataset is closed and has no fields, and the navigator
        // is off.
        QVERIFY(!frame.ClientDataSet_Fra().active());
        QCOMPARE(frame.ClientDataSet_Fra().fieldCount(), 0);
        QVERIFY(!frame.DBNavigator2().isActive());

        frame.LoadTableColumns(type);
        QStringList loaded;
        for (const platform::FieldDef &def : frame.ClientDataSet_Fra().fieldDefs())
            loaded << def.name + u' ' + QString::number(def.size);
        QCOMPARE(loaded, columns);
        // Dataset and navigator come on together, and only if columns were found; otherwise the
        // frame stays as it was made.
        QCOMPARE(frame.ClientDataSet_Fra().active(), !columns.isEmpty());
        QCOMPARE(frame.DBNavigator2().isActive(), !columns.isEmpty());
        QCOMPARE(frame.DBGrid_Fra().model()->columnCount(), int(columns.size()));
        if (!columns.isEmpty()) {
            // Every column titled by its field's name.
            for (int i = 0; i < columns.size(); ++i)
                QCOMPARE(frame.DBGrid_Fra().model()->headerData(i, Qt::Horizontal).toString() + u' '
                        + QString::number(frame.ClientDataSet_Fra().fieldDefs().at(i).size),
                    columns.at(i));
        }
        // This also holds for the types without columns: finding nothing leaves the frame closed
        // and shows no box.
        QCOMPARE(b->boxes.notices, QStringList());
    }

    void aSecondDescriptionReplacesEverything()
    {
        const auto b = bench();
        b->describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        // Values and rows typed for the first function.
        platform::ClientDataSet &imps = b->dataSet("ClientDataSet_imps");
        // Field 2 is the value of a component, the one that components() expects to be empty. The
        // typed text makes a row left over from the first function visible.
        imps.first();
        imps.edit();
        imps.setFieldValue(2, QStringLiteral("TYPED"));
        imps.post();
        // This reference points into a frame that the next description destroys along with its
        // page, so it must not be used after that.
        platform::ClientDataSet &rows = b->window->TableFrames().first()->ClientDataSet_Fra();
        rows.append();
        rows.setFieldValue(0, QStringLiteral("ROW"));
        rows.post();
        // QPointer turns null when the widget is deleted. The check below therefore shows that the
        // old page was destroyed and not just taken out of the tab widget.
        QPointer<QWidget> oldPage = b->tablePages().widget(0);

        b->describe(QStringLiteral("Z_KOV_LENGTHS"));
        QCOMPARE(b->field("Edit_func"), QStringLiteral("Z_KOV_LENGTHS"));
        QCOMPARE(b->parameters("ClientDataSet_imp", "imp"), QStringList());
        QCOMPARE(b->components("ClientDataSet_imps"), QStringList());
        QCOMPARE(b->parameters("ClientDataSet_exp", "exp"), QStringList());
        QCOMPARE(b->components("ClientDataSet_exps"), QStringList());
        QCOMPARE(b->tableParameters(), QStringList { QStringLiteral("T_ROWS ZKOV_LEN") });
        QCOMPARE(b->pages(), QStringList { QStringLiteral("T_ROWS(CODE 4, BLOB 50)") });
        QVERIFY(oldPage.isNull());
        // The first frame is now that of T_ROWS, and the row typed for the earlier function has
        // not moved into it.
        QCOMPARE(b->window->TableFrames().first()->ClientDataSet_Fra().recordCount(), 0);
    }

    void theLogNamesTheTransportWhenItChanges()
    {
        const auto b = bench();
        b->describe(QStringLiteral("STFC_CONNECTION"));
        b->describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        b->press("ButtonCALL");
        QCOMPARE(b->boxes.notices, QStringList());
        // Named once, under the first description's end; the same transport is not named again.
        const QString expected = TransportUnderTest() == TestTransport::Rfc
            ? m_sim->url() + QStringLiteral(" 系统 00 (NetWeaver RFC 库 7500.0.99)")
            : QStringLiteral("SOAP-RFC ") + m_sim->endpoint();
        QCOMPARE(transportLines(b->log()),
            QStringList { (TransportUnderTest() == TestTransport::Rfc ? QStringLiteral("RFC ") : QString())
                + expected });
        const QStringList entries = b->log().toPlainText().split(u'\n');
        const qsizetype at = entries.indexOf(QStringLiteral("已连接[STFC_CONNECTION]"));
        QVERIFY(at >= 0 && at + 1 < entries.size());
        QVERIFY(entries.at(at + 1).startsWith(TFormMain::TransportLinePrefix()));
    }

    void aFunctionNotFoundKeepsTheGrids_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "Z_KOV_DOES_NOT_EXIST";
        QTest::newRow("quote in the name") << "Z_KOV_'TWO_STRUCTS";
    }

    void aFunctionNotFoundKeepsTheGrids()
    {
        QFETCH(QString, name);
        const auto b = bench();
        b->describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        const QStringList imports = b->parameters("ClientDataSet_imp", "imp");
        const QStringList pages = b->pages();
        QWidget *page = b->tablePages().widget(0);
        b->log().clear();

        b->describe(name);
        QCOMPARE(b->boxes.notices, QStringList { sap::NotFoundText() });
        for (const char *field : { "Edit_func", "Edit_txt", "Edit_group", "Edit_gptxt" })
            QVERIFY2(b->field(field).isEmpty(), field);
        QCOMPARE(b->parameters("ClientDataSet_imp", "imp"), imports);
        QCOMPARE(b->pages(), pages);
        QCOMPARE(b->tablePages().widget(0), page);
        QCOMPARE(logMessages(b->log()), QStringList { "准备连接[" + name + "]" });

        // Nothing is described any more: execution and "Save RFC" are refused.
        QTest::mouseClick(b->child<QPushButton>("ButtonCALL"), Qt::LeftButton);
        QTest::mouseClick(b->child<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(logMessages(b->log()), QStringList { "准备连接[" + name + "]" });
        QVERIFY(!b->window->FormSaverfc() || !b->window->FormSaverfc()->isVisible());
    }

    void aFailingLogonStopsTheDescription()
    {
        const auto b = bench(QStringLiteral("wrong password"));
        b->describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));

        // One rejected logon, one box that says the password was not accepted,
        // and nothing of the error text in the fields.
        QCOMPARE(b->boxes.notices, QStringList { refusedLogonNotice() });
        for (const char *field : { "Edit_func", "Edit_txt", "Edit_group", "Edit_gptxt" })
            QVERIFY2(b->field(field).isEmpty(), field);
        QCOMPARE(b->parameters("ClientDataSet_imp", "imp"), QStringList());
        QCOMPARE(b->tableParameters(), QStringList());
        QCOMPARE(b->tablePages().count(), 0);
        QVERIFY(b->window->TableFrames().isEmpty());
        QCOMPARE(logMessages(b->log()), QStringList { QStringLiteral("准备连接[Z_KOV_TWO_STRUCTS]") });
    }

    void namesAreTakenAsTheDictionaryHasThem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("lower case") << "stfc_structure"
                                    << "STFC_STRUCTURE";
        QTest::newRow("blanks around") << "  STFC_CONNECTION "
                                       << "STFC_CONNECTION";
        QTest::newRow("mixed, a tab in front") << "\tZ_kov_Two_Structs"
                                               << "Z_KOV_TWO_STRUCTS";
    }

    void namesAreTakenAsTheDictionaryHasThem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        const auto b = bench();
        b->describe(typed);
        QCOMPARE(b->boxes.notices, QStringList());
        QCOMPARE(b->field("Edit_frcname"), name);
        QCOMPARE(b->field("Edit_func"), name);
        QVERIFY(!b->parameters("ClientDataSet_imp", "imp").isEmpty());
        QCOMPARE(logMessages(b->log()).first(), "准备连接[" + name + "]");
        QVERIFY(logMessages(b->log()).contains("已连接[" + name + "]"));
    }

    void aModuleNotRemoteEnabledIsNotCalled()
    {
        const auto b = bench();
        b->describe(QStringLiteral("z_kov_local"));
        const QString notice = QStringLiteral("[Z_KOV_LOCAL] 不是远程函数, 不能从外部调用.");
        QCOMPARE(b->boxes.notices, QStringList { notice });
        QCOMPARE(b->field("Edit_func"), QStringLiteral("Z_KOV_LOCAL"));
        b->log().clear();

        // Execution says so, and nothing is sent.
        b->press("ButtonCALL");
        QCOMPARE(b->boxes.notices, QStringList(2, notice));
        QCOMPARE(logMessages(b->log()), QStringList());

        // A remote-enabled function described next is executed again.
        b->describe(QStringLiteral("STFC_CONNECTION"));
        b->press("ButtonCALL");
        QCOMPARE(b->boxes.notices.size(), 2);
        QVERIFY(logMessages(b->log()).contains(QStringLiteral("结束执行[STFC_CONNECTION]")));
    }

    void everyGridShowsItsFirstRow()
    {
        const auto b = bench();
        b->describe(QStringLiteral("Z_KOV_FORTY"));
        QCOMPARE(b->boxes.notices, QStringList());
        for (const char *name : { "ClientDataSet_imp", "ClientDataSet_imps", "ClientDataSet_exp",
                 "ClientDataSet_exps", "ClientDataSet_tab" }) {
            QVERIFY2(b->dataSet(name).recordCount() > 1, name);
            QVERIFY2(b->dataSet(name).recNo() == 0, name);
        }
        // And so does the grid, when its page is first shown.
        b->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(b->window.get()));
        auto *imps = b->onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imps");
        QVERIFY(imps);
        QTRY_VERIFY(imps->verticalScrollBar()->maximum() > 0);
        QCOMPARE(imps->verticalScrollBar()->value(), 0);
    }

    void noDefaultProfileIsSaidAsSuch()
    {
        const auto b = bench();
        b->db.exec(QStringLiteral("UPDATE sapconfig SET decheck = ''"));
        b->window->RefreshCaption();
        b->describe(QStringLiteral("STFC_CONNECTION"));
        QCOMPARE(
            b->boxes.notices, QStringList { sap::LogonFailedText() + QStringLiteral("\n未选择默认连接") });
        QCOMPARE(b->field("Edit_func"), QString());
    }

    void unreadableComponentsAreNamed()
    {
        // A second simulator with its own options, so the shared one still serves DD03L to the
        // other tests. It is declared before the workbench and therefore outlives it.
        SapSimProcess denied;
        QVERIFY2(denied.start({ QStringLiteral("--deny-table"), QStringLiteral("DD03L") }),
            qPrintable(denied.standardError()));
        Bench b(denied.url());
        b.describe(QStringLiteral("STFC_STRUCTURE"));

        // One notice names the line type; the description still ends.
        QCOMPARE(b.boxes.notices, QStringList { QStringLiteral("无法读取类型 RFCTEST 的字段.") });
        QCOMPARE(b.field("Edit_func"), QStringLiteral("STFC_STRUCTURE"));
        // The page is made nevertheless, with its dataset closed. RFCTEST is the type of an
        // import, an export and a table here, yet it is named in one notice only.
        QCOMPARE(b.pages(), QStringList { QStringLiteral("RFCTABLE(closed)") });
        QCOMPARE(logMessages(b.log()).last(), QStringLiteral("已连接[STFC_STRUCTURE]"));
    }

    void saveRfcOpensTheDialogAfterADescription()
    {
        const auto b = bench();
        b->describe(QStringLiteral("STFC_CONNECTION"));
        QVERIFY(!b->window->FormSaverfc());
        QTest::mouseClick(b->child<QPushButton>("Button1"), Qt::LeftButton);
        // The pointer is used at once, so the click must already have made the dialog; only its
        // becoming visible is waited for.
        QTRY_VERIFY(b->window->FormSaverfc()->isVisible());
        b->window->FormSaverfc()->close();
    }

    void theTableGridBringsItsPageToTheFront_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("keyboard") << false;
        QTest::newRow("mouse") << true;
    }

    void theTableGridBringsItsPageToTheFront()
    {
        QFETCH(bool, byMouse);
        const auto b = bench();
        b->describe(QStringLiteral("RFC_READ_TABLE"));
        b->window->show();
        // Clicks and keys below go to real positions and to the focused widget, so the window has
        // to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(b->window.get()));
        // Opening the "Tables" page makes its controls; before that there is no DBGrid_tab to
        // find.
        b->child<QTabWidget>("PageControl_")->setCurrentIndex(3);
        auto *grid = b->child<widgets::DataGrid>("DBGrid_tab");
        QCOMPARE(b->tablePages().currentIndex(), 0);

        if (byMouse) {
            const QRect cell = grid->visualRect(grid->model()->index(2, 0));
            // visualRect is measured in the viewport, so the click is sent to the viewport and not
            // to the grid around it. Row 2 is DATA.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            grid->setFocus();
            // From row 0, two steps down end on row 2, the same row that the mouse takes directly.
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Down);
        }
        // The grid moves the dataset's current record, and the page in front follows it: record 2
        // brings up page 2.
        QCOMPARE(b->dataSet("ClientDataSet_tab").recNo(), 2);
        QCOMPARE(b->tablePages().currentIndex(), 2);
        QCOMPARE(b->tablePages().tabText(2), QStringLiteral("DATA"));
    }

    // A description fills the datasets before the pages that show them are
    // made; each grid shows every row and cell of its dataset when its page
    // is first opened.
    void theGridsShowADescriptionMadeBeforeTheirPageWasOpened()
    {
        const auto b = bench();
        b->describe(QStringLiteral("STFC_STRUCTURE"));
        QCOMPARE(b->boxes.notices, QStringList());
        // Shows that the grid does not exist yet. If it did, it could have followed the dataset
        // while it was being filled, and the test would prove nothing about grids made later.
        QVERIFY(!b->child<widgets::DataGrid>("DBGrid_imp"));
        // The function is chosen so that all five datasets have rows: it has an import and an
        // export structure, whose fields fill the component grids, and a table.
        const struct
        {
            const char *page;
            const char *grid;
            const char *dataSet;
        } shown[] = {
            { "Import", "DBGrid_imp", "ClientDataSet_imp" },
            { "Import", "DBGrid_imps", "ClientDataSet_imps" },
            { "Export", "DBGrid_exp", "ClientDataSet_exp" },
            { "Export", "DBGrid_exps", "ClientDataSet_exps" },
            { "Tables", "DBGrid_tab", "ClientDataSet_tab" },
        };
        for (const auto &s : shown) {
            auto *grid = b->onPage<widgets::DataGrid>(QLatin1String(s.page), s.grid);
            QVERIFY2(grid, s.grid);
            const platform::ClientDataSet &data = b->dataSet(s.dataSet);
            // Without rows the cell comparison below would pass without having compared a single
            // cell.
            QVERIFY2(data.recordCount() > 0, s.dataSet);
            QCOMPARE(grid->model()->rowCount(), data.recordCount());
            // Rows and fields of the dataset are used directly as model indexes, so the model must
            // keep the dataset's order in both directions.
            for (int row = 0; row < data.recordCount(); ++row)
                for (int field = 0; field < data.fieldCount(); ++field)
                    QCOMPARE(grid->model()->index(row, field).data().toString(), data.value(row, field));
        }
    }
};

KOVALIN_TEST_MAIN(TestAppDescribe)
#include "tst_app_describe.moc"
