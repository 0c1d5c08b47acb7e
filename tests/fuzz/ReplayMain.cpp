// SPDX-License-Identifier: MIT
// Runs a fuzz target over given files and folders, for builds without
// libFuzzer: every input once, in name order. Options (-runs=0) are ignored.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each fuzz target defines this with C linkage, so the same target links against this main or
// against libFuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

bool RunFile(const std::filesystem::path &path)
{
    // Binary mode keeps the bytes exactly as stored; no line ending is translated.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    std::printf("Running: %s (%zu bytes)\n", path.c_str(), bytes.size());
    // Flushed before the target runs: a failed FUZZ_CHECK aborts, and abort need not write out
    // buffered output, so the name of the failing input could be lost.
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with('-'))
            continue;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argument)) {
            // Only the folder's own regular files are taken; subfolders are not entered.
            for (const auto &entry : std::filesystem::directory_iterator(argument)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            // The directory iterator's order is unspecified, so sorting makes runs repeatable.
            std::sort(files.begin(), files.end());
        } else {
            files.emplace_back(argument);
        }
        for (const auto &file : files) {
            // The first unreadable input ends the run with 1; later inputs are not run.
            if (!RunFile(file))
                return 1;
            ++runs;
        }
    }
    std::printf("Executed %d inputs\n", runs);
    return 0;
}
