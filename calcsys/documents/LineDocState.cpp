// The line documents' saved state.
#include "calcsys/documents/LineDocState.h"

LineDocWorkState LineDocState;
