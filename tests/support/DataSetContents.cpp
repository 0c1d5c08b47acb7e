// SPDX-License-Identifier: MIT
#include "DataSetContents.h"

#include "platform/ClientDataSet.h"

// No records give an empty list; records without fields give one empty list each.
QList<QStringList> DataSetRows(const platform::ClientDataSet &dataset)
{
    QList<QStringList> rows;
    for (int row = 0; row < dataset.recordCount(); ++row) {
        QStringList values;
        for (int field = 0; field < dataset.fieldCount(); ++field)
            values << dataset.value(row, field);
        rows << values;
    }
    return rows;
}

// The field index is passed on unchecked, and is not used at all when there are no records.
QStringList DataSetColumn(const platform::ClientDataSet &dataset, int field)
{
    QStringList values;
    for (int row = 0; row < dataset.recordCount(); ++row)
        values << dataset.value(row, field);
    return values;
}

// The values are set between append() and post(), which completes the row. Fields beyond the given
// values are not set here.
void AppendDataSetRow(platform::ClientDataSet &dataset, const QStringList &values)
{
    dataset.append();
    for (int field = 0; field < values.size(); ++field)
        dataset.setFieldValue(field, values.at(field));
    dataset.post();
}
