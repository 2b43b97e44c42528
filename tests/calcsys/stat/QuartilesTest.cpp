// The quartiles and medians on their edge cases: the small counts, the
// frequency refusals, the weighted rules against the plain ones on the data
// repeated by their counts, Break at each stage, and no heap block left after
// any outcome.
#include "../numbers/ListArrays.h"

#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/Quartiles.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quartiles_test {

namespace {

// Covers the whole-number lists; data with fractions or complex elements is written out as texts
// instead, such as "0.5" or "2,1".
std::vector<std::string> Texts(std::initializer_list<int> values)
{
    std::vector<std::string> out;
    for (int v : values) out.push_back(std::to_string(v));
    return out;
}

// An expected result: a number text as Show gives it, or "ERR n" as it is.
std::string Want(const char* text) { return std::string(text).rfind("ERR", 0) == 0 ? text : Show(text); }

// The result's text by Show, or "ERR n".
std::string Result(int (*rule)(const complex_bcd*, complex_bcd*), const std::vector<std::string>& data)
{
    // The list belongs to the caller: the rule reads it and the release follows at once, before
    // the result is looked at. The answer must be 1 for a value and 0 for an error, so a rule
    // whose return disagrees with the cell it wrote fails here whatever text the test expects.
    const complex_bcd list = HeapList(data);
    complex_bcd out{};
    const int ok = rule(&list, &out);
    ValueReleaseTemp(&list);
    const std::string text = Show(out.re);
    EXPECT_EQ(ok, ValueErrorCode(&out) == 0 ? 1 : 0) << text;
    return text;
}

// The form of Result for a list with counts. Both operands are released here, after refusals too,
// because the rules leave them to the caller.
std::string Weighted(int (*rule)(const complex_bcd*, const complex_bcd*, complex_bcd*),
                     const std::vector<std::string>& data, const std::vector<std::string>& freq)
{
    const complex_bcd list = HeapList(data), counts = HeapList(freq);
    complex_bcd out{};
    const int ok = rule(&list, &counts, &out);
    ValueReleaseTemp(&list);
    ValueReleaseTemp(&counts);
    const std::string text = Show(out.re);
    EXPECT_EQ(ok, ValueErrorCode(&out) == 0 ? 1 : 0) << text;
    return text;
}

class Quartiles : public HeapArraysTest {
protected:
    // The Break test leaves its poll hook installed, so the hook goes first, then Break and the
    // queued keys. Otherwise a pending key press could end a computation of the next test with
    // error 1.
    void TearDown() override
    {
        SetBreakPollHook(nullptr);
        BreakDisable();
        KeyQueueReset();
        HeapArraysTest::TearDown();
    }
};

struct PlainCase {
    std::vector<std::string> data;
    const char* q1;
    const char* med;
    const char* q3;
};

TEST_F(Quartiles, HalvesOfSmallAndEvenAndOddCounts)
{
    // The median splits the sorted data, and with an odd count the middle value belongs to neither
    // half. For 1 to 9 the median is 5, the halves are 1 to 4 and 6 to 9, and the quartiles are
    // 2.5 and 7.5. A single value has no halves and stands for all three results. The unsorted
    // rows show that the rules sort for themselves.
    const PlainCase cases[] = {
        {Texts({1, 2, 3, 4, 5, 6, 7, 8}), "2.5", "4.5", "6.5"},
        {Texts({1, 2, 3, 4, 5, 6, 7, 8, 9}), "2.5", "5", "7.5"},
        {Texts({6, 5, 4, 3, 2, 1}), "2", "3.5", "5"},
        {Texts({1, 2, 3, 4, 5, 6, 7}), "2", "4", "6"},
        {Texts({5}), "5", "5", "5"},
        {Texts({2, 1}), "1", "1.5", "2"},
        {Texts({3, 1, 2}), "1", "2", "3"},
    };
    for (const PlainCase& c : cases) {
        EXPECT_EQ(Result(StatFirstQuartile, c.data), Want(c.q1)) << c.data.size();
        EXPECT_EQ(Result(StatMedian, c.data), Want(c.med)) << c.data.size();
        EXPECT_EQ(Result(StatThirdQuartile, c.data), Want(c.q3)) << c.data.size();
    }
}

TEST_F(Quartiles, EmptyComplexAndTooLongListsAreRefused)
{
    for (auto rule : {StatFirstQuartile, StatMedian, StatThirdQuartile}) {
        EXPECT_EQ(Result(rule, {}), "ERR 9");
        EXPECT_EQ(Result(rule, {"1", "2,1"}), "ERR 25");
    }
    // The length refusal differs by rule: with 1000 elements the third quartile gives error 3,
    // while the first still answers 3.
    const std::vector<std::string> thousand(1000, "3");
    EXPECT_EQ(Result(StatThirdQuartile, thousand), "ERR 3");
    EXPECT_EQ(Result(StatFirstQuartile, thousand), Show("3"));
}

// The lists differ in length in one case on purpose. The three results are numbers or "ERR n",
// both of which Want accepts.
struct WeightedCase {
    std::vector<std::string> data, freq;
    const char* q1;
    const char* med;
    const char* q3;
};

TEST_F(Quartiles, FrequenciesCountTheirValuesAndAreChecked)
{
    // Counts 2, 0, 0, 2 on 1 to 4 stand for 1, 1, 4, 4: the halves give 1 and 4, the median (1 +
    // 4) / 2 = 2.5. A count that is fractional, negative or 70000, or counts that are all zero,
    // give error 3; unequal lengths or empty lists give 9, a complex count 25.
    const WeightedCase cases[] = {
        {Texts({1, 2, 3, 4}), Texts({1, 1, 1, 1}), "1.5", "2.5", "3.5"},
        {Texts({1, 2, 3, 4}), Texts({2, 0, 0, 2}), "1", "2.5", "4"},
        {Texts({7}), Texts({1}), "7", "7", "7"},
        {Texts({1, 2, 3, 4}), {"0.5", "1", "1", "1"}, "ERR 3", "ERR 3", "ERR 3"},
        {Texts({1, 2, 3, 4}), Texts({-1, 1, 1, 1}), "ERR 3", "ERR 3", "ERR 3"},
        {Texts({1, 2, 3, 4}), Texts({70000, 1, 1, 1}), "ERR 3", "ERR 3", "ERR 3"},
        {Texts({1, 2}), Texts({0, 0}), "ERR 3", "ERR 3", "ERR 3"},
        {Texts({1, 2, 3}), Texts({1, 1}), "ERR 9", "ERR 9", "ERR 9"},
        {Texts({1, 2}), {"1", "1,1"}, "ERR 25", "ERR 25", "ERR 25"},
        {{}, {}, "ERR 9", "ERR 9", "ERR 9"},
    };
    for (const WeightedCase& c : cases) {
        EXPECT_EQ(Weighted(StatFirstQuartileWeighted, c.data, c.freq), Want(c.q1)) << c.q1;
        EXPECT_EQ(Weighted(StatMedianWeighted, c.data, c.freq), Want(c.med)) << c.med;
        EXPECT_EQ(Weighted(StatThirdQuartileWeighted, c.data, c.freq), Want(c.q3)) << c.q3;
    }
}

TEST_F(Quartiles, WholeNumberCountsGiveThePlainRuleOnTheRepeatedData)
{
    // The fixed seed makes each run replay the same 150 rounds, so a round number in a failure
    // message can be reproduced.
    std::mt19937 random(1290);
    for (int round = 0; round < 150; ++round) {
        const int n = 1 + int(random() % 12);
        std::vector<std::string> data, freq, repeated;
        for (int i = 0; i < n; ++i) {
            const int value = int(random() % 41) - 20;
            const int count = int(random() % 5);
            data.push_back(std::to_string(value) + "." + std::to_string(random() % 10));
            freq.push_back(std::to_string(count));
            // A value 3.5 with count 2 enters twice, one with count 0 not at all, so the plain
            // rule sees what the counts describe.
            for (int k = 0; k < count; ++k) repeated.push_back(data.back());
        }
        // With all counts zero the two sides differ by design: the weighted rules give error 3,
        // the plain ones error 9 for an empty list.
        if (repeated.empty()) continue;
        EXPECT_EQ(Weighted(StatFirstQuartileWeighted, data, freq), Result(StatFirstQuartile, repeated)) << round;
        EXPECT_EQ(Weighted(StatMedianWeighted, data, freq), Result(StatMedian, repeated)) << round;
        EXPECT_EQ(Weighted(StatThirdQuartileWeighted, data, freq), Result(StatThirdQuartile, repeated)) << round;
    }
}

// The Break key pressed at one poll of a computation.
int Polls = 0;
// Counted from 1. The test for equality pushes the key at one poll only, and -1 is never reached,
// so it means no press.
int PressAt = 0;
void PressAcAtPoll()
{
    if (++Polls == PressAt) PushKeyEvent(1, 1, 0);
}

// The number of Break polls a computation makes when nothing is pressed.
int PollsOf(const std::function<void()>& run)
{
    // Break and the queue are cleared before the hook goes in, so an old key cannot cut the count
    // short. The hook stays installed after the return.
    BreakDisable();
    KeyQueueReset();
    Polls = 0;
    PressAt = -1;
    SetBreakPollHook(PressAcAtPoll);
    run();
    return Polls;
}

TEST_F(Quartiles, BreakAtEveryPollEndsWithErrorOneAndFreesTheBuffers)
{
    const std::vector<std::string> data = Texts({9, 3, 7, 1, 5, 2, 8, 4, 6, 10, 12, 11});
    const std::vector<std::string> freq = Texts({1, 2, 0, 3, 1, 1, 2, 1, 1, 4, 1, 2});
    // Each run makes and frees its own operands, so a slot still in use afterwards can only come
    // from the rule.
    const std::vector<std::function<int(complex_bcd*)>> runs = {
        [&](complex_bcd* out) {
            const complex_bcd x = HeapList(data);
            const int ok = StatFirstQuartile(&x, out);
            ValueReleaseTemp(&x);
            return ok;
        },
        [&](complex_bcd* out) {
            const complex_bcd x = HeapList(data);
            const int ok = StatThirdQuartile(&x, out);
            ValueReleaseTemp(&x);
            return ok;
        },
        [&](complex_bcd* out) {
            const complex_bcd x = HeapList(data), f = HeapList(freq);
            const int ok = StatFirstQuartileWeighted(&x, &f, out);
            ValueReleaseTemp(&x);
            ValueReleaseTemp(&f);
            return ok;
        },
        [&](complex_bcd* out) {
            const complex_bcd x = HeapList(data), f = HeapList(freq);
            const int ok = StatThirdQuartileWeighted(&x, &f, out);
            ValueReleaseTemp(&x);
            ValueReleaseTemp(&f);
            return ok;
        },
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        complex_bcd out{};
        // The run without a press gives the number of polls; the loop below then repeats the same
        // work and presses the key at each of them in turn.
        const int polls = PollsOf([&] { runs[r](&out); });
        // Copying (or checking), sorting and walking each poll.
        ASSERT_GE(polls, 3) << r;
        for (int at = 1; at <= polls; ++at) {
            // The key pushed in the previous pass has to go first, or this run could stop before
            // poll number at.
            BreakDisable();
            KeyQueueReset();
            SetBreakPollHook(PressAcAtPoll);
            Polls = 0;
            PressAt = at;
            out = complex_bcd{};
            EXPECT_EQ(runs[r](&out), 0) << r << " at poll " << at;
            EXPECT_EQ(ValueErrorCode(&out), 1u) << r << " at poll " << at;
            EXPECT_EQ(UsedHeapSlots(), 0) << r << " at poll " << at;
        }
    }
}

} // namespace

} // namespace quartiles_test
