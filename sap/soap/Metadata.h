// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

#include "sap/TransportInterface.h"

// What the transport knows of a function module's interface: enough to name
// the XML elements, to map positions to fields and to convert values.
namespace sap::soap {

// A name as it stands in an XML element: '/' is written "_-".
QString WireName(const QString &name);

struct FieldInfo
{
    QString name;
    QString wireName;
    QChar exid = u'C'; // ABAP type letter
    int intLength = 0; // bytes
    int decimals = 0;
};

// The flat field list of a structure or table line, in position order. A line
// without fields (an elementary line type) has one unnamed column.
struct StructureInfo
{
    QString name;
    QList<FieldInfo> fields;
    bool elementary = false;
    QHash<QString, int> byWireName;

    void index();
    // Column of an element's local name, -1 when the line has no such field.
    int column(QStringView wireName, int expected) const;
};

enum class ParameterClass { Import, Export, Changing, Table };
enum class Shape { Scalar, Structure, Table };

struct ParameterInfo
{
    ParameterClass kind = ParameterClass::Import;
    Shape shape = Shape::Scalar;
    QString name;
    QString wireName;
    QString typeName; // TABNAME, or TABNAME-FIELDNAME for a field reference
    FieldInfo type; // scalars: the value's ABAP type
    std::shared_ptr<const StructureInfo> structure; // structures and tables
    bool optional = false;

    bool sent() const { return kind != ParameterClass::Export; }
    bool received() const { return kind != ParameterClass::Import; }
};

struct FunctionInfo
{
    QString name;
    QString wireName;
    QList<ParameterInfo> parameters;
    QStringList exceptions;

    void index();
    // Index of the parameter, -1 when the function has none of this name.
    int find(const QString &name) const;
    int findWire(QStringView wireName) const;

private:
    QHash<QString, int> m_byName;
};

// The interface a description gave, as the transport keeps interfaces.
std::shared_ptr<const FunctionInfo> FunctionInfoOf(const DescribedInterface &described);

} // namespace sap::soap
