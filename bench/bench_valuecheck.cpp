// SPDX-License-Identifier: MIT
// What the value rule costs an execution: every cell of a filled table page
// is checked before anything is sent. Prints the median time to check a page
// of N rows x 10 fields (CHAR 10, DEC 13,2, DATS alternating) for each size.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "platform/ClientDataSet.h"
#include "sap/DictionaryCatalog.h"
#include "sap/InputChecks.h"

namespace {

void fill(platform::ClientDataSet &page, int rows)
{
    QList<platform::FieldDef> defs;
    for (int f = 0; f < 10; ++f)
        defs.append({ QStringLiteral("F%1").arg(f + 1, 2, 10, QChar(u'0')), 20, 0 });
    page.setFieldDefs(defs);
    page.createDataSet();
    platform::ClientDataSet::BulkAppend bulk(page);
    page.reserve(rows);
    const QString text = QStringLiteral("ABCDEFGHIJ");
    const QString amount = QStringLiteral("-12345.67");
    const QString day = QStringLiteral("20240229");
    std::vector<QAnyStringView> cells;
    for (int f = 0; f < 10; ++f)
        cells.push_back(f % 3 == 0 ? QAnyStringView(text)
                : f % 3 == 1       ? QAnyStringView(amount)
                                   : QAnyStringView(day));
    for (int r = 0; r < rows; ++r)
        page.appendRecord(cells);
}

QList<sap::Component> columns()
{
    QList<sap::Component> line;
    for (int f = 0; f < 10; ++f) {
        sap::Component c;
        c.name = QStringLiteral("F%1").arg(f + 1, 2, 10, QChar(u'0'));
        c.intType = f % 3 == 0 ? u'C' : f % 3 == 1 ? u'P' : u'D';
        c.leng = f % 3 == 0 ? 10 : f % 3 == 1 ? 13 : 8;
        c.decimals = f % 3 == 1 ? 2 : 0;
        line << c;
    }
    return line;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = { 10000, 100000 };
    QTextStream out(stdout);
    for (const int rows : sizes) {
        platform::ClientDataSet page;
        fill(page, rows);
        sap::SetPageCheck(page, QStringLiteral("T_ROWS"), columns());
        std::vector<qint64> runs;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto refusal = page.firstRefusedCell();
            runs.push_back(timer.nsecsElapsed());
            if (refusal.row >= 0)
                out << "refused: " << refusal.problem << "\n";
        }
        std::sort(runs.begin(), runs.end());
        out << rows << " rows x 10 fields: " << QString::number(double(runs[2]) / 1e6, 'f', 1) << " ms ("
            << QString::number(double(runs[2]) / rows / 10, 'f', 0) << " ns a cell)\n";
    }
    return 0;
}
