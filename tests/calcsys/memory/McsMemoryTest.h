// A test fixture on a freshly laid out main memory with default setup and
// all-zero letter variables; each test must leave the arena consistent.
#pragma once

#include "McsArenaChecker.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

#include <cstring>

class McsMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearLetters();
        ASSERT_EQ(McsInitialize(), MCS_OK);
        SetupInitAll();
    }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        SetupInitAll();
        ClearLetters();
        HandleHeapFreeAll();
    }

private:
    // McsInitialize zeroes only each letter's real cell, so an imaginary half
    // written by an earlier test would survive it; tests that compare the
    // letters' bytes need all 696 of them fresh.
    static void ClearLetters() { std::memset(AlphaMemory, 0, sizeof AlphaMemory); }
};
