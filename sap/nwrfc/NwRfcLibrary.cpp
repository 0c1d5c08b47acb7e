// SPDX-License-Identifier: MIT
#include "NwRfcLibrary.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sap::nwrfc {

namespace {

namespace fs = std::filesystem;

// A text of the About box and the log, in the language the user reads, with
// its %1 (and %2) filled in.
std::string Said(const char *text, const std::string &first)
{
    return QCoreApplication::translate("sap", text).arg(QString::fromStdString(first)).toStdString();
}

std::string Said(const char *text, const std::string &first, const std::string &second)
{
    return QCoreApplication::translate("sap", text)
        .arg(QString::fromStdString(first), QString::fromStdString(second))
        .toStdString();
}

std::string Utf8(const fs::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

#if defined(_WIN32)

// A library opened by full path finds its companions (libsapucum.dll, ICU,
// the C runtime) beside itself only when asked to.
void *OpenFile(const fs::path &file, std::string *error)
{
    const DWORD flags
        = file.has_parent_path() ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS : 0;
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, flags);
    if (!module)
        *error = "cannot be loaded (Windows error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void *>(module);
}

void *Symbol(void *handle, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void Close(void *handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

fs::path Environment(const wchar_t *name)
{
    const wchar_t *value = _wgetenv(name);
    return value ? fs::path(value) : fs::path();
}
#define KOVALIN_ENV(name) Environment(L##name)

#else

// Opened by path, the library does not look beside itself for the libraries
// it needs (libsapucum and ICU): those found in its folder are loaded first,
// so the loader takes them by their names when the library asks for them.
void PreloadCompanions(const fs::path &folder)
{
    static const char *const first[] = { "libicudata", "libicuuc", "libicui18n" };
    std::vector<fs::path> icu;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("libicu") && name.find(".so") != std::string::npos)
            icu.push_back(entry.path());
    }
    std::vector<fs::path> ordered;
    for (const char *stem : first) {
        for (const auto &path : icu) {
            if (path.filename().string().starts_with(std::string(stem) + '.'))
                ordered.push_back(path);
        }
    }
    for (const auto &path : icu) {
        if (std::find(ordered.begin(), ordered.end(), path) == ordered.end())
            ordered.push_back(path);
    }
    ordered.push_back(folder / "libsapucum.so");
    for (const auto &path : ordered) {
        if (fs::exists(path, error))
            dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); // kept for the process' life
    }
}

void *OpenFile(const fs::path &file, std::string *error)
{
    if (file.has_parent_path())
        PreloadCompanions(file.parent_path());
    void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *text = dlerror();
        *error = std::string("cannot be loaded: ") + (text ? text : "unknown error");
    }
    return handle;
}

void *Symbol(void *handle, const char *name)
{
    return dlsym(handle, name);
}

void Close(void *handle)
{
    dlclose(handle);
}

fs::path Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}
#define KOVALIN_ENV(name) Environment(name)

#endif

std::mutex &LoadedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<LoadOutcome> &LoadedSlot()
{
    static std::unique_ptr<LoadOutcome> loaded;
    return loaded;
}

// Looks one function up; names it in missing (when given) if the library lacks it.
template <typename Pointer> void Resolve(void *handle, const char *name, Pointer &slot, std::string *missing)
{
    slot = reinterpret_cast<Pointer>(Symbol(handle, name));
    if (!slot && missing)
        missing->append(missing->empty() ? "" : ", ").append(name);
}

// Fills in the functions the workbench cannot do without; names those the
// library lacks, comma-separated (empty when it has them all).
std::string ResolveNeeded(Api &api, void *handle)
{
    std::string missing;
#define KOVALIN_NWRFC_RESOLVE(name) Resolve(handle, #name, api.name, &missing);
    KOVALIN_NWRFC_NEEDED(KOVALIN_NWRFC_RESOLVE)
#undef KOVALIN_NWRFC_RESOLVE
    return missing;
}

// Functions older libraries lack: left null, and their callers do without.
void ResolveOptional(Api &api, void *handle)
{
#define KOVALIN_NWRFC_RESOLVE_OPTIONAL(name) Resolve(handle, #name, api.name, nullptr);
    KOVALIN_NWRFC_OPTIONAL(KOVALIN_NWRFC_RESOLVE_OPTIONAL)
#undef KOVALIN_NWRFC_RESOLVE_OPTIONAL
}

} // namespace

fs::path LibraryFileName()
{
#if defined(_WIN32)
    return fs::path(L"sapnwrfc.dll");
#elif defined(__APPLE__)
    return fs::path("libsapnwrfc.dylib");
#else
    return fs::path("libsapnwrfc.so");
#endif
}

Library::~Library()
{
    if (m_handle)
        Close(m_handle);
}

std::unique_ptr<Library> Library::open(const fs::path &file, std::string *problem, bool *incomplete)
{
    std::string error;
    void *handle = OpenFile(file, &error);
    if (!handle) {
        *problem = Utf8(file) + " " + error;
        return nullptr;
    }
    std::unique_ptr<Library> library(new Library);
    library->m_handle = handle;
    library->m_path = file;

    Api &api = library->m_api;
    const std::string missing = ResolveNeeded(api, handle);
    if (!missing.empty()) {
        *problem
            = Said(QT_TRANSLATE_NOOP("sap", "%1 不是可用的 NetWeaver RFC 库: 缺少 %2"), Utf8(file), missing);
        if (incomplete)
            *incomplete = true;
        return nullptr;
    }
    ResolveOptional(api, handle);

    unsigned major = 0, minor = 0, patch = 0;
    api.RfcGetVersion(&major, &minor, &patch);
    library->m_version = std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
    return library;
}

std::vector<fs::path> Candidates()
{
    std::vector<fs::path> candidates;
    std::error_code error;
    const fs::path named = KOVALIN_ENV("KOVALIN_NWRFC");
    if (!named.empty())
        candidates.push_back(fs::is_directory(named, error) ? named / LibraryFileName() : named);
    const fs::path home = KOVALIN_ENV("SAPNWRFC_HOME");
    if (!home.empty())
        candidates.push_back(home / "lib" / LibraryFileName());
    candidates.push_back(LibraryFileName());
    return candidates;
}

LoadOutcome LoadFrom(const std::vector<fs::path> &candidates)
{
    LoadOutcome outcome;
    std::string looked;
    for (const fs::path &candidate : candidates) {
        std::error_code error;
        const bool bare = !candidate.has_parent_path();
        if (!bare && !fs::exists(candidate, error)) {
            looked += (looked.empty() ? "" : ", ") + Utf8(candidate);
            continue;
        }
        std::string problem;
        bool incomplete = false;
        auto library = Library::open(candidate, &problem, &incomplete);
        if (library) {
            outcome.report = Said(
                QT_TRANSLATE_NOOP("sap", "NetWeaver RFC 库 %1 (%2)"), library->version(), Utf8(candidate));
            outcome.library = std::move(library);
            return outcome;
        }
        if (bare) {
            looked += (looked.empty() ? "" : ", ")
                + Said(QT_TRANSLATE_NOOP("sap", "%1 (在加载器的搜索路径上)"), Utf8(candidate));
            // The loader says "not found" the same way as "found but broken":
            // only a missing function is worth saying more about.
            if (!incomplete)
                continue;
        }
        outcome.report = Said(QT_TRANSLATE_NOOP("sap", "NetWeaver RFC 库不可用: %1"), problem);
        return outcome;
    }
    outcome.report = Said(QT_TRANSLATE_NOOP("sap", "未找到 NetWeaver RFC 库 (查找了 %1)"), looked);
    return outcome;
}

LoadOutcome Loaded()
{
    std::lock_guard lock(LoadedMutex());
    auto &slot = LoadedSlot();
    if (!slot)
        slot = std::make_unique<LoadOutcome>(LoadFrom(Candidates()));
    return *slot;
}

void ForgetLoaded()
{
    std::lock_guard lock(LoadedMutex());
    // The library itself stays loaded while anything still holds it.
    LoadedSlot().reset();
}

} // namespace sap::nwrfc
