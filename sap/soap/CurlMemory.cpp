// SPDX-License-Identifier: MIT
#include "CurlMemory.h"

#include <curl/curl.h>
#include <malloc.h> // malloc_usable_size, _msize on Windows

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace sap::soap {

namespace {

std::size_t BlockSize(void *block)
{
#if defined(_WIN32)
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

void WipingFree(void *block)
{
    if (!block)
        return;
    // Through a volatile pointer: the compiler may not drop a write before free.
    volatile unsigned char *bytes = static_cast<unsigned char *>(block);
    for (std::size_t i = 0, size = BlockSize(block); i < size; ++i)
        bytes[i] = 0;
    std::free(block);
}

void *WipingRealloc(void *block, std::size_t size)
{
    if (!block)
        return std::malloc(size);
    if (size == 0) {
        WipingFree(block);
        return nullptr;
    }
    // A new block and a copy, so that the old one is wiped before it goes.
    void *moved = std::malloc(size);
    if (!moved)
        return nullptr;
    const std::size_t old = BlockSize(block);
    std::memcpy(moved, block, old < size ? old : size);
    WipingFree(block);
    return moved;
}

void *Allocate(std::size_t size)
{
    return std::malloc(size);
}

void *AllocateZeroed(std::size_t count, std::size_t size)
{
    return std::calloc(count, size);
}

char *Duplicate(const char *text)
{
    const std::size_t size = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(std::malloc(size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

// Deeper than one step of libcurl goes (its largest frames hold 16 KiB buffers).
constexpr std::size_t StackToWipe = std::size_t(128) << 10;

} // namespace

#if defined(__GNUC__)
__attribute__((noinline))
#endif
void WipeStackBelow()
{
    unsigned char area[StackToWipe];
    // Through a volatile pointer: the writes may not be left out.
    volatile unsigned char *bytes = area;
    for (std::size_t i = 0; i < StackToWipe; ++i)
        bytes[i] = 0;
}

void InitialiseCurl()
{
    // libcurl's global set-up: once for the process, before any handle.
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init_mem(
            CURL_GLOBAL_DEFAULT, &Allocate, &WipingFree, &WipingRealloc, &Duplicate, &AllocateZeroed);
    });
}

} // namespace sap::soap
