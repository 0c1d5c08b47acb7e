// SPDX-License-Identifier: MIT
// Finding SAP's NetWeaver RFC library on Windows: by full path only, from
// KOVALIN_NWRFC (a relative one from the program's folder), SAPNWRFC_HOME\lib
// and the folders on PATH; never from the current folder, where a planted
// sapnwrfc.dll would otherwise be loaded.
#include <windows.h>
#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

#include "sap/nwrfc/NwRfcLibrary.h"
#include "sap/nwrfc/NwRfcSearch.h"

namespace fs = std::filesystem;
using namespace sap::nwrfc;

namespace {

// Sets or clears an environment variable and puts it back after.
class ScopedEnv
{
public:
    ScopedEnv(const wchar_t *name, const wchar_t *value)
        : m_name(name)
    {
        if (const wchar_t *old = _wgetenv(name))
            m_old = old;
        Put(value);
    }
    ~ScopedEnv() { Put(m_old ? m_old->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    void Put(const wchar_t *value)
    {
        _wputenv_s(m_name.c_str(), value ? value : L"");
        SetEnvironmentVariableW(m_name.c_str(), value);
    }
    std::wstring m_name;
    std::optional<std::wstring> m_old;
};

class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const fs::path &folder)
        : m_old(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~ScopedCurrentFolder() { fs::current_path(m_old); }
    ScopedCurrentFolder(const ScopedCurrentFolder &) = delete;
    ScopedCurrentFolder &operator=(const ScopedCurrentFolder &) = delete;

private:
    fs::path m_old;
};

std::vector<std::wstring> Texts(const std::vector<fs::path> &paths)
{
    std::vector<std::wstring> texts;
    for (const fs::path &path : paths)
        texts.push_back(path.wstring());
    return texts;
}

std::string Utf8(const fs::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The incomplete library beside the test program, and a folder of its own
// holding a copy under the library's name (the planted file).
const fs::path Incomplete = ProgramFolder() / L"nwrfc-incomplete" / L"sapnwrfc.dll";

struct PlantedFolder
{
    fs::path path
        = fs::temp_directory_path() / (L"kovalin-planted-" + std::to_wstring(GetCurrentProcessId()));
    PlantedFolder()
    {
        fs::create_directories(path);
        fs::copy_file(Incomplete, path / L"sapnwrfc.dll", fs::copy_options::overwrite_existing);
    }
    ~PlantedFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    PlantedFolder(const PlantedFolder &) = delete;
    PlantedFolder &operator=(const PlantedFolder &) = delete;
};

LoadOutcome LoadAfresh()
{
    ForgetLoaded();
    LoadOutcome outcome = Loaded();
    ForgetLoaded();
    return outcome;
}

} // namespace

TEST_CASE("the library's places on Windows, each a full path")
{
    SearchPlaces places;
    places.programFolder = L"C:\\Kovalin";
    std::vector<std::wstring> expected;

    SUBCASE("KOVALIN_NWRFC, then SAPNWRFC_HOME\\lib, then PATH")
    {
        places.named = L"D:\\sdk\\custom.dll";
        places.home = L"D:\\nwrfcsdk";
        places.searchList = L"C:\\Windows\\system32;D:\\SAP\\bin";
        expected = { L"D:\\sdk\\custom.dll", L"D:\\nwrfcsdk\\lib\\sapnwrfc.dll",
            L"C:\\Windows\\system32\\sapnwrfc.dll", L"D:\\SAP\\bin\\sapnwrfc.dll" };
    }
    SUBCASE("relative values from the program's folder")
    {
        places.named = L"sdk\\custom.dll";
        places.home = L"..\\nwrfcsdk";
        expected = { L"C:\\Kovalin\\sdk\\custom.dll", L"C:\\nwrfcsdk\\lib\\sapnwrfc.dll" };
    }
    SUBCASE("PATH: empty and relative entries left out, quotes dropped, each folder once")
    {
        places.searchList = L";.;bin;\"C:\\Program Files\\SAP\\FrontEnd\";D:\\a;;d:relative;D:\\a\\;";
        expected = { L"C:\\Program Files\\SAP\\FrontEnd\\sapnwrfc.dll", L"D:\\a\\sapnwrfc.dll" };
    }
    CHECK(Texts(CandidatesFrom(places)) == expected);
}

TEST_CASE("the program's folder and the process' places")
{
    const fs::path folder = ProgramFolder();
    REQUIRE(folder.is_absolute());
    CHECK(fs::exists(folder / L"tst_windows.exe"));

    ScopedEnv named(L"KOVALIN_NWRFC", L"nwrfc-incomplete\\sapnwrfc.dll");
    ScopedEnv home(L"SAPNWRFC_HOME", nullptr);
    ScopedEnv path(L"PATH", L"C:\\windows\\system32;relative");
    CHECK(Texts(Candidates())
        == std::vector<std::wstring> { Incomplete.wstring(), L"C:\\windows\\system32\\sapnwrfc.dll" });
}

TEST_CASE("a sapnwrfc.dll in the current folder is never loaded")
{
    PlantedFolder planted;
    ScopedCurrentFolder current(planted.path);
    ScopedEnv named(L"KOVALIN_NWRFC", nullptr);
    ScopedEnv home(L"SAPNWRFC_HOME", nullptr);
    ScopedEnv path(L"PATH", L";.;C:\\kovalin-no-such-folder");

    const LoadOutcome outcome = LoadAfresh();
    INFO(outcome.report);
    CHECK_FALSE(outcome.library);
    CHECK(outcome.report.rfind("NetWeaver RFC library not found", 0) == 0);
    CHECK(outcome.report.find("C:\\kovalin-no-such-folder\\sapnwrfc.dll") != std::string::npos);
    CHECK(GetModuleHandleW(L"sapnwrfc.dll") == nullptr);

    // Nor by a bare or relative name handed in.
    for (const wchar_t *name : { L"sapnwrfc.dll", L".\\sapnwrfc.dll" }) {
        const LoadOutcome bare = LoadFrom({ fs::path(name) });
        INFO(bare.report);
        CHECK_FALSE(bare.library);
        CHECK(bare.report.find("not a full path") != std::string::npos);
        CHECK(GetModuleHandleW(L"sapnwrfc.dll") == nullptr);
    }
}

TEST_CASE("the library is opened by full path from where it is configured, and that file is named")
{
    PlantedFolder sdk;
    const fs::path elsewhere = fs::temp_directory_path();
    ScopedCurrentFolder current(elsewhere);
    std::string expectedFile;

    SUBCASE("a folder on PATH")
    {
        ScopedEnv named(L"KOVALIN_NWRFC", nullptr);
        ScopedEnv home(L"SAPNWRFC_HOME", nullptr);
        const std::wstring list = L".;" + sdk.path.wstring();
        ScopedEnv path(L"PATH", list.c_str());
        expectedFile = Utf8(sdk.path / L"sapnwrfc.dll");
        const LoadOutcome outcome = LoadAfresh();
        INFO(outcome.report);
        CHECK(outcome.report.find(expectedFile + " is no usable NetWeaver RFC library: it lacks")
            != std::string::npos);
    }
    SUBCASE("a relative KOVALIN_NWRFC, from the program's folder, not the current one")
    {
        ScopedEnv named(L"KOVALIN_NWRFC", L"nwrfc-incomplete");
        ScopedEnv path(L"PATH", L"C:\\windows\\system32");
        const LoadOutcome outcome = LoadAfresh();
        INFO(outcome.report);
        CHECK(outcome.report.find(Utf8(Incomplete) + " is no usable NetWeaver RFC library: it lacks")
            != std::string::npos);
    }
    CHECK(GetModuleHandleW(L"sapnwrfc.dll") == nullptr); // a refused library is let go
}
