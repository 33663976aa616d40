/*
 * Checks IdLookup against std::set, which serves as the reference answer. Each built lookup must
 * report every listed id as present, and its count must match the set's for a fixed group of probe
 * ids. Repeats therefore count as one. When a lookup grows by insert, the return value must equal
 * whether the set gained the id. The lists cover empty input, repeats, zero, the int64 extremes
 * and thousands of ids.
 */
#include "model/IdLookup.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace vantor;

TEST (IdLookup, AnswersAsAStandardSetForEveryKindOfId)
{
    const auto lowest = std::numeric_limits<juce::int64>::min();
    const auto highest = std::numeric_limits<juce::int64>::max();

    juce::Array<juce::int64> many;
    // One id in three is dense and the others are spread 4096 apart. For example, i = 1 gives
    // 104096 and i = 3 gives 100003. So 100001 and 99999 are near misses, and 100000 + 4999 * 4096
    // is the largest hit.
    for (juce::int64 i = 0; i < 5000; ++i)
        many.add (100000 + i * (i % 3 == 0 ? 1 : 4096));

    const juce::Array<juce::int64> lists[] = { {}, { 0 }, { 5, 5, 5 }, { -1, lowest, highest, 0, 1 }, many };
    const juce::int64 probes[] = { 0, 1, -1, 5, lowest, highest, 100000, 100001, 104096, 99999, 100000 + 4999 * 4096 };

    for (const auto& ids : lists)
    {
        const IdLookup lookup (ids);
        const std::set<juce::int64> expected (ids.begin(), ids.end());
        for (const auto id : ids)
            EXPECT_TRUE (lookup.contains (id)) << id;
        for (const auto id : probes)
            EXPECT_EQ (lookup.count (id), expected.count (id)) << id << " in a list of " << ids.size();
    }
    // A default-constructed lookup holds nothing, not even 0.
    EXPECT_FALSE (IdLookup().contains (0));
}

TEST (IdLookup, GrowsIdByIdAsAStandardSet)
{
    // Repeats, the id an empty slot holds, the extremes, and enough ids to grow many times.
    juce::Array<juce::int64> ids { 7, 0, 7, std::numeric_limits<juce::int64>::min(), 0, -7 };
    for (juce::int64 i = 0; i < 3000; ++i)
        ids.add ((i % 5 == 0 ? -i : i) * 65536);

    // The lookup starts out holding 7, so inserting 7 first must return false, just as std::set
    // does.
    IdLookup grown (juce::Array<juce::int64> { 7 });
    std::set<juce::int64> expected { 7 };
    for (const auto id : ids)
    {
        EXPECT_EQ (grown.insert (id), expected.insert (id).second) << id;
        EXPECT_TRUE (grown.contains (id)) << id;
    }
    for (const auto id : ids)
        EXPECT_TRUE (grown.contains (id)) << id;
    // These ids sit right beside stored ones but were never inserted.
    for (const auto id : { juce::int64 { 1 }, juce::int64 { -1 }, juce::int64 { 65537 }, std::numeric_limits<juce::int64>::max() })
        EXPECT_FALSE (grown.contains (id)) << id;
}
