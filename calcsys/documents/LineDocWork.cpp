// The line documents' saved state.
#include "calcsys/documents/LineDocWork.h"

LineDocWorkState LineDocWork;
