// What the line-document tests share: a fixture over an empty main memory
// with known result settings, documents stored and read back whole, and the
// bodies of input, text and result lines built byte by byte.
#pragma once

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocWork.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"
#include "platform/Endian.h"
#include "tests/support/LineDocumentBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace linedoc {

// The format block's settings bytes under the fixture's settings: Display 1,
// Frac Result 1, Complex Mode 2, Angle 1.
constexpr std::uint8_t kDisplay = 1;
constexpr std::uint8_t kModes = 1 | 2 << 2 | 1 << 5;

inline Bytes Sized(std::uint16_t width, std::uint16_t height, std::size_t size)
{
    Bytes out(size, 0);
    StoreLE16(out.data(), width);
    StoreLE16(out.data() + 2, height);
    return out;
}

inline Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Line In(const std::string& text, std::uint16_t width = 6, std::uint16_t height = 8)
{
    return {LINE_INPUT, Join(Sized(width, height, 8), PaddedText(text))};
}
inline Line Txt(const std::string& text) { return {LINE_PLAIN_TEXT, PaddedText(text)}; }
inline Line Math(const std::string& text, std::uint16_t width, std::uint16_t height)
{
    return {LINE_MATH_TEXT, Join(Sized(width, height, 4), PaddedText(text))};
}
inline Line Sep() { return {LINE_SEPARATOR, PaddedText("")}; }
inline Line Title(const std::string& text) { return {LINE_TITLE, PaddedText(text)}; }

// A result line: the value (handle cleared), a fresh format block, the cells.
inline Line Res(const complex_bcd& value, const Bytes& cells = {})
{
    Bytes body(24 + 20, 0);
    std::memcpy(body.data(), &value, 24);
    if ((value.re.b[0] & 0x70) == 0x20 || (value.re.b[0] & 0x70) == 0x30)
        std::memset(body.data() + 8, 0, 4);
    body[24 + 18] = kDisplay;
    body[24 + 19] = kModes;
    return {LINE_RESULT, Join(body, cells)};
}

// The head of a stored list or matrix value (no handle).
inline complex_bcd RefHead(std::uint8_t kind, std::uint16_t count, std::uint16_t columns)
{
    complex_bcd v{};
    v.re.b[0] = kind;
    StoreLE16(v.re.b + 2, count);
    StoreLE16(v.re.b + 4, columns);
    return v;
}

class LineDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedSetup_, SetupArea, sizeof savedSetup_);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        LineDocWork = LineDocWorkState{};
        LineDocState.modified = false;
        LineDocState.answerPending = false;
        LineDocState.filePath = nullptr;
        SetupSetByte(43, kDisplay);
        SetupSetByte(87, 1);
        SetupSetByte(42, 2);
        SetupSetByte(SETUP_ANGLE, 1);
        ErrorBoxResetRecord();
    }
    void TearDown() override
    {
        LineDocWork = LineDocWorkState{};
        LineDocState.filePath = nullptr;
        BreakDisable();
        std::memcpy(SetupArea, savedSetup_, sizeof savedSetup_);
        McsInitialize();
    }

    static const char* FolderOf(const char* name) { return std::strcmp(name, "MIRT1") == 0 ? "@MIRT" : "@RUNMAT"; }
    // Stores the document and makes it the open one, cursor on `current`.
    static void Put(const char* name, const Bytes& doc, std::uint32_t current = 0)
    {
        McsDeleteItem(FolderOf(name), name);
        ASSERT_EQ(McsWriteItem(FolderOf(name), name, 0xD4, std::uint32_t(doc.size()), doc.data()), MCS_CORE_OK);
        ASSERT_TRUE(LineDocState.SetDocument(FolderOf(name), name));
        LineDocState.SetCurrentLine(current);
    }
    static Bytes Item(const char* name)
    {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (McsLookupItem(FolderOf(name), name, nullptr, nullptr, &data, &size) != MCS_CORE_OK)
            return {};
        return Bytes(data, data + size);
    }
    // Leaves between n - 3 and n bytes of main memory free.
    static void LeaveFree(std::uint32_t n)
    {
        ASSERT_EQ(McsCreateByName("@RUNMAT", "FILLER", 4, "\0\0\0"), MCS_OK);
        std::uint32_t total = 0, used = 0, free = 0;
        McsMemoryInfo(&total, &used, &free);
        ASSERT_GT(free, n);
        ASSERT_EQ(McsInsertByName("@RUNMAT", "FILLER", (free - n + 3) & ~3u, nullptr, 4), MCS_OK);
        McsMemoryInfo(&total, &used, &free);
        ASSERT_LE(free, n);
    }

private:
    std::uint8_t savedSetup_[kSetupSize];
};

} // namespace linedoc
