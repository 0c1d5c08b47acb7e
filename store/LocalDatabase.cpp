// SPDX-License-Identifier: MIT
#include "LocalDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlTableModel>

#include "Workbench.h"
#include "platform/AdoQuery.h"
#include "platform/DataSetError.h"
#include "platform/DataSource.h"

namespace store {
namespace {

// The steps every query function begins with. False: no database, do nothing.
bool Prepare(platform::AdoQuery &query, const QString &statement, const QVariantList &parameters)
{
    // Both early exits come before the query is touched, so without a database it keeps its state
    // and an open result stays open.
    Workbench *main = FormMain();
    if (!main)
        return false;
    const QString connectionString = main->DbConnectionString();
    if (connectionString.isEmpty())
        return false;
    query.setConnectionString(connectionString);
    // The query object is used again and again; a result still open from an earlier statement is
    // closed before the new one is set.
    if (query.isOpen())
        query.close();
    query.setSql(statement);
    query.setParameters(parameters);
    return true;
}

// Closes the query when the function leaves, by return or by error.
class ClosingGuard final
{
public:
    // Create it only after Prepare has succeeded, so that a query that was not prepared is left
    // alone. The query is borrowed and must outlive the guard.
    explicit ClosingGuard(platform::AdoQuery &query)
        : m_query(query)
    { }
    ~ClosingGuard() { m_query.close(); }
    // A copy would close the query a second time, possibly after somebody has opened it again.
    ClosingGuard(const ClosingGuard &) = delete;
    ClosingGuard &operator=(const ClosingGuard &) = delete;

private:
    platform::AdoQuery &m_query;
};

#ifdef Q_OS_WIN
// Access files begin with this signature; such a file stays with the Access driver.
bool IsJetDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The signature takes the 15 bytes from offset 4, so 20 bytes are enough. A shorter file gives
    // a shorter text and does not match.
    const QByteArray header = file.read(20);
    return header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB";
}
#endif

// Runs a read; a failure of the file itself is told in words about the file.
template <typename Read> auto AboutTheFile(platform::AdoQuery &query, Read &&read)
{
    try {
        return read();
    } catch (const DatabaseUnreadable &) {
        throw;
    } catch (const platform::DataSetError &error) {
        using Cause = platform::DataSetError::Cause;
        if (error.cause() == Cause::Statement)
            throw;
        const QString file = QDir::toNativeSeparators(query.databasePath());
        const QString what = error.cause() == Cause::FileLocked
            ? QCoreApplication::translate("store", "数据库文件正被其他程序锁定,无法读取: ")
            : QCoreApplication::translate("store", "数据库文件无法读取: ");
        throw DatabaseUnreadable(what + file + QStringLiteral("\n(") + error.text() + u')', error.cause());
    }
}

// Runs a write; every error becomes false (the caller reports the outcome in
// its own words), and a file locked by another program is named for it.
template <typename Write> bool WriteAboutTheLock(platform::AdoQuery &query, QString *lockedBy, Write &&write)
{
    if (lockedBy)
        lockedBy->clear();
    try {
        return write();
    } catch (const platform::DataSetError &error) {
        if (lockedBy && error.cause() == platform::DataSetError::Cause::FileLocked)
            *lockedBy = QCoreApplication::translate("store", "数据库文件正被其他程序锁定,无法写入: ")
                + QDir::toNativeSeparators(query.databasePath());
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace

QString DatabaseFileName()
{
    return QStringLiteral("kovalindb.mdb");
}

QString ConnectionStringFor(const QString &databasePath)
{
    // SQLite is the default, also for a file that does not exist or cannot be opened; on Windows
    // the signature of an Access file switches to the Jet provider.
    QString provider = QStringLiteral("QSQLITE");
#ifdef Q_OS_WIN
    if (IsJetDatabase(databasePath))
        provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
#endif
    return platform::AdoQuery::makeConnectionString(provider, databasePath);
}

bool ExecSql(
    platform::AdoQuery &query, const QString &statement, const QVariantList &parameters, QString *lockedBy)
{
    return WriteAboutTheLock(query, lockedBy, [&] {
        if (!Prepare(query, statement, parameters))
            return false;
        query.execSql();
        return true;
    });
}

bool ExecSqlAll(
    platform::AdoQuery &query, const QList<QPair<QString, QVariantList>> &statements, QString *lockedBy)
{
    return WriteAboutTheLock(query, lockedBy, [&] {
        if (!Prepare(query, QString(), {}))
            return false;
        query.execSqlBatch(statements);
        return true;
    });
}

QStringList QueryColumn(platform::AdoQuery &query, const QString &column, const QString &statement,
    const QVariantList &parameters)
{
    QStringList result;
    if (!Prepare(query, statement, parameters))
        return result;
    // From here on each way out closes the query, including the exception for a NULL value below.
    ClosingGuard closing(query);
    // Only opening and the step to the first row are covered; an error while reading further rows
    // reaches the caller as it was raised.
    AboutTheFile(query, [&] {
        query.open();
        query.first();
    });
    while (!query.eof()) {
        const QVariant value = query.fieldByName(column);
        // NULL is an error in this function, while QueryFirstRow turns it into "0" and QueryRows
        // into the empty text.
        if (value.isNull())
            throw platform::DataSetError(
                QStringLiteral("Could not convert variant of type (Null) into type (String): field '%1'")
                    .arg(column));
        result << value.toString();
        query.next();
    }
    return result;
}

QStringList QueryFirstRow(platform::AdoQuery &query, const QString &statement, const QVariantList &parameters)
{
    QStringList result;
    if (!Prepare(query, statement, parameters))
        return result;
    ClosingGuard closing(query);
    AboutTheFile(query, [&] {
        query.open();
        query.first();
    });
    // No row gives an empty list, the same result as no database; a row that was found has one
    // entry per field.
    if (query.eof())
        return result;
    for (int i = 0; i < query.fieldCount(); ++i) {
        const QVariant value = query.field(i);
        result << (value.isNull() ? QStringLiteral("0") : value.toString());
    }
    return result;
}

QList<QStringList> QueryRows(
    platform::AdoQuery &query, const QString &statement, const QVariantList &parameters)
{
    QList<QStringList> rows;
    if (!Prepare(query, statement, parameters))
        return rows;
    ClosingGuard closing(query);
    // Not wrapped in AboutTheFile, so a failure arrives with the error type and text of the query.
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        QStringList row;
        for (int i = 0; i < query.fieldCount(); ++i)
            row << query.field(i).toString(); // NULL reads as the empty text
        rows << row;
    }
    return rows;
}

void OpenQuery(platform::AdoQuery &query, platform::DataSource &source, const QString &statement,
    const QVariantList &parameters)
{
    // Without a database the source keeps the data set it had.
    if (!Prepare(query, statement, parameters))
        return;
    // There is no closing guard here: the live data set goes to the source, which still needs it
    // after the return. It is set only once opening has succeeded, so a failure leaves the source
    // as it was.
    source.setDataSet(AboutTheFile(query, [&] { return query.openLive(); }));
}

} // namespace store
