// A context on the INIT window with graphs written as texts and drawn, which
// the trace and G-Solve tests run their loops on.
#pragma once

#include "GraphTestSupport.h"

#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreenOutput.h"

#include <gtest/gtest.h>

#include <vector>

struct Scene {
    std::vector<EvalText> texts;
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};

    void Add(const char* text, std::uint32_t type = kGraphKindY)
    {
        texts.push_back(Tokens(text));
        const std::size_t i = texts.size() - 1;
        table[i].type = type;
        table[i].style = kPenNormal;
        table[i].components = 1;
    }
    // Loads the window and draws every graph.
    void Draw(std::uint8_t mode1 = kMode1Coord)
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            table[i].text = texts[i].data();
        ctx.table = table;
        ctx.mode1 = mode1;
        ctx.mode0 = static_cast<std::uint8_t>(1 << kMode0AngleShift);
        ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
        ASSERT_EQ(PrepareGraphPlanes(&ctx), 0);
        ASSERT_EQ(DrawGraphs(&ctx), 0);
        RefreshGraphScreen(&ctx);
    }
};
