// Calls into the test, interval and distribution screens that are not built yet.
#pragma once

#include "calcsys/stat/TestParams.h"

// Stands for the driver of a test, interval or distribution command: shows
// System ERROR and returns -2, as a screen left with EXIT does.
int TestDriverPlaceholder(StatTestParams* record);
