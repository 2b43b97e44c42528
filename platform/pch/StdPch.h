// Precompiled for the libraries in the test build: the standard headers that most of their files
// include and that cost most of a small file's compile time to parse (<functional> and <algorithm>
// above all), and the project headers that most files of the calculator system include. The fuzz
// build uses it too; the release build compiles without it, so every file still includes what it uses.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "common/Messages.h"
