// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "NwRfcLibrary.h"
#include "sap/TransportInterface.h"

// Values between the workbench's text forms (the same as over SOAP-RFC: CHAR
// without trailing blanks, NUMC digits, DATS YYYYMMDD, TIMS HHMMSS, integers
// and packed numbers in decimal with the sign first, floats in their shortest
// form, RAW as upper-case hex) and the library's typed getters and setters.
// SAP_UC is UTF-16, like sap::Text: text passes without a code page.
namespace sap::nwrfc {

// The type of a parameter or field, as its description gives it.
struct FieldType
{
    ::nwrfc::RFCTYPE type = ::nwrfc::RFCTYPE_CHAR;
    unsigned nucLength = 0; // bytes in a non-Unicode layout: characters of CHAR and NUMC
    unsigned decimals = 0;
};

// Text of the library's SAP_UC strings.
Text FromUc(const ::nwrfc::SAP_UC *text);
Text FromUc(const ::nwrfc::SAP_UC *text, std::size_t length);
const ::nwrfc::SAP_UC *Uc(const Text &text);

// Why a call of the library failed: its key and message.
std::string Describe(const ::nwrfc::RFC_ERROR_INFO &info);

// The value rule (sap/ValueRule.h) for a value of the type; throws
// sap::SapError naming place when the field cannot hold the value exactly.
void RequireValue(const FieldType &type, const Text &place, const Text &display);

// Sets the named field or parameter of a container. Throws sap::SapError when
// the text is no value of the type or the library refuses it.
void SetValue(const Api &api, ::nwrfc::DATA_CONTAINER_HANDLE container, const Text &name,
    const FieldType &type, const Text &display);
// Reads it in display form; the empty text stands for an initial CHAR.
Text GetValue(
    const Api &api, ::nwrfc::DATA_CONTAINER_HANDLE container, const Text &name, const FieldType &type);

} // namespace sap::nwrfc
