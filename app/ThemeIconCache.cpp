// SPDX-License-Identifier: MIT
#include "ThemeIconCache.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#endif

namespace app {

#ifdef Q_OS_UNIX
namespace {

// The numbers of the cache are big-endian, each offset counted from the
// start of the file: header (major and minor version, the offsets of the
// hash table and of the folder list), hash table (bucket count, then the
// offset of each bucket's first icon), icon (offset of the next icon in the
// bucket, of its name, of its image list), folder list (count, then the
// offset of each folder's name).
class CacheFile
{
public:
    explicit CacheFile(const QByteArray &path)
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat status
        {
        };
        if (::fstat(fd, &status) == 0 && status.st_size >= 12) {
            void *data = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                m_data = static_cast<const unsigned char *>(data);
                m_size = size_t(status.st_size);
                m_modified = status.st_mtim;
            }
        }
        ::close(fd);
    }
    ~CacheFile()
    {
        if (m_data)
            ::munmap(const_cast<unsigned char *>(m_data), m_size);
    }
    CacheFile(const CacheFile &) = delete;
    CacheFile &operator=(const CacheFile &) = delete;

    bool isOpen() const { return m_data != nullptr; }
    size_t size() const { return m_size; }
    const timespec &modified() const { return m_modified; }
    // False once a number was read outside the file or misaligned.
    bool sound() const { return m_sound; }

    quint32 read16(quint32 offset)
    {
        if (offset % 2 != 0 || size_t(offset) + 2 > m_size) {
            m_sound = false;
            return 0;
        }
        return quint32(m_data[offset]) << 8 | m_data[offset + 1];
    }

    quint32 read32(quint32 offset)
    {
        if (offset % 4 != 0 || size_t(offset) + 4 > m_size) {
            m_sound = false;
            return 0;
        }
        return quint32(m_data[offset]) << 24 | quint32(m_data[offset + 1]) << 16
            | quint32(m_data[offset + 2]) << 8 | m_data[offset + 3];
    }

    // The text at offset, or nullptr where it does not end inside the file.
    const char *text(quint32 offset)
    {
        if (size_t(offset) >= m_size || !std::memchr(m_data + offset, 0, m_size - offset)) {
            m_sound = false;
            return nullptr;
        }
        return reinterpret_cast<const char *>(m_data + offset);
    }

private:
    const unsigned char *m_data = nullptr;
    size_t m_size = 0;
    timespec m_modified {};
    bool m_sound = true;
};

// File times to the millisecond, as Qt compares them.
qint64 Milliseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

// Whether the folder is missing or changed after the cache was written.
bool ChangedSince(const QByteArray &folder, const timespec &written)
{
    struct stat status
    {
    };
    return ::stat(folder.constData(), &status) != 0 || Milliseconds(status.st_mtim) > Milliseconds(written);
}

// A byte of the name as GTK's hash takes it: a signed character.
quint32 SignedByte(char c)
{
    const int value = static_cast<unsigned char>(c);
    return quint32(value > 127 ? value - 256 : value);
}

// GTK's hash of an icon name.
quint32 NameHash(const char *name)
{
    quint32 hash = SignedByte(*name);
    if (hash != 0)
        for (const char *c = name + 1; *c != '\0'; ++c)
            hash = (hash << 5) - hash + SignedByte(*c);
    return hash;
}

QByteArray Joined(const QByteArray &folder, const char *name)
{
    QByteArray path = folder;
    path += '/';
    path += name;
    return path;
}

// A folder the cache lists that changed after it, or one it cannot name.
bool OutdatedFolders(CacheFile &cache, const QByteArray &themeFolder)
{
    const quint32 list = cache.read32(8);
    const quint32 count = cache.read32(list);
    for (quint32 i = 0; i < count && cache.sound(); ++i) {
        const char *folder = cache.text(cache.read32(list + 4 + 4 * i));
        if (!folder || ChangedSince(Joined(themeFolder, folder), cache.modified()))
            return true;
    }
    return !cache.sound();
}

} // namespace

CachedIcon LookUpCachedIcon(const QByteArray &themeFolder, const QByteArray &name)
{
    CacheFile cache(Joined(themeFolder, "icon-theme.cache"));
    if (!cache.isOpen() || name.isEmpty() || ChangedSince(themeFolder, cache.modified())
        || cache.read16(0) != 1 || OutdatedFolders(cache, themeFolder))
        return CachedIcon::Unknown;
    const quint32 table = cache.read32(4);
    const quint32 buckets = cache.read32(table);
    if (!cache.sound() || buckets == 0)
        return CachedIcon::Unknown;
    // The bucket's icons, chained; the chain ends with an offset of all ones
    // (or none). Each icon takes 12 bytes: a longer chain loops.
    quint32 icon = cache.read32(table + 4 + 4 * (NameHash(name.constData()) % buckets));
    for (quint32 steps = 0; icon != 0 && icon != 0xffffffffU; ++steps) {
        const char *listed = cache.text(cache.read32(icon + 4));
        if (!cache.sound() || steps > cache.size() / 12)
            return CachedIcon::Unknown;
        if (name == listed)
            return CachedIcon::Listed;
        icon = cache.read32(icon);
    }
    return cache.sound() ? CachedIcon::NotListed : CachedIcon::Unknown;
}

#else

CachedIcon LookUpCachedIcon(const QByteArray &, const QByteArray &)
{
    return CachedIcon::Unknown;
}

#endif

} // namespace app
