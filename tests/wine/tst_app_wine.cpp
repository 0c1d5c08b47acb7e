// SPDX-License-Identifier: MIT
// The real workbench window, cross-built for Windows and run under Wine by
// run-window-under-wine: STFC_STRUCTURE described and executed through the
// window's controls with the widest value of every component type, against
// the system the environment names, and the values that come back held to
// the transcript every transport is held to (tests/transport/). A picture of
// the window goes to the output folder.
//   KOVALIN_WINE_SERVER      the profile's application server (kovalin-sapsim's
//                            URL, or the COM stand-in's host)
//   KOVALIN_WINE_TRANSPORT   a text the log's transport line must hold
//   KOVALIN_WINE_PICTURES    the folder for the picture
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/ClientDataSet.h"
#include "support/DataSetContents.h"
#include "support/TestMain.h"
#include "tst_app_workbenchfixture.h"
#include "widgets/DataGrid.h"

namespace {

QString environment(const char *name)
{
    return qEnvironmentVariable(name);
}

// RFCTEST's components in dictionary order, each at the widest its type
// allows: the values the transcript's STFC_STRUCTURE call sends.
const QStringList &widestComponents()
{
    static const QStringList values { QStringLiteral("-1.7976931348623157e+308"), QStringLiteral("中"),
        QStringLiteral("-32768"), QStringLiteral("254"), QStringLiteral("中文字符"),
        QStringLiteral("-2147483648"), QStringLiteral("FFFFFF"), QStringLiteral("ZZ"),
        QStringLiteral("235959"), QStringLiteral("99991231"),
        QStringLiteral("五十个中文字符五十个中文字符五十个中文字符五十个中文字符五十个中文字符五十个中文字符"
                       "五十个中文字符五"),
        QStringLiteral("fifty characters & <markup> \"quoted\" 'single' !!!!") };
    return values;
}

// The transcript's lines "  <prefix><key> <value>" of the STFC_STRUCTURE call, by key.
QMap<QString, QString> transcriptValues(const QString &prefix)
{
    QFile file(QStringLiteral(":/stfc-transcript.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> values;
    bool inCall = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.startsWith(u' ')) {
            inCall = line == QLatin1String("call STFC_STRUCTURE: true");
            continue;
        }
        const QString item = line.trimmed();
        if (!inCall || !item.startsWith(prefix))
            continue;
        const qsizetype blank = item.indexOf(u' ', prefix.size());
        values.insert(item.mid(prefix.size(), blank - prefix.size()), item.mid(blank + 1));
    }
    return values;
}

// The transcript writes an empty value as <null> and the clock's digits as '#'.
QString asShown(QString value, const QString &expected)
{
    if (expected.contains(u'#'))
        for (QChar &c : value)
            if (c.isDigit())
                c = u'#';
    return value;
}

QtMessageHandler previousHandler = nullptr;

// What ended the program, into ended.txt in the current folder: under Wine
// the report of Qt Test ends without it.
void writeEnd(const char *text)
{
    if (std::FILE *file = std::fopen("ended.txt", "a")) {
        std::fputs(text, file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

void reportFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        writeEnd(qPrintable(QStringLiteral("fatal: ") + message));
    previousHandler(type, context, message);
}

} // namespace

class TestAppWine final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Under Wine nothing else would tell what ended the program.
        previousHandler = qInstallMessageHandler(reportFatal);
        std::set_terminate([] {
            const std::exception_ptr current = std::current_exception();
            try {
                if (current)
                    std::rethrow_exception(current);
                writeEnd("terminate without an exception");
            } catch (const std::exception &error) {
                writeEnd((std::string("terminate: ") + error.what()).c_str());
            } catch (...) {
                writeEnd("terminate: an exception of another kind");
            }
            std::abort();
        });
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(!environment("KOVALIN_WINE_SERVER").isEmpty(), "KOVALIN_WINE_SERVER names no server");
        QVERIFY(!transcriptValues(QStringLiteral("ECHOSTRUCT ")).isEmpty());
    }

    void describesAndExecutesStfcStructureThroughTheWindow()
    {
        SimWorkbench bench(environment("KOVALIN_WINE_SERVER"));
        QVERIFY(bench.db.isValid());
        bench.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(bench.window.get()));

        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        QVERIFY2(bench.boxes.notices.isEmpty(), qPrintable(bench.boxes.notices.join(u'\n')));
        QCOMPARE(logMessages(bench.log()).last(), QStringLiteral("已连接[STFC_STRUCTURE]"));
        const QStringList transports = transportLines(bench.log());
        QVERIFY2(!transports.isEmpty() && transports.last().contains(environment("KOVALIN_WINE_TRANSPORT")),
            qPrintable(transports.join(u'\n')));

        // Every component of IMPORTSTRUCT typed into its grid, as the grid's editor would.
        QVERIFY(bench.openPage(QStringLiteral("Import")));
        auto *grid = bench.child<widgets::DataGrid>("DBGrid_imps");
        QVERIFY(grid);
        QAbstractItemModel *model = grid->model();
        int valueColumn = -1;
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == QStringLiteral("值"))
                valueColumn = column;
        QVERIFY(valueColumn >= 0);
        const QStringList &widest = widestComponents();
        QCOMPARE(model->rowCount(), widest.size());
        for (int row = 0; row < widest.size(); ++row)
            QVERIFY(model->setData(model->index(row, valueColumn), widest[row]));
        AppendDataSetRow(bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra(), widest);

        bench.press("ButtonCALL");
        QVERIFY2(bench.boxes.notices.isEmpty(), qPrintable(bench.boxes.notices.join(u'\n')));

        // ECHOSTRUCT comes back as sent; RFCTABLE holds the row sent and the module's own.
        const QMap<QString, QString> echoed = transcriptValues(QStringLiteral("ECHOSTRUCT "));
        platform::ClientDataSet &exps = bench.dataSet("ClientDataSet_exps");
        QCOMPARE(exps.recordCount(), widest.size());
        for (int i = 0; i < widest.size(); ++i)
            QCOMPARE(exps.value(i, 2), echoed.value(QString::number(i + 1)));
        const QMap<QString, QString> table = transcriptValues(QStringLiteral("RFCTABLE "));
        const QList<QStringList> rows
            = DataSetRows(bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra());
        QCOMPARE(rows.size(), 2);
        // The transcript sends a second row of its own before the module adds its row (3).
        for (int column = 1; column <= widest.size(); ++column) {
            const QString sent = table.value(QStringLiteral("1,%1").arg(column));
            const QString added = table.value(QStringLiteral("3,%1").arg(column));
            QCOMPARE(rows[0].value(column - 1), sent);
            QCOMPARE(asShown(rows[1].value(column - 1), added), added);
        }

        // The picture shows what came back.
        QVERIFY(bench.openPage(QStringLiteral("Export")));
        const QString pictures = environment("KOVALIN_WINE_PICTURES");
        if (!pictures.isEmpty()) {
            QDir().mkpath(pictures);
            QVERIFY(bench.window->grab().save(QDir(pictures).filePath(QStringLiteral("workbench.png"))));
        }
    }
};

KOVALIN_TEST_MAIN(TestAppWine)
#include "tst_app_wine.moc"
