// SPDX-License-Identifier: MIT
#include "NwRfcLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#if defined(__linux__)
#include <link.h>
#endif
#endif

#include "NwRfcSearch.h"

namespace sap::nwrfc {

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

#if defined(_WIN32)

// Opened by full path only. Its companions (libsapucum.dll, ICU, the C
// runtime) are taken from its own folder and System32, never from the
// current folder or PATH.
void *OpenFile(const fs::path &file, std::string *error)
{
    HMODULE module = LoadLibraryExW(
        file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        *error = "cannot be loaded (Windows error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void *>(module);
}

// The file Windows mapped for the handle.
fs::path LoadedFile(void *handle, const fs::path &opened)
{
    std::wstring name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(handle), name.data(), DWORD(name.size()));
    if (length == 0 || length >= name.size())
        return opened;
    name.resize(length);
    return fs::path(name);
}

void *Symbol(void *handle, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void Close(void *handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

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

// The file the loader mapped for the handle (the path it was opened by,
// symbolic links resolved where the loader did).
fs::path LoadedFile(void *handle, const fs::path &opened)
{
#if defined(__linux__)
    link_map *map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return fs::path(map->l_name);
#else
    static_cast<void>(handle);
#endif
    return opened;
}

#endif

std::mutex &LoadedMutex()
{
    // The library is loaded once for the process, whatever session asks first.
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

std::unique_ptr<Library> Library::open(const fs::path &file, std::string *problem)
{
    if (!file.is_absolute()) {
        // A bare or relative name would be looked up in the current folder too.
        *problem = Utf8(file) + " is not a full path; the library is loaded by full path only";
        return nullptr;
    }
    std::string error;
    void *handle = OpenFile(file, &error);
    if (!handle) {
        *problem = Utf8(file) + " " + error;
        return nullptr;
    }
    std::unique_ptr<Library> library(new Library);
    library->m_handle = handle;
    library->m_path = LoadedFile(handle, file);

    Api &api = library->m_api;
    const std::string missing = ResolveNeeded(api, handle);
    if (!missing.empty()) {
        *problem = Utf8(library->m_path) + " is no usable NetWeaver RFC library: it lacks " + missing;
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
    return CandidatesFrom(ProcessSearchPlaces());
}

LoadOutcome LoadFrom(const std::vector<fs::path> &candidates)
{
    LoadOutcome outcome;
    std::string looked;
    for (const fs::path &candidate : candidates) {
        std::error_code error;
        if (candidate.is_absolute() && !fs::exists(candidate, error)) {
            looked += (looked.empty() ? "" : ", ") + Utf8(candidate);
            continue;
        }
        std::string problem;
        auto library = Library::open(candidate, &problem);
        if (library) {
            outcome.report
                = "NetWeaver RFC library " + library->version() + " (" + Utf8(library->path()) + ")";
            outcome.library = std::move(library);
            return outcome;
        }
        outcome.report = "NetWeaver RFC library refused: " + problem;
        return outcome;
    }
    outcome.report = "NetWeaver RFC library not found (looked for " + looked + ")";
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
