// SPDX-License-Identifier: MIT
// libcurl's functions as the SOAP transport calls them, each passed on to
// libcurl opened at run time on first use. Linked, libcurl and the two dozen
// libraries it needs (TLS, Kerberos, LDAP, SSH...) would be mapped and
// relocated at every start of the program, before its window shows; opened
// here, they load with the first request. Without libcurl, every call fails
// the way libcurl reports a failure (an error code, a null handle).
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace {

// Defines functions under libcurl's own names, so callers use curl.h as usual and are linked to
// this code. A forwarder asks resolve for the real address on its first call, and resolve asks
// library, which opens libcurl once for the whole process. Each forwarder keeps its address in a
// static of its own, so later calls need no lookup. Macros cover the functions with fixed
// parameters; the four variadic ones are written out, because their argument must be read with the
// right type before it can be passed on.
void *library()
{
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the library, opened once
    static void *const handle = [] {
        // RTLD_NOW binds the library's functions here, so one that cannot be bound fails at this
        // point and not in the middle of a request.
        void *opened = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!opened)
            std::fprintf(stderr, "libcurl cannot be loaded: %s\n", dlerror());
        return opened;
    }();
    return handle;
}

// Null when libcurl did not load or the one found lacks this function. Searching through the
// handle finds libcurl's function and not the forwarder of the same name, which would end up
// calling itself.
template <typename Function> Function resolve(const char *name)
{
    void *const handle = library();
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

} // namespace

// A function with fixed parameters: the real one, or the failure value.
#define KOVALIN_CURL_FORWARD(result, name, parameters, arguments, failure)                                   \
    extern "C" result name parameters                                                                        \
    {                                                                                                        \
        static const auto real = resolve<decltype(&(name))>(#name);                                          \
        return real ? real arguments : (failure);                                                            \
    }
#define KOVALIN_CURL_FORWARD_VOID(name, parameters, arguments)                                               \
    extern "C" void name parameters                                                                          \
    {                                                                                                        \
        static const auto real = resolve<decltype(&(name))>(#name);                                          \
        if (real)                                                                                            \
            real arguments;                                                                                  \
    }

KOVALIN_CURL_FORWARD(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
KOVALIN_CURL_FORWARD(CURLcode, curl_global_init_mem,
    (long flags, curl_malloc_callback m, curl_free_callback f, curl_realloc_callback r,
        curl_strdup_callback s, curl_calloc_callback c),
    (flags, m, f, r, s, c), CURLE_FAILED_INIT)
KOVALIN_CURL_FORWARD_VOID(curl_global_cleanup, (void), ())
KOVALIN_CURL_FORWARD(char *, curl_version, (void), (), nullptr)
KOVALIN_CURL_FORWARD(curl_version_info_data *, curl_version_info, (CURLversion age), (age), nullptr)
KOVALIN_CURL_FORWARD_VOID(curl_free, (void *pointer), (pointer))

KOVALIN_CURL_FORWARD(CURL *, curl_easy_init, (void), (), nullptr)
KOVALIN_CURL_FORWARD(CURL *, curl_easy_duphandle, (CURL * curl), (curl), nullptr)
KOVALIN_CURL_FORWARD_VOID(curl_easy_reset, (CURL * curl), (curl))
KOVALIN_CURL_FORWARD_VOID(curl_easy_cleanup, (CURL * curl), (curl))
KOVALIN_CURL_FORWARD(CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)
KOVALIN_CURL_FORWARD(
    CURLcode, curl_easy_pause, (CURL * curl, int bitmask), (curl, bitmask), CURLE_FAILED_INIT)
KOVALIN_CURL_FORWARD(const char *, curl_easy_strerror, (CURLcode code), (code), "libcurl cannot be loaded")
KOVALIN_CURL_FORWARD(
    char *, curl_easy_escape, (CURL * curl, const char *text, int length), (curl, text, length), nullptr)
KOVALIN_CURL_FORWARD(char *, curl_easy_unescape, (CURL * curl, const char *text, int length, int *outLength),
    (curl, text, length, outLength), nullptr)

KOVALIN_CURL_FORWARD(struct curl_slist *, curl_slist_append, (struct curl_slist * list, const char *text),
    (list, text), nullptr)
KOVALIN_CURL_FORWARD_VOID(curl_slist_free_all, (struct curl_slist * list), (list))

KOVALIN_CURL_FORWARD(CURLM *, curl_multi_init, (void), (), nullptr)
KOVALIN_CURL_FORWARD(
    CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL *curl), (multi, curl), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(
    CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL *curl), (multi, curl), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(
    CURLMcode, curl_multi_perform, (CURLM * multi, int *running), (multi, running), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(CURLMcode, curl_multi_poll,
    (CURLM * multi, struct curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int *ready),
    (multi, extra, extraCount, timeoutMs, ready), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(CURLMcode, curl_multi_wait,
    (CURLM * multi, struct curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int *ready),
    (multi, extra, extraCount, timeoutMs, ready), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(CURLMcode, curl_multi_timeout, (CURLM * multi, long *milliseconds),
    (multi, milliseconds), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(CURLMsg *, curl_multi_info_read, (CURLM * multi, int *left), (multi, left), nullptr)
KOVALIN_CURL_FORWARD(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
KOVALIN_CURL_FORWARD(const char *, curl_multi_strerror, (CURLMcode code), (code), "libcurl cannot be loaded")

KOVALIN_CURL_FORWARD(CURLSH *, curl_share_init, (void), (), nullptr)
KOVALIN_CURL_FORWARD(CURLSHcode, curl_share_cleanup, (CURLSH * share), (share), CURLSHE_INVALID)
KOVALIN_CURL_FORWARD(const char *, curl_share_strerror, (CURLSHcode code), (code), "libcurl cannot be loaded")

#undef KOVALIN_CURL_FORWARD
#undef KOVALIN_CURL_FORWARD_VOID

// The variadic ones take exactly one value after the option, of the type the
// option's number says; each is read as that type and passed on as it.

extern "C" CURLcode curl_easy_setopt(CURL *curl, CURLoption option, ...)
{
    static const auto real = resolve<CURLcode (*)(CURL *, CURLoption, ...)>("curl_easy_setopt");
    if (!real)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, option);
    CURLcode result;
    // The branches differ in the type va_arg reads, which bugprone-branch-clone does not compare.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(values, long)); // NOLINT(bugprone-branch-clone)
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(values, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(values, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(values, curl_off_t));
    else
        result = real(curl, option, va_arg(values, void *));
    va_end(values);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL *curl, CURLINFO info, ...)
{
    static const auto real = resolve<CURLcode (*)(CURL *, CURLINFO, ...)>("curl_easy_getinfo");
    // Nothing is written through the caller's pointer here, so the caller must check the code
    // first, as SystemBundle does before it reads path.
    if (!real)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, info);
    // Always where to put the answer.
    const CURLcode result = real(curl, info, va_arg(values, void *));
    va_end(values);
    return result;
}

extern "C" CURLMcode curl_multi_setopt(CURLM *multi, CURLMoption option, ...)
{
    static const auto real = resolve<CURLMcode (*)(CURLM *, CURLMoption, ...)>("curl_multi_setopt");
    if (!real)
        return CURLM_BAD_HANDLE;
    va_list values;
    va_start(values, option);
    CURLMcode result;
    // The branches differ in the type va_arg reads, which bugprone-branch-clone does not compare.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(multi, option, va_arg(values, long)); // NOLINT(bugprone-branch-clone)
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(multi, option, va_arg(values, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(multi, option, va_arg(values, void (*)()));
    else
        result = real(multi, option, va_arg(values, curl_off_t));
    va_end(values);
    return result;
}

extern "C" CURLSHcode curl_share_setopt(CURLSH *share, CURLSHoption option, ...)
{
    static const auto real = resolve<CURLSHcode (*)(CURLSH *, CURLSHoption, ...)>("curl_share_setopt");
    if (!real)
        return CURLSHE_INVALID;
    va_list values;
    va_start(values, option);
    CURLSHcode result;
    if (option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE)
        result = real(share, option, va_arg(values, int)); // NOLINT(bugprone-branch-clone): a curl_lock_data
    else if (option == CURLSHOPT_LOCKFUNC || option == CURLSHOPT_UNLOCKFUNC)
        result = real(share, option, va_arg(values, void (*)()));
    else
        result = real(share, option, va_arg(values, void *));
    va_end(values);
    return result;
}
