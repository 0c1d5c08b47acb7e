// SPDX-License-Identifier: MIT
// Executing a function from the workbench: the frame of log entries and wait
// cursor around CallFunction (with scripted components), then real executions
// against kovalin-sapsim driven through the window's controls.
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "app/UnitFgrid.h"
#include "app/UnitMain.h"
#include "platform/ClientDataSet.h"
#include "sap/DictionaryCatalog.h"
#include "sap/SapLogon.h"
#include "sap/TextConversion.h"
#include "sap/soap/SoapComponents.h"
#include "sap/soap/SoapTransport.h"
#include "store/PasswordProtection.h"
#include "store/Workbench.h"
#include "store/WorkbenchRows.h"
#include "support/DataSetContents.h"
#include "support/FakeTransport.h"
#include "support/TestMain.h"
#include "tst_app_workbenchfixture.h"
#include "widgets/DataGrid.h"
#include "widgets/DataNavigator.h"
#include "widgets/WaitCursor.h"

namespace {

// Qt returns null when no override cursor is set, hence the check before the shape is read. The
// comparison is by shape, so another override cursor of the same shape would count as the wait
// cursor too.
bool showsWaitCursor()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == widgets::crSQLWait().shape();
}

// What a call goes by: each parameter's class, shape and type, each field's
// name and type, in the function's order of names.
QStringList CallShape(const sap::soap::FunctionInfo &info)
{
    QStringList shape;
    for (const sap::soap::ParameterInfo &p : info.parameters) {
        QString line = QStringLiteral("%1 %2 %3").arg(p.name).arg(int(p.kind)).arg(int(p.shape));
        if (p.shape == sap::soap::Shape::Scalar)
            line += u' ' + p.type.exid;
        if (p.structure) {
            line += p.structure->elementary ? QStringLiteral(" elementary") : QString();
            for (const sap::soap::FieldInfo &f : p.structure->fields)
                line += u' ' + f.name + u':' + f.exid;
        }
        shape << line;
    }
    shape.sort();
    return shape + info.exceptions;
}

// The smallest length the first interface gives where the second gives
// more: a bound of the first that would refuse a value the second takes.
QString NarrowerLength(const sap::soap::FunctionInfo &first, const sap::soap::FunctionInfo &second)
{
    for (const sap::soap::ParameterInfo &p : first.parameters) {
        const int other = second.find(p.name);
        if (other < 0)
            continue;
        const sap::soap::ParameterInfo &q = second.parameters[other];
        if (p.shape == sap::soap::Shape::Scalar && p.type.intLength > 0
            && p.type.intLength < q.type.intLength)
            return p.name;
        for (qsizetype f = 0;
             p.structure && q.structure && f < p.structure->fields.size() && f < q.structure->fields.size();
             ++f) {
            const int mine = p.structure->fields[f].intLength;
            if (mine > 0 && mine < q.structure->fields[f].intLength)
                return p.name + u'-' + p.structure->fields[f].name;
        }
    }
    return QString();
}

} // namespace

class TestAppExecute final : public QObject
{
    Q_OBJECT

private:
    // A workbench on a database copy whose default profile points at the simulator.
    struct Bench final : SimWorkbench
    {
        using SimWorkbench::SimWorkbench;

        // Types a value into the cell of an import grid's column titled `title`, in the row whose
        // first field is key, as the grid's editor would, the "Import" page opened first.
        void type(const char *gridName, const QString &key, const QString &title, const QString &value) const
        {
            // By default a failed QVERIFY2 or QFAIL returns from this helper alone. The slot that
            // called it is marked as failed but runs on, so its later comparisons may report
            // errors that follow from this one.
            auto *grid = onPage<widgets::DataGrid>(QStringLiteral("Import"), gridName);
            QVERIFY2(grid, gridName);
            QAbstractItemModel *model = grid->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    if (model->headerData(column, Qt::Horizontal).toString() != title)
                        continue;
                    // The key is compared first, so setData runs on matching rows and nowhere
                    // else. Where several rows share a key, the first that accepts the value gets
                    // it: CS_PAIR has a KEY row and a TEXT row, and typing "K1" for CS_PAIR fills
                    // KEY. A refused write does not return, so the search goes on and ends in
                    // QFAIL if no other row takes the value.
                    if (valueOf(grid, row, 0) == key && model->setData(model->index(row, column), value))
                        return;
                }
            }
            QFAIL(
                qPrintable(QStringLiteral("no cell %1 / %2 in %3").arg(key, title, QLatin1String(gridName))));
        }
        // A grid's cell as shown, by row and visual column.
        static QString valueOf(widgets::DataGrid *grid, int row, int visualColumn)
        {
            // The model is addressed by logical column, while the header may show its sections in
            // another order. A visual column that does not exist maps to -1, which gives an
            // invalid index and therefore an empty string.
            const int logical = grid->horizontalHeader()->logicalIndex(visualColumn);
            return grid->model()->index(row, logical).data().toString();
        }
        // Returns a reference and so has nothing to hand back for an unknown name; qFatal ends the
        // whole run instead of failing one slot. The static_cast is unchecked and holds only as
        // long as the frames the window lists are TFrameGrid objects.
        TFrameGrid &page(const QString &name) const
        {
            for (store::TableFrame *frame : window->TableFrames())
                if (frame->tableName() == name)
                    return *static_cast<TFrameGrid *>(frame);
            qFatal("no page %s", qPrintable(name));
        }
        // Appends a row to a table page and fills it, column by column.
        void addRow(const QString &pageName, const QStringList &cells) const
        {
            AppendDataSetRow(page(pageName).ClientDataSet_Fra(), cells);
        }
        QList<QStringList> rows(const QString &pageName) const
        {
            return DataSetRows(page(pageName).ClientDataSet_Fra());
        }
        // The value of the row whose first field is key, in the given field of the dataset.
        QString valueOf(const char *dataSetName, const QString &key, int field) const
        {
            // This reads the dataset itself, with field numbers in dataset order, unlike the
            // overload above, which goes through the grid's header. With repeated keys the first
            // row wins.
            platform::ClientDataSet &data = dataSet(dataSetName);
            for (int row = 0; row < data.recordCount(); ++row)
                if (data.value(row, 0) == key)
                    return data.value(row, field);
            // The placeholder makes a missing row differ from a row with an empty value. A
            // comparison with an empty string therefore also proves that the row is there.
            return QStringLiteral("<no row %1>").arg(key);
        }
    };

    // Empty until startSimulator runs, so the scripted slots work without it.
    std::optional<SapSimProcess> m_sim;
    QTemporaryDir m_traceDir;

    // The simulator's trace: one line per request answered, "<status> <function>"
    // (the security session's mark after them left off).
    QString tracePath() const { return m_traceDir.filePath(QStringLiteral("trace.txt")); }
    QStringList trace() const
    {
        // The file is read afresh on each call and holds the requests of all slots so far. Callers
        // note the size before an action and look at the lines added after it. A file that cannot
        // be opened counts as no requests.
        QFile file(tracePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Keeps the first two fields, so "200 RFC_PING mark" becomes "200 RFC_PING" and lines can
        // be compared and counted as whole strings.
        for (QString &line : lines)
            line = line.section(u' ', 0, 1); // without the security session's mark
        return lines;
    }

private Q_SLOTS:
    // The simulated system runs from the first test on, so that every test
    // against it also runs alone; the scripted tests do not reach it.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_traceDir.isValid());
        m_sim.emplace();
        QVERIFY2(
            m_sim->start({ QStringLiteral("--trace"), tracePath() }), qPrintable(m_sim->standardError()));
    }

    // Destroys the process object while the trace directory still exists. Left to member
    // destruction, m_traceDir, declared last, would go first.
    void cleanupTestCase() { m_sim.reset(); }

    // ---- the frame around the call, with scripted components ----

    void executionIsFramedByLogEntriesAndTheWaitCursor_data()
    {
        QTest::addColumn<bool>("logonSucceeds");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("call made") << true << QStringList();
        QTest::newRow("logon fails") << false << QStringList { sap::LogonFailedText() };
    }

    void executionIsFramedByLogEntriesAndTheWaitCursor()
    {
        QFETCH(bool, logonSucceeds);
        QFETCH(QStringList, notices);
        FakeTransport fake;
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
            (QStringList {
                QStringLiteral("开始执行[Z_DESCRIBED]"), QStringLiteral("结束执行[Z_DESCRIBED]") }));
        QCOMPARE(bench.boxes.notices, notices);
        QCOMPARE(waitingDuringNotice, !notices.isEmpty());
        QCOMPARE(bench.boxes.errors, QStringList());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(fake->calls.contains(QStringLiteral("add(Z_DESCRIBED)")), logonSucceeds);
        QVERIFY(!fake->calls.join(u'\n').contains(QStringLiteral("Z_TYPED_LATER")));
    }

    void anErrorEscapingTheCallGoesToTheErrorBox()
    {
        FakeTransport fake;
        fake->failAt(QStringLiteral("createFunctions"));
        Bench bench(QStringLiteral("fakehost"));
        bench.window->Edit_func().setText(QStringLiteral("Z_DESCRIBED"));
        bench.press("ButtonCALL");

        QCOMPARE(bench.boxes.errors.size(), 1);
        QVERIFY(!bench.boxes.errors.first().isEmpty());
        // The attempt did not end: no end entry; the cursor is back all the same.
        QCOMPARE(logMessages(bench.log()), QStringList { QStringLiteral("开始执行[Z_DESCRIBED]") });
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(bench.window->isEnabled());
    }

    void aFunctionTooLargeToShowIsRefused_data()
    {
        QTest::addColumn<int>("parameters");
        QTest::addColumn<int>("componentsEach");
        QTest::newRow("too many parameters") << 1001 << 0;
        // Two structures of 5001 components make 10002, and two of 5000 in the next row make
        // 10000. The slot compares these products with MaxComponents.
        QTest::newRow("too many components") << 2 << 5001;
        QTest::newRow("at the bounds") << 2 << 5000;
    }

    // A system (or a peer) that answers every dictionary read with a great many
    // rows: one description fetches a bounded amount, then stops with a notice.
    void aFunctionTooLargeToShowIsRefused()
    {
        QFETCH(int, parameters);
        QFETCH(int, componentsEach);
        FakeTransport fake;
        fake->recordReads = false;
        Bench bench(QStringLiteral("fakehost"));
        fake->setReadTable(QStringLiteral("V_FDIR"), QStringLiteral("FUNCNAME = 'Z_HUGE'"),
            { QStringLiteral("Z_HUGE").leftJustified(30) + QStringLiteral("ZHUGE").leftJustified(26)
                + u'R' });
        fake->setReadTable(QStringLiteral("TFTIT"),
            QStringLiteral("SPRAS = SY-LANGU AND FUNCNAME = 'Z_HUGE'"), { QStringLiteral("Huge") });
        QStringList params;
        for (int i = 0; i < parameters; ++i)
            params << QStringLiteral("P%1").arg(i, 29, 10, QLatin1Char('0')) + u'I'
                    + QStringLiteral("ZS%1").arg(i % 2);
        fake->setReadTable(
            QStringLiteral("FUPARAREF"), QStringLiteral("FUNCNAME = 'Z_HUGE' AND R3STATE = 'A'"), params);
        QStringList components;
        for (int s = 0; s < 2 && componentsEach > 0; ++s)
            for (int i = 0; i < componentsEach; ++i)
                components << QStringLiteral("ZS%1").arg(s).leftJustified(30)
                        + QStringLiteral("F%1").arg(i).leftJustified(30)
                        + QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'))
                        + QStringLiteral("C000020000010000000");
        fake->setReadTable(QStringLiteral("DD03L"),
            QStringLiteral("AS4LOCAL = 'A' AND ( TABNAME = 'ZS0' OR TABNAME = 'ZS1' )"), components);
        bench.describe(QStringLiteral("Z_HUGE"));

        const bool tooLarge = parameters > sap::DictionaryCatalog::MaxParameters
            || 2 * componentsEach > sap::DictionaryCatalog::MaxComponents;
        QVERIFY(bench.boxes.notices.contains(QStringLiteral("函数太大,无法显示.")) == tooLarge);
        QCOMPARE(bench.window->Edit_func().text().isEmpty(), tooLarge);
        QCOMPARE(logMessages(bench.log()).contains(QStringLiteral("已连接[Z_HUGE]")), !tooLarge);
        if (!tooLarge)
            QCOMPARE(bench.dataSet("ClientDataSet_imps").recordCount(), 2 * componentsEach);
    }

    // ---- executions against the simulated system ----

    void stfcConnectionEchoesTheText()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_CONNECTION"));
        // Mixes letters outside ASCII with quotes, angle brackets and an ampersand, so that both a
        // wrong encoding and missing or doubled escaping would change the echo.
        const QString text = QStringLiteral("Grüße, 你好 'quoted' <tag> & more");
        bench.type("DBGrid_imp", QStringLiteral("REQUTEXT"), QStringLiteral("值"), text);
        bench.press("ButtonCALL");

        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("ECHOTEXT"), 1), text);
        QVERIFY(bench.valueOf("ClientDataSet_exp", QStringLiteral("RESPTEXT"), 1)
                    .startsWith(QStringLiteral("SAP")));
        QCOMPARE(bench.valueOf("ClientDataSet_imp", QStringLiteral("REQUTEXT"), 1), text);
        // The first two log entries come from the description; the execution's own entries follow
        // them.
        QCOMPARE(logMessages(bench.log()).mid(2),
            (QStringList {
                QStringLiteral("开始执行[STFC_CONNECTION]"), QStringLiteral("结束执行[STFC_CONNECTION]") }));
    }

    void aLeadingZeroWidthNoBreakSpaceIsKept()
    {
        // U+FEFF at the start of a value is a character, not a byte order
        // mark: typed into the grid or a table row, it comes back.
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_CONNECTION"));
        const QString typed = QStringLiteral("\uFEFF开头");
        bench.type("DBGrid_imp", QStringLiteral("REQUTEXT"), QStringLiteral("值"), typed);
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("ECHOTEXT"), 1), typed);

        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        // Twelve empty cells, one per column of RFCTABLE. Index 10 is the text column RFCDATA1.
        QStringList sent(12);
        sent[10] = QStringLiteral("\uFEFFrow");
        bench.addRow(QStringLiteral("RFCTABLE"), sent);
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        const QList<QStringList> rows = bench.rows(QStringLiteral("RFCTABLE"));
        QVERIFY(!rows.isEmpty());
        // Compares just the typed cell, because empty cells of other types may come back as
        // initial values, as an empty raw field does with its zeros.
        QCOMPARE(rows[0][10], sent[10]);
    }

    void stfcStructureEchoesTheStructureAndAddsARow()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        const QList<QPair<QString, QString>> typed { { "RFCFLOAT", "1.5" }, { "RFCCHAR1", "A" },
            { "RFCINT2", "-7" }, { "RFCINT1", "3" }, { "RFCCHAR4", "ABCD" }, { "RFCINT4", "1000" },
            { "RFCHEX3", "0A0B0C" }, { "RFCCHAR2", "BC" }, { "RFCTIME", "123456" }, { "RFCDATE", "20240506" },
            { "RFCDATA1", "你好世界" }, { "RFCDATA2", "data two" } };
        platform::ClientDataSet &imps = bench.dataSet("ClientDataSet_imps");
        for (int i = 0; i < typed.size(); ++i) {
            // The list must follow the order of the structure's components, since values are set
            // by row number. This check stops a changed order from putting values into the wrong
            // component.
            QCOMPARE(imps.value(i, 1), typed[i].first);
            // The value is set on the current record, so each row is made current, put into edit
            // mode, filled and posted before the next one. Field 0 holds the parameter, field 1
            // the component and field 2 the value.
            imps.moveTo(i);
            imps.edit();
            imps.setFieldValue(2, typed[i].second);
            imps.post();
        }
        const QStringList sent { "9.25", "Q", "1", "2", "WXYZ", "42", "", "KL", "010203", "19991231",
            "row one", "" };
        bench.addRow(QStringLiteral("RFCTABLE"), sent);
        bench.press("ButtonCALL");

        QCOMPARE(bench.boxes.notices, QStringList());
        platform::ClientDataSet &exps = bench.dataSet("ClientDataSet_exps");
        QCOMPARE(exps.recordCount(), typed.size());
        // The component name is joined to the value so that a mismatch shows which component it
        // belongs to.
        for (int i = 0; i < typed.size(); ++i)
            QCOMPARE(exps.value(i, 1) + u'=' + exps.value(i, 2), typed[i].first + u'=' + typed[i].second);
        QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("ECHOSTRUCT"), 1), store::StructureMarker);
        QVERIFY(bench.valueOf("ClientDataSet_exp", QStringLiteral("RESPTEXT"), 1)
                    .startsWith(QStringLiteral("SAP")));

        // The row sent comes back (its empty raw field as the initial value, zeros), and one
        // more row, cut to the columns' sizes.
        const QList<QStringList> rows = bench.rows(QStringLiteral("RFCTABLE"));
        QCOMPARE(rows.size(), 2);
        // Column 6 is the raw field of three bytes, hence six zeros. The empty text in column 11
        // stays empty.
        QStringList echoed = sent;
        echoed[6] = QStringLiteral("000000");
        QCOMPARE(rows[0], echoed);
        // The added row is derived from the import structure, not from the row sent: 1.5 becomes
        // 2.5, -7 becomes -6, 3 becomes 4 and 1000 becomes 1001. Columns 8 and 9, the time and the
        // date, are left out of the comparison.
        QCOMPARE(rows[1].mid(0, 8), (QStringList { "2.5", "X", "-6", "4", "NPL", "1001", "F1F2F3", "YZ" }));
        QCOMPARE(rows[1].mid(10), (QStringList { "你好世界", "data two" }));

        // The returned rows go back whole: the RAW column holds its six hex digits.
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        // Two rows go in and the function adds one, which makes three. The first two must be
        // unchanged, so reading and sending them again loses nothing.
        QCOMPARE(bench.rows(QStringLiteral("RFCTABLE")).size(), 3);
        QCOMPARE(bench.rows(QStringLiteral("RFCTABLE")).mid(0, 2), rows);
        // RESPTEXT (SY-LISEL, 255 characters) is no longer cut at 50 bytes.
        QVERIFY(bench.valueOf("ClientDataSet_exp", QStringLiteral("RESPTEXT"), 1).size() > 50);
    }

    void theWidestValueOfEveryTypeGoesThereAndBackTwice()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_WIDEST"));
        QCOMPARE(bench.boxes.notices, QStringList());
        // TINY SMALL WHOLE BYTES AMOUNT FLOAT DIGITS DAY TIME TEXT NOTE
        const QString note = QString(2000, u'字');
        // Values at the limits of their types: the largest unsigned byte, the smallest 16-bit and
        // 32-bit integers, 16 raw bytes as 32 hex digits, and the lowest finite double. The texts
        // are Chinese, so a width counted in bytes instead of characters would cut them.
        const QStringList widest { "255", "-32768", "-2147483648", "F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF00",
            "-12345678901.23", "-1.7976931348623157e+308", "9999999999", "99991231", "235959",
            "中文字符中文字符中文", note };
        // The opposite ends: the largest integers, the smallest normal double, leading zeros that
        // must survive, and short texts.
        const QStringList other { "0", "32767", "2147483647", "00000000000000000000000000000001", "0.01",
            "2.2250738585072014e-308", "0000000001", "00010101", "000000", "ABCDEFGHIJ", "x" };
        bench.addRow(QStringLiteral("T_WIDE"), widest);
        bench.addRow(QStringLiteral("T_WIDE"), other);
        platform::ClientDataSet &imps = bench.dataSet("ClientDataSet_imps");
        QCOMPARE(imps.recordCount(), widest.size());
        // The same values go through the import structure as well as the table, since both have
        // these components in the same order.
        for (int i = 0; i < widest.size(); ++i) {
            imps.moveTo(i);
            imps.edit();
            imps.setFieldValue(2, widest[i]);
            imps.post();
        }
        const QString line = QString(255, u'长');
        bench.type("DBGrid_imp", QStringLiteral("IV_LINE"), QStringLiteral("值"), line);
        // Checked before the call, so that a cut made while typing can be told from one made on
        // the way there or back.
        QCOMPARE(bench.valueOf("ClientDataSet_imp", QStringLiteral("IV_LINE"), 1), line);

        // The second round sends the table rows that the first one returned. A value that is
        // slightly altered when read, such as a rounded double, would show here.
        for (int round = 1; round <= 2; ++round) {
            bench.press("ButtonCALL");
            QCOMPARE(bench.boxes.notices, QStringList());
            QCOMPARE(bench.rows(QStringLiteral("T_WIDE")), (QList<QStringList> { widest, other }));
            platform::ClientDataSet &exps = bench.dataSet("ClientDataSet_exps");
            QStringList echoed;
            for (int i = 0; i < exps.recordCount(); ++i)
                echoed << exps.value(i, 2);
            QCOMPARE(echoed, widest);
            QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("EV_LINE"), 1), line);
        }
    }

    void tableTypedAndChangingParametersComeBack()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TABLE_TYPES"));
        QCOMPARE(bench.boxes.notices, QStringList());
        bench.addRow(QStringLiteral("IT_KEYS"), { QStringLiteral("A"), QStringLiteral("first") });
        bench.addRow(QStringLiteral("IT_KEYS"), { QStringLiteral("B"), QStringLiteral("second") });
        bench.type("DBGrid_imp", QStringLiteral("CV_COUNT"), QStringLiteral("值"), QStringLiteral("5"));
        bench.type("DBGrid_imps", QStringLiteral("CS_PAIR"), QStringLiteral("值"), QStringLiteral("K1"));
        // Kept apart from the page's rows, to show after both calls that the import table was not
        // changed.
        const QList<QStringList> keys { { "A", "first" }, { "B", "second" } };

        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        // The export's rows on its page; the import's page keeps what was typed.
        QCOMPARE(bench.rows(QStringLiteral("ET_PAIRS")),
            (QList<QStringList> { { "B", "second" }, { "A", "first" } }));
        QCOMPARE(bench.rows(QStringLiteral("IT_KEYS")), keys);
        // The text carries the raised count, 5 + 1 = 6, and the number of rows in IT_KEYS.
        QCOMPARE(bench.rows(QStringLiteral("CT_LOG")), (QList<QStringList> { { "CALL6", "2 keys" } }));
        // Changing values: sent from the import side, read back on the export side.
        QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("CV_COUNT"), 1), QStringLiteral("6"));
        QCOMPARE(bench.valueOf("ClientDataSet_imp", QStringLiteral("CV_COUNT"), 1), QStringLiteral("5"));
        // Typing "K1" filled the KEY row alone, so the "K1" in TEXT was put there by the function.
        QCOMPARE(DataSetRows(bench.dataSet("ClientDataSet_exps")),
            (QList<QStringList> { { "CS_PAIR", "KEY", "K1" }, { "CS_PAIR", "TEXT", "K1" } }));

        // A changing table goes back in as it came out.
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        // The log table is sent back with its row and gains another. The new row says CALL6 again
        // and not CALL7, because the count is sent from the import side, which still holds 5.
        QCOMPARE(bench.rows(QStringLiteral("CT_LOG")),
            (QList<QStringList> { { "CALL6", "2 keys" }, { "CALL6", "2 keys" } }));
        QCOMPARE(bench.rows(QStringLiteral("IT_KEYS")), keys);
    }

    void theStructureMarkerCannotBeEdited()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        auto *grid = bench.onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imp");
        QVERIFY(grid);
        QAbstractItemModel *model = grid->model();
        // If no column has this title, -1 leads to an invalid index with empty data, and the
        // comparison with the marker below fails.
        int valueColumn = -1;
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == QStringLiteral("值"))
                valueColumn = column;
        const QModelIndex marker = model->index(0, valueColumn);
        QCOMPARE(marker.data().toString(), store::StructureMarker);
        QVERIFY(!(model->flags(marker) & Qt::ItemIsEditable));
        // The view opens no editor on a cell without ItemIsEditable; a paste or any
        // other write through the model is refused.
        QVERIFY(!model->setData(marker, QStringLiteral("single value")));
        QCOMPARE(marker.data().toString(), store::StructureMarker);
        // The marker stands for a structure whose components are in the other grid. The call must
        // go through with it in the value column, and it must still be there afterwards.
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(
            bench.valueOf("ClientDataSet_imp", QStringLiteral("IMPORTSTRUCT"), 1), store::StructureMarker);
        // Other value cells stay editable.
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    }

    void theDescribedInterfaceIsTheSystemsOwn_data()
    {
        QTest::addColumn<QString>("function");
        for (const char *name : { "STFC_STRUCTURE", "STFC_CONNECTION", "Z_KOV_FORTY", "Z_KOV_TWO_STRUCTS",
                 "Z_KOV_TABLE_TYPES", "Z_KOV_BIG_TABLE", "Z_KOV_LENGTHS", "Z_KOV_WIDEST", "Z_KOV_INCLUDE",
                 "Z_KOV_LONG_NAME", "Z_KOV_CHINESE" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // The interface a description leaves for the call names the same
    // parameters, shapes, fields and types as the one the transport reads
    // from the system, with no bound narrower than the system's.
    void theDescribedInterfaceIsTheSystemsOwn()
    {
        QFETCH(QString, function);
        if (TransportUnderTest() == TestTransport::Rfc)
            QSKIP("SOAP-RFC's interfaces: the RFC library reads its own");
        Bench bench(m_sim->url());
        bench.describe(function);
        QCOMPARE(bench.boxes.notices, QStringList());
        sap::UserAction action;
        QVERIFY(sap::SapLogon(store::FormMain()->CurrentProfile()));
        auto control = sap::Transport().createFunctionsControl();
        control->setConnection(sap::SapConnection());
        const qsizetype before = trace().size();
        const auto *described = dynamic_cast<sap::soap::SoapFunction *>(&control->add(sap::ToSap(function)));
        QVERIFY(described);
        QCOMPARE(trace().size(), before); // nothing read: the description's interface
        sap::soap::ForgetMetadata();
        const auto *learnt = dynamic_cast<sap::soap::SoapFunction *>(&control->add(sap::ToSap(function)));
        QVERIFY(learnt);
        QVERIFY(trace().size() > before);
        QCOMPARE(CallShape(described->info()), CallShape(learnt->info()));
        QCOMPARE(NarrowerLength(described->info(), learnt->info()), QString());
    }

    void oneLogonAndEachTypeOncePerAction_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("dictionaryReads"); // TFTIT, V_FDIR, TLIBT, FUPARAREF, DD03L, ...
        // RFCTEST for two structures and a table, SY-LISEL: one DD03L read.
        QTest::newRow("STFC_STRUCTURE") << "STFC_STRUCTURE" << 5;
        // ZKOV_PAIR for five parameters, SYST-TABIX.
        QTest::newRow("one type, five parameters") << "Z_KOV_TWO_STRUCTS" << 5;
        // ZKOV_PAIRS is a table type (DD40L); its line ZKOV_PAIR came with the
        // first DD03L read already (CS_PAIR), so it is not read again.
        QTest::newRow("table types") << "Z_KOV_TABLE_TYPES" << 6;
    }

    void oneLogonAndEachTypeOncePerAction()
    {
        QFETCH(QString, function);
        QFETCH(int, dictionaryReads);
        Bench bench(m_sim->url());
        // The first description of the process may learn RFC_READ_TABLE's
        // interface; every later one sends the dictionary reads and one logon.
        bench.describe(function);
        QCOMPARE(bench.boxes.notices, QStringList());
        const qsizetype before = trace().size();
        bench.describe(function);
        QCOMPARE(bench.boxes.notices, QStringList());
        const QStringList describing = trace().mid(before);
        QCOMPARE(describing.count(QStringLiteral("200 RFC_PING")), 1);
        QCOMPARE(describing.count(QStringLiteral("200 RFC_READ_TABLE")), dictionaryReads);
        QCOMPARE(describing.size(), 1 + dictionaryReads);

        // The call goes by the description: no interface is read for it.
        const qsizetype described = trace().size();
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        const QStringList executing = trace().mid(described);
        QCOMPARE(executing.count(QStringLiteral("200 RFC_PING")), 1);
        if (TransportUnderTest() != TestTransport::Rfc)
            QCOMPARE(executing, (QStringList { QStringLiteral("200 RFC_PING"), u"200 " + function }));
    }

    void aDeepComponentIsSummedUpAndNamedInTheLog()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_DEEP"));
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(DataSetRows(bench.dataSet("ClientDataSet_imps")),
            (QList<QStringList> { { "IS_DEEP", "NAME", "" }, { "IS_DEEP", "ITEMS", "" } }));
        // The table inside cannot be typed.
        QAbstractItemModel &imps = bench.dataSet("ClientDataSet_imps");
        // Row 1 is ITEMS and row 0 is NAME, while column 2 is the value. The dataset is itself an
        // item model, so its flags can be asked without a grid.
        QVERIFY(!(imps.flags(imps.index(1, 2)) & Qt::ItemIsEditable));
        QVERIFY(imps.flags(imps.index(0, 2)) & Qt::ItemIsEditable);
        bench.type("DBGrid_imps", QStringLiteral("IS_DEEP"), QStringLiteral("值"), QStringLiteral("NAME1"));

        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(DataSetRows(bench.dataSet("ClientDataSet_exps")),
            (QList<QStringList> { { "ES_DEEP", "NAME", "NAME1" }, { "ES_DEEP", "ITEMS", "2 行" } }));
        const QStringList log = logMessages(bench.log());
        // The note on what is not shown comes after the end entry, so the two are checked in that
        // order.
        QCOMPARE(log.mid(log.size() - 2),
            (QStringList {
                QStringLiteral("结束执行[Z_KOV_DEEP]"), QStringLiteral("未显示[ES_DEEP-ITEMS]: 表, 2 行") }));
    }

    void aWrongPasswordCostsOneLogonPerAction()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        bench.type("DBGrid_imps", QStringLiteral("IS_FIRST"), QStringLiteral("值"), QStringLiteral("K1"));
        bench.addRow(QStringLiteral("IT_IN"), { QStringLiteral("A"), QStringLiteral("first") });
        bench.db.exec(QStringLiteral("UPDATE sapconfig SET PASSWD = ?"),
            { store::ProtectPassword(QStringLiteral("wrong")) });
        const qsizetype before = trace().size();

        bench.press("ButtonCALL");
        bench.describe(QStringLiteral("STFC_STRUCTURE"));

        const QStringList requests = trace().mid(before);
        QCOMPARE(requests, QStringList(2, QStringLiteral("401 -")));
        // Each says the password was refused, not that the network failed.
        QCOMPARE(bench.boxes.notices, QStringList(2, refusedLogonNotice()));
        // The previous function stays as it was, typed values and rows included.
        QCOMPARE(bench.dataSet("ClientDataSet_imps").value(0, 2), QStringLiteral("K1"));
        QCOMPARE(bench.rows(QStringLiteral("IT_IN")), (QList<QStringList> { { "A", "first" } }));
        QCOMPARE(bench.valueOf("ClientDataSet_imp", QStringLiteral("IS_FIRST"), 1), store::StructureMarker);
        for (const char *field : { "Edit_func", "Edit_txt", "Edit_group", "Edit_gptxt" })
            QVERIFY2(bench.child<QLineEdit>(field)->text().isEmpty(), field);
        const QStringList log = logMessages(bench.log());
        QVERIFY(!log.contains(QStringLiteral("已连接[STFC_STRUCTURE]")));
        QCOMPARE(log.last(), QStringLiteral("准备连接[STFC_STRUCTURE]"));
    }

    void aSecondExecutionSendsTheReturnedRows()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        bench.type("DBGrid_imps", QStringLiteral("IS_FIRST"), QStringLiteral("值"), QStringLiteral("K1"));
        bench.addRow(QStringLiteral("IT_IN"), { QStringLiteral("A"), QStringLiteral("first") });
        bench.addRow(QStringLiteral("IT_IN"), { QStringLiteral("B"), QStringLiteral("second") });
        bench.press("ButtonCALL");
        const QList<QStringList> in { { "A", "first" }, { "B", "second" } };
        const QList<QStringList> reversed { { "B", "second" }, { "A", "first" } };
        QCOMPARE(bench.rows(QStringLiteral("IT_IN")), in);
        // ET_OUT holds the rows of IT_IN in reverse order, and EV_COUNT is their number.
        QCOMPARE(bench.rows(QStringLiteral("ET_OUT")), reversed);
        QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("EV_COUNT"), 1), QStringLiteral("2"));

        // The returned rows become the next call's input: ET_OUT goes in and is
        // reversed again; nothing typed is lost on the import side.
        bench.addRow(QStringLiteral("IT_IN"), { QStringLiteral("C"), QStringLiteral("third") });
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        // The two rows from the first call are replaced and not added to: with three rows in IT_IN
        // the page ends with three, not five.
        QCOMPARE(bench.rows(QStringLiteral("ET_OUT")),
            (QList<QStringList> { { "C", "third" }, { "B", "second" }, { "A", "first" } }));
        QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("EV_COUNT"), 1), QStringLiteral("3"));
        QCOMPARE(bench.dataSet("ClientDataSet_imps").value(0, 2), QStringLiteral("K1"));
        const QStringList pairs { QStringLiteral("开始执行[Z_KOV_TWO_STRUCTS]"),
            QStringLiteral("结束执行[Z_KOV_TWO_STRUCTS]") };
        QCOMPARE(logMessages(bench.log()).mid(2), pairs + pairs);
    }

    void noReturnedRowsEmptyThePage()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        // IT_IN stays empty, so the function returns no rows. The old row must disappear, and not
        // remain as if it were a result.
        bench.addRow(QStringLiteral("ET_OUT"), { QStringLiteral("OLD"), QStringLiteral("row") });
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.rows(QStringLiteral("ET_OUT")), QList<QStringList>());
        QCOMPARE(bench.valueOf("ClientDataSet_exp", QStringLiteral("EV_COUNT"), 1), QStringLiteral("0"));
    }

    void companyCodesComeBackIntoTheirPage()
    {
        Bench bench(m_sim->url());
        bench.describe(QStringLiteral("BAPI_COMPANYCODE_GETLIST"));
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.rows(QStringLiteral("COMPANYCODE_LIST")),
            (QList<QStringList> { { "0001", "SAP A.G." }, { "0005", "IDES AG NEW GL" },
                { "0006", "IDES US INC New GL" }, { "0007", "IDES AG NEW GL 7" },
                { "0008", "IDES US INC New GL 8" }, { "0MB1", "IS-B Musterbank Deutschl." } }));
        // The grid of the page shows them.
        QCOMPARE(bench.page(QStringLiteral("COMPANYCODE_LIST")).DBGrid_Fra().model()->rowCount(), 6);
    }

    void aFailingLogonLeavesTheGrids()
    {
        Bench good(m_sim->url());
        good.describe(QStringLiteral("STFC_CONNECTION"));
        // The same description, then the password changes on the profile.
        good.db.exec(QStringLiteral("UPDATE sapconfig SET PASSWD = ?"),
            { store::ProtectPassword(QStringLiteral("wrong")) });
        good.type("DBGrid_imp", QStringLiteral("REQUTEXT"), QStringLiteral("值"), QStringLiteral("hello"));
        good.press("ButtonCALL");
        QCOMPARE(good.boxes.notices, QStringList { refusedLogonNotice() });
        QCOMPARE(good.valueOf("ClientDataSet_exp", QStringLiteral("ECHOTEXT"), 1), QString());
        // Ended, and why: the password, not the network.
        const QStringList log = logMessages(good.log());
        QVERIFY(log.size() >= 2);
        QCOMPARE(log.at(log.size() - 2), QStringLiteral("结束执行[STFC_CONNECTION]"));
        const QString why = TransportUnderTest() == TestTransport::Rfc
            ? QStringLiteral("RFC_LOGON_FAILURE")
            : QStringLiteral("登录被拒绝 (HTTP 401)");
        QVERIFY2(log.last().contains(why), qPrintable(log.last()));
    }
};

KOVALIN_TEST_MAIN(TestAppExecute)
#include "tst_app_execute.moc"
