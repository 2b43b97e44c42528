// A test fixture on a freshly laid out main memory with default setup; each
// test must leave the arena consistent.
#pragma once

#include "McsArenaChecker.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

class McsMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(McsInitialize(), MCS_OK);
        SetupInitAll();
    }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        SetupInitAll();
        HandleHeapFreeAll();
    }
};
