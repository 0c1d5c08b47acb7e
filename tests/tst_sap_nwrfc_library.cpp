// SPDX-License-Identifier: MIT
// Finding and opening SAP's NetWeaver RFC library at run time: where it is
// looked for (by full path only, never in the current folder), and that a
// library lacking a needed function is refused.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "sap/nwrfc/NwRfcLibrary.h"
#include "sap/nwrfc/NwRfcSearch.h"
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

QStringList Texts(const std::vector<fs::path> &paths)
{
    QStringList texts;
    for (const fs::path &path : paths)
        texts << QString::fromStdString(path.string());
    return texts;
}

bool WriteFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The probe's two lines: "loaded <file>" or "none", and the report.
QStringList Probe(const QString &workingFolder, const QByteArray &ldLibraryPath)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KOVALIN_NWRFC"));
    environment.remove(QStringLiteral("SAPNWRFC_HOME"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QString::fromLocal8Bit(ldLibraryPath));
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(workingFolder);
    probe.start(QStringLiteral(KOVALIN_NWRFC_PROBE), {});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return { QStringLiteral("probe failed: ") + QString::fromLocal8Bit(probe.readAllStandardError()) };
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestNwRfcLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ForgetLoaded(); }

    void candidatesInOrder_data();
    void candidatesInOrder();
    void loaderConfigFolders();
    void processPlacesFromEnvironment();
    void plantedLibraryNeverLoaded_data();
    void plantedLibraryNeverLoaded();
    void missingFunctionRefused();
    void refusalEndsTheSearch();
    void nothingFound();
    void foundThroughSapnwrfcHome();
};

void TestNwRfcLibrary::candidatesInOrder_data()
{
    QTest::addColumn<QByteArray>("named"); // KOVALIN_NWRFC; "<dir>" = a folder that exists
    QTest::addColumn<QByteArray>("home"); // SAPNWRFC_HOME
    QTest::addColumn<QByteArray>("searchList"); // LD_LIBRARY_PATH
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QStringList>("expected");

    const QString lib = QString::fromStdString(LibraryFileName().string());
    const QString system = "/usr/lib/" + lib;
    QTest::newRow("nothing set: the system's folders")
        << QByteArray() << QByteArray() << QByteArray() << "/opt/kovalin" << QStringList { system };
    QTest::newRow("a file") << QByteArray("/opt/sdk/lib/custom.so") << QByteArray() << QByteArray()
                            << "/opt/kovalin" << QStringList { "/opt/sdk/lib/custom.so", system };
    QTest::newRow("a folder") << QByteArray("<dir>") << QByteArray() << QByteArray() << "/opt/kovalin"
                              << QStringList { "<dir>/" + lib, system };
    QTest::newRow("both") << QByteArray("/x/y.so") << QByteArray("/usr/sap/nwrfcsdk") << QByteArray()
                          << "/opt/kovalin"
                          << QStringList { "/x/y.so", "/usr/sap/nwrfcsdk/lib/" + lib, system };
    QTest::newRow("relative values from the program's folder")
        << QByteArray("sdk/custom.so") << QByteArray("../nwrfcsdk") << QByteArray() << "/opt/kovalin/bin"
        << QStringList { "/opt/kovalin/bin/sdk/custom.so", "/opt/kovalin/nwrfcsdk/lib/" + lib, system };
    QTest::newRow("relative values without a program folder are skipped")
        << QByteArray("custom.so") << QByteArray("nwrfcsdk") << QByteArray() << QString()
        << QStringList { system };
    QTest::newRow("empty values count as unset")
        << QByteArray("") << QByteArray("") << QByteArray("") << "/opt/kovalin" << QStringList { system };
    // An empty entry is the current folder to the loader, and so is a relative one.
    QTest::newRow("LD_LIBRARY_PATH: only its absolute folders, in order, once each")
        << QByteArray() << QByteArray() << QByteArray(":/sdk/lib::lib:./x:/opt/b/:/sdk/lib:$ORIGIN/lib:")
        << "/opt/kovalin" << QStringList { "/sdk/lib/" + lib, "/opt/b/" + lib, system };
    QTest::newRow("LD_LIBRARY_PATH after the named places; a folder named twice looked at once")
        << "/sdk/lib/" + QByteArray::fromStdString(LibraryFileName().string()) << QByteArray()
        << QByteArray("/usr/lib:/sdk/lib") << "/opt/kovalin" << QStringList { "/sdk/lib/" + lib, system };
}

void TestNwRfcLibrary::candidatesInOrder()
{
    QFETCH(QByteArray, named);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, searchList);
    QFETCH(QString, programFolder);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    named.replace("<dir>", QFile::encodeName(dir.path()));
    for (QString &path : expected)
        path.replace(QStringLiteral("<dir>"), dir.path());

    SearchPlaces places;
    places.named = named.toStdString();
    places.home = home.toStdString();
    places.searchList = searchList.toStdString();
    places.programFolder = programFolder.toStdString();
    places.systemFolders = { "/usr/lib" };
    QCOMPARE(Texts(CandidatesFrom(places)), expected);
}

void TestNwRfcLibrary::loaderConfigFolders()
{
    // Folders, comments, include patterns relative to the including file,
    // separators of older files, a line the loader ignores, and an include
    // loop that must end.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ld.so.conf.d")));
    const QString conf = dir.filePath(QStringLiteral("ld.so.conf"));
    QVERIFY(WriteFile(
        conf, "# top\n/opt/first # a comment\ninclude ld.so.conf.d/*.conf\nrelative/lib\n/opt/last\n"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("ld.so.conf.d/a.conf")), "/opt/a1,/opt/a2:/opt/a3\n\n"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("ld.so.conf.d/b.conf")),
        "hwcap 0 nosegneg\ninclude " + QFile::encodeName(conf) + "\n/opt/b\n"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("ld.so.conf.d/c.txt")), "/opt/not-included\n"));

    QCOMPARE(Texts(LoaderConfigFolders(conf.toStdString())),
        (QStringList { "/opt/first", "/opt/a1", "/opt/a2", "/opt/a3", "/opt/b", "/opt/last" }));
    QVERIFY(LoaderConfigFolders(dir.filePath(QStringLiteral("missing.conf")).toStdString()).empty());

    SearchPlaces places;
    places.searchList = "/opt/env";
    places.loaderConfig = conf.toStdString();
    places.systemFolders = { "/opt/a2", "/usr/lib" };
    const QString lib = QString::fromStdString(LibraryFileName().string());
    QStringList expected;
    for (const char *folder :
        { "/opt/env", "/opt/first", "/opt/a1", "/opt/a2", "/opt/a3", "/opt/b", "/opt/last", "/usr/lib" })
        expected << QString::fromLatin1(folder) + u'/' + lib;
    QCOMPARE(Texts(CandidatesFrom(places)), expected);
}

void TestNwRfcLibrary::processPlacesFromEnvironment()
{
    ScopedEnv a("KOVALIN_NWRFC", "lib/custom.so");
    ScopedEnv b("SAPNWRFC_HOME", "/usr/sap/nwrfcsdk");
    const SearchPlaces places = ProcessSearchPlaces();
    QCOMPARE(QString::fromStdString(places.named.string()), QStringLiteral("lib/custom.so"));
    QCOMPARE(QString::fromStdString(places.home.string()), QStringLiteral("/usr/sap/nwrfcsdk"));
    QCOMPARE(QString::fromStdString(places.programFolder.string()), QCoreApplication::applicationDirPath());
    QCOMPARE(QString::fromStdString(places.loaderConfig.string()), QStringLiteral("/etc/ld.so.conf"));
    const QStringList candidates = Texts(Candidates());
    QVERIFY(!candidates.isEmpty());
    QCOMPARE(candidates.first(), QCoreApplication::applicationDirPath() + QStringLiteral("/lib/custom.so"));
    for (const QString &candidate : candidates)
        QVERIFY2(candidate.startsWith(u'/'), qPrintable(candidate));
}

void TestNwRfcLibrary::plantedLibraryNeverLoaded_data()
{
    QTest::addColumn<QByteArray>("ldLibraryPath"); // "<sdk>": the stand-in's folder
    QTest::addColumn<bool>("loadsStandIn");

    QTest::newRow("empty entry first") << QByteArray(":/x") << false;
    QTest::newRow("empty entry last") << QByteArray("/x:") << false;
    QTest::newRow("relative entries") << QByteArray(".:lib:./") << false;
    QTest::newRow("the SDK's folder after an empty entry") << QByteArray(":<sdk>") << true;
}

void TestNwRfcLibrary::plantedLibraryNeverLoaded()
{
    // A file of the library's name in the current folder (a shared folder, a
    // download folder) is never loaded, whatever LD_LIBRARY_PATH says.
    QFETCH(QByteArray, ldLibraryPath);
    QFETCH(bool, loadsStandIn);

    QTemporaryDir planted;
    QVERIFY(planted.isValid());
    const QString lib = QString::fromStdString(LibraryFileName().string());
    QVERIFY(QFile::copy(QStringLiteral(KOVALIN_NWRFC_STANDIN), planted.filePath(lib)));
    QVERIFY(QDir(planted.path()).mkpath(QStringLiteral("lib")));
    QVERIFY(
        QFile::copy(QStringLiteral(KOVALIN_NWRFC_STANDIN), planted.filePath(QStringLiteral("lib/") + lib)));
    const fs::path sdk = fs::path(KOVALIN_NWRFC_STANDIN).parent_path();
    ldLibraryPath.replace("<sdk>", Native(sdk));

    const QStringList lines = Probe(planted.path(), ldLibraryPath);
    QVERIFY2(lines.size() == 2, qPrintable(lines.join(u'\n')));
    QVERIFY2(!lines.join(u'\n').contains(planted.path()), qPrintable(lines.join(u'\n')));
    if (loadsStandIn) {
        // Found by its full path, and the About box's line names that file.
        const QString file = QString::fromStdString((sdk / LibraryFileName()).string());
        QCOMPARE(lines[0], QStringLiteral("loaded ") + file);
        QVERIFY2(lines[1].endsWith(QStringLiteral(" (") + file + u')'), qPrintable(lines[1]));
    } else {
        QCOMPARE(lines[0], QStringLiteral("none"));
        QVERIFY2(lines[1].startsWith(u"NetWeaver RFC library not found"), qPrintable(lines[1]));
    }
}

void TestNwRfcLibrary::missingFunctionRefused()
{
    std::string problem;
    QVERIFY(fs::exists(Incomplete));
    QVERIFY(!Library::open(Incomplete, &problem));
    const QString text = QString::fromStdString(problem);
    // Names the file and the functions it lacks, not just "failed".
    QVERIFY2(text.contains(QString::fromStdString(Incomplete.string())), qPrintable(text));
    QVERIFY2(text.contains(u"lacks"), qPrintable(text));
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
    const LoadOutcome outcome = LoadFrom(
        { fs::path("/nonexistent/kovalin/libsapnwrfc.so"), Incomplete, fs::path(KOVALIN_NWRFC_STANDIN) });
    QVERIFY(!outcome.library);
    const QString report = QString::fromStdString(outcome.report);
    QVERIFY2(report.startsWith(u"NetWeaver RFC library refused: "), qPrintable(report));
    QVERIFY2(report.contains(u"RfcInvoke"), qPrintable(report));
}

void TestNwRfcLibrary::nothingFound()
{
    const LoadOutcome outcome = LoadFrom(
        { fs::path("/nonexistent/kovalin/libsapnwrfc.so"), fs::path("/nonexistent/b/libsapnwrfc.so") });
    QVERIFY(!outcome.library);
    const QString report = QString::fromStdString(outcome.report);
    QVERIFY2(report.startsWith(u"NetWeaver RFC library not found"), qPrintable(report));
    QVERIFY2(report.contains(u"/nonexistent/kovalin/libsapnwrfc.so, /nonexistent/b/libsapnwrfc.so"),
        qPrintable(report));

    // A bare or relative name never reaches the loader, even where the file is.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(
        QFile::copy(QStringLiteral(KOVALIN_NWRFC_STANDIN), dir.filePath(QStringLiteral("libsapnwrfc.so"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const LoadOutcome bare = LoadFrom({ fs::path("libsapnwrfc.so") });
    const LoadOutcome relative = LoadFrom({ fs::path("./libsapnwrfc.so") });
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(!bare.library);
    QVERIFY(!relative.library);
    QVERIFY2(QString::fromStdString(bare.report).contains(u"not a full path"), bare.report.c_str());
    QVERIFY2(QString::fromStdString(relative.report).contains(u"not a full path"), relative.report.c_str());
}

void TestNwRfcLibrary::foundThroughSapnwrfcHome()
{
    // SAPNWRFC_HOME names the SDK's root; the library is in its lib folder.
    ScopedEnv a("KOVALIN_NWRFC", QByteArray());
    ScopedEnv b("SAPNWRFC_HOME", Native(Incomplete.parent_path().parent_path()));
    ForgetLoaded();
    const LoadOutcome outcome = Loaded();
    QVERIFY(!outcome.library);
    QVERIFY2(QString::fromStdString(outcome.report).contains(u"lacks"), outcome.report.c_str());
}

KOVALIN_TEST_MAIN(TestNwRfcLibrary, QCoreApplication)
#include "tst_sap_nwrfc_library.moc"
