// SPDX-License-Identifier: MIT
#pragma once

// Late-bound calls on an IDispatch: by DISPID where the control's interface
// fixes one, by member name otherwise. Every failing HRESULT, with the
// exception information the control filled in, becomes a SapError.

#include <initializer_list>
#include <string>

#include "ComVariant.h"

namespace sap::com {

class Dispatch
{
public:
    Dispatch() = default;
    // Takes over one reference.
    explicit Dispatch(IDispatch *adopted)
        : m_p(adopted)
    { }
    ~Dispatch() { reset(); }
    Dispatch(const Dispatch &other);
    Dispatch &operator=(const Dispatch &other);
    Dispatch(Dispatch &&other) noexcept;
    Dispatch &operator=(Dispatch &&other) noexcept;

    // A new object of a registered class: in process, then (when
    // outOfProcess) out of process.
    static Dispatch create(const CLSID &clsid, const char *what, bool outOfProcess = true);
    // The dispatch object a call handed back; SapError when it handed back none.
    static Dispatch fromResult(Variant &result, const char *what);

    IDispatch *get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // The same object through another interface (a dispatch interface).
    Dispatch query(const IID &iid, const char *what) const;

    // Case-insensitive member name to DISPID.
    DISPID member(const char16_t *name) const;

    // Arguments in the order the member declares them.
    Variant call(DISPID id, std::initializer_list<const VARIANT *> args = {}) const;
    Variant get(DISPID id, std::initializer_list<const VARIANT *> args = {}) const;
    void put(DISPID id, const VARIANT &value, std::initializer_list<const VARIANT *> args = {}) const;
    void putRef(DISPID id, const VARIANT &value) const;

    Variant call(const char16_t *name, std::initializer_list<const VARIANT *> args = {}) const
    {
        return call(member(name), args);
    }
    Variant get(const char16_t *name, std::initializer_list<const VARIANT *> args = {}) const
    {
        return get(member(name), args);
    }
    void put(
        const char16_t *name, const VARIANT &value, std::initializer_list<const VARIANT *> args = {}) const
    {
        put(member(name), value, args);
    }

private:
    void reset();
    Variant invoke(
        DISPID id, WORD flags, std::initializer_list<const VARIANT *> args, const VARIANT *value) const;

    IDispatch *m_p = nullptr;
};

// The error text of a failed call: what was called, the HRESULT in hex and
// the control's own description where it gave one.
std::string ComFailureText(const char *what, HRESULT result, const EXCEPINFO *info = nullptr);

} // namespace sap::com
