// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

// What one description learns of the dictionary types its parameters refer
// to. Every type is read once per description, however many parameters use
// it, and the reads of one step go out together: one DD03L read for all
// structures and field references, one DD40L read for the names that have no
// components, one DD03L read for the line types found there, one DD04L read
// for the data elements left. Only active versions are read.
namespace sap {

// One component of a structure or line type (a DD03L row).
struct Component
{
    QString name;
    QChar intType = u'C';
    int leng = 0;
    int decimals = 0;
    int intLen = 0;
    QString rollName; // the type of a component that is a structure or table
    // The component holds a table or a structure of its own (a deep component).
    bool isDeep() const { return intType == u'h' || intType == u'v' || intType == u'u'; }
    bool isTable() const { return intType == u'h'; }
    // Bytes of workbench text the component's values take (TextBytes).
    int textBytes() const;
    // Characters of its widest text form (TextCharacters).
    int textCharacters() const;
};

enum class TypeKind {
    Unknown, // not found, or the read failed
    Elementary, // a data element or a field of a structure (TAB-FIELD)
    Structure,
    TableType, // DD40L: a table of lineType
};

struct DictionaryType
{
    TypeKind kind = TypeKind::Unknown;
    // Structure: its components; table type: those of its line type (one
    // unnamed component when the line is elementary).
    QList<Component> components;
    QString lineType; // table types
    int textBytes = 0; // elementary types
    bool readFailed = false; // a read that should have answered did not
};

class DictionaryCatalog
{
public:
    // What one description may fetch: parameters, and components of all its
    // types together. Beyond that the function is too large to show.
    static constexpr int MaxParameters = 1000;
    static constexpr int MaxComponents = 10000;
    // Names per read: the condition of one read stays a few OPTIONS rows long.
    static constexpr int NamesPerRead = 60;

    // Reads every type of the list not read yet. Types are the reference
    // types of FUPARAREF-STRUCTURE: a dictionary name, or TAB-FIELD (SY- is
    // SYST-). False when the logon failed (nothing more is read then).
    bool load(const QStringList &typeNames);

    const DictionaryType &type(const QString &name) const;
    // The line type of a table parameter (a structure or a table type's line).
    QList<Component> lineComponents(const QString &name) const;
    // More components than MaxComponents were offered.
    bool tooLarge() const { return m_tooLarge; }
    // Names whose components were asked for and could not be read, in order
    // of first use (types that are neither structures nor table types
    // included, as they become a page without columns).
    QStringList unreadableLineTypes(const QStringList &lineTypeNames) const;

private:
    bool readComponents(const QStringList &names, bool fieldReferences);
    bool readTableTypes(const QStringList &names);
    bool readDataElements(const QStringList &names);
    // Reads the active rows of table whose keyField is one of the names, in
    // chunks; each line, cut by widths, of a name still unknown goes to
    // eachRow. A failed read marks its names readFailed when failureCounts.
    // False when the logon failed.
    bool readByName(const QString &table, const QString &keyField, const QStringList &fields,
        const QStringList &names, std::initializer_list<qsizetype> widths, bool failureCounts,
        const std::function<void(const QStringList &line)> &eachRow);

    QHash<QString, DictionaryType> m_types;
    int m_components = 0;
    bool m_tooLarge = false;
    bool m_logonFailed = false;
};

} // namespace sap
