// SPDX-License-Identifier: MIT
#pragma once

#include "Description.h"
#include "WorkbenchSets.h"

namespace sap {
class DictionaryCatalog;
}

namespace actions {

// The two sides of the parameters: imports (imp, imps), exports (exp, exps).
enum class Side { Imports, Exports };

// Gives every parameter of the side whose reference type has components in
// the dictionary its component rows, and marks the parameter as a structure
// (store::StructureMarker). Deep components are noted in the description; an
// import's cannot be typed, and the imports take their types' value checks.
void ExpandStructures(
    Side side, const WorkbenchSets &sets, const sap::DictionaryCatalog &catalog, Description &described);

// The side's structures read afresh: all its types in one go and one logon.
void ReexpandStructures(Side side, const WorkbenchSets &sets, Description &described);

} // namespace actions
