// SPDX-License-Identifier: MIT
#include "NwRfcSearch.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "NwRfcLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <glob.h>
#endif

namespace sap::nwrfc {

namespace {

namespace fs = std::filesystem;
using Native = fs::path::string_type;

#if defined(_WIN32)
constexpr fs::path::value_type ListSeparator = L';';

Native Environment(const wchar_t *name)
{
    const wchar_t *value = _wgetenv(name);
    return value ? Native(value) : Native();
}
#define KOVALIN_ENV(name) Environment(L##name)
#else
constexpr fs::path::value_type ListSeparator = ':';

Native Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? Native(value) : Native();
}
#define KOVALIN_ENV(name) Environment(name)
#endif

void AddOnce(std::vector<fs::path> &paths, const fs::path &path)
{
    const fs::path normal = path.lexically_normal();
    if (std::find(paths.begin(), paths.end(), normal) == paths.end())
        paths.push_back(normal);
}

// A value the user set: as it stands when absolute, else from the program's folder.
fs::path FromProgramFolder(const fs::path &value, const fs::path &programFolder)
{
    if (value.empty() || value.is_absolute())
        return value;
    return programFolder.empty() ? fs::path() : programFolder / value;
}

#if !defined(_WIN32)
std::vector<fs::path> Glob(const std::string &pattern)
{
    std::vector<fs::path> found;
    glob_t matches {};
    if (glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
        for (size_t i = 0; i < matches.gl_pathc; ++i)
            found.emplace_back(matches.gl_pathv[i]);
    }
    globfree(&matches);
    return found;
}

// Include loops are cut off at this depth.
constexpr int IncludeDepth = 8;

void ReadLoaderConfig(const fs::path &conf, int depth, std::vector<fs::path> &folders)
{
    std::ifstream in(conf);
    for (std::string line; depth < IncludeDepth && std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word == "hwcap")
            continue;
        if (word == "include") {
            while (words >> word) {
                const fs::path pattern
                    = fs::path(word).is_absolute() ? fs::path(word) : conf.parent_path() / word;
                for (const fs::path &file : Glob(pattern.string()))
                    ReadLoaderConfig(file, depth + 1, folders);
            }
            continue;
        }
        // A folder per word; older files separate them by commas or colons too.
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == ',' || c == ':'; }, ' ');
        std::istringstream entries(line);
        while (entries >> word) {
            if (fs::path(word).is_absolute())
                AddOnce(folders, fs::path(word));
        }
    }
}

std::vector<fs::path> SystemFolders()
{
    std::vector<fs::path> folders;
#if defined(__APPLE__)
    folders = { "/usr/local/lib", "/usr/lib" };
#else
    // The loader's trusted folders, after those of ld.so.conf.
#if defined(__x86_64__)
    folders = { "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu" };
#elif defined(__aarch64__)
    folders = { "/lib/aarch64-linux-gnu", "/usr/lib/aarch64-linux-gnu" };
#endif
#if defined(__LP64__)
    folders.insert(folders.end(), { "/lib64", "/usr/lib64" });
#endif
    folders.insert(folders.end(), { "/lib", "/usr/lib" });
#endif
    return folders;
}
#endif

} // namespace

std::vector<fs::path> AbsoluteFolders(const Native &list)
{
    std::vector<fs::path> folders;
    size_t begin = 0;
    while (begin <= list.size()) {
        size_t end = list.find(ListSeparator, begin);
        if (end == Native::npos)
            end = list.size();
        Native entry = list.substr(begin, end - begin);
#if defined(_WIN32)
        if (entry.size() >= 2 && entry.front() == L'"' && entry.back() == L'"')
            entry = entry.substr(1, entry.size() - 2);
#endif
        if (!entry.empty() && fs::path(entry).is_absolute())
            AddOnce(folders, fs::path(entry));
        begin = end + 1;
    }
    return folders;
}

std::vector<fs::path> LoaderConfigFolders(const fs::path &conf)
{
    std::vector<fs::path> folders;
#if !defined(_WIN32)
    ReadLoaderConfig(conf, 0, folders);
#else
    static_cast<void>(conf);
#endif
    return folders;
}

fs::path ProgramFolder()
{
    std::error_code error;
#if defined(_WIN32)
    std::wstring name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    if (length == 0 || length >= name.size())
        return {};
    name.resize(length);
    return fs::path(name).parent_path();
#elif defined(__linux__)
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
#else
    return {};
#endif
}

SearchPlaces ProcessSearchPlaces()
{
    SearchPlaces places;
    places.named = KOVALIN_ENV("KOVALIN_NWRFC");
    places.home = KOVALIN_ENV("SAPNWRFC_HOME");
    places.programFolder = ProgramFolder();
#if defined(_WIN32)
    places.searchList = KOVALIN_ENV("PATH");
#elif defined(__APPLE__)
    places.searchList = KOVALIN_ENV("DYLD_LIBRARY_PATH");
    places.systemFolders = SystemFolders();
#else
    places.searchList = KOVALIN_ENV("LD_LIBRARY_PATH");
    places.loaderConfig = "/etc/ld.so.conf";
    places.systemFolders = SystemFolders();
#endif
    return places;
}

std::vector<fs::path> CandidatesFrom(const SearchPlaces &places)
{
    std::vector<fs::path> candidates;
    std::error_code error;
    const fs::path named = FromProgramFolder(places.named, places.programFolder);
    if (!named.empty())
        AddOnce(candidates, fs::is_directory(named, error) ? named / LibraryFileName() : named);
    const fs::path home = FromProgramFolder(places.home, places.programFolder);
    if (!home.empty())
        AddOnce(candidates, home / "lib" / LibraryFileName());

    std::vector<fs::path> folders = AbsoluteFolders(places.searchList);
    if (!places.loaderConfig.empty()) {
        for (const fs::path &folder : LoaderConfigFolders(places.loaderConfig))
            AddOnce(folders, folder);
    }
    for (const fs::path &folder : places.systemFolders)
        AddOnce(folders, folder);
    for (const fs::path &folder : folders)
        AddOnce(candidates, folder / LibraryFileName());
    return candidates;
}

} // namespace sap::nwrfc
