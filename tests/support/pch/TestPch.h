// Precompiled for every test program: GoogleTest and the standard headers most tests include.
// Only outside headers belong here, so that a change to the project's own headers never
// rebuilds the precompiled header.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
