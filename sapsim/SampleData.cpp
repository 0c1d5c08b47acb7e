// SPDX-License-Identifier: MIT
// Public sample rows of T000 and T001. Company-code numbers and names are the
// public demo ones; cities other than Walldorf, charts of accounts, fiscal
// year variants and the change data of T000 are this simulator's own.
#include "sapsim/Database.h"

namespace sapsim {

namespace {

// Fills two tables of a database with fixed rows. Each row starts as a record from newRecord, gets
// its values by field name and goes back through insert. Client rows pass through addClient, so
// the listed clients and the configured one share the same city, currency and change data.
struct Client
{
    const char *mandt;
    const char *text;
    const char *category;
};

// Initialised by position in fillSampleRows. All members have the same type, so a changed order
// would still compile and put values into the wrong fields.
struct CompanyCode
{
    const char *bukrs;
    const char *name;
    const char *city;
    const char *country;
    const char *currency;
    const char *language;
};

void addClient(Database &db, const QString &mandt, const QString &text, const QString &category)
{
    Record row = db.newRecord(u"T000");
    row.setValue(u"MANDT", mandt);
    row.setValue(u"MTEXT", text);
    row.setValue(u"ORT01", QStringLiteral("Walldorf"));
    row.setValue(u"MWAER", QStringLiteral("EUR"));
    row.setValue(u"CCCATEGORY", category);
    row.setValue(u"CHANGEUSER", QStringLiteral("SAP"));
    row.setValue(u"CHANGEDATE", QStringLiteral("20160101"));
    db.insert(row);
}

} // namespace

void fillSampleRows(Database &db)
{
    const Client clients[] = { { "000", "SAP AG Konzern", "S" }, { "001", "SAP AG Konzern", "C" } };
    bool configuredListed = false;
    for (const Client &client : clients) {
        addClient(db, QString::fromUtf8(client.mandt), QString::fromUtf8(client.text),
            QString::fromUtf8(client.category));
        configuredListed = configuredListed || db.client() == QLatin1String(client.mandt);
    }
    // Makes sure the client the database runs with has a T000 row, without adding a listed one
    // twice: client 001 leaves two rows, client 800 adds a third with category T.
    if (!configuredListed)
        addClient(db, db.client(), QStringLiteral("Simulated client"), QStringLiteral("T"));

    const CompanyCode codes[] = {
        { "0001", "SAP A.G.", "Walldorf", "DE", "EUR", "D" },
        { "0005", "IDES AG NEW GL", "Frankfurt", "DE", "EUR", "D" },
        { "0006", "IDES US INC New GL", "New York", "US", "USD", "E" },
        { "0007", "IDES AG NEW GL 7", "Frankfurt", "DE", "EUR", "D" },
        { "0008", "IDES US INC New GL 8", "New York", "US", "USD", "E" },
        { "0MB1", "IS-B Musterbank Deutschl.", "Walldorf", "DE", "EUR", "D" },
    };
    for (const CompanyCode &code : codes) {
        // MANDT is not set for these rows, unlike in addClient, so their client is the one
        // newRecord leaves in the record.
        Record row = db.newRecord(u"T001");
        row.setValue(u"BUKRS", QString::fromUtf8(code.bukrs));
        row.setValue(u"BUTXT", QString::fromUtf8(code.name));
        row.setValue(u"ORT01", QString::fromUtf8(code.city));
        row.setValue(u"LAND1", QString::fromUtf8(code.country));
        row.setValue(u"WAERS", QString::fromUtf8(code.currency));
        row.setValue(u"SPRAS", QString::fromUtf8(code.language));
        row.setValue(u"KTOPL", QStringLiteral("INT"));
        row.setValue(u"PERIV", QStringLiteral("K4"));
        // The company code doubles as RCOMP, so 0005 gets 0005 in both fields.
        row.setValue(u"RCOMP", QString::fromUtf8(code.bukrs));
        db.insert(row);
    }
}

} // namespace sapsim
