// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

// Every row of a dataset with the text of every field, in row order.
QList<QStringList> DataSetRows(const platform::ClientDataSet &dataset);

// One field of every row, in row order.
QStringList DataSetColumn(const platform::ClientDataSet &dataset, int field);

// Appends a row with the values in the first fields, in order, and posts it.
void AppendDataSetRow(platform::ClientDataSet &dataset, const QStringList &values);
