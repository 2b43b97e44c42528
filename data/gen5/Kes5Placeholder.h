// Stand-in for the generation-5 data classes that are not built yet: the algebra and CAS variable
// items, the dynamic-graph memories, the functions, graph functions, graph memories and pictures,
// the setup records, the add-ins and the memory backups. The class choices call it under the name of
// the class they want; until a class exists it answers null (no object), so its headers are declined
// on a link and end or fail a file like any header without a class. Each class removes its name here
// when it lands and is constructed directly.
#pragma once

class CKesmoObject5;

namespace Kes5Placeholder {
enum PendingClass : int {
    AlgebraAns,
    AlgebraEqn,
    AlgebraInputReplay,
    AlgebraOutputReplay,
    CasVarMemory,
    DynaGraphMemory,
    DynaMemory,
    GraphMemory,
    RecursionFunction,
    GraphFunction,
    FunctionMemory,
    Picture,
    Special,
    BackUp,
    Addin,
};
// A new empty object of the class: null while that class is not built.
CKesmoObject5* ConstructPendingClass(PendingClass which);
} // namespace Kes5Placeholder
