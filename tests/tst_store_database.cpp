// SPDX-License-Identifier: MIT
// The query functions over a real copy of the delivered database: results,
// the empty-connection rule, bound values, transactions, and bad files.
#include <QAbstractItemModelTester>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>
#include <QUuid>

#include <memory>
#include <optional>

#include "platform/AdoQuery.h"
#include "platform/DataSetError.h"
#include "platform/DataSource.h"
#include "store/LocalDatabase.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/TestWorkbench.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using platform::AdoQuery;
using platform::DataSetError;

namespace {

// Results are read by position: 0 is depict, 1 is id, 2 is ip. Changing the column order here
// breaks the index checks in the tests below.
const QString CaptionStatement
    = QStringLiteral("SELECT [depict],[id],[ip] from sapconfig where decheck = 'X'");
// There is no ORDER BY, yet queryColumnWalksAllRows and systemStatements expect the names in the
// order they were inserted, as a plain scan of the table yields them.
const QString ListStatement = QStringLiteral("SELECT  [depict] from sapconfig  ");
const QString ClearDefaultStatement
    = QStringLiteral("update sapconfig set decheck = '' where decheck = 'X' ");
const QString FunctionListStatement = QStringLiteral("SELECT * FROM  FUNCLIST ORDER BY ID");
const QString LogonStatement = QStringLiteral(
    "SELECT [SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD] from sapconfig where depict = ?");
// Nine columns. The tests rely on positions 5 to 8: PASSWD, depict, decheck and id. The id at
// position 8 is what ChangeProfileStatement needs to find the row again after its depict changes.
const QString ShowProfileStatement
    = QStringLiteral("SELECT [SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD],[depict],[decheck],[id] from "
                     "sapconfig where depict = ?");
// Eight values and no id: the engine assigns the id, so the first profile in a fresh database gets
// 1 and the next gets 2.
const QString AddProfileStatement = QStringLiteral(
    "insert into sapconfig ([SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD],[depict],[decheck]) "
    "values (?,?,?,?,?,?,?,?)");
// The first eight values come in the order of AddProfileStatement; the ninth picks the row by id,
// because depict itself is among the values being changed.
const QString ChangeProfileStatement = QStringLiteral(
    "update sapconfig set [SYSTEM] = ?,[IP] = ?,[NO] = ?,[CLIENT] = ?,[USERNAME] = ?,[PASSWD] = ?,"
    "[depict] = ?,[decheck] = ? where [id] = ?");
const QString DeleteProfileStatement = QStringLiteral("delete from sapconfig where depict = ?");
// The ID column is left to the engine here as well. The same FUNCNAME may be stored more than
// once, as systemStatements shows.
const QString SaveFunctionStatement
    = QStringLiteral("insert into FUNCLIST ([FUNCNAME],[FUNCINFO]) values (?,?)");

// Fingerprint used to show that a failed operation left a file byte for byte as it was. A path
// that cannot be opened for reading, such as the folder case of badFile, gives an empty array.
QByteArray FileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Makes a file unwritable for this process even as root: the mode bits, and
// where those do not bind (root), the immutable flag. Undone on destruction.
class ReadOnlyFile final
{
public:
    explicit ReadOnlyFile(const QString &path)
        : m_path(path)
    {
        // The mode bits are tried first, as they suffice for an ordinary user. The constructor may
        // still end with a writable file, for instance where the file system has no immutable
        // flag, so the user of this class has to ask isReadOnly afterwards.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
#ifdef Q_OS_LINUX
        if (!isReadOnly()) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            int flags = 0;
            // The present flags are read first and one bit is added, so the file's other
            // attributes survive the write back. The fd test keeps a failed open out of both ioctl
            // calls.
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                // Remembered just when the flag was really set, so the destructor does not touch
                // the attributes of a file this object never changed.
                m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
            if (fd >= 0)
                ::close(fd);
        }
#endif
    }
    ~ReadOnlyFile()
    {
#ifdef Q_OS_LINUX
        // The immutable flag has to go before the permissions are restored: while it is set, the
        // kernel refuses a mode change too, and the file could not be deleted with its test
        // folder.
        if (m_immutable) {
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
#endif
        // This sets owner read and write, not the mode the file had before the constructor ran.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // With a copy, the first destructor to run would lift the protection while the other object
    // still counted on it.
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isReadOnly() const
    {
        // Tries a real open instead of looking at the mode bits, because root may write regardless
        // of them. ReadWrite does not truncate, so a successful probe leaves the contents as they
        // are.
        QFile probe(m_path);
        return !probe.open(QIODevice::ReadWrite);
    }

private:
    QString m_path;
    bool m_immutable = false;
};

// A plain SQLite file made for a test, outside the program's code.
bool MakeSqliteFile(const QString &path, const QStringList &statements)
{
    // Connection names are global to the process and adding a name twice replaces the earlier
    // connection. A fresh UUID keeps this helper apart from connections that are open elsewhere in
    // the test.
    const QString name = QStringLiteral("maker-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        // The handle and its queries live in this inner block so that they are gone before
        // removeDatabase. Qt warns and leaves queries unusable when a connection is removed while
        // something still refers to it.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // Once one statement fails, or if the open failed, the && keeps the later ones from
            // running, and the result stays false.
            ok = ok && query.exec(statement);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Asks for the journal mode over a plain Qt connection, without the settings AdoQuery applies. WAL
// mode is recorded in the database file, so a new connection sees it. The result is empty if the
// file cannot be opened or read.
QString RawJournalMode(const QString &path)
{
    const QString name = QStringLiteral("probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString mode;
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("PRAGMA journal_mode"), db);
            if (query.next())
                mode = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return mode;
}

// The function list opened as the live record set, watched by Qt's model
// tester while it lives.
struct LiveFunctionList final
{
    // Opens it; false when the query gave no live model.
    bool open()
    {
        store::OpenQuery(query, source, FunctionListStatement);
        model = query.liveModel();
        if (model)
            tester.emplace(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        return model;
    }

    AdoQuery query;
    platform::DataSource source;
    QSqlTableModel *model = nullptr;
    std::optional<QAbstractItemModelTester> tester;
};

} // namespace

class TestStoreDatabase final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Connection strings
    void connectionString();
    void connectionStringValue_data();
    void connectionStringValue();
    void accessOdbcConnectionString_data();
    void accessOdbcConnectionString();

    // The common start of every function
    void withoutDatabase_data();
    void withoutDatabase();

    // Commands
    void execSql_data();
    void execSql();
    void nullTextIsStoredAsEmptyText();
    void literalValues_data();
    void literalValues();
    void readOnlyFile();
    void lockedFile();
    void execSqlAllAppliesEverything();
    void execSqlAllRollsBackEverything_data();
    void execSqlAllRollsBackEverything();

    // Queries
    void queryFirstRowOfCaption();
    void queryFirstRowNullReadsZero();
    void queryFirstRowNoRow();
    void queryColumnWalksAllRows();
    void queryColumnNoRow();
    void queryColumnNullRaisesAndCloses();
    void queryColumnUnknownColumnRaises();
    void systemStatements();
    void queryWalk();

    // Files
    void badFile_data();
    void badFile();
    void missingFileIsNeverCreated();
    void pathNeedingEscapes_data();
    void pathNeedingEscapes();
    void engineSettings();
    void walFileReturnsToRollbackJournal();

    // The live record set
    void openQueryEditsReachTable();
    void liveCells_data();
    void liveCells();
    void openQueryWritesOnRowChange();
    void openQueryDeletesAtOnce();
    void openQueryInsertsRows();
    void openQueryClosedByNextCall();
    void openQueryHoldsNoLock();
    void openQueryRefuses_data();
    void openQueryRefuses();

private:
    QStringList profileNames();
    void addFunctions(int count);

    // Declared before m_main so that it is destroyed after it: the workbench holds a connection
    // string that points into this database's folder.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestWorkbench> m_main;
};

void TestStoreDatabase::initTestCase()
{
    // The path is compiled in by the build. If this check fails, Qt Test skips the test functions,
    // so a missing database gives one clear message instead of a failure in each of them.
    QVERIFY2(QFile::exists(QStringLiteral(KOVALIN_DELIVERED_DB)), "the build makes the delivered database");
}

void TestStoreDatabase::init()
{
    // The database has to exist first, because the workbench is constructed with its connection
    // string. The store functions take that string from the registered workbench, so a test can
    // redirect them with setDbConnectionString.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_main = std::make_unique<TestWorkbench>(m_db->connectionString());
}

void TestStoreDatabase::cleanup()
{
    // The reverse of init: the workbench goes before the file it points to. withoutDatabase may
    // already have dropped m_main, and resetting an empty pointer does nothing.
    m_main.reset();
    m_db.reset();
}

// Reads the names in id order, which is insertion order in these tests, and does so through m_db,
// so a defect in the store's own reading cannot hide a wrong result.
QStringList TestStoreDatabase::profileNames()
{
    QStringList names;
    for (const auto &row : m_db->rows(QStringLiteral("select depict from sapconfig order by id")))
        names << row.value(0).toString();
    return names;
}

void TestStoreDatabase::addFunctions(int count)
{
    // One transaction around the inserts means one commit for the lot. That matters for
    // openQueryHoldsNoLock, which asks for 600 rows. In a fresh table, zero-based row i then holds
    // Z_FUNC_i and "info i".
    QVERIFY(m_db->exec(QStringLiteral("begin")));
    for (int i = 0; i < count; ++i)
        QVERIFY(m_db->exec(
            SaveFunctionStatement, { QStringLiteral("Z_FUNC_%1").arg(i), QStringLiteral("info %1").arg(i) }));
    QVERIFY(m_db->exec(QStringLiteral("commit")));
}

// ---- Connection strings ------------------------------------------------------

void TestStoreDatabase::connectionString()
{
    QCOMPARE(store::DatabaseFileName(), QStringLiteral("kovalindb.mdb"));
    // The separators are turned into those of the platform here, so the expected string is built
    // from the same form on each system.
    const QString path = QDir::toNativeSeparators(QStringLiteral("/opt/kovalin/kovalindb.mdb"));
    QCOMPARE(store::ConnectionStringFor(path),
        QStringLiteral("Provider=QSQLITE;Data Source=") + path
            + QStringLiteral(";Persist Security Info=False"));
    // The key is asked for in lower case while the string spells it "Data Source": keys are
    // matched without regard to case.
    QCOMPARE(AdoQuery::connectionStringValue(store::ConnectionStringFor(path), QStringLiteral("data source")),
        path);
}

void TestStoreDatabase::connectionStringValue_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << QStringLiteral("/tmp/a/kovalindb.mdb");
    QTest::newRow("blank") << QStringLiteral("/tmp/a b/kovalindb.mdb");
    // The value contains the separator and what looks like a second Provider entry. It must come
    // back whole, and Provider must still read QSQLITE.
    QTest::newRow("semicolon") << QStringLiteral("/tmp/a;Provider=evil/kovalindb.mdb");
    QTest::newRow("double quote") << QStringLiteral("/tmp/\"x\";y/kovalindb.mdb");
    // Begins with a double quote and holds single quotes as well, so neither kind of quote can
    // simply be wrapped around the value without escaping.
    QTest::newRow("both quotes") << QStringLiteral("\"/tmp/'x';\"y/kovalindb.mdb");
    QTest::newRow("chinese") << QStringLiteral("/tmp/数据/kovalindb.mdb");
}

void TestStoreDatabase::accessOdbcConnectionString_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dbq");
    QTest::newRow("plain") << QStringLiteral("/tmp/a/kovalindb.mdb")
                           << QStringLiteral("{/tmp/a/kovalindb.mdb}");
    QTest::newRow("semicolon and equals")
        << QStringLiteral("/tmp/a;b=c/kovalindb.mdb") << QStringLiteral("{/tmp/a;b=c/kovalindb.mdb}");
    QTest::newRow("blanks and braces") << QStringLiteral("/tmp/My {Data} x/kovalindb.mdb")
                                       << QStringLiteral("{/tmp/My {Data}} x/kovalindb.mdb}");
}

// The Access driver reads DBQ up to the first unbraced ';': the path is braced
// and a closing brace in it doubled, so that no part of it becomes another key.
void TestStoreDatabase::accessOdbcConnectionString()
{
    QFETCH(QString, path);
    QFETCH(QString, dbq);
    QCOMPARE(AdoQuery::accessOdbcConnectionString(path),
        QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=") + dbq + u';');
}

void TestStoreDatabase::connectionStringValue()
{
    QFETCH(QString, path);
    // A round trip: the path goes in through ConnectionStringFor and must come out unchanged. The
    // two other keys are read as well, because a badly quoted path could spill over into its
    // neighbours, as the semicolon row would.
    const QString text = store::ConnectionStringFor(path);
    QCOMPARE(AdoQuery::connectionStringValue(text, QStringLiteral("Data Source")), path);
    QCOMPARE(AdoQuery::connectionStringValue(text, QStringLiteral("Provider")), QStringLiteral("QSQLITE"));
    QCOMPARE(AdoQuery::connectionStringValue(text, QStringLiteral("Persist Security Info")),
        QStringLiteral("False"));
}

// ---- The common start ---------------------------------------------------------

void TestStoreDatabase::withoutDatabase_data()
{
    // Two ways of having no database: a workbench with an empty connection string, and no
    // workbench at all. The store functions must treat both alike.
    QTest::addColumn<bool>("registered");
    QTest::newRow("empty connection string") << true;
    QTest::newRow("no workbench") << false;
}

void TestStoreDatabase::withoutDatabase()
{
    QFETCH(bool, registered);
    // One profile makes the outcome visible. If one of the deletes below reached the file, the
    // name list at the end would be empty.
    m_db->addProfile(QStringLiteral("DEV"), QStringLiteral("host"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("p"), true);
    m_main->setDbConnectionString(QString());
    if (!registered)
        m_main.reset(); // restores "no workbench"
    AdoQuery query;
    // The query carries a connection string of its own. The functions must neither fall back on it
    // when the workbench offers none nor overwrite it, which the comparison near the end checks.
    const QString designTime = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.\\kovalindb.mdb;"
                                              "Persist Security Info=False");
    query.setConnectionString(designTime);

    // Without a database nothing raises: commands report false, readers give an empty list and
    // OpenQuery leaves the source without a data set. Compare badFile, where a database is named
    // but unusable and the readers do raise.
    QVERIFY(!store::ExecSql(query, QStringLiteral("delete from sapconfig")));
    QVERIFY(!store::ExecSqlAll(query, { { QStringLiteral("delete from sapconfig"), {} } }));
    QVERIFY(store::QueryFirstRow(query, CaptionStatement).isEmpty());
    QVERIFY(store::QueryColumn(query, QStringLiteral("depict"), ListStatement).isEmpty());
    platform::DataSource source;
    store::OpenQuery(query, source, FunctionListStatement);
    QVERIFY(source.dataSet() == nullptr);
    QVERIFY(!query.isOpen());
    QCOMPARE(query.connectionString(), designTime);
    QCOMPARE(profileNames(), QStringList { QStringLiteral("DEV") });
}

// ---- Commands -----------------------------------------------------------------

void TestStoreDatabase::execSql_data()
{
    // The last column lists the profile names expected after the statement, starting from the A
    // and B that execSql adds. The rejected rows therefore also show that nothing was added or
    // deleted.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("profiles");

    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    QTest::newRow("insert") << AddProfileStatement
                            << QVariantList { QStringLiteral("NPL"), QStringLiteral("h"),
                                   QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("U"),
                                   QStringLiteral("p"), QStringLiteral("C"), QString() }
                            << true << QStringList { a, b, QStringLiteral("C") };
    QTest::newRow("delete one") << DeleteProfileStatement << QVariantList { a } << true << QStringList { b };
    // A statement that changes no row still counts as accepted. The return value tells whether the
    // statement ran, not whether it found anything.
    QTest::newRow("update matching no row")
        << QStringLiteral("update sapconfig set decheck = 'X' where depict = ?")
        << QVariantList { QStringLiteral("nobody") } << true << QStringList { a, b };
    QTest::newRow("delete matching no row")
        << DeleteProfileStatement << QVariantList { QStringLiteral("nobody") } << true
        << QStringList { a, b };
    QTest::newRow("clear default") << ClearDefaultStatement << QVariantList {} << true
                                   << QStringList { a, b };
    QTest::newRow("malformed") << QStringLiteral("updat sapconfig set decheck = ''") << QVariantList {}
                               << false << QStringList { a, b };
    QTest::newRow("unknown table") << QStringLiteral("insert into nothere values (?)") << QVariantList { 1 }
                                   << false << QStringList { a, b };
    QTest::newRow("unknown column") << QStringLiteral("update sapconfig set nocolumn = ?")
                                    << QVariantList { a } << false << QStringList { a, b };
    // Id 1 belongs to profile A, which is the first row inserted, so this insert violates the
    // primary key.
    QTest::newRow("duplicate key") << QStringLiteral("insert into sapconfig ([id],[depict]) values (1, ?)")
                                   << QVariantList { QStringLiteral("D") } << false << QStringList { a, b };
    // The text after the semicolon makes the whole call fail, and A and B surviving shows that the
    // delete behind it did not run.
    QTest::newRow("two statements at once")
        << QStringLiteral("update sapconfig set decheck = 'X'; delete from sapconfig") << QVariantList {}
        << false << QStringList { a, b };
    // Two placeholders but one value: the count must match, otherwise the missing one could be
    // taken as NULL and the statement would run and match no row.
    QTest::newRow("too few parameters")
        << QStringLiteral("update sapconfig set decheck = ? where depict = ?")
        << QVariantList { QStringLiteral("X") } << false << QStringList { a, b };
}

void TestStoreDatabase::execSql()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, parameters);
    QFETCH(bool, accepted);
    QFETCH(QStringList, profiles);

    // The returned id is checked because the "duplicate key" row depends on A having exactly id 1.
    QCOMPARE(m_db->addProfile(QStringLiteral("A"), QStringLiteral("h"), QStringLiteral("00"),
                 QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("p"), true),
        1);
    m_db->addProfile(QStringLiteral("B"), QStringLiteral("h"), QStringLiteral("01"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), false);
    auto &query = m_main->ADOQuery_tmp();
    QCOMPARE(store::ExecSql(query, statement, parameters), accepted);
    // Accepted or rejected, the call leaves the query closed and carrying the workbench's
    // connection string.
    QVERIFY(!query.isOpen());
    QCOMPARE(profileNames(), profiles);
    QCOMPARE(query.connectionString(), m_db->connectionString());
}

void TestStoreDatabase::nullTextIsStoredAsEmptyText()
{
    auto &query = m_main->ADOQuery_tmp();
    // IP is a null QString, NO an empty one and decheck a null one. Text columns must get '' in
    // these cases, since a NULL would later read as "0" through QueryFirstRow.
    QVERIFY(store::ExecSql(query, AddProfileStatement,
        { QStringLiteral("NPL"), QString(), QStringLiteral(""), QStringLiteral("001"), QStringLiteral("U"),
            QStringLiteral("p"), QStringLiteral("E"), QString() }));
    // typeof is asked of the engine because toString gives an empty string for NULL and for ''
    // alike, so the value by itself would not tell them apart.
    const auto rows
        = m_db->rows(QStringLiteral("select typeof([IP]), [IP], typeof([decheck]) from sapconfig"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), QStringLiteral("text"));
    QCOMPARE(rows[0][1].toString(), QString());
    QCOMPARE(rows[0][2].toString(), QStringLiteral("text"));
    // An invalid QVariant is the way to ask for NULL.
    QVERIFY(store::ExecSql(query, QStringLiteral("update sapconfig set [IP] = ?"), { QVariant() }));
    QCOMPARE(m_db->rows(QStringLiteral("select typeof([IP]) from sapconfig"))[0][0].toString(),
        QStringLiteral("null"));
}

void TestStoreDatabase::literalValues_data()
{
    // Texts that would change or break a statement if they were pasted into it. Bound as
    // parameters, they must be stored and found again character for character.
    QTest::addColumn<QString>("value");
    QTest::newRow("injection") << QStringLiteral("'; DROP TABLE sapconfig; --");
    QTest::newRow("single quotes") << QStringLiteral("O'Brien's ''system''");
    QTest::newRow("double quotes") << QStringLiteral("\"quoted\" [bracketed]");
    QTest::newRow("semicolons") << QStringLiteral("a;b;;c;");
    QTest::newRow("keywords") << QStringLiteral("SELECT * FROM sapconfig WHERE 1=1 OR decheck = 'X'");
    // Holds the parameter forms SQLite knows. As bound text they must not be counted or filled as
    // further placeholders.
    QTest::newRow("placeholder") << QStringLiteral("? ?1 :name @p $x");
    QTest::newRow("wildcards and escapes") << QStringLiteral("%_*\\n\\' \\\\");
    QTest::newRow("comment opener") << QStringLiteral("/* open comment");
    QTest::newRow("chinese") << QStringLiteral("测试系统；“引号”");
    QTest::newRow("blanks kept") << QStringLiteral("  padded  ");
    QTest::newRow("control characters") << QStringLiteral("line1\nline2\ttab");
}

void TestStoreDatabase::literalValues()
{
    // The value makes a full circle through both tables: written, found by a where clause, read
    // back as a column, and deleted by the same text. A change at one of these steps breaks a
    // comparison or leaves a row behind.
    QFETCH(QString, value);
    auto &query = m_main->ADOQuery_tmp();
    QVERIFY(store::ExecSql(query, AddProfileStatement,
        { value, value, QStringLiteral("00"), value, value, value, value, QStringLiteral("X") }));
    QVERIFY(store::ExecSql(query, SaveFunctionStatement, { value, value }));

    const QStringList profile = store::QueryFirstRow(query, ShowProfileStatement, { value });
    // Of the nine columns, 0 is SYSTEM, 5 is PASSWD and 6 is depict. NO and decheck were given
    // fixed texts, so they are not compared.
    QCOMPARE(profile.size(), 9);
    QCOMPARE(profile[0], value);
    QCOMPARE(profile[5], value);
    QCOMPARE(profile[6], value);
    QCOMPARE(store::QueryColumn(query, QStringLiteral("depict"), ListStatement), QStringList { value });
    QCOMPARE(store::QueryFirstRow(query,
                 QStringLiteral("select FUNCNAME, FUNCINFO from FUNCLIST where FUNCNAME = ?"), { value }),
        (QStringList { value, value }));
    QVERIFY(store::ExecSql(query, DeleteProfileStatement, { value }));
    QVERIFY(profileNames().isEmpty());
    // Both tables are still there.
    QVERIFY(store::ExecSql(query, ClearDefaultStatement));
    // The function row written above is still present, so deleting the profile did not reach the
    // other table.
    QCOMPARE(m_db->rows(QStringLiteral("select count(*) from FUNCLIST"))[0][0].toInt(), 1);
}

void TestStoreDatabase::readOnlyFile()
{
    // The profile and the first hash have to come before ReadOnlyFile, while the file can still be
    // written. readOnly is a local, so its destructor restores access before cleanup drops the
    // database.
    m_db->addProfile(QStringLiteral("KEEP"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), true);
    const QByteArray before = FileHash(m_db->path());
    ReadOnlyFile readOnly(m_db->path());
    // Without real protection the commands below would succeed and the test would report a false
    // failure, so it is skipped instead.
    if (!readOnly.isReadOnly())
        QSKIP("this file system lets the process write any file");

    auto &query = m_main->ADOQuery_tmp();
    QVERIFY(!store::ExecSql(query, ClearDefaultStatement));
    QVERIFY(!store::ExecSql(query, DeleteProfileStatement, { QStringLiteral("KEEP") }));
    QVERIFY(!store::ExecSql(query, SaveFunctionStatement, { QStringLiteral("F"), QStringLiteral("I") }));
    QVERIFY(!store::ExecSqlAll(query, { { ClearDefaultStatement, {} } }));
    // Reading still works, and the file is as it was.
    QCOMPARE(store::QueryFirstRow(query, CaptionStatement).value(0), QStringLiteral("KEEP"));
    QCOMPARE(FileHash(m_db->path()), before);
    // A refused write must not leave a rollback journal beside the file, where the next opening
    // would have to deal with it.
    QVERIFY(!QFile::exists(m_db->path() + QStringLiteral("-journal")));
}

void TestStoreDatabase::lockedFile()
{
    m_db->addProfile(QStringLiteral("KEEP"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), true);
    auto &query = m_main->ADOQuery_tmp();
    // A short wait, in milliseconds, so that the calls on the locked file give up quickly instead
    // of sitting out the default timeout.
    query.setBusyTimeout(50);
    // With a rollback journal an exclusive transaction on m_db's connection shuts out readers as
    // well as writers, so one lock serves both halves of the test.
    QVERIFY(m_db->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    // The two kinds of function report the same lock differently: a command returns false, while a
    // reader raises DataSetError with the engine's text.
    QVERIFY(!store::ExecSql(query, ClearDefaultStatement));
    try {
        store::QueryFirstRow(query, CaptionStatement);
        QFAIL("a locked file is an error to the reader");
    } catch (const DataSetError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("locked")), qPrintable(e.text()));
    }
    // The exception must not leave the query open. The lines after the rollback then use the same
    // query again, and the empty caption result shows that the update took effect this time.
    QVERIFY(!query.isOpen());
    QVERIFY(m_db->exec(QStringLiteral("ROLLBACK")));
    QVERIFY(store::ExecSql(query, ClearDefaultStatement));
    QVERIFY(store::QueryFirstRow(query, CaptionStatement).isEmpty());
}

void TestStoreDatabase::execSqlAllAppliesEverything()
{
    m_db->addProfile(QStringLiteral("OLD"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), true);
    auto &query = m_main->ADOQuery_tmp();
    // The order counts: first the old default loses its mark, then the new profile arrives with
    // one. The other way round, the update would clear the new mark too. Afterwards NEW is the
    // sole default.
    QVERIFY(store::ExecSqlAll(query,
        { { ClearDefaultStatement, {} },
            { AddProfileStatement,
                { QStringLiteral("NPL"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
                    QStringLiteral("U"), QStringLiteral("p"), QStringLiteral("NEW"),
                    QStringLiteral("X") } } }));
    QCOMPARE(store::QueryColumn(query, QStringLiteral("depict"),
                 QStringLiteral("select depict from sapconfig where decheck = 'X'")),
        QStringList { QStringLiteral("NEW") });
}

void TestStoreDatabase::execSqlAllRollsBackEverything_data()
{
    // Each row supplies the third statement of a batch whose first two are valid, so there is real
    // work to undo when it fails.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QVariantList>("parameters");
    QTest::newRow("unknown table") << QStringLiteral("insert into nothere values (?)") << QVariantList { 1 };
    // Id 1 is already taken by the profile OLD.
    QTest::newRow("duplicate key") << QStringLiteral("insert into sapconfig ([id]) values (?)")
                                   << QVariantList { 1 };
    QTest::newRow("malformed") << QStringLiteral("delete sapconfig where") << QVariantList {};
}

void TestStoreDatabase::execSqlAllRollsBackEverything()
{
    QFETCH(QString, failing);
    QFETCH(QVariantList, parameters);
    m_db->addProfile(QStringLiteral("OLD"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), true);
    const QByteArray before = FileHash(m_db->path());
    auto &query = m_main->ADOQuery_tmp();
    // Before the failure the batch has cleared OLD's mark and added a function. Both must be gone:
    // OLD is still the default, FUNCLIST is empty, and the file's bytes equal those hashed before.
    QVERIFY(!store::ExecSqlAll(query,
        { { ClearDefaultStatement, {} },
            { SaveFunctionStatement, { QStringLiteral("F"), QStringLiteral("I") } },
            { failing, parameters } }));
    QCOMPARE(store::QueryFirstRow(query, CaptionStatement).value(0), QStringLiteral("OLD"));
    QCOMPARE(m_db->rows(QStringLiteral("select count(*) from FUNCLIST"))[0][0].toInt(), 0);
    QCOMPARE(FileHash(m_db->path()), before);
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(store::ExecSql(query, ClearDefaultStatement));
    QVERIFY(store::QueryFirstRow(query, CaptionStatement).isEmpty());
}

// ---- Queries ------------------------------------------------------------------

void TestStoreDatabase::queryFirstRowOfCaption()
{
    // Three profiles, the first without the default mark and the next two with it. The expected
    // row is the second, so the filter applies and a further match is ignored.
    m_db->addProfile(QStringLiteral("other"), QStringLiteral("h0"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("p"), false);
    const int id = m_db->addProfile(QStringLiteral("开发系统"), QStringLiteral("sap.example"),
        QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("p"), true);
    m_db->addProfile(QStringLiteral("second default"), QStringLiteral("h2"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("p"), true);
    auto &query = m_main->ADOQuery_tmp();
    // The result is a list of texts, so the numeric id is expected in its string form, at the
    // position CaptionStatement gives it.
    QCOMPARE(store::QueryFirstRow(query, CaptionStatement),
        (QStringList { QStringLiteral("开发系统"), QString::number(id), QStringLiteral("sap.example") }));
    QVERIFY(!query.isOpen());
}

void TestStoreDatabase::queryFirstRowNullReadsZero()
{
    QVERIFY(m_db->exec(
        QStringLiteral("insert into sapconfig ([depict],[decheck],[IP],[PASSWD]) values (?,?,?,?)"),
        { QStringLiteral("N"), QStringLiteral("X"), QVariant(), QVariant() }));
    // Just depict is set, so the other columns are NULL, except the id, which the engine sets to
    // 2.
    QVERIFY(m_db->exec(QStringLiteral("insert into sapconfig ([depict]) values ('M')")));
    auto &query = m_main->ADOQuery_tmp();
    // QueryFirstRow turns NULL into the text "0", and callers cannot tell it from a stored zero.
    // Empty text stays empty, which is why nullTextIsStoredAsEmptyText matters.
    QCOMPARE(store::QueryFirstRow(query, CaptionStatement).value(2), QStringLiteral("0"));
    const QStringList profile = store::QueryFirstRow(query, ShowProfileStatement, { QStringLiteral("M") });
    // Seven columns of profile M are NULL and read "0"; depict is M and the id is 2. decheck reads
    // "0" too, which differs from the "X" that marks a default.
    QCOMPARE(profile,
        (QStringList { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("M"), QStringLiteral("0"),
            QStringLiteral("2") }));
}

void TestStoreDatabase::queryFirstRowNoRow()
{
    m_db->addProfile(QStringLiteral("A"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), false);
    auto &query = m_main->ADOQuery_tmp();
    // No row is not an error. The list is empty, which differs from a row of NULLs, where the list
    // has one "0" for each column. The second call shows the same with a bound value.
    QVERIFY(store::QueryFirstRow(query, CaptionStatement).isEmpty());
    QVERIFY(store::QueryFirstRow(query, LogonStatement, { QStringLiteral("nobody") }).isEmpty());
    QVERIFY(!query.isOpen());
}

void TestStoreDatabase::queryColumnWalksAllRows()
{
    // The names are deliberately unsorted, and the last is empty: it must appear as an empty entry
    // and neither be dropped nor end the walk.
    const QStringList names { QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("中文"),
        QStringLiteral("") };
    for (const QString &name : names)
        m_db->addProfile(name, QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
            QStringLiteral("U"), QStringLiteral("p"), false);
    auto &query = m_main->ADOQuery_tmp();
    QCOMPARE(store::QueryColumn(query, QStringLiteral("depict"), ListStatement), names);
    // The field name is matched without regard to case.
    QCOMPARE(store::QueryColumn(query, QStringLiteral("DEPICT"), ListStatement), names);
    QVERIFY(!query.isOpen());
}

void TestStoreDatabase::queryColumnNoRow()
{
    auto &query = m_main->ADOQuery_tmp();
    // Covers an empty table first, then a where clause, which the empty table cannot satisfy
    // either. Both give an empty list without raising.
    QVERIFY(store::QueryColumn(query, QStringLiteral("depict"), ListStatement).isEmpty());
    QVERIFY(store::QueryColumn(query, QStringLiteral("depict"),
        QStringLiteral("select depict from sapconfig where depict = ?"), { QStringLiteral("x") })
                .isEmpty());
}

void TestStoreDatabase::queryColumnNullRaisesAndCloses()
{
    m_db->addProfile(QStringLiteral("A"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), false);
    // The NULL comes after a good row, so the walk has already read "A" when it fails. No partial
    // list is returned.
    QVERIFY(m_db->exec(QStringLiteral("insert into sapconfig ([depict]) values (NULL)")));
    auto &query = m_main->ADOQuery_tmp();
    // Unlike QueryFirstRow, which reads NULL as "0", QueryColumn raises on it. Callers that may
    // meet NULL have to exclude it in the statement, as the last check here does.
    QVERIFY_THROWS_EXCEPTION(
        DataSetError, store::QueryColumn(query, QStringLiteral("depict"), ListStatement));
    QVERIFY(!query.isOpen());
    // The query works again on its next use.
    QCOMPARE(store::QueryColumn(query, QStringLiteral("depict"),
                 QStringLiteral("select depict from sapconfig where depict is not null")),
        QStringList { QStringLiteral("A") });
}

void TestStoreDatabase::queryColumnUnknownColumnRaises()
{
    // One row is present, so the test does not depend on how an empty result would treat an
    // unknown column.
    m_db->addProfile(QStringLiteral("A"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), false);
    auto &query = m_main->ADOQuery_tmp();
    try {
        store::QueryColumn(query, QStringLiteral("nocolumn"), ListStatement);
        QFAIL("an unknown column is an error");
    } catch (const DataSetError &e) {
        // The message must name the missing column, so that a user or a log can tell which one was
        // asked for.
        QVERIFY2(e.text().contains(QStringLiteral("nocolumn")), qPrintable(e.text()));
    }
    QVERIFY(!query.isOpen());
}

// The statements the program issues, each run on the delivered schema.
void TestStoreDatabase::systemStatements()
{
    // cfg gets no connection string here, because the store functions supply the workbench's. cfg
    // and tmp then take turns on one file, so each must see what the other has written and neither
    // may leave a lock behind.
    AdoQuery cfg;
    auto &tmp = m_main->ADOQuery_tmp();
    const QVariantList first { QStringLiteral("NPL"), QStringLiteral("10.0.0.1"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("DEVELOPER"), QStringLiteral("stored"), QStringLiteral("DEV"),
        QString() };
    // DEV is stored without the mark and gets id 1. Then the marks are cleared and QAS is added
    // with one as id 2, the sequence used when a new profile becomes the default.
    QVERIFY(store::ExecSql(cfg, AddProfileStatement, first));
    QVERIFY(store::ExecSql(cfg, ClearDefaultStatement));
    QVERIFY(store::ExecSql(cfg, AddProfileStatement,
        { QStringLiteral("QAS"), QStringLiteral("qas.example"), QStringLiteral("01"), QStringLiteral("100"),
            QStringLiteral("TESTER"), QStringLiteral("s2"), QStringLiteral("QAS"), QStringLiteral("X") }));
    QCOMPARE(store::QueryFirstRow(tmp, CaptionStatement),
        (QStringList { QStringLiteral("QAS"), QStringLiteral("2"), QStringLiteral("qas.example") }));
    QCOMPARE(store::QueryColumn(cfg, QStringLiteral("depict"), ListStatement),
        (QStringList { QStringLiteral("DEV"), QStringLiteral("QAS") }));
    QCOMPARE(store::QueryFirstRow(tmp, LogonStatement, { QStringLiteral("DEV") }),
        (QStringList { QStringLiteral("NPL"), QStringLiteral("10.0.0.1"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("DEVELOPER"), QStringLiteral("stored") }));
    QStringList shown = store::QueryFirstRow(cfg, ShowProfileStatement, { QStringLiteral("DEV") });
    QCOMPARE(shown.size(), 9);
    // decheck comes back as empty text and not as "0", because AddProfileStatement was given a
    // null string, which is stored as ''. The last entry is the id.
    QCOMPARE(shown.mid(6), (QStringList { QStringLiteral("DEV"), QString(), QStringLiteral("1") }));

    // The id just read picks the row, so the profile can be renamed from DEV to DEV2 in the same
    // statement. Later lookups have to use the new name.
    QVERIFY(store::ExecSql(cfg, ChangeProfileStatement,
        { QStringLiteral("NPL"), QStringLiteral("10.0.0.2"), QStringLiteral("02"), QStringLiteral("001"),
            QStringLiteral("DEVELOPER"), QStringLiteral("stored2"), QStringLiteral("DEV2"),
            QStringLiteral("X"), shown[8].toInt() }));
    shown = store::QueryFirstRow(cfg, ShowProfileStatement, { QStringLiteral("DEV2") });
    QCOMPARE(shown.value(1), QStringLiteral("10.0.0.2"));
    QCOMPARE(shown.value(7), QStringLiteral("X"));

    QVERIFY(
        store::ExecSql(tmp, SaveFunctionStatement, { QStringLiteral("RFC_PING"), QStringLiteral("ping") }));
    // Saving the same function name again adds a second row instead of failing or replacing the
    // first, hence the two rows expected below.
    QVERIFY(
        store::ExecSql(tmp, SaveFunctionStatement, { QStringLiteral("RFC_PING"), QStringLiteral("again") }));
    AdoQuery list;
    platform::DataSource source;
    store::OpenQuery(list, source, FunctionListStatement);
    QVERIFY(source.dataSet());
    QCOMPARE(source.dataSet()->rowCount(), 2);

    // The function list is still open in list at this point, and the delete on the same file goes
    // through nevertheless.
    QVERIFY(store::ExecSql(cfg, DeleteProfileStatement, { QStringLiteral("DEV2") }));
    QCOMPARE(store::QueryColumn(cfg, QStringLiteral("depict"), ListStatement),
        QStringList { QStringLiteral("QAS") });
}

void TestStoreDatabase::queryWalk()
{
    m_db->addProfile(QStringLiteral("A"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("U"), QStringLiteral("p"), true);
    QVERIFY(m_db->exec(QStringLiteral("insert into sapconfig ([depict]) values ('B')")));
    AdoQuery query;
    // AdoQuery is used directly here. The store functions, which would set the connection string,
    // are not involved, so the test has to do it.
    query.setConnectionString(m_db->connectionString());
    query.setSql(QStringLiteral("select depict, IP, id from sapconfig order by id"));
    query.open();
    QVERIFY(query.isOpen());
    QCOMPARE(query.fieldCount(), 3);
    QCOMPARE(query.fieldName(1), QStringLiteral("IP"));
    // Opening puts the cursor on the first row, ready to read. The walk is then A, next to B, next
    // to eof.
    QVERIFY(!query.eof());
    QCOMPARE(query.fieldByName(QStringLiteral("depict")).toString(), QStringLiteral("A"));
    query.next();
    QCOMPARE(query.field(0).toString(), QStringLiteral("B"));
    QVERIFY(!query.field(1).isValid()); // NULL is the null QVariant
    QCOMPARE(query.field(2).toInt(), 2);
    // With three fields the valid indexes are 0 to 2. Index 3 raises, so it cannot be mistaken for
    // a NULL field.
    QVERIFY_THROWS_EXCEPTION(DataSetError, query.field(3));
    query.next();
    QVERIFY(query.eof());
    // There is no current row after the last one, so reading a field raises. first then goes back
    // to row A without running open again.
    QVERIFY_THROWS_EXCEPTION(DataSetError, query.field(0));
    query.first();
    QCOMPARE(query.field(0).toString(), QStringLiteral("A"));
    query.close();
    QVERIFY(!query.isOpen());
    // A closed query reports eof, so a loop that runs until eof ends at once. The database path
    // stays available, because it comes from the connection string.
    QVERIFY(query.eof());
    QCOMPARE(query.databasePath(), m_db->path());
}

// ---- Files --------------------------------------------------------------------

void TestStoreDatabase::badFile_data()
{
    // The second column is the part of the engine's message that badFile looks for, so the rows
    // also pin down at which stage each kind of file fails.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // SQLite accepts a file of zero bytes as an empty database. The failure therefore comes from
    // the missing table and not from the file format.
    QTest::newRow("empty file") << QStringLiteral("empty") << QStringLiteral("no such table: sapconfig");
    QTest::newRow("text file") << QStringLiteral("text") << QStringLiteral("not a database");
    QTest::newRow("without sapconfig")
        << QStringLiteral("other") << QStringLiteral("no such table: sapconfig");
    QTest::newRow("damaged header") << QStringLiteral("header") << QStringLiteral("not a database");
    // The first page stays intact, so the file opens and the schema reads normally. The damage
    // shows when the table's own page is read.
    QTest::newRow("damaged table") << QStringLiteral("pages") << QStringLiteral("malformed");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("unable to open");
}

void TestStoreDatabase::badFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // For the folder row this path itself becomes a directory; in the other rows it is a file. The
    // original database in the folder above is not touched.
    const QString path = m_db->folder() + QStringLiteral("/bad/kovalindb.mdb");
    QVERIFY(QDir().mkpath(m_db->folder() + QStringLiteral("/bad")));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("other")) {
        QVERIFY(MakeSqliteFile(
            path, { QStringLiteral("create table profiles (ID integer primary key, depict text)") }));
    } else if (kind == QLatin1String("header") || kind == QLatin1String("pages")) {
        QVERIFY(QFile::copy(m_db->path(), path));
        // The row is inserted while the copy is still sound; the damage follows once this
        // connection is closed. Doing it the other way round would make the insert fail.
        QVERIFY(MakeSqliteFile(
            path, { QStringLiteral("insert into sapconfig (depict, decheck) values ('A', 'X')") }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (kind == QLatin1String("header")) {
            // The first 16 bytes of an SQLite file are its fixed signature. Overwriting them makes
            // the engine reject the file as no database at all.
            file.write(QByteArray(16, 'Z'));
        } else {
            // Every page after the schema page: the tables' own pages.
            const qint64 pageSize = 4096;
            // There must be something beyond the first page, or the next write would damage
            // nothing.
            QVERIFY(file.size() > pageSize);
            file.seek(pageSize);
            // Fills from offset 4096 to the end and keeps the length. A file of 12288 bytes, for
            // example, gets 8192 bytes of filler. The byte is no valid page type, so the engine
            // notices it.
            file.write(QByteArray(int(file.size() - pageSize), '\xA5'));
        }
    } else {
        // Opening for writing creates the file, and the empty kind stops there. The text kind adds
        // 45 bytes 200 times, 9000 in all, well past the size of a database header.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            file.write(QByteArray("This is not a database file, only some text.\n").repeated(200));
    }
    // Taken after the damage is done, so the comparison at the end covers what the store functions
    // did and not the preparation above.
    const QByteArray before = FileHash(path);
    m_main->setDbConnectionString(store::ConnectionStringFor(path));
    auto &query = m_main->ADOQuery_tmp();

    try {
        // Readers raise on a bad file and name the cause; commands further down just return false.
        // In both cases the query ends closed and the file unchanged.
        store::QueryFirstRow(query, CaptionStatement);
        QFAIL("a bad file is an error to the reader");
    } catch (const DataSetError &e) {
        QVERIFY2(e.text().contains(message, Qt::CaseInsensitive), qPrintable(e.text()));
    }
    QVERIFY(!query.isOpen());
    QVERIFY_THROWS_EXCEPTION(
        DataSetError, store::QueryColumn(query, QStringLiteral("depict"), ListStatement));
    platform::DataSource source;
    QVERIFY_THROWS_EXCEPTION(DataSetError, store::OpenQuery(query, source, FunctionListStatement));
    // OpenQuery raised before it attached anything, so the source has no half-opened data set that
    // a grid could show.
    QVERIFY(source.dataSet() == nullptr);
    QVERIFY(!store::ExecSql(query, ClearDefaultStatement));
    QVERIFY(!store::ExecSql(query, AddProfileStatement,
        { QStringLiteral("NPL"), QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
            QStringLiteral("U"), QStringLiteral("p"), QStringLiteral("C"), QString() }));
    QCOMPARE(FileHash(path), before);
}

void TestStoreDatabase::missingFileIsNeverCreated()
{
    // The folder exists and the file does not. This is the case in which SQLite, opened with its
    // usual flags, would quietly create an empty database.
    const QString path = m_db->folder() + QStringLiteral("/absent/kovalindb.mdb");
    QVERIFY(QDir().mkpath(m_db->folder() + QStringLiteral("/absent")));
    m_main->setDbConnectionString(store::ConnectionStringFor(path));
    auto &query = m_main->ADOQuery_tmp();
    try {
        store::QueryFirstRow(query, CaptionStatement);
        QFAIL("a missing file is an error to the reader");
    } catch (const DataSetError &e) {
        QVERIFY2(
            e.text().contains(QStringLiteral("unable to open"), Qt::CaseInsensitive), qPrintable(e.text()));
        // The message has to contain the path in the platform's own form, so that the user can see
        // where the file was expected.
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    QVERIFY(!store::ExecSql(query, SaveFunctionStatement, { QStringLiteral("F"), QStringLiteral("I") }));
    platform::DataSource source;
    QVERIFY_THROWS_EXCEPTION(DataSetError, store::OpenQuery(query, source, FunctionListStatement));
    QVERIFY(!QFile::exists(path));
    // Neither a database nor a journal or other side file may appear, even after the attempted
    // insert.
    QVERIFY(QDir(m_db->folder() + QStringLiteral("/absent")).isEmpty());

    // The file arriving later is found by the same query.
    QVERIFY(QFile::copy(m_db->path(), path));
    // The earlier failures are not remembered: the same query opens the file on its next use, with
    // no reset in between.
    QVERIFY(store::ExecSql(query, SaveFunctionStatement, { QStringLiteral("F"), QStringLiteral("I") }));
}

void TestStoreDatabase::pathNeedingEscapes_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("blank") << QStringLiteral("with blank");
    // In an SQLite file URI, # starts the fragment and ? the options. Unescaped, the path would
    // end at "a" and mode=rwc would be taken as an option.
    QTest::newRow("hash and question mark") << QStringLiteral("a#b?mode=rwc&c");
    // %41 is the escape for the letter A. If the percent sign were not escaped itself, a different
    // folder would be opened.
    QTest::newRow("percent") << QStringLiteral("100%41%");
    QTest::newRow("chinese") << QStringLiteral("数据目录");
    // This one is aimed at the connection string instead of the file name: the semicolon must not
    // start a new entry.
    QTest::newRow("semicolon") << QStringLiteral("x;Provider=Other");
    QTest::newRow("quotes") << QStringLiteral("it's \"here\"");
}

void TestStoreDatabase::pathNeedingEscapes()
{
    QFETCH(QString, folder);
    const QString dir = m_db->folder() + QLatin1Char('/') + folder;
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/kovalindb.mdb");
    QVERIFY(QFile::copy(m_db->path(), path));
    // QFile::copy carries over the permissions of its source, so write access is set explicitly
    // before the store functions use the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_main->setDbConnectionString(store::ConnectionStringFor(path));
    auto &query = m_main->ADOQuery_tmp();
    // The folder name doubles as the stored text, so reading it back shows that this very file was
    // written and read.
    QVERIFY(store::ExecSql(query, SaveFunctionStatement, { QStringLiteral("F"), folder }));
    QCOMPARE(
        store::QueryFirstRow(query, QStringLiteral("select FUNCINFO from FUNCLIST")), QStringList { folder });
    // One file with the expected name and nothing else: no side file is left, and no second
    // database was made under a cut-off name.
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList { QStringLiteral("kovalindb.mdb") });
    // The write changed the copy and not the original, so the two no longer have the same
    // contents.
    QVERIFY(FileHash(path) != FileHash(m_db->path()));
}

void TestStoreDatabase::engineSettings()
{
    auto &query = m_main->ADOQuery_tmp();
    // In SQLite, 2 is FULL, which syncs at the critical moments of a commit. This and the busy
    // timeout belong to a connection and not to the file, so they have to be asked for through the
    // store's own query.
    QCOMPARE(store::QueryFirstRow(query, QStringLiteral("PRAGMA synchronous")),
        QStringList { QStringLiteral("2") });
    // "delete" is the rollback journal that is removed at the end of each transaction, so a single
    // database file remains between calls.
    QCOMPARE(store::QueryFirstRow(query, QStringLiteral("PRAGMA journal_mode")),
        QStringList { QStringLiteral("delete") });
    QCOMPARE(store::QueryFirstRow(query, QStringLiteral("PRAGMA busy_timeout")),
        QStringList { QString::number(AdoQuery::DefaultBusyTimeoutMs) });
}

void TestStoreDatabase::walFileReturnsToRollbackJournal()
{
    const QString path = m_db->folder() + QStringLiteral("/wal.mdb");
    QVERIFY(QFile::copy(m_db->path(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // WAL mode is written into the file and outlasts this connection. The raw probe that follows
    // confirms the starting point.
    QVERIFY(MakeSqliteFile(path, { QStringLiteral("PRAGMA journal_mode=WAL") }));
    QCOMPARE(RawJournalMode(path), QStringLiteral("wal"));
    {
        // The query lives in its own block so that its connection is gone before the last probe.
        // That probe then reads what is stored in the file and not a setting of this connection.
        AdoQuery query;
        m_main->setDbConnectionString(store::ConnectionStringFor(path));
        QVERIFY(store::ExecSql(query, SaveFunctionStatement, { QStringLiteral("F"), QStringLiteral("I") }));
        QCOMPARE(store::QueryFirstRow(query, QStringLiteral("PRAGMA journal_mode")),
            QStringList { QStringLiteral("delete") });
    }
    QCOMPARE(RawJournalMode(path), QStringLiteral("delete"));
}

// ---- The live record set ------------------------------------------------------

void TestStoreDatabase::openQueryEditsReachTable()
{
    // The rows are "info 0" and "info 1", with IDs in that order, so model row and stored row have
    // the same index in the checks below.
    addFunctions(2);
    AdoQuery query;
    platform::DataSource source;
    store::OpenQuery(query, source, FunctionListStatement);
    auto *model = qobject_cast<QSqlTableModel *>(source.dataSet());
    QVERIFY(model);
    // The source and the query refer to one and the same model, so an edit made through a grid and
    // one made through liveModel share the same pending state.
    QCOMPARE(model, query.liveModel());
    // The tester listens to the model's signals and checks its answers while the test edits it. In
    // this mode a broken model contract becomes a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(query.isOpen());
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->columnCount(), 3);
    const int info = model->fieldIndex(QStringLiteral("FUNCINFO"));
    QVERIFY(info >= 0);
    QCOMPARE(model->data(model->index(1, info)).toString(), QStringLiteral("info 1"));

    const QString text = QStringLiteral("新的描述'; DROP TABLE FUNCLIST; --");
    // setData alone keeps the edit pending in the model; submit writes it. The result is read back
    // through m_db to show that it reached the file and not just the model.
    QVERIFY(model->setData(model->index(0, info), text));
    QVERIFY(model->submit());
    QCOMPARE(m_db->rows(QStringLiteral("select FUNCINFO from FUNCLIST order by ID"))[0][0].toString(), text);
    QCOMPARE(model->data(model->index(0, info)).toString(), text);
    QCOMPARE(model->rowCount(), 2);

    // A later row keeps showing its own values once posted.
    QVERIFY(model->setData(model->index(1, info), QStringLiteral("second")));
    QVERIFY(model->submit());
    QCOMPARE(m_db->rows(QStringLiteral("select FUNCINFO from FUNCLIST order by ID"))[1][0].toString(),
        QStringLiteral("second"));
    QCOMPARE(model->data(model->index(1, info)).toString(), QStringLiteral("second"));
    // The neighbouring column is compared too, since a posted row must be refreshed with its own
    // values and not with those of the row edited before it.
    QCOMPARE(model->data(model->index(1, model->fieldIndex(QStringLiteral("FUNCNAME")))).toString(),
        QStringLiteral("Z_FUNC_1"));
    QCOMPARE(model->data(model->index(0, info)).toString(), text);
    // And is written again when edited again.
    QVERIFY(model->setData(model->index(1, info), QStringLiteral("third")));
    QVERIFY(model->submit());
    QCOMPARE(m_db->rows(QStringLiteral("select FUNCINFO from FUNCLIST order by ID"))[1][0].toString(),
        QStringLiteral("third"));
    QCOMPARE(m_db->rows(QStringLiteral("select FUNCINFO from FUNCLIST order by ID"))[0][0].toString(), text);
}

// Which cells the live record set lets be typed into, and their backgrounds
// (the text colours go with them: black on the grey, the palette's on white).
void TestStoreDatabase::liveCells_data()
{
    // The columns are the fields named as editable, the field to look at, whether it may be edited
    // and the background expected for it.
    QTest::addColumn<QStringList>("editableFields");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QVariant>("background");

    const QVariant white = QColor(Qt::white);
    const QVariant grey = QColor(200, 200, 200);
    QTest::newRow("named field") << QStringList { "FUNCINFO" } << "FUNCINFO" << true << white;
    QTest::newRow("another field") << QStringList { "FUNCINFO" } << "FUNCNAME" << false << grey;
    QTest::newRow("the key") << QStringList { "FUNCINFO" } << "ID" << false << grey;
    // Field names given to setLiveCells are matched without regard to case.
    QTest::newRow("named in other case") << QStringList { "funcinfo" } << "FUNCINFO" << true << white;
    QTest::newRow("two named") << QStringList { "FUNCNAME", "FUNCINFO" } << "FUNCNAME" << true << white;
    // An empty list means no restriction, not that nothing is editable, so even FUNCNAME is white
    // here.
    QTest::newRow("none named: all editable") << QStringList() << "FUNCNAME" << true << white;
}

void TestStoreDatabase::liveCells()
{
    QFETCH(QStringList, editableFields);
    QFETCH(QString, field);
    QFETCH(bool, editable);
    QFETCH(QVariant, background);

    addFunctions(2);
    LiveFunctionList live;
    const QVariant paletteText = QColor(20, 20, 20);
    live.query.setLiveCells(
        { editableFields, QColor(Qt::white), QColor(200, 200, 200), paletteText, QColor(Qt::black) });
    QVERIFY(live.open());
    QSqlTableModel *model = live.model;
    const int column = model->fieldIndex(field);
    QVERIFY(column >= 0);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, column);
        QCOMPARE(bool(model->flags(cell) & Qt::ItemIsEditable), editable);
        QVERIFY(model->flags(cell) & Qt::ItemIsSelectable);
        QCOMPARE(model->data(cell, Qt::BackgroundRole), background);
        QCOMPARE(model->data(cell, Qt::ForegroundRole), editable ? paletteText : QVariant(QColor(Qt::black)));
        QVERIFY(model->data(cell).isValid()); // the value itself is untouched
    }
}

void TestStoreDatabase::openQueryWritesOnRowChange()
{
    addFunctions(3);
    LiveFunctionList live;
    QVERIFY(live.open());
    QSqlTableModel *model = live.model;
    const int info = model->fieldIndex(QStringLiteral("FUNCINFO"));
    auto stored = [this](int row) {
        return m_db->rows(QStringLiteral("select FUNCINFO from FUNCLIST order by ID"))[row][0].toString();
    };

    // Editing another row writes the pending one.
    QVERIFY(model->setData(model->index(0, info), QStringLiteral("first")));
    QCOMPARE(stored(0), QStringLiteral("info 0"));
    QVERIFY(model->setData(model->index(1, info), QStringLiteral("second")));
    QCOMPARE(stored(0), QStringLiteral("first"));
    QCOMPARE(stored(1), QStringLiteral("info 1"));

    // A grid moving its current row submits the edited one.
    QTableView view;
    view.setModel(model);
    view.setCurrentIndex(model->index(1, info));
    view.setCurrentIndex(model->index(2, info));
    QCOMPARE(stored(1), QStringLiteral("second"));
}

void TestStoreDatabase::openQueryDeletesAtOnce()
{
    addFunctions(3);
    LiveFunctionList live;
    QVERIFY(live.open());
    QSqlTableModel *model = live.model;
    const int name = model->fieldIndex(QStringLiteral("FUNCNAME"));
    const int info = model->fieldIndex(QStringLiteral("FUNCINFO"));

    QVERIFY(model->removeRow(1));
    QCOMPARE(m_db->rows(QStringLiteral("select FUNCNAME from FUNCLIST order by ID")).size(), 2);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(1, name)).toString(), QStringLiteral("Z_FUNC_2"));

    // A pending edit of another row is written, not lost, by a deletion.
    QVERIFY(model->setData(model->index(1, info), QStringLiteral("kept")));
    QVERIFY(model->removeRow(0));
    const auto rows = m_db->rows(QStringLiteral("select FUNCNAME, FUNCINFO from FUNCLIST"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), QStringLiteral("Z_FUNC_2"));
    QCOMPARE(rows[0][1].toString(), QStringLiteral("kept"));
    QCOMPARE(model->rowCount(), 1);
}

void TestStoreDatabase::openQueryInsertsRows()
{
    addFunctions(1);
    LiveFunctionList live;
    QVERIFY(live.open());
    QSqlTableModel *model = live.model;
    const int row = model->rowCount();
    QVERIFY(model->insertRow(row));
    QVERIFY(model->setData(
        model->index(row, model->fieldIndex(QStringLiteral("FUNCNAME"))), QStringLiteral("NEW'--")));
    QVERIFY(model->setData(
        model->index(row, model->fieldIndex(QStringLiteral("FUNCINFO"))), QStringLiteral("新")));
    QVERIFY(model->submit());
    const auto rows = m_db->rows(QStringLiteral("select ID, FUNCNAME, FUNCINFO from FUNCLIST order by ID"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1][1].toString(), QStringLiteral("NEW'--"));
    QCOMPARE(rows[1][2].toString(), QStringLiteral("新"));
    QCOMPARE(
        model->data(model->index(row, model->fieldIndex(QStringLiteral("ID")))).toInt(), rows[1][0].toInt());
    // The new row can be deleted through the same record set.
    QVERIFY(model->removeRow(row));
    QCOMPARE(m_db->rows(QStringLiteral("select count(*) from FUNCLIST"))[0][0].toInt(), 1);
}

void TestStoreDatabase::openQueryClosedByNextCall()
{
    addFunctions(1);
    AdoQuery query;
    platform::DataSource source;
    store::OpenQuery(query, source, FunctionListStatement);
    QVERIFY(source.dataSet());
    // Using the query for something else ends its live record set. The source and liveModel both
    // turn to null, so a model pointer has to be fetched again after such a call.
    QCOMPARE(store::QueryFirstRow(query, QStringLiteral("select count(*) from FUNCLIST")),
        QStringList { QStringLiteral("1") });
    QVERIFY(source.dataSet() == nullptr);
    QVERIFY(query.liveModel() == nullptr);
    QVERIFY(!query.isOpen());
    // Opening again gives a fresh record set on the same source.
    store::OpenQuery(query, source, FunctionListStatement);
    // The source can be used again without preparation, and the new record set has the one row.
    QVERIFY(source.dataSet());
    QCOMPARE(source.dataSet()->rowCount(), 1);
}

void TestStoreDatabase::openQueryHoldsNoLock()
{
    // Qt's SQL models load rows in batches of 255, and a statement that is not read to its end
    // keeps a read lock. With 600 rows such a lock would still be held after opening.
    addFunctions(600);
    AdoQuery list;
    platform::DataSource source;
    store::OpenQuery(list, source, FunctionListStatement);
    // The full count right after opening shows that the rows were read to the end and not left for
    // later fetching.
    QCOMPARE(source.dataSet()->rowCount(), 600);
    AdoQuery other;
    other.setBusyTimeout(50);
    // While the list is open, a second query writes to the same file. With a wait of just 50 ms it
    // would soon fail if the list still held a lock. The total is then 600 plus 1.
    QVERIFY(store::ExecSql(other, SaveFunctionStatement, { QStringLiteral("F"), QStringLiteral("I") }));
    QCOMPARE(m_db->rows(QStringLiteral("select count(*) from FUNCLIST"))[0][0].toInt(), 601);
}

void TestStoreDatabase::openQueryRefuses_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("parameters");
    // This select would be valid as an ordinary query. It is refused because a live record set
    // takes no parameters.
    QTest::newRow("parameters") << QStringLiteral("select * from FUNCLIST where FUNCNAME = ?")
                                << QVariantList { QStringLiteral("F") };
    QTest::newRow("unknown table") << QStringLiteral("select * from nothere") << QVariantList {};
    // Valid SQL, but it names no table that edits could be written back to.
    QTest::newRow("no table") << QStringLiteral("select 1") << QVariantList {};
    QTest::newRow("malformed") << QStringLiteral("select * from FUNCLIST order") << QVariantList {};
}

void TestStoreDatabase::openQueryRefuses()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, parameters);
    AdoQuery query;
    platform::DataSource source;
    // A refusal is an exception and not an empty record set. Afterwards the source has no data set
    // and the query is closed, so nothing needs undoing before the next attempt.
    QVERIFY_THROWS_EXCEPTION(DataSetError, store::OpenQuery(query, source, statement, parameters));
    QVERIFY(source.dataSet() == nullptr);
    QVERIFY(!query.isOpen());
}

KOVALIN_TEST_MAIN(TestStoreDatabase)
#include "tst_store_database.moc"
