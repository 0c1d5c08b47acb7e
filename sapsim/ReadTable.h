// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "sapsim/ModuleCall.h"

namespace sapsim {

class Database;

struct ReadTableRequest
{
    QString table;
    QString delimiter;
    bool noData = false;
    qint64 rowSkips = 0;
    qint64 rowCount = 0; // 0 = all
    QStringList options;
    QStringList fields; // empty = all fields in dictionary order
};

struct ReadTableField
{
    QString name;
    int offset = 0; // characters from the start of the line
    int length = 0; // LENG
    QChar type; // INTTYPE
    QString text;
};

struct ReadTableResult
{
    QList<ReadTableField> fields;
    QStringList lines; // full width, trailing blanks included
};

// RFC_READ_TABLE's logic: checks the table, lays out the requested fields at
// their dictionary length, selects with the OPTIONS lines joined by blanks and
// cuts each row into one line. Throws AbapException (TABLE_NOT_AVAILABLE,
// TABLE_WITHOUT_DATA, NOT_AUTHORIZED, FIELD_NOT_VALID, DATA_BUFFER_EXCEEDED,
// OPTION_NOT_VALID).
ReadTableResult readTable(
    const Database &database, const ReadTableRequest &request, const CallContext &context);

constexpr int ReadTableLineLength = 512;

} // namespace sapsim
