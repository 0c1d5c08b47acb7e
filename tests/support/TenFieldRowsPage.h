// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include "platform/ClientDataSet.h"
#include "store/TableFrame.h"
#include "store/WorkbenchRows.h"

// The table page ET_ROWS of ten CHAR 20 fields F01 to F10: the line of the
// large-answer cases, read by the hostile-peer tests and the benchmark.
class TenFieldRowsPage final : public store::TableFrame
{
public:
    TenFieldRowsPage()
    {
        QStringList names, sizes;
        for (int f = 1; f <= 10; ++f) {
            names << QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0'));
            sizes << QStringLiteral("000020");
        }
        store::DefineStringFields(m_rows, names, sizes);
    }
    QString tableName() const override { return QStringLiteral("ET_ROWS"); }
    platform::ClientDataSet &ClientDataSet_Fra() override { return m_rows; }

private:
    platform::ClientDataSet m_rows;
};
