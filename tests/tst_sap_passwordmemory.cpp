// SPDX-License-Identifier: MIT
// Where the password of a profile lives while the workbench is logged on
// over SOAP-RFC: a child process of this program logs on with a profile (the
// password only ever reaches it through the database), calls a function, and
// then searches all of its own readable memory, freed blocks included, for
// the password in UTF-8 and UTF-16 (and counts the Basic credentials).
// Logged on, one buffer holds it (the session's); logged off, none, also
// while the connection is kept until the next logon. The child gets the
// forms to look for masked, and keeps them in a page of its own it skips.
#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "sap/FunctionsScope.h"
#include "sap/SapLogon.h"
#include "support/SapSimProcess.h"
#include "support/SapSimProfile.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/TestWorkbench.h"

namespace {

constexpr char Mask = 0x5A;
constexpr const char *ChildVariable = "KOVALIN_PASSWORD_MEMORY_CHILD";
constexpr const char *FormsVariable = "KOVALIN_PASSWORD_MEMORY_FORMS";
constexpr const char *DatabaseVariable = "KOVALIN_PASSWORD_MEMORY_DATABASE";
constexpr const char *FormNames[] = { "utf8", "utf16", "basic" };
constexpr int FormCount = 3;

// ---- the child ------------------------------------------------------------------

// The forms to look for, unmasked into a mapping of their own (no heap copy),
// with the buffer the memory map is read into.
struct Needles
{
    unsigned char *page = nullptr;
    std::size_t pageSize = 0;
    char *maps = nullptr;
    std::size_t mapsSize = 0;
    unsigned char *scratch = nullptr; // what /proc/self/mem gives, a piece at a time
    std::size_t scratchSize = 0;
    int memory = -1; // /proc/self/mem: a mapping that cannot be read gives an error, not SIGBUS
    const unsigned char *form[FormCount] = {};
    std::size_t length[FormCount] = {};
};

int hexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool readNeedles(Needles &needles)
{
    const char *masked = std::getenv(FormsVariable);
    if (!masked)
        return false;
    needles.mapsSize = std::size_t(1) << 20;
    needles.scratchSize = std::size_t(1) << 20;
    needles.pageSize = needles.mapsSize + needles.scratchSize + (std::size_t(1) << 16);
    needles.memory = open("/proc/self/mem", O_RDONLY);
    void *page = mmap(nullptr, needles.pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return false;
    needles.page = static_cast<unsigned char *>(page);
    needles.maps = reinterpret_cast<char *>(needles.page + (std::size_t(1) << 16));
    needles.scratch = needles.page + (std::size_t(1) << 16) + needles.mapsSize;
    unsigned char *out = needles.page;
    int form = 0;
    needles.form[0] = out;
    for (const char *c = masked; *c && form < FormCount;) {
        if (*c == ',') {
            needles.length[form] = std::size_t(out - needles.form[form]);
            needles.form[++form] = out;
            ++c;
            continue;
        }
        *out++ = static_cast<unsigned char>((hexDigit(c[0]) << 4 | hexDigit(c[1])) ^ Mask);
        c += 2;
    }
    if (form < FormCount)
        needles.length[form] = std::size_t(out - needles.form[form]);
    return form == FormCount - 1;
}

void countRange(const Needles &needles, const unsigned char *at, const unsigned char *end, int *counts)
{
    std::size_t longest = 0;
    for (const std::size_t length : needles.length)
        longest = std::max(longest, length);
    // Pieces that overlap by the longest form less one, so that none is missed or counted twice.
    for (auto offset = reinterpret_cast<std::uintptr_t>(at);
         offset < reinterpret_cast<std::uintptr_t>(end);) {
        const std::size_t want
            = std::min<std::size_t>(needles.scratchSize, reinterpret_cast<std::uintptr_t>(end) - offset);
        const ssize_t got = pread(needles.memory, needles.scratch, want, off_t(offset));
        if (got <= 0)
            return;
        const unsigned char *piece = needles.scratch;
        const std::size_t size = std::size_t(got);
        for (int f = 0; f < FormCount; ++f) {
            const unsigned char *from = piece;
            while (const void *found
                = memmem(from, size - std::size_t(from - piece), needles.form[f], needles.length[f])) {
                const auto *hit = static_cast<const unsigned char *>(found);
                // A hit that starts in the overlap is the next piece's.
                if (std::size_t(hit - piece) + longest - 1 >= size && size == want
                    && offset + size < reinterpret_cast<std::uintptr_t>(end))
                    break;
                ++counts[f];
                from = hit + 1;
            }
        }
        if (offset + size >= reinterpret_cast<std::uintptr_t>(end) || size < longest)
            return;
        offset += size - (longest - 1);
    }
}

// Occurrences of every form in each readable mapping, the child's own
// mapping left out. Nothing is allocated while it searches.
void countIn(const Needles &needles, int *counts)
{
    const int fd = open("/proc/self/maps", O_RDONLY);
    std::size_t size = 0;
    for (ssize_t got = 1; fd >= 0 && got > 0 && size < needles.mapsSize - 1; size += std::size_t(got))
        got = read(fd, needles.maps + size, needles.mapsSize - 1 - size);
    if (fd >= 0)
        close(fd);
    needles.maps[size] = '\0';
    const unsigned char *own = needles.page;
    const unsigned char *ownEnd = needles.page + needles.pageSize;
    for (char *line = needles.maps; line && *line;) {
        char *end = std::strchr(line, '\n');
        if (end)
            *end = '\0';
        unsigned long from = 0, to = 0;
        char permissions[5] = {};
        char path[256] = {};
        const int fields = std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %255s", &from, &to, permissions, path);
        const bool skipped = fields < 3 || permissions[0] != 'r' || std::strcmp(path, "[vvar]") == 0
            || std::strcmp(path, "[vsyscall]") == 0;
        if (!skipped) {
            const auto *begin = reinterpret_cast<const unsigned char *>(from);
            const auto *stop = reinterpret_cast<const unsigned char *>(to);
            // Around the child's own mapping, which may have merged with its neighbours.
            countRange(needles, begin, std::min(stop, std::max(begin, own)), counts);
            countRange(needles, std::max(begin, std::min(stop, ownEnd)), stop, counts);
        }
        line = end ? end + 1 : nullptr;
    }
}

void report(const char *when, const Needles &needles)
{
    int counts[FormCount] = {};
    countIn(needles, counts);
    std::printf("%s", when);
    for (int f = 0; f < FormCount; ++f)
        std::printf(" %s=%d", FormNames[f], counts[f]);
    std::printf("\n");
    std::fflush(stdout);
}

int runChild(int argc, char *argv[])
{
    Needles needles;
    if (!readNeedles(needles))
        return 2;
    QCoreApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestWorkbench workbench(qEnvironmentVariable(DatabaseVariable));
    workbench.setCurrentProfile(QStringLiteral("SIM"));
    if (const auto logon = sap::SapLogon(QStringLiteral("SIM")); !logon) {
        std::printf("logon failed: %s\n", qPrintable(logon.failure()));
        return 3;
    }
    {
        sap::FunctionsScope scope;
        scope.control().setConnection(sap::SapConnection());
        sap::Function &function = scope.control().add(u"STFC_CONNECTION");
        function.setExport(u"REQUTEXT", sap::Value(u"hello"));
        if (!function.call())
            return 4;
        report("loggedon", needles);
    } // logs off
    // Between two actions the connection stays until the next logon replaces it.
    report("kept", needles);
    sap::SapConnection().reset();
    report("loggedoff", needles);
    return 0;
}

// ---- the test -------------------------------------------------------------------

QByteArray masked(const QByteArray &form)
{
    QByteArray out;
    for (const char c : form)
        out += char(c ^ Mask);
    return out.toHex();
}

// "loggedon utf8=1 utf16=0 basic=0" as numbers by form name.
QMap<QString, int> counts(const QByteArray &output, const char *when)
{
    QMap<QString, int> found;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith(when))
            continue;
        for (const QByteArray &field : line.split(' ').mid(1)) {
            const QList<QByteArray> pair = field.split('=');
            if (pair.size() == 2)
                found.insert(QString::fromLatin1(pair[0]), pair[1].toInt());
        }
    }
    return found;
}

} // namespace

class TestSapPasswordMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void onlyTheSessionHoldsThePassword()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's shadow memory is too large to search");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer's shadow memory is too large to search");
#endif
#endif
        // A password of this run, so that nothing else in the child holds it by chance.
        QString password = QStringLiteral("Kv");
        for (int i = 0; i < 12; ++i)
            password += QChar(u'a' + char16_t(QRandomGenerator::global()->bounded(26)));
        password += QStringLiteral("!7");
        SapSimProcess sim;
        QVERIFY2(sim.start({ QStringLiteral("--password"), password }), qPrintable(sim.standardError()));
        TestDatabase db;
        AddSapSimProfile(db, QStringLiteral("SIM"), sim.url(), password);

        const QByteArray utf8 = password.toUtf8();
        const QByteArray utf16(
            reinterpret_cast<const char *>(password.utf16()), password.size() * qsizetype(sizeof(char16_t)));
        const QByteArray basic = (SapSimProcess::user() + u':' + password).toUtf8().toBase64();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        environment.insert(QString::fromLatin1(DatabaseVariable), db.connectionString());
        environment.insert(QString::fromLatin1(FormsVariable),
            QString::fromLatin1(masked(utf8) + ',' + masked(utf16) + ',' + masked(basic)));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput();
        QVERIFY2(child.exitCode() == 0,
            qPrintable(QStringLiteral("exit %1: %2 %3")
                           .arg(child.exitCode())
                           .arg(QString::fromLocal8Bit(output),
                               QString::fromLocal8Bit(child.readAllStandardError()))));
        qInfo("%s", output.trimmed().constData());

        const QMap<QString, int> on = counts(output, "loggedon");
        const QMap<QString, int> kept = counts(output, "kept");
        const QMap<QString, int> off = counts(output, "loggedoff");
        QCOMPARE(on.size(), FormCount);
        // Logged on: the session's one buffer ("user:password"); logged off: none.
        QVERIFY2(
            on.value(QStringLiteral("utf8")) + on.value(QStringLiteral("utf16")) <= 1, output.constData());
        QCOMPARE(kept.size(), FormCount);
        QCOMPARE(kept.value(QStringLiteral("utf8")), 0);
        QCOMPARE(kept.value(QStringLiteral("utf16")), 0);
        QCOMPARE(off.value(QStringLiteral("utf8")), 0);
        QCOMPARE(off.value(QStringLiteral("utf16")), 0);
        // The Basic credentials are wiped where this program and libcurl's
        // allocator hold them; a stale stack frame of libcurl's may still show
        // one, so they are reported, not held to zero.
        qInfo("Basic credentials found: %d logged on, %d logged off", on.value(QStringLiteral("basic")),
            off.value(QStringLiteral("basic")));
    }
};

int main(int argc, char *argv[])
{
    if (std::getenv(ChildVariable))
        return runChild(argc, argv);
    return testsupport::RunTestProgram<TestSapPasswordMemory, QCoreApplication>(argc, argv);
}

#include "tst_sap_passwordmemory.moc"
