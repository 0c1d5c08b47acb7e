// SPDX-License-Identifier: MIT
// Password protection at rest: round trips, the key file, and stored texts
// that are not (or not for this user) in protected form.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "store/PasswordProtection.h"
#include "support/TestMain.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Tests ProtectPassword and UnprotectPassword together with the key file they share. The key's
// place follows XDG_CONFIG_HOME, so init() points that variable at a new temporary folder and
// every test starts without a key; the first ProtectPassword creates it. Stored texts are then
// read back unchanged, altered, cut short or under another key. The outcome is the clear text, the
// input handed back as it was, or an UnreadablePassword. ModeOf gives the permission bits for the
// tests of the key file's access rights.
int ModeOf(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    // No test compares this value on Windows, because initTestCase() skips them all there.
    return 0;
#else
    struct stat info
    {
    };
    // The -1 returned on failure equals no permission value, so a missing file fails the
    // comparison.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type and keeps the permission bits: a regular file with mode 0100600
    // gives 0600.
    return int(info.st_mode & 07777);
#endif
}

} // namespace

class TestStorePassword final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void eachProtectionDiffers();
    void keyFileIsPrivate();
    void keyFileKeptAcrossCalls();
    void notProtected_data();
    void notProtected();
    void unprotectMakesNoKey();
    void otherUsersKey();
    void tamperedText();
    void windowsFormSaysSo();
    void looseKeyFileIsTightened();
    void unusableKeyRefusesToProtect();
    void noKeyFolderRefusesToProtect();

private:
    void useConfigFolder(const QString &folder);

    std::unique_ptr<QTemporaryDir> m_config;
    // Null when the variable was not set at all, which cleanup() tells apart from a variable set
    // to an empty value.
    QByteArray m_savedConfigHome;
};

void TestStorePassword::initTestCase()
{
    // Read before any test changes the variable, so it holds the value the process was started
    // with.
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
#ifdef Q_OS_WIN
    QSKIP("the key file belongs to the non-Windows protection");
#endif
}

void TestStorePassword::init()
{
    // A new folder for each test, so no key made by one test can be found by the next.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    useConfigFolder(m_config->path());
}

void TestStorePassword::cleanup()
{
    m_config.reset();
    // An unset variable is removed again rather than set to an empty string, which would be a
    // different environment.
    if (m_savedConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
}

// Switches the key's place for the calls that follow. The comparison also shows that the path is
// worked out from the variable at each call and not remembered from the first one. When it fails
// it leaves only this helper; the calling test is marked failed but runs on.
void TestStorePassword::useConfigFolder(const QString &folder)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    QCOMPARE(store::PasswordKeyPath(), folder + QStringLiteral("/kovalin/password.key"));
}

void TestStorePassword::roundTrip_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("plain") << QStringLiteral("Down1oad");
    QTest::newRow("empty") << QString();
    QTest::newRow("chinese") << QStringLiteral("密码测试");
    // A clear password may itself be valid base64; it must be protected like any other and not be
    // taken for a stored form.
    QTest::newRow("looks like base64") << QStringLiteral("abcd");
    QTest::newRow("quotes and blanks") << QStringLiteral(" it's \"x\"; ");
    QTest::newRow("long") << QStringLiteral("x").repeated(1000);
    // One character of four UTF-8 bytes, a surrogate pair in QString, followed by three letters: 7
    // bytes of text.
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xF0\x9F\x94\x91key");
}

void TestStorePassword::roundTrip()
{
    QFETCH(QString, clear);
    const QString stored = store::ProtectPassword(clear);
    QVERIFY(stored != clear);
    // Strict decoding, so a stray character or wrong padding in the stored text fails the test
    // instead of being skipped.
    const auto decoded
        = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);
    // The length is counted in UTF-8 bytes, not characters. "Down1oad" gives 8 + 40 = 48 bytes,
    // the four Chinese characters give 12 + 40 = 52, and the empty password still gives 40.
    QCOMPARE(decoded.decoded.size(), clear.toUtf8().size() + 24 + 16); // nonce, MAC, text
    QCOMPARE(store::UnprotectPassword(stored), clear);
}

// Both texts can be read back with the one key, so the difference comes from the protection step
// itself. Equal passwords therefore do not show as equal stored texts.
void TestStorePassword::eachProtectionDiffers()
{
    const QString first = store::ProtectPassword(QStringLiteral("same"));
    const QString second = store::ProtectPassword(QStringLiteral("same"));
    QVERIFY(first != second);
    QCOMPARE(store::UnprotectPassword(first), QStringLiteral("same"));
    QCOMPARE(store::UnprotectPassword(second), QStringLiteral("same"));
}

void TestStorePassword::keyFileIsPrivate()
{
    const QString key = store::PasswordKeyPath();
    // Shows that asking for the path creates nothing, so the file found below is the work of
    // ProtectPassword.
    QVERIFY(!QFile::exists(key));
    store::ProtectPassword(QStringLiteral("secret"));
    QVERIFY(QFile::exists(key));
    QCOMPARE(QFileInfo(key).size(), 32);
    QCOMPARE(ModeOf(key), 0600);
    // The folder is closed to group and others as well, not only the file in it.
    QCOMPARE(ModeOf(QFileInfo(key).absolutePath()), 0700);
    // Nothing but the key is left in its folder (no temporary file).
    QCOMPARE(
        QDir(QFileInfo(key).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QStringLiteral("password.key") });
    QFile file(key);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("secret"));
}

// A second protection must reuse the existing key. A new key would make every password stored
// before it unreadable.
void TestStorePassword::keyFileKeptAcrossCalls()
{
    const QString stored = store::ProtectPassword(QStringLiteral("secret"));
    QFile file(store::PasswordKeyPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();
    store::ProtectPassword(QStringLiteral("another"));
    // Opened again so the bytes are read from disk after the second protection.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), key);
    QCOMPARE(store::UnprotectPassword(stored), QStringLiteral("secret"));
}

// Texts that are returned unchanged because they cannot be the protected form: either not strict
// base64, or fewer than the 40 bytes that nonce and MAC take up.
void TestStorePassword::notProtected_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString();
    QTest::newRow("clear password") << QStringLiteral("Down1oad!");
    // Four base64 characters decode to 3 bytes, far below 40.
    QTest::newRow("valid base64, short") << QStringLiteral("abcd");
    QTest::newRow("valid base64 of foo") << QStringLiteral("Zm9v");
    // 39 bytes: one short of the smallest protected form.
    QTest::newRow("valid base64 of 39 bytes") << QString::fromLatin1(QByteArray(39, 'a').toBase64());
    // The same characters as in unprotectMakesNoKey() without the two closing equals signs. There
    // the text counts as protected and is refused; here the missing padding alone makes it an
    // ordinary text.
    QTest::newRow("base64 without padding")
        << QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5eg");
    QTest::newRow("not base64") << QStringLiteral("not base64!");
    QTest::newRow("padding only") << QStringLiteral("====");
    QTest::newRow("chinese") << QStringLiteral("中文密码");
    // A lenient decoder would skip the blank; this row needs it to count as an error.
    QTest::newRow("with blanks") << QStringLiteral("QUJD REVG");
    QTest::newRow("zero") << QStringLiteral("0");
}

void TestStorePassword::notProtected()
{
    QFETCH(QString, stored);
    // With a usable key in place, the text comes back because of its form and not because there
    // was nothing to read it with.
    store::ProtectPassword(QStringLiteral("make the key"));
    QCOMPARE(store::UnprotectPassword(stored), stored);
}

// Reading must leave the disk as it was. A key made at this point could not open the stored text
// anyway.
void TestStorePassword::unprotectMakesNoKey()
{
    const QString stored
        = QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5eg==");
    // Correctly padded and long enough to count as protected, so without a key it is an error and
    // not a clear password.
    QVERIFY_THROWS_EXCEPTION(store::UnreadablePassword, store::UnprotectPassword(stored));
    QCOMPARE(store::UnprotectPassword(QStringLiteral("abcd")), QStringLiteral("abcd"));
    QVERIFY(!QFile::exists(store::PasswordKeyPath()));
    QVERIFY(!QDir(m_config->path() + QStringLiteral("/kovalin")).exists());
}

// Two config folders stand for two users. Each text opens only with the key of the folder it was
// made under, and this is tried in both directions.
void TestStorePassword::otherUsersKey()
{
    const QString stored = store::ProtectPassword(QStringLiteral("mine"));
    QTemporaryDir other;
    QVERIFY(other.isValid());
    useConfigFolder(other.path());
    // Without any key, and then with a key of its own, the text is refused,
    // never handed back to be sent to SAP as the password.
    QVERIFY_THROWS_EXCEPTION(store::UnreadablePassword, store::UnprotectPassword(stored));
    QVERIFY(!QFile::exists(store::PasswordKeyPath()));
    const QString theirs = store::ProtectPassword(QStringLiteral("theirs"));
    QVERIFY_THROWS_EXCEPTION(store::UnreadablePassword, store::UnprotectPassword(stored));
    QCOMPARE(store::UnprotectPassword(theirs), QStringLiteral("theirs"));
    // The first folder still exists, as m_config is not reset before cleanup(), so its key is
    // found again.
    useConfigFolder(m_config->path());
    QCOMPARE(store::UnprotectPassword(stored), QStringLiteral("mine"));
    QVERIFY_THROWS_EXCEPTION(store::UnreadablePassword, store::UnprotectPassword(theirs));
}

void TestStorePassword::tamperedText()
{
    const QString stored = store::ProtectPassword(QStringLiteral("secret"));
    QByteArray bytes = QByteArray::fromBase64(stored.toLatin1());
    // Flips the lowest bit of the last byte. One changed bit out of 46 bytes (6 of text, 40 of
    // nonce and MAC) must be enough for the text to be refused.
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x01);
    const QString tampered = QString::fromLatin1(bytes.toBase64());
    QVERIFY_THROWS_EXCEPTION(store::UnreadablePassword, store::UnprotectPassword(tampered));
    // Cut to 39 bytes, the text falls under the smallest protected form and is handed back as a
    // clear password instead of raising an error.
    const QString truncated = QString::fromLatin1(bytes.left(39).toBase64());
    QCOMPARE(store::UnprotectPassword(truncated), truncated);
}

void TestStorePassword::windowsFormSaysSo()
{
    // A key exists, so the message checked below cannot come from a missing key.
    store::ProtectPassword(QStringLiteral("make the key"));
    // A DPAPI blob: format version 1, then what Windows writes after it.
    const QByteArray blob = QByteArray("\x01\x00\x00\x00", 4) + QByteArray(150, '\x5a');
    // The exception is caught by hand because its message is compared. The blob has 4 + 150 = 154
    // bytes, so it is not passed over as too short.
    try {
        store::UnprotectPassword(QString::fromLatin1(blob.toBase64()));
        QFAIL("a Windows blob was taken for a password");
    } catch (const store::UnreadablePassword &error) {
        QVERIFY2(QByteArray(error.what()).contains("Windows (DPAPI)"), error.what());
        QVERIFY(QByteArray(error.what()).contains("Type the password again"));
    }
}

void TestStorePassword::looseKeyFileIsTightened()
{
    const QString stored = store::ProtectPassword(QStringLiteral("secret"));
    // Gives group and others read access, as a copied or restored file might have.
    QVERIFY(QFile::setPermissions(store::PasswordKeyPath(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // Makes sure the looser mode really took effect; otherwise the 0600 below would prove nothing.
    QCOMPARE(ModeOf(store::PasswordKeyPath()), 0644);
    QCOMPARE(store::UnprotectPassword(stored), QStringLiteral("secret"));
    // Reading a password is enough to put the mode right; no new protection is needed.
    QCOMPARE(ModeOf(store::PasswordKeyPath()), 0600);
}

void TestStorePassword::unusableKeyRefusesToProtect()
{
    // The folder is made by hand, since no ProtectPassword call has run to create it.
    QVERIFY(QDir().mkpath(m_config->path() + QStringLiteral("/kovalin")));
    QFile key(store::PasswordKeyPath());
    QVERIFY(key.open(QIODevice::WriteOnly));
    // Nine bytes, where a key file made by ProtectPassword has 32.
    key.write("too short");
    key.close();
    // An error is wanted here, not a text protected with a bad key or returned in the clear.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, store::ProtectPassword(QStringLiteral("secret")));
    // The broken key is left for the user to look at, not replaced.
    QVERIFY(key.open(QIODevice::ReadOnly));
    QCOMPARE(key.readAll(), QByteArray("too short"));
    // A text that is not in protected form needs no key, so the broken file does not get in its
    // way.
    QCOMPARE(store::UnprotectPassword(QStringLiteral("abcd")), QStringLiteral("abcd"));
}

void TestStorePassword::noKeyFolderRefusesToProtect()
{
    // A file where the config folder should be: no folder can be made there.
    const QString blocker = m_config->path() + QStringLiteral("/blocked");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The key path now leads through a plain file, where the system can create no folder whatever
    // the user's rights are.
    useConfigFolder(blocker);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, store::ProtectPassword(QStringLiteral("secret")));
}

KOVALIN_TEST_MAIN(TestStorePassword, QCoreApplication)
#include "tst_store_password.moc"
