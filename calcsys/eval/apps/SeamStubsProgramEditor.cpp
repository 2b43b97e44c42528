// Link stand-ins for the program editor until it is built; the builder deletes this file.
#include "calcsys/eval/apps/ProgramEditor.h"

int ProgramEditLoop(std::uint32_t, ProgramListWindow*) { return 0; }
TokByte* RefreshTextPointer(const ProgramListNode*, std::uint32_t* size)
{
    *size = 0;
    return nullptr;
}
