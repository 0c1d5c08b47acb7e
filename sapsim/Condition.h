// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

#include "sapsim/ModuleCall.h"

namespace sapsim {

// A WHERE condition in the OpenSQL subset that RFC_READ_TABLE's OPTIONS
// carry: comparisons (= <> < > <= >= EQ NE LT GT LE GE) of a field with a
// literal or another field, [NOT] LIKE with % and _, AND, OR, NOT and
// parentheses. Literals are quoted ('O''BRIEN') or whole numbers. Keywords and
// field names are case-insensitive; values compare exactly and
// case-sensitively, without trailing blanks. Literals are converted to the
// field's type first, as OpenSQL does (NUMC '1' is '0001'). A system field
// (SY-LANGU) stands for its value where a literal may stand.
class Condition
{
public:
    // nullopt with the reason when the text is no valid condition over the
    // table's fields. Blank text is the condition that every row meets.
    // systemFields: values of the system fields by name ("SY-LANGU").
    static std::optional<Condition> parse(const QString &text, const Structure &table,
        QString *error = nullptr, const QHash<QString, QString> &systemFields = {});

    bool matches(const Row &row) const;

    struct Node;

private:
    Condition() = default;
    std::shared_ptr<const Node> m_root;
};

// LIKE pattern matching: % any sequence, _ any one character.
bool likeMatches(QStringView value, QStringView pattern);

} // namespace sapsim
