// A width and a height.
#pragma once

// Holds two integers, both zero by default, and compares equal only when both of them match.
struct CSize {
    int cx = 0;
    int cy = 0;

    CSize() = default;
    CSize(int width, int height) : cx(width), cy(height) {}
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(const CSize& a, const CSize& b) { return !(a == b); }
};
