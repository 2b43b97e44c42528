// Precompiled for the libraries in the test build: the standard headers that most of their files
// include and that cost most of a small file's compile time to parse (<functional> and <algorithm>
// above all). Only outside headers belong here.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
