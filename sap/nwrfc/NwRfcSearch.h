// SPDX-License-Identifier: MIT
#pragma once

// Where SAP's NetWeaver RFC library may be loaded from. Every place is a full
// path: the library is never asked of the system's loader by its bare name,
// which would search the current folder (an empty or relative entry of
// LD_LIBRARY_PATH, or Windows' DLL search order) and load whatever file of
// that name was planted there. Plain C++, so the Windows test program builds it.

#include <filesystem>
#include <vector>

namespace sap::nwrfc {

// What the places are made of; ProcessSearchPlaces() reads them from the
// process, tests give their own.
struct SearchPlaces
{
    std::filesystem::path named; // KOVALIN_NWRFC: the library file or its folder
    std::filesystem::path home; // SAPNWRFC_HOME: the SDK's root, the library in lib/
    // LD_LIBRARY_PATH on Linux, PATH on Windows, DYLD_LIBRARY_PATH on macOS.
    std::filesystem::path::string_type searchList;
    std::filesystem::path loaderConfig; // /etc/ld.so.conf on Linux; empty elsewhere
    std::vector<std::filesystem::path> systemFolders; // the loader's own folders (Linux, macOS)
    // A relative KOVALIN_NWRFC or SAPNWRFC_HOME is taken from this folder
    // (the program's), never from the current one; empty: such a value is skipped.
    std::filesystem::path programFolder;
};

SearchPlaces ProcessSearchPlaces();

// The library's full paths, in this order: KOVALIN_NWRFC (a folder gets the
// library's file name), SAPNWRFC_HOME/lib, each folder of the search list,
// then (Linux) the folders ld.so.conf names and the system's library folders.
// Each folder appears once; none is relative.
std::vector<std::filesystem::path> CandidatesFrom(const SearchPlaces &places);

// The absolute folders of a search list (':' between entries, ';' on
// Windows), in order; empty and relative entries are left out, so that the
// current folder is never searched. Quotes around a Windows entry are dropped.
std::vector<std::filesystem::path> AbsoluteFolders(const std::filesystem::path::string_type &list);

// The absolute folders an ld.so.conf file names, following its include
// lines (glob patterns, relative ones taken from the including file's folder).
std::vector<std::filesystem::path> LoaderConfigFolders(const std::filesystem::path &conf);

// The folder of the running program; empty when it cannot be told.
std::filesystem::path ProgramFolder();

} // namespace sap::nwrfc
