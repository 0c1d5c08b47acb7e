// SPDX-License-Identifier: MIT
#pragma once

namespace sapsim {

class ModuleCall;

// Implementations of the declared function modules. Each reads its imports
// from the call and writes exports and tables back, or raises.
namespace modules {

void rfcPing(ModuleCall &call);
void stfcConnection(ModuleCall &call);
void stfcStructure(ModuleCall &call);
void rfcSystemInfo(ModuleCall &call);
void rfcReadTable(ModuleCall &call);
void rfcGetFunctionInterface(ModuleCall &call);
void rfcGetStructureDefinition(ModuleCall &call);
void ddifFieldinfoGet(ModuleCall &call);
void bapiCompanyCodeGetList(ModuleCall &call);
void bapiCompanyCodeGetDetail(ModuleCall &call);
void bapiTransactionCommit(ModuleCall &call);

void kovLongName(ModuleCall &call);
void kovTwoStructs(ModuleCall &call);
void kovEcho(ModuleCall &call);
void kovNoParams(ModuleCall &call);
void kovNulChar(ModuleCall &call);
void rfcRaiseError(ModuleCall &call);
void kovBigTable(ModuleCall &call);
void kovTableTypes(ModuleCall &call);
void kovEdgeTypes(ModuleCall &call);
void kovDeep(ModuleCall &call);

} // namespace modules
} // namespace sapsim
