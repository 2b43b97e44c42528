// The evaluator against the vectors of the reference model of its binding
// rules (gen_eval_vectors.py): random expressions over small integers and
// the letters A=2, B=3, C=5, each with its exact value or error number.
#include "EvalText.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace eval_model_vector_test {

namespace {

// Reads expressions with their expected results from a text file and runs each through Evaluate.
// LoadVectors turns every line into a Vector holding the tokens and either an error number or a
// fraction; the test then compares ok flag, error code or decimal value. The letters must hold the
// values the vectors were made with.
struct Vector {
    std::string hex;
    EvalText tokens;
    bool isError = false;
    long double numerator = 0, denominator = 1;
    unsigned error = 0;
};

std::vector<Vector> LoadVectors()
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/eval/eval_vectors.txt");
    std::vector<Vector> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Vector v;
        std::string arrow, kind, rest;
        s >> v.hex >> arrow >> kind >> rest;
        // Two hex digits make one token byte, and the zero that ends a text is added afterwards:
        // 328933 becomes 2, plus, 3, end.
        for (std::size_t i = 0; i + 1 < v.hex.size(); i += 2)
            v.tokens.push_back(static_cast<TokByte>(std::stoi(v.hex.substr(i, 2), nullptr, 16)));
        v.tokens.push_back(0);
        if (kind == "error") {
            v.isError = true;
            v.error = static_cast<unsigned>(std::stoi(rest));
        } else {
            // The slash is required for whole values too, as in 14/1.
            const std::size_t slash = rest.find('/');
            v.numerator = std::stold(rest.substr(0, slash));
            v.denominator = std::stold(rest.substr(slash + 1));
        }
        out.push_back(v);
    }
    return out;
}

TEST(EvalModelVectors, EveryVectorEvaluatesAsTheModelSays)
{
    ASSERT_TRUE(ResetEvaluatorState());
    SetLetter('A', 2);
    SetLetter('B', 3);
    SetLetter('C', 5);
    const std::vector<Vector> vectors = LoadVectors();
    // A file that cannot be opened yields no vectors, and the loop below would then pass without
    // testing anything.
    ASSERT_GE(vectors.size(), 300u);
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.hex);
        const EvalOutcome o = Evaluate(v.tokens);
        if (v.isError) {
            EXPECT_EQ(o.ok, 0);
            EXPECT_EQ(ValueErrorCode(&o.value), v.error);
            continue;
        }
        ASSERT_EQ(o.ok, 1) << "error " << ValueErrorCode(&o.value);
        const double want = static_cast<double>(v.numerator / v.denominator);
        EXPECT_NEAR(AsDouble(o.value), want, 1e-9 * (1 + std::fabs(want)));
    }
    // There is no fixture here, so leaks are checked once for the whole run.
    EXPECT_EQ(HeapSlotsInUse(), 0);
}

} // namespace

}  // namespace eval_model_vector_test
