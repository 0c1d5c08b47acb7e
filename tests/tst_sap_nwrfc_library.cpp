// SPDX-License-Identifier: MIT
// Finding and opening SAP's NetWeaver RFC library at run time: where it is
// looked for, and that a library lacking a needed function is refused.
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "sap/nwrfc/NwRfcLibrary.h"
#include "support/TestMain.h"

namespace fs = std::filesystem;
using namespace sap::nwrfc;

namespace {

const fs::path Incomplete = fs::path(KOVALIN_NWRFC_INCOMPLETE);

// Sets or clears an environment variable for one test and puts it back after.
class ScopedEnv final
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

QByteArray Native(const fs::path &path)
{
    return QByteArray::fromStdString(path.string());
}

} // namespace

class TestNwRfcLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ForgetLoaded(); }

    void candidatesInOrder_data();
    void candidatesInOrder();
    void missingFunctionRefused();
    void refusalEndsTheSearch();
    void nothingFound();
    void foundThroughSapnwrfcHome();
};

void TestNwRfcLibrary::candidatesInOrder_data()
{
    QTest::addColumn<QByteArray>("named"); // KOVALIN_NWRFC; "<dir>" = a folder that exists
    QTest::addColumn<QByteArray>("home"); // SAPNWRFC_HOME
    QTest::addColumn<QStringList>("expected");

    const QString bare = QString::fromStdString(LibraryFileName().string());
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QStringList { bare };
    QTest::newRow("a file") << QByteArray("/opt/sdk/lib/custom.so") << QByteArray()
                            << QStringList { "/opt/sdk/lib/custom.so", bare };
    QTest::newRow("a folder") << QByteArray("<dir>") << QByteArray() << QStringList { "<dir>/" + bare, bare };
    QTest::newRow("both") << QByteArray("/x/y.so") << QByteArray("/usr/sap/nwrfcsdk")
                          << QStringList { "/x/y.so", "/usr/sap/nwrfcsdk/lib/" + bare, bare };
    QTest::newRow("empty values count as unset") << QByteArray("") << QByteArray("") << QStringList { bare };
}

void TestNwRfcLibrary::candidatesInOrder()
{
    QFETCH(QByteArray, named);
    QFETCH(QByteArray, home);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    named.replace("<dir>", folder);
    for (QString &path : expected)
        path.replace(QStringLiteral("<dir>"), dir.path());

    ScopedEnv a("KOVALIN_NWRFC", named);
    ScopedEnv b("SAPNWRFC_HOME", home);
    QStringList found;
    for (const fs::path &candidate : Candidates())
        found << QString::fromStdString(candidate.string());
    QCOMPARE(found, expected);
}

void TestNwRfcLibrary::missingFunctionRefused()
{
    std::string problem;
    QVERIFY(fs::exists(Incomplete));
    bool incomplete = false;
    QVERIFY(!Library::open(Incomplete, &problem, &incomplete));
    QVERIFY(incomplete);
    const QString text = QString::fromStdString(problem);
    // Names the file and the functions it lacks, not just "failed".
    QVERIFY2(text.contains(QString::fromStdString(Incomplete.string())), qPrintable(text));
    QVERIFY2(text.contains(u"缺少"), qPrintable(text));
    QVERIFY2(text.contains(u"RfcInvoke"), qPrintable(text));
    QVERIFY2(text.contains(u"RfcGetFunctionDesc"), qPrintable(text));
    // What it has is not listed as missing.
    QVERIFY2(!text.contains(u"RfcOpenConnection"), qPrintable(text));
    QVERIFY2(!text.contains(u"RfcGetVersion"), qPrintable(text));
}

void TestNwRfcLibrary::refusalEndsTheSearch()
{
    // A missing file is passed over; the first that exists decides, even
    // when a later candidate might have done.
    const LoadOutcome outcome = LoadFrom({ fs::path("/nonexistent/kovalin/libsapnwrfc.so"), Incomplete });
    QVERIFY(!outcome.library);
    const QString report = QString::fromStdString(outcome.report);
    QVERIFY2(report.startsWith(u"NetWeaver RFC 库不可用: "), qPrintable(report));
    QVERIFY2(report.contains(u"RfcInvoke"), qPrintable(report));
}

void TestNwRfcLibrary::nothingFound()
{
    const LoadOutcome outcome = LoadFrom(
        { fs::path("/nonexistent/kovalin/libsapnwrfc.so"), fs::path("libkovalin-no-such-rfc.so") });
    QVERIFY(!outcome.library);
    const QString report = QString::fromStdString(outcome.report);
    QVERIFY2(report.startsWith(u"未找到 NetWeaver RFC 库"), qPrintable(report));
    QVERIFY2(report.contains(u"/nonexistent/kovalin/libsapnwrfc.so"), qPrintable(report));
    QVERIFY2(report.contains(u"libkovalin-no-such-rfc.so (在加载器的搜索路径上)"), qPrintable(report));
}

void TestNwRfcLibrary::foundThroughSapnwrfcHome()
{
    // SAPNWRFC_HOME names the SDK's root; the library is in its lib folder.
    ScopedEnv a("KOVALIN_NWRFC", QByteArray());
    ScopedEnv b("SAPNWRFC_HOME", Native(Incomplete.parent_path().parent_path()));
    ForgetLoaded();
    const LoadOutcome outcome = Loaded();
    QVERIFY(!outcome.library);
    QVERIFY2(QString::fromStdString(outcome.report).contains(u"缺少"), outcome.report.c_str());
}

KOVALIN_TEST_MAIN(TestNwRfcLibrary, QCoreApplication)
#include "tst_sap_nwrfc_library.moc"
