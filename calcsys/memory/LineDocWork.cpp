// The line documents' saved state.
#include "calcsys/memory/LineDocWork.h"

LineDocWorkState LineDocWork;
