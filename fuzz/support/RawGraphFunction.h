// Graph function items made straight from fuzzed bytes, for the targets that draw or trace them.
#pragma once

#include <string>

// Graph function n made of the bytes as its text behind a header, as a received image may
// hand it over, with one zero after them. The drawing takes the text the item store gives for
// it (none when its terminator is no token start).
void StoreRawGraphFunction(int n, const std::string& bytes);
