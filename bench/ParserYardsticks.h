// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the fastest XML parsers take for the same answer bytes from memory:
// each reads every element and text and does nothing with them, so that the
// workbench's own reading of the answer can be set against them.
struct Yardstick
{
    QString name;
    double (*parse)(const QByteArray &answer); // milliseconds, or -1 when not built
};

QList<Yardstick> ParserYardsticks();
