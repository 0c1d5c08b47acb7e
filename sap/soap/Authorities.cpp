// SPDX-License-Identifier: MIT
#include "Authorities.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

namespace sap::soap {

namespace {

// Gives a curl handle one PEM text in memory, joined from two certificate files. TrustAuthorities
// switches verification on, then rebuilds the text through TrustedAuthorities only when a path, a
// time or the company file's size differs from the cached one. ReadAll answers empty for a file it
// cannot open, so a missing file and an empty one look alike to its callers.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The bundle libcurl was built to use; empty when it has none of its own.
QString SystemBundle(CURL *curl)
{
#if LIBCURL_VERSION_NUM >= 0x075400
    char *path = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &path) == CURLE_OK && path)
        return QString::fromLocal8Bit(path);
#else
    Q_UNUSED(curl);
#endif
    return QString();
}

// The last bundle made, kept while neither file changes: every logon makes a
// handle, and the system bundle is some hundred kilobytes.
struct Cached
{
    QString system;
    QString company;
    QDateTime systemChanged;
    QDateTime companyChanged;
    // No file has this size, so the first call always builds the bundle.
    qint64 companySize = -1;
    QByteArray pem;
};

} // namespace

QString CompanyAuthoritiesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/kovalin/ca.pem");
}

QByteArray TrustedAuthorities(const QString &systemBundle, const QString &companyBundle)
{
    const QByteArray company = ReadAll(companyBundle);
    if (!company.contains("-----BEGIN CERTIFICATE-----"))
        return QByteArray();
    QByteArray pem = ReadAll(systemBundle);
    // Without the newline the last END line and the next BEGIN line would run together and spoil
    // both PEM markers.
    if (!pem.isEmpty() && !pem.endsWith('\n'))
        pem += '\n';
    return pem + company;
}

void TrustAuthorities(CURL *curl)
{
    // Set ahead of the early returns below, so both checks hold whichever path is taken.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QFileInfo company(CompanyAuthoritiesPath());
    if (!company.isFile())
        return; // libcurl's own default: the system's authorities
    const QString system = SystemBundle(curl);
    // The machine's files made into one bundle, read again when one changes: not a session's.
    static std::mutex mutex;
    static Cached cached;
    // Held to the end because blob.data points into the shared cached.pem, which another thread
    // could replace.
    std::lock_guard guard(mutex);
    const QDateTime systemChanged = QFileInfo(system).lastModified();
    if (cached.system != system || cached.company != company.filePath()
        || cached.systemChanged != systemChanged || cached.companyChanged != company.lastModified()
        || cached.companySize != company.size()) {
        cached = Cached { system, company.filePath(), systemChanged, company.lastModified(), company.size(),
            TrustedAuthorities(system, company.filePath()) };
    }
    if (cached.pem.isEmpty())
        return;
    curl_blob blob;
    blob.data = cached.pem.data();
    blob.len = std::size_t(cached.pem.size());
    // libcurl takes its own copy, so a later rebuild of the cache does not touch this handle.
    blob.flags = CURL_BLOB_COPY;
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
}

} // namespace sap::soap
