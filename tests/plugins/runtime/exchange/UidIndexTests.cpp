// The flat index of known slice uids: every uid it was made of is found at its place, and no
// other, whatever the values (the edges of 64 bits, runs that share hash bits, many or none).

#include "exchange/UidIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace vantor;

namespace
{
constexpr auto lowest = std::numeric_limits<juce::int64>::min();
constexpr auto highest = std::numeric_limits<juce::int64>::max();

std::vector<juce::int64> run (juce::int64 first, juce::int64 step, int count)
{
    std::vector<juce::int64> uids;
    for (int i = 0; i < count; ++i)
        uids.push_back (first + step * i);
    return uids;
}
} // namespace

TEST (UidIndex, FindsEachUidAtItsPlaceAndNoOther)
{
    const std::vector<std::vector<juce::int64>> cases {
        {},
        { 0 },
        { lowest, -1, 0, 1, highest },
        run (1000, 1, 2000),
        run (0, juce::int64 (1) << 40, 3000), // the same low bits throughout
        run (-5000, 7, 100000),
    };
    for (const auto& uids : cases)
    {
        const UidIndex index (uids);
        ASSERT_EQ (index.size(), static_cast<int> (uids.size()));
        const std::set<juce::int64> known (uids.begin(), uids.end());
        for (size_t i = 0; i < uids.size(); ++i)
            ASSERT_EQ (index.positionOf (uids[i]), static_cast<int> (i)) << uids[i];
        for (const auto uid : { lowest, lowest + 1, juce::int64 (-1), juce::int64 (0), juce::int64 (2), juce::int64 (999), juce::int64 (3001),
                                juce::int64 (1) << 41, highest - 1, highest })
            EXPECT_EQ (index.positionOf (uid) >= 0, known.count (uid) != 0) << uid << " of " << uids.size();
    }
}
