// SPDX-License-Identifier: MIT
#include "SessionShare.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>

#include <array>
#include <memory>
#include <mutex>

namespace sap::soap {

namespace {

class Share final
{
public:
    Share()
    {
        m_share = curl_share_init();
        if (!m_share)
            return;
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &Share::lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &Share::unlock);
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    // Left alive at exit: a connection may still be registered with it then.
    Share(const Share &) = delete;
    Share &operator=(const Share &) = delete;

    CURLSH *handle() const { return m_share; }
    QByteArray password; // salted hash of the password the cookies were won with

private:
    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *self)
    {
        static_cast<Share *>(self)->m_locks[std::size_t(data) % Locks].lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *self)
    {
        static_cast<Share *>(self)->m_locks[std::size_t(data) % Locks].unlock();
    }

    static constexpr std::size_t Locks = 8;
    CURLSH *m_share = nullptr;
    std::array<std::mutex, Locks> m_locks;
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): guards Shares()
std::mutex SharesMutex;

QHash<QString, Share *> &Shares()
{
    // Never freed, like the shares themselves, and so still reachable at exit
    // rather than lost when static objects go.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): libcurl's, for the process
    static auto *shares = new QHash<QString, Share *>;
    return *shares;
}

QByteArray PasswordHash(std::string_view password)
{
    static const QByteArray salt = [] {
        QByteArray bytes(64, '\0');
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        return bytes;
    }();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(QByteArrayView(password.data(), qsizetype(password.size())));
    // SHA-256 keeps the last part of a 64-byte block until it is full: a whole
    // block of salt after the password leaves none of it in the freed state.
    hash.addData(salt);
    return hash.result();
}

} // namespace

void AttachSessionShare(
    CURL *curl, const QString &endpoint, const std::string &user, std::string_view password)
{
    // SAP user names do not depend on case.
    const QString key = endpoint + u'\n' + QString::fromStdString(user).toUpper();
    const QByteArray hash = PasswordHash(password);
    bool stale = false;
    Share *share = nullptr;
    {
        std::lock_guard guard(SharesMutex);
        Share *&entry = Shares()[key];
        if (!entry)
            entry = new Share;
        share = entry;
        stale = !share->password.isEmpty() && share->password != hash;
        share->password = hash;
    }
    if (share->handle())
        curl_easy_setopt(curl, CURLOPT_SHARE, share->handle());
    // The empty name turns the engine on without reading a file.
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    if (stale)
        DropSessionCookies(curl);
}

void DropSessionCookies(CURL *curl)
{
    curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
}

} // namespace sap::soap
