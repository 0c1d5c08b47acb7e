// SPDX-License-Identifier: MIT
#include "AdoQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QUrl>
#include <QUuid>

#include <type_traits>

#include "DataSetError.h"
#include "LiveRecordSet.h"

namespace platform {
namespace {

// Runs SQL text against an SQLite or Access file through Qt SQL, taking the provider and path from
// an ADO connection string. The first statement creates the Connection, and openedDatabase() opens
// the file, prepares it and sets the lock wait. open() then keeps a query for walking rows,
// openLive() keeps an editable table model, and the batch calls run commands in a transaction;
// each starts by closing what was open before. Failures become DataSetError, and watchingLocks()
// reads its cause to decide whether the next statement waits for a lock. Queries and models must
// be gone before their Connection is.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    // The driver's text serves only when the database gave none, and the fixed text only when both
    // are blank, so the message is never empty.
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    return text;
}

// SQLite's primary result codes that are about the file rather than the statement.
DataSetError::Cause causeOf(const QSqlError &error)
{
    bool isNumber = false;
    // The low byte of an extended SQLite code is its primary code: 266 (a read error) & 0xff gives
    // 10, and 517 (a kind of busy) gives 5. Without the mask neither would match a case below.
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    if (!isNumber)
        return DataSetError::Cause::Statement;
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return DataSetError::Cause::FileLocked;
    case 3: // SQLITE_PERM
    case 10: // SQLITE_IOERR
    case 11: // SQLITE_CORRUPT
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
    case 26: // SQLITE_NOTADB
        return DataSetError::Cause::FileUnreadable;
    default:
        return DataSetError::Cause::Statement;
    }
}

// The cause is worked out here and travels with the exception, which is how watchingLocks() learns
// of a lock. As this does not return, callers need no return after it.
[[noreturn]] void raise(const QSqlError &error)
{
    throw DataSetError(errorText(error), causeOf(error));
}

// Outside Windows engineFor() never yields Access, so the Access branches are not taken there.
enum class Engine { Sqlite, Access };

Engine engineFor(const QString &provider)
{
    if (provider.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0)
        return Engine::Sqlite;
    // Only the start is compared, so a version suffix such as ".4.0" does not matter.
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive)
        || provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive)) {
#ifdef Q_OS_WIN
        return Engine::Access;
#else
        // Without the Access driver the file beside the program is the SQLite one.
        return Engine::Sqlite;
#endif
    }
    throw DataSetError(
        QStringLiteral("Provider cannot be found. It may not be properly installed: ") + provider);
}

// A file: URI that SQLite opens read-write without ever creating the file.
QString sqliteUri(const QString &path)
{
    QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!absolute.startsWith(QLatin1Char('/')))
        absolute.prepend(QLatin1Char('/')); // a drive letter path
    return QLatin1String("file://") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/:"))
        + QLatin1String("?mode=rw");
}

void run(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        raise(query.lastError());
}

// "Data Source" values with ';' or quotes are quoted the way ADO reads them.
QString quoteValue(const QString &value)
{
    // These are the values pairValue() would not give back unchanged: it ends a bare value at ';',
    // takes a leading quote as an opening one and trims blanks. A quote further inside needs no
    // quoting by itself.
    const bool needsQuotes = value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('"'))
        || value.startsWith(QLatin1Char('\'')) || value != value.trimmed();
    if (!needsQuotes)
        return value;
    if (!value.contains(QLatin1Char('"')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    if (!value.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    // Both kinds of quote occur, so the inner double quotes are doubled: a;'b"c becomes "a;'b""c",
    // which quotedValue() turns back.
    QString doubled = value;
    doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// The driver each engine is reached through.
QString driverFor(Engine engine)
{
    return engine == Engine::Access ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE");
}

} // namespace

std::jthread AdoQuery::preloadDriver(const QString &connectionString)
{
    QString driver;
    try {
        // The provider is resolved on the calling thread, so the new thread needs only its own
        // copy of the driver name.
        driver = driverFor(engineFor(connectionStringValue(connectionString, QStringLiteral("Provider"))));
    } catch (const DataSetError &) {
        return {}; // the first statement reports it
    }
    return std::jthread([driver] {
        // Adding a connection loads the plugin, which stays loaded; the
        // connection itself is never opened.
        const QString name
            = QLatin1String("kovalin-preload-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The returned handle is dropped at the end of this statement, so no copy is in use when
        // the name is removed.
        QSqlDatabase::addDatabase(driver, name);
        QSqlDatabase::removeDatabase(name);
    });
}

// One named Qt SQL connection, removed with the object.
class AdoQuery::Connection final
{
public:
    Connection(const QString &connectionString, int busyTimeoutMs)
        : m_name(QLatin1String("kovalin-adoquery-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
        , m_connectBusyTimeoutMs(busyTimeoutMs)
        , m_busyTimeoutMs(busyTimeoutMs)
    {
        m_path = connectionStringValue(connectionString, QStringLiteral("Data Source"));
        if (m_path.isEmpty())
            throw DataSetError(QStringLiteral("The connection string names no data source"));
        m_engine = engineFor(connectionStringValue(connectionString, QStringLiteral("Provider")));
#ifdef Q_OS_WIN
        if (m_engine == Engine::Access) {
            if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
                throw DataSetError(QStringLiteral("The Access database driver is not available"));
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
            db.setDatabaseName(accessOdbcConnectionString(QFileInfo(m_path).absoluteFilePath()));
            return;
        }
#endif
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(sqliteUri(m_path));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    }

    ~Connection()
    {
        {
            // The inner block ends the life of this handle before removeDatabase(), since Qt warns
            // about a connection removed while a handle to it exists. The false argument keeps the
            // lookup from opening the file.
            auto db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    bool isSqlite() const
    {
        return m_engine == Engine::Sqlite;
    }

    // The open connection, whose statements wait busyTimeoutMs for a lock.
    QSqlDatabase openedDatabase(int busyTimeoutMs)
    {
        auto db = QSqlDatabase::database(m_name, false);
        // An open connection has been through the set-up below, so only the wait may need
        // changing.
        if (db.isOpen()) {
            setBusyTimeout(db, busyTimeoutMs);
            return db;
        }
        if (!db.open()) {
            const QString text = errorText(db.lastError());
            // A failed open counts as an unreadable file whatever the native code says, and the
            // path is added because the engine's text may not name the file.
            throw DataSetError(
                text + QLatin1String(" (") + QDir::toNativeSeparators(m_path) + QLatin1Char(')'),
                DataSetError::Cause::FileUnreadable);
        }
        if (isSqlite()) {
            try {
                // Opened with the wait of the connect options; the reads of
                // the set-up below already wait as long as asked now.
                m_busyTimeoutMs = m_connectBusyTimeoutMs;
                setBusyTimeout(db, busyTimeoutMs);
                // A small file whose loss hurts: full syncs, and the rollback journal,
                // which works on network shares where WAL does not.
                run(db, QStringLiteral("PRAGMA synchronous=FULL"));
                QSqlQuery mode(db);
                if (!mode.exec(QStringLiteral("PRAGMA journal_mode")))
                    raise(mode.lastError());
                // The mode is read first, so a file that is not in WAL mode is spared the switch.
                const bool wal = mode.next()
                    && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
                // Ends the read before the switch: SQLite refuses to leave WAL while another
                // statement is still active on the connection.
                mode.finish();
                if (wal)
                    run(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
            } catch (...) {
                // Closing makes the next call open the file and repeat the whole set-up. Left
                // open, the connection would take the early return above with the set-up half
                // done.
                db.close();
                throw;
            }
        }
        return db;
    }

    // How long a statement waits for another connection's lock, from now on.
    void setBusyTimeout(QSqlDatabase &db, int milliseconds)
    {
        if (!isSqlite() || milliseconds == m_busyTimeoutMs)
            return;
        run(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
        m_busyTimeoutMs = milliseconds;
    }

private:
    // Qt finds connections by this name in a program-wide list; the UUID keeps several AdoQuery
    // objects on the same file apart.
    QString m_name;
    QString m_path;
    Engine m_engine = Engine::Sqlite;
    // The wait written into the connect options, which a newly opened connection starts with;
    // m_busyTimeoutMs is set back to it after each open.
    int m_connectBusyTimeoutMs;
    int m_busyTimeoutMs; // as the open connection has it
};

AdoQuery::AdoQuery(QObject *parent)
    : QObject(parent)
{ }

AdoQuery::~AdoQuery()
{
    // Every query on the connection goes before the connection itself.
    close();
    m_connection.reset();
}

// An equal string keeps the connection and any open rows. A new one is only stored: a bad provider
// or missing path shows up at the next statement, when database() builds the Connection.
void AdoQuery::setConnectionString(const QString &connectionString)
{
    if (connectionString == m_connectionString)
        return;
    close();
    m_connection.reset();
    m_connectionString = connectionString;
}

void AdoQuery::setBusyTimeout(int milliseconds)
{
    // Zero means that a locked file fails at once, and negative values are raised to it. An open
    // connection takes the new wait with its next statement.
    m_busyTimeoutMs = qMax(0, milliseconds);
}

void AdoQuery::setSql(const QString &statement)
{
    m_sql = statement;
}

void AdoQuery::setParameters(const QVariantList &values)
{
    m_params = values;
}

// Every statement path gets its connection here, after close(), so this is where the file is
// opened on first use and where the current wait is applied.
QSqlDatabase AdoQuery::database()
{
    if (!m_connection)
        m_connection = std::make_unique<Connection>(m_connectionString, m_busyTimeoutMs);
    // Once the file was found locked, statements fail at once until one gets
    // through: the user hears of the lock once, not after a wait per statement.
    return m_connection->openedDatabase(m_foundLocked ? 0 : m_busyTimeoutMs);
}

// Failures other than a lock leave m_foundLocked as it was, so a mistyped statement neither starts
// nor ends the no-wait state. The return type is deduced, so this definition has to stand before
// its callers.
template <typename Body> auto AdoQuery::watchingLocks(Body &&body)
{
    try {
        // A void result cannot be kept in a variable, hence the two branches; both clear the flag
        // only after the body has returned without throwing.
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            m_foundLocked = false;
        } else {
            auto result = body();
            m_foundLocked = false;
            return result;
        }
    } catch (const DataSetError &error) {
        if (error.cause() == DataSetError::Cause::FileLocked)
            m_foundLocked = true;
        throw;
    }
}

// Values fill the placeholders in list order, the first value going to the first "?". The query
// must already be prepared.
void AdoQuery::bindParameters(QSqlQuery &query, const QVariantList &values) const
{
    for (const QVariant &value : values) {
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QStringLiteral("")); // the empty text, not NULL
        else
            query.addBindValue(value);
    }
}

void AdoQuery::open()
{
    watchingLocks([this] { openRows(); });
}

void AdoQuery::openRows()
{
    close();
    QSqlDatabase db = database();
    // The query stays local until its first row has been tried, so a failure leaves the object
    // closed and at the end, as close() set it.
    auto query = std::make_unique<QSqlQuery>(db);
    if (!query->prepare(m_sql))
        raise(query->lastError());
    bindParameters(*query, m_params);
    if (!query->exec())
        raise(query->lastError());
    const bool hasRow = query->next();
    // next() returns false both for an empty result and for an error; only lastError() tells them
    // apart.
    if (!hasRow && query->lastError().isValid())
        raise(query->lastError());
    m_query = std::move(query);
    m_eof = !hasRow;
}

void AdoQuery::close()
{
    m_live.reset();
    m_query.reset();
    m_eof = true;
}

bool AdoQuery::isOpen() const
{
    // At most one of the two is set, because openRows() and openLiveModel() both begin with
    // close().
    return m_query || m_live;
}

void AdoQuery::execSql()
{
    // Being a batch of one, this also closes any open rows and live record set.
    execSqlBatch({ { m_sql, m_params } });
}

void AdoQuery::execSqlBatch(const QList<QPair<QString, QVariantList>> &statements)
{
    watchingLocks([&] { runBatch(statements); });
}

void AdoQuery::runBatch(const QList<QPair<QString, QVariantList>> &statements)
{
    // Any rows or live model of this object are gone after a batch, even a failed one; callers
    // that still need them must open again.
    close();
    QSqlDatabase db = database();
    const bool sqlite = m_connection->isSqlite();
    // IMMEDIATE takes the write lock up front, so a busy file fails here and
    // not halfway through.
    if (sqlite)
        run(db, QStringLiteral("BEGIN IMMEDIATE"));
    else if (!db.transaction())
        raise(db.lastError());
    try {
        for (const auto &[statement, values] : statements) {
            // Declared inside the loop so that each command is finished and released before the
            // next one and before the commit.
            QSqlQuery command(db);
            if (!command.prepare(statement))
                raise(command.lastError());
            bindParameters(command, values);
            if (!command.exec())
                raise(command.lastError());
        }
        // The commit is inside the try block, so a failed commit is rolled back too and leaves no
        // transaction open on the connection.
        if (sqlite)
            run(db, QStringLiteral("COMMIT"));
        else if (!db.commit())
            raise(db.lastError());
    } catch (...) {
        // The result of the rollback is not checked, so the caller gets the error that stopped the
        // batch and not a later one.
        if (sqlite)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        else
            db.rollback();
        throw;
    }
}

// Looks only at m_query: while just a live record set is open, field access reports a closed
// query, and its values have to be read through the model.
void AdoQuery::checkCurrentRow(const char *operation) const
{
    if (!m_query)
        throw DataSetError(QStringLiteral("%1: the query is closed").arg(QLatin1String(operation)));
    if (m_eof)
        throw DataSetError(QStringLiteral("%1: there is no current record").arg(QLatin1String(operation)));
}

void AdoQuery::first()
{
    if (!m_query)
        throw DataSetError(QStringLiteral("first: the query is closed"));
    // Also works after the end was reached, as the query is not set to forward-only.
    m_eof = !m_query->first();
    if (m_eof && m_query->lastError().isValid())
        raise(m_query->lastError());
}

void AdoQuery::next()
{
    if (!m_query)
        throw DataSetError(QStringLiteral("next: the query is closed"));
    // Further calls at the end do nothing, so stepping too often is harmless.
    if (m_eof)
        return;
    m_eof = !m_query->next();
    if (m_eof && m_query->lastError().isValid())
        raise(m_query->lastError());
}

bool AdoQuery::eof() const
{
    // A closed query counts as being at the end, so a loop on !eof() simply does not run.
    return !m_query || m_eof;
}

int AdoQuery::fieldCount() const
{
    return m_query ? m_query->record().count() : 0;
}

QString AdoQuery::fieldName(int index) const
{
    return m_query ? m_query->record().fieldName(index) : QString();
}

QVariant AdoQuery::field(int index) const
{
    checkCurrentRow("field");
    if (index < 0 || index >= fieldCount())
        throw DataSetError(QStringLiteral("Field index %1 out of range").arg(index));
    // Qt may hand back a typed null for SQL NULL; replacing it with an invalid QVariant gives
    // callers one form to test.
    return m_query->isNull(index) ? QVariant() : m_query->value(index);
}

QVariant AdoQuery::fieldByName(const QString &name) const
{
    checkCurrentRow("fieldByName");
    // Qt's lookup ignores the case of the name.
    const int index = m_query->record().indexOf(name);
    if (index < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return field(index);
}

QSqlTableModel *AdoQuery::openLive()
{
    return watchingLocks([this] { return openLiveModel(); });
}

// The returned model belongs to m_live, so callers must not delete it. The checks on parameters
// and table name run before database(), and so fail without opening the file.
QSqlTableModel *AdoQuery::openLiveModel()
{
    close();
    if (!m_params.isEmpty())
        throw DataSetError(QStringLiteral("A live record set takes no parameters"));
    // One capture group per way of writing a name: FROM [Order Items] fills the first, FROM
    // "items" the second, FROM items the third. The first match in the statement decides the
    // table.
    static const QRegularExpression fromClause(
        QStringLiteral("\\bFROM\\s+(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|([A-Za-z_][A-Za-z0-9_$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = fromClause.match(m_sql);
    if (!match.hasMatch())
        throw DataSetError(QStringLiteral("The statement names no table: ") + m_sql);
    QString table;
    // Groups that took no part in the match are empty, so the loop stops at the one that did.
    for (int group = 1; group <= 3 && table.isEmpty(); ++group)
        table = match.captured(group);

    QSqlDatabase db = database();
    auto model = std::make_unique<LiveRecordSet>(m_sql, db, m_connection->isSqlite(), m_liveCells);
    model->setTable(table);
    if (model->lastError().isValid())
        raise(model->lastError());
    if (model->record().isEmpty())
        throw DataSetError(QStringLiteral("no such table: ") + table);
    model->setEditStrategy(QSqlTableModel::OnRowChange);
    if (!model->select())
        raise(model->lastError());
    // Stored only after the select succeeded; until then an error destroys the model and
    // liveModel() stays null.
    m_live = std::move(model);
    return m_live.get();
}

QSqlTableModel *AdoQuery::liveModel() const
{
    return m_live.get();
}

QString AdoQuery::databasePath() const
{
    // The path as written in the string, not made absolute; empty when there is no such key. No
    // connection is needed.
    return connectionStringValue(m_connectionString, QStringLiteral("Data Source"));
}

QString AdoQuery::accessOdbcConnectionString(const QString &databasePath)
{
    QString path = QDir::toNativeSeparators(databasePath);
    path.replace(u'}', QLatin1String("}}"));
    return QLatin1String("DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={") + path
        + QLatin1String("};");
}

QString AdoQuery::makeConnectionString(const QString &provider, const QString &databasePath)
{
    // Only the path is quoted, so the provider must not contain ';'. The path C:\a;b.mdb is
    // written as Data Source="C:\a;b.mdb".
    return QLatin1String("Provider=") + provider + QLatin1String(";Data Source=") + quoteValue(databasePath)
        + QLatin1String(";Persist Security Info=False");
}

namespace {

// The value quoted with the quote at cursor (a doubled quote standing for
// itself); cursor ends after the closing quote.
QString quotedValue(const QString &text, int &cursor)
{
    const int size = int(text.size());
    const QChar quote = text.at(cursor++);
    QString value;
    // For "a""b" the doubled quote adds one quote and the last one ends the loop, giving a"b.
    // Without a closing quote the rest of the text becomes the value.
    while (cursor < size) {
        if (text.at(cursor) != quote) {
            value += text.at(cursor++);
        } else if (cursor + 1 < size && text.at(cursor + 1) == quote) {
            value += quote;
            cursor += 2;
        } else {
            ++cursor;
            break;
        }
    }
    return value;
}

// The value of the pair whose '=' is at equals; pos moves past the pair's ';'.
QString pairValue(const QString &text, int equals, int &pos)
{
    const int size = int(text.size());
    int cursor = equals + 1;
    while (cursor < size && text.at(cursor).isSpace())
        ++cursor;
    if (cursor < size && (text.at(cursor) == QLatin1Char('"') || text.at(cursor) == QLatin1Char('\''))) {
        QString value = quotedValue(text, cursor);
        // The search starts after the closing quote, so a ';' within the quotes does not end the
        // pair; anything between that quote and the next ';' is skipped.
        const int semicolon = int(text.indexOf(QLatin1Char(';'), cursor));
        pos = semicolon < 0 ? size : semicolon + 1;
        return value;
    }
    const int semicolon = int(text.indexOf(QLatin1Char(';'), cursor));
    const int end = semicolon < 0 ? size : semicolon;
    // For the last pair this is one past the size, which still ends the caller's loop.
    pos = end + 1;
    return text.mid(cursor, end - cursor).trimmed();
}

} // namespace

QString AdoQuery::connectionStringValue(const QString &connectionString, const QString &key)
{
    // key=value pairs separated by ';'; a value may be quoted with " or ', a
    // doubled quote standing for itself.
    int pos = 0;
    const int size = int(connectionString.size());
    // In Provider=QSQLITE;Data Source=a.db the first '=' is at 8 and pos moves to 17, where the
    // name Data Source begins. When a key occurs twice, the first one wins.
    while (pos < size) {
        const int equals = int(connectionString.indexOf(QLatin1Char('='), pos));
        if (equals < 0)
            break;
        const QString name = connectionString.mid(pos, equals - pos).trimmed();
        const QString value = pairValue(connectionString, equals, pos);
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

} // namespace platform
