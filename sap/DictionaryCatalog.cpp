// SPDX-License-Identifier: MIT
#include "DictionaryCatalog.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

#include "DictionaryReads.h"
#include "RemoteTableRead.h"
#include "TextWidth.h"
#include "platform/Gbk.h"

namespace sap {

namespace {

// A DD03L line: TABNAME (30), FIELDNAME (30), POSITION (4), INTTYPE (1),
// INTLEN (6), LENG (6), DECIMALS (6), ROLLNAME (30).
const QStringList ComponentFields = { QStringLiteral("TABNAME"), QStringLiteral("FIELDNAME"),
    QStringLiteral("POSITION"), QStringLiteral("INTTYPE"), QStringLiteral("INTLEN"), QStringLiteral("LENG"),
    QStringLiteral("DECIMALS"), QStringLiteral("ROLLNAME") };
// A DD40L line: TYPENAME (30), ROWTYPE (30), ROWKIND (1), DATATYPE (4), LENG (6), DECIMALS (6).
const QStringList TableTypeFields
    = { QStringLiteral("TYPENAME"), QStringLiteral("ROWTYPE"), QStringLiteral("ROWKIND"),
          QStringLiteral("DATATYPE"), QStringLiteral("LENG"), QStringLiteral("DECIMALS") };
// A DD04L line: ROLLNAME (30), DATATYPE (4), LENG (6), DECIMALS (6).
const QStringList DataElementFields = { QStringLiteral("ROLLNAME"), QStringLiteral("DATATYPE"),
    QStringLiteral("LENG"), QStringLiteral("DECIMALS") };

// The name ABAP gives the one column of a table whose line is elementary.
const QString ElementaryColumn = QStringLiteral("TABLE_LINE");

// Cuts a line into fields of the given widths; the last one takes the rest.
QStringList Cut(const QString &line, std::initializer_list<qsizetype> widths)
{
    QStringList parts;
    qsizetype at = 0;
    for (const qsizetype width : widths) {
        parts << line.mid(at, width).trimmed();
        at += width;
    }
    parts << line.mid(at).trimmed();
    return parts;
}

int Number(const QString &text)
{
    return text.trimmed().toInt();
}

// "SY-LISEL" -> { "SYST", "LISEL" }; a name without '-' gives nothing.
std::optional<std::pair<QString, QString>> FieldReference(const QString &name)
{
    const qsizetype dash = name.indexOf(u'-');
    if (dash <= 0 || dash == name.size() - 1)
        return std::nullopt;
    QString table = name.left(dash);
    if (table == u"SY")
        table = QStringLiteral("SYST");
    return std::pair { table, name.mid(dash + 1) };
}

// ABAP's built-in types, which have no dictionary entry.
std::optional<QChar> BuiltInType(const QString &name)
{
    static const QHash<QString, QChar> types = {
        { QStringLiteral("STRING"), u'g' },
        { QStringLiteral("XSTRING"), u'y' },
        { QStringLiteral("I"), u'I' },
        { QStringLiteral("INT8"), u'8' },
        { QStringLiteral("F"), u'F' },
        { QStringLiteral("D"), u'D' },
        { QStringLiteral("T"), u'T' },
        { QStringLiteral("DECFLOAT16"), u'a' },
        { QStringLiteral("DECFLOAT34"), u'e' },
    };
    const auto found = types.find(name);
    if (found == types.end())
        return std::nullopt;
    return *found;
}

int BuiltInLength(QChar intType)
{
    return intType == u'D' ? 8 : intType == u'T' ? 6 : 0;
}

// 'A' OR 'B' ... for one field, in parentheses, behind the active-version test.
QString AnyOf(const QString &versionField, const QStringList &terms)
{
    return versionField + QStringLiteral(" = 'A' AND ( ") + terms.join(QStringLiteral(" OR "))
        + QStringLiteral(" )");
}

void SetElementary(DictionaryType &entry, const Component &component)
{
    entry.kind = TypeKind::Elementary;
    entry.components = { component };
    entry.textBytes = component.textBytes();
}

template <typename Each> void InChunks(const QStringList &names, Each each)
{
    for (qsizetype at = 0; at < names.size(); at += DictionaryCatalog::NamesPerRead)
        each(names.mid(at, DictionaryCatalog::NamesPerRead));
}

// What one DD03L read asks for: whole structures, and single fields by reference.
struct ComponentQuery
{
    QStringList terms;
    QSet<QString> tables;
    QHash<QString, QStringList> fieldsOf; // table -> field names asked for by reference
};

ComponentQuery QueryFor(const QStringList &names, bool fieldReferences)
{
    ComponentQuery query;
    for (const QString &name : names) {
        const auto reference = fieldReferences ? FieldReference(name) : std::nullopt;
        if (reference) {
            query.terms << QStringLiteral("( TABNAME = %1 AND FIELDNAME = %2 )")
                               .arg(QuoteLiteral(reference->first), QuoteLiteral(reference->second));
            query.fieldsOf[reference->first] << name;
        } else {
            query.terms << QStringLiteral("TABNAME = ") + QuoteLiteral(name);
            query.tables.insert(name);
        }
    }
    return query;
}

// A DD03L line, cut into its fields.
Component ComponentOf(const QStringList &f)
{
    Component c;
    c.name = f[1];
    c.intType = f[3].isEmpty() ? QChar(u'C') : f[3].front();
    c.intLen = Number(f[4]);
    c.leng = Number(f[5]);
    c.decimals = Number(f[6]);
    c.rollName = f[7];
    return c;
}

struct ComponentRow
{
    int position;
    Component component;
};

void SetStructure(DictionaryType &entry, const QList<ComponentRow> &rows)
{
    for (const ComponentRow &row : rows) {
        // .INCLUDE and .APPEND rows only name what follows them.
        if (!row.component.name.startsWith(u'.'))
            entry.components << row.component;
    }
    if (!entry.components.isEmpty())
        entry.kind = TypeKind::Structure;
}

// Each field reference ("TABLE-FIELD") to the table becomes that field's type.
void SetReferencedFields(
    QHash<QString, DictionaryType> &types, const QStringList &references, const QList<ComponentRow> &rows)
{
    for (const QString &name : references) {
        const QString field = FieldReference(name)->second;
        for (const ComponentRow &row : rows) {
            if (row.component.name == field)
                SetElementary(types[name], row.component);
        }
    }
}

// Table (in DD03L) -> its rows as read, each put in its place in position order.
void StoreComponents(QHash<QString, DictionaryType> &types, QHash<QString, QList<ComponentRow>> &rows,
    const ComponentQuery &query)
{
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        std::stable_sort(it->begin(), it->end(),
            [](const ComponentRow &a, const ComponentRow &b) { return a.position < b.position; });
        if (query.tables.contains(it.key()))
            SetStructure(types[it.key()], *it);
        SetReferencedFields(types, query.fieldsOf.value(it.key()), *it);
    }
}

} // namespace

int Component::textBytes() const
{
    return TextBytes(intType, leng, decimals, intLen);
}

int Component::textCharacters() const
{
    return TextCharacters(intType, leng, decimals, intLen);
}

const DictionaryType &DictionaryCatalog::type(const QString &name) const
{
    static const DictionaryType unknown;
    const auto found = m_types.find(name);
    return found == m_types.end() ? unknown : *found;
}

QList<Component> DictionaryCatalog::lineComponents(const QString &name) const
{
    const DictionaryType &entry = type(name);
    switch (entry.kind) {
    case TypeKind::Structure:
    case TypeKind::TableType:
        return entry.components;
    case TypeKind::Elementary: {
        // A table of a data element or field: one column of that type.
        QList<Component> line = entry.components;
        for (Component &c : line)
            c.name = ElementaryColumn;
        return line;
    }
    case TypeKind::Unknown:
        break;
    }
    return {};
}

QStringList DictionaryCatalog::unreadableLineTypes(const QStringList &lineTypeNames) const
{
    QStringList names;
    for (const QString &name : lineTypeNames) {
        if (!name.isEmpty() && lineComponents(name).isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

bool DictionaryCatalog::load(const QStringList &typeNames)
{
    if (m_logonFailed)
        return false;
    QStringList plain;
    QStringList references;
    for (const QString &name : typeNames) {
        if (name.isEmpty() || m_types.contains(name) || plain.contains(name) || references.contains(name))
            continue;
        if (const auto builtIn = BuiltInType(name)) {
            Component c;
            c.intType = *builtIn;
            c.leng = BuiltInLength(*builtIn);
            SetElementary(m_types[name], c);
            continue;
        }
        (FieldReference(name) ? references : plain) << name;
    }
    if (plain.isEmpty() && references.isEmpty())
        return true;

    // Structures and field references in one go.
    if (!readComponents(plain + references, true))
        return false;

    // Names without components: table types, then data elements.
    QStringList rest;
    for (const QString &name : plain) {
        if (m_types.value(name).kind == TypeKind::Unknown && !m_types.value(name).readFailed)
            rest << name;
    }
    if (!rest.isEmpty() && !readTableTypes(rest))
        return false;
    QStringList elements;
    for (const QString &name : rest) {
        if (m_types.value(name).kind == TypeKind::Unknown && !m_types.value(name).readFailed)
            elements << name;
    }
    return elements.isEmpty() || readDataElements(elements);
}

bool DictionaryCatalog::readComponents(const QStringList &names, bool fieldReferences)
{
    bool logonFailed = false;
    InChunks(names, [&](const QStringList &chunk) {
        if (logonFailed || m_tooLarge)
            return;
        const ComponentQuery query = QueryFor(chunk, fieldReferences);
        QHash<QString, QList<ComponentRow>> rows;
        int read = 0;
        const int limit = MaxComponents - m_components + 1;
        const ReadResult result = RemoteTableRead(
            QStringLiteral("DD03L"), AnyOf(QStringLiteral("AS4LOCAL"), query.terms), ComponentFields,
            [&](const QString &line) {
                if (++read >= limit)
                    return; // past the bound: not kept
                const QStringList f = Cut(line, { 30, 30, 4, 1, 6, 6, 6 });
                rows[f[0]].append({ Number(f[2]), ComponentOf(f) });
            },
            {}, limit);
        if (result.outcome == ReadOutcome::LogonFailed) {
            logonFailed = true;
            return;
        }
        if (result.outcome != ReadOutcome::Read) {
            for (const QString &name : chunk)
                m_types[name].readFailed = true;
            return;
        }
        if (read >= limit) {
            m_tooLarge = true;
            return;
        }
        m_components += read;
        StoreComponents(m_types, rows, query);
        for (const QString &name : chunk)
            m_types[name]; // read: known from now on, if only as not found
    });
    if (logonFailed)
        m_logonFailed = true;
    return !logonFailed;
}

bool DictionaryCatalog::readTableTypes(const QStringList &names)
{
    QHash<QString, QString> lineOf; // table type -> line type
    const bool read = readByName(QStringLiteral("DD40L"), QStringLiteral("TYPENAME"), TableTypeFields, names,
        { 30, 30, 1, 4, 6 }, true, [&](const QStringList &f) {
            DictionaryType &entry = m_types[f[0]];
            entry.kind = TypeKind::TableType;
            entry.lineType = f[1];
            if (entry.lineType.isEmpty() || f[2] == u"P") {
                // A line of a built-in type: its one column typed from DD40L itself.
                Component c;
                c.name = ElementaryColumn;
                c.intType = IntTypeOf(f[3]);
                c.leng = Number(f[4]);
                c.decimals = Number(f[5]);
                entry.components = { c };
            } else {
                lineOf.insert(f[0], entry.lineType);
            }
        });
    if (!read)
        return false;
    if (lineOf.isEmpty())
        return true;
    // The line types, all together; a table of tables is not followed further.
    QStringList lines;
    for (const QString &line : std::as_const(lineOf)) {
        if (!lines.contains(line) && !m_types.contains(line))
            lines << line;
    }
    if (!lines.isEmpty() && !load(lines))
        return false;
    for (auto it = lineOf.cbegin(); it != lineOf.cend(); ++it) {
        DictionaryType &entry = m_types[it.key()];
        const DictionaryType &line = type(it.value());
        entry.components = line.kind == TypeKind::TableType ? QList<Component>() : lineComponents(it.value());
        entry.readFailed = line.readFailed;
    }
    return true;
}

bool DictionaryCatalog::readDataElements(const QStringList &names)
{
    // A data element that cannot be read only keeps its value column at the
    // usual size: nothing to report.
    return readByName(QStringLiteral("DD04L"), QStringLiteral("ROLLNAME"), DataElementFields, names,
        { 30, 4, 6 }, false, [&](const QStringList &f) {
            Component c;
            c.intType = IntTypeOf(f[1]);
            c.leng = Number(f[2]);
            c.decimals = Number(f[3]);
            SetElementary(m_types[f[0]], c);
        });
}

bool DictionaryCatalog::readByName(const QString &table, const QString &keyField, const QStringList &fields,
    const QStringList &names, std::initializer_list<qsizetype> widths, bool failureCounts,
    const std::function<void(const QStringList &line)> &eachRow)
{
    bool logonFailed = false;
    InChunks(names, [&](const QStringList &chunk) {
        if (logonFailed)
            return;
        QStringList terms;
        for (const QString &name : chunk)
            terms << keyField + QStringLiteral(" = ") + QuoteLiteral(name);
        // One active row per name at most.
        const ReadResult result = RemoteTableRead(
            table, AnyOf(QStringLiteral("AS4LOCAL"), terms), fields,
            [&](const QString &line) {
                const QStringList f = Cut(line, widths);
                if (chunk.contains(f[0]) && m_types.value(f[0]).kind == TypeKind::Unknown)
                    eachRow(f);
            },
            {}, int(chunk.size()) + 1);
        if (result.outcome == ReadOutcome::LogonFailed) {
            logonFailed = true;
        } else if (result.outcome != ReadOutcome::Read && failureCounts) {
            for (const QString &name : chunk)
                m_types[name].readFailed = true;
        }
    });
    if (logonFailed)
        m_logonFailed = true;
    return !logonFailed;
}

} // namespace sap
