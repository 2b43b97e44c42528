// Precompiled for the libraries in the test and fuzz builds: the standard headers that most of their
// files include and that cost most of a small file's compile time to parse (<functional> and
// <algorithm> above all). Only standard headers belong here: a project header precompiled into every
// file would let a file of a lower layer or folder compile on a higher one's header without
// including it, which the layers' check (tests/common/LayerIncludesTest.cpp) reads the includes for.
// The release build compiles without it, so every file still includes what it uses.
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
