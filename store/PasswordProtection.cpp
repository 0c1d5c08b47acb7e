// SPDX-License-Identifier: MIT
#include "PasswordProtection.h"

#include <QByteArray>
#include <QStringDecoder>

#include <optional>
#include <stdexcept>

#include "StoredPassword.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include "Dpapi.h"
#else
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace store {
namespace {

// What the PASSWD column holds; the protected bytes go to `bytes`.
StoredPasswordForm FormOf(const QString &stored, QByteArray *bytes)
{
    // Base64 is pure ASCII, so one character above 0x7f settles that the text is clear; bytes is
    // then left untouched.
    for (QChar c : stored) {
        if (c.unicode() > 0x7f)
            return StoredPasswordForm::Clear;
    }
    std::string decoded;
    const StoredPasswordForm form = ClassifyStoredPassword(stored.toStdString(), &decoded);
    *bytes = QByteArray::fromStdString(decoded);
    return form;
}

} // namespace

#ifdef Q_OS_WIN

QString PasswordKeyPath()
{
    return QString();
}

QString ProtectPassword(const QString &clear)
{
    // Every character kept: the UTF-8 bytes are protected, never the ANSI ones.
    std::u16string plain = clear.toStdU16String();
    std::string stored;
    try {
        stored = ProtectForStorage(plain);
    } catch (...) {
        SecureZeroMemory(plain.data(), plain.size() * sizeof(char16_t));
        throw;
    }
    SecureZeroMemory(plain.data(), plain.size() * sizeof(char16_t));
    return QString::fromStdString(stored);
}

QString UnprotectPassword(const QString &stored)
{
    QByteArray bytes;
    if (FormOf(stored, &bytes) == StoredPasswordForm::Clear)
        return stored;
    std::u16string plain = UnprotectStored(stored.toStdString());
    const QString password = QString::fromStdU16String(plain);
    SecureZeroMemory(plain.data(), plain.size() * sizeof(char16_t));
    return password;
}

#else

namespace {

void Wipe(QByteArray &bytes)
{
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// libsodium's sizes are 32 bytes for the key, 24 for the nonce and 16 for the MAC. A sealed
// password is thus 40 bytes longer than its UTF-8 form: "abc" gives 43 bytes, or 60 Base64
// characters.
constexpr size_t KeySize = crypto_secretbox_KEYBYTES;
constexpr qsizetype NonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype MacSize = crypto_secretbox_MACBYTES;

bool SodiumReady()
{
    // sodium_init() returns 1 when already initialised and -1 on failure, hence the comparison
    // with 0. The static keeps the first outcome, so a failure is not retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key bytes, wiped when they go.
struct Key
{
    // Uninitialised until ReadKey or randombytes_buf fills it. Copying is deleted so that no
    // second copy escapes the wipe.
    unsigned char bytes[KeySize];
    Key() = default;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
};

// Missing alone lets ProtectPassword create a key. A file that exists but cannot be used must stay
// Unusable: replacing it would make the passwords sealed under it unreadable.
enum class KeyState { Read, Missing, Unusable };

QString SystemError(const QString &what, int error)
{
    return what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// Moves all `size` bytes through a read(2) or write(2)-like call, going on
// after short transfers and interrupted calls.
template <typename Byte, typename Transfer>
bool TransferAll(int fd, Byte *bytes, size_t size, Transfer transfer)
{
    size_t done = 0;
    while (done < size) {
        // Asks only for the rest: if 20 of 32 bytes arrive, the next call wants 12 at offset 20.
        const ssize_t n = transfer(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero ends the loop as well; from read() it means the file finished early, and going on
        // would never end.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool ReadAll(int fd, unsigned char *into, size_t size)
{
    return TransferAll(fd, into, size, ::read);
}

bool WriteAll(int fd, const unsigned char *from, size_t size)
{
    return TransferAll(fd, from, size, ::write);
}

KeyState ReadKey(const QString &path, Key &key, QString *why = nullptr)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW refuses a symbolic link as the last path component, which then counts as Unusable
    // and not as Missing.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (why)
            *why = SystemError(path, errno);
        return errno == ENOENT ? KeyState::Missing : KeyState::Unusable;
    }
    struct stat info
    {
    };
    // Checked through the open descriptor, not the path, so the file examined is the very one read
    // below, even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == off_t(KeySize);
    // Only for a file this user owns: mode 0644 leaves 044 under the mask, and the file becomes
    // 0600.
    if (ok && (info.st_mode & 077) != 0 && info.st_uid == ::geteuid())
        ::fchmod(fd, S_IRUSR | S_IWUSR); // a key others could read is tightened, not trusted as is
    ok = ok && ReadAll(fd, key.bytes, KeySize);
    ::close(fd);
    if (!ok && why)
        *why = path + QLatin1String(": not a key file of ") + QString::number(KeySize)
            + QLatin1String(" bytes");
    return ok ? KeyState::Read : KeyState::Unusable;
}

// Flushes the directory entry, so that the new name survives a crash. Best effort: the key is
// already in place, so a failure here is not reported.
void SyncDirectory(const QByteArray &directory)
{
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a new random key beside the final name with mode 0600 from the start,
// then links it into place, so the key is never visible half-written or with
// wider rights, and a key another process made meanwhile is kept.
void CreateKey(const QString &path)
{
    const QString directory = QFileInfo(path).absolutePath();
    // mkpath makes only the parents, with default rights; the key's own folder is made by mkdir
    // below so that it starts as 0700. A folder already there keeps its rights.
    if (!QDir().mkpath(QFileInfo(directory).absolutePath()))
        throw std::runtime_error(QStringLiteral("The folder for the password key cannot be made: %1")
                                     .arg(directory)
                                     .toStdString());
    const QByteArray dirName = QFile::encodeName(directory);
    if (::mkdir(dirName.constData(), S_IRWXU) != 0 && errno != EEXIST)
        throw std::runtime_error(SystemError(directory, errno).toStdString());

    // mkostemp creates the file with mode 0600, whatever the umask.
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    // Replaces the X characters in temp itself, so temp names the real file from here on. It lies
    // beside the final name because link and rename work only within one file system.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(SystemError(path, errno).toStdString());
    Key key;
    randombytes_buf(key.bytes, KeySize);
    // The fsync comes before the link, so the final name never stands for content not yet flushed.
    // The chain stops at the first step that fails.
    const bool written
        = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, key.bytes, KeySize) && ::fsync(fd) == 0;
    // Saved at once, as close() and unlink() may change errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        throw std::runtime_error(SystemError(path, writeError).toStdString());
    }
    const QByteArray finalName = QFile::encodeName(path);
    // link() never replaces an existing file. EEXIST means another process was first: its key
    // stays, this one is dropped with the temporary name, and ProtectPassword then reads the
    // other.
    if (::link(temp.constData(), finalName.constData()) != 0 && errno != EEXIST) {
        // A file system without hard links: a plain rename, still atomic.
        if (::rename(temp.constData(), finalName.constData()) != 0) {
            const int renameError = errno;
            ::unlink(temp.constData());
            throw std::runtime_error(SystemError(path, renameError).toStdString());
        }
    }
    ::unlink(temp.constData());
    SyncDirectory(dirName);
}

} // namespace

QString PasswordKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/kovalin/password.key");
}

QString ProtectPassword(const QString &clear)
{
    if (!SodiumReady())
        throw std::runtime_error("The password protection library could not be initialised");
    const QString path = PasswordKeyPath();
    Key key;
    QString why;
    KeyState state = ReadKey(path, key, &why);
    // The key is read back from the file instead of being handed over by CreateKey, so two
    // processes starting together both seal with the key that ended up in place.
    if (state == KeyState::Missing) {
        CreateKey(path);
        state = ReadKey(path, key, &why);
    }
    if (state != KeyState::Read)
        throw std::runtime_error(
            QStringLiteral("The password key cannot be read: %1").arg(why).toStdString());

    QByteArray plain = clear.toUtf8();
    QByteArray sealed(NonceSize + MacSize + plain.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh nonce for each call, as one must not be reused under the same key. The same password
    // therefore gives a different text every time, and stored texts cannot be compared to compare
    // passwords.
    randombytes_buf(out, size_t(NonceSize));
    // Writes the MAC and then the ciphertext right after the nonce, filling sealed exactly.
    crypto_secretbox_easy(out + NonceSize, reinterpret_cast<const unsigned char *>(plain.constData()),
        size_t(plain.size()), out, key.bytes);
    Wipe(plain);
    return QString::fromLatin1(sealed.toBase64());
}

QString UnprotectPassword(const QString &stored)
{
    QByteArray sealed;
    const StoredPasswordForm form = FormOf(stored, &sealed);
    if (form == StoredPasswordForm::Clear)
        return stored;
    // Opened whatever the form says: a sealed form's random nonce may begin
    // like a DPAPI blob.
    Key key;
    // A missing key is an error here, not a reason to make one: a new key could not open what an
    // older one sealed.
    if (!SodiumReady() || ReadKey(PasswordKeyPath(), key) != KeyState::Read)
        ThrowUnreadable(form, PasswordKeyPath().toStdString());
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    // sealed must hold at least the 40 bytes of nonce and MAC; 43 bytes leave 3 for the password.
    QByteArray plain(sealed.size() - NonceSize - MacSize, Qt::Uninitialized);
    // The MAC is verified first, so another key or a single changed byte ends here and not in a
    // garbled password.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), in + NonceSize,
            size_t(sealed.size() - NonceSize), in, key.bytes)
        != 0) {
        ThrowUnreadable(form, PasswordKeyPath().toStdString());
    }
    // Stateless makes a sequence cut off at the end an error, instead of keeping it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object; the conversion to QString does the work. With auto here,
    // hasError() would be asked before anything was decoded.
    const QString password = utf8.decode(plain);
    const bool valid = !utf8.hasError();
    // Wiped before the check, so the throwing path leaves no clear bytes behind either.
    Wipe(plain);
    if (!valid)
        ThrowUnreadable(form, PasswordKeyPath().toStdString());
    return password;
}

#endif

} // namespace store
