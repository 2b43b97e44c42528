/*
 * Both overloads ignore their arguments and return the same error number, and neither writes
 * through the key pointer.
 */
#include "calcsys/eval/ProgramPlaceholders.h"


namespace program_placeholders {
constexpr int kSystemError = 23;
} // namespace program_placeholders

int ProgramTableScreenPlaceholder(int*) { return program_placeholders::kSystemError; }

int ProgramTableScreenPlaceholder(int, int, int, int, int, int*) { return program_placeholders::kSystemError; }
