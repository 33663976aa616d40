// The choices made of a published list: what the host is offered, and where a selected record
// moved to.

#include "exchange/OptionList.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace vantor;

TEST (OptionList, OffersOneChoicePerRecordOrThePlaceholder)
{
    // Values are positions 0 and 1 as floats, not the keys 7 and 8.
    const OptionList some ({ "A", "B" }, { 7, 8 }, "None");
    EXPECT_EQ (some.getNames(), (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ (some.getValues(), (std::vector<float> { 0.0f, 1.0f }));
    ASSERT_EQ (some.getOptions().size(), 2u);
    EXPECT_EQ (some.getOptions()[1].name, "B");
    EXPECT_FLOAT_EQ (some.getOptions()[1].value, 1.0f);
    EXPECT_EQ (some.getNumRecords(), 2);

    // An empty list offers only the placeholder, with value 0 and no records.
    const OptionList none ({}, {}, "None");
    EXPECT_EQ (none.getNames(), (std::vector<std::string> { "None" }));
    EXPECT_EQ (none.getValues(), (std::vector<float> { 0.0f }));
    EXPECT_EQ (none.getNumRecords(), 0);
}

TEST (OptionList, FindsTheLastRecordOfAKey)
{
    // Key 5 appears at positions 0 and 2, so positionOf returns 2. A key that is absent, such as 4
    // or the int64 maximum, returns the fallback.
    const OptionList list ({ "a", "b", "c", "d", "e" }, { 5, -3, 5, 9, std::numeric_limits<juce::int64>::min() }, "None");
    const struct
    {
        juce::int64 key;
        float position;
    } cases[] = { { 5, 2.0f }, { -3, 1.0f }, { 9, 3.0f }, { std::numeric_limits<juce::int64>::min(), 4.0f }, { 4, -1.0f },
                  { std::numeric_limits<juce::int64>::max(), -1.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (list.positionOf (c.key, -1.0f), c.position) << c.key;
    // An empty list returns the fallback, 0.5 here, even for key 0.
    EXPECT_FLOAT_EQ (OptionList ({}, {}, "None").positionOf (0, 0.5f), 0.5f);
}

TEST (OptionList, TellsTheKeyAtEachPosition)
{
    const OptionList list ({ "a", "b", "c" }, { 5, -3, 5 }, "None");
    // Positions outside the records, 3 and -1, give key 0.
    const std::pair<int, juce::int64> cases[] = { { 0, 5 }, { 1, -3 }, { 2, 5 }, { 3, 0 }, { -1, 0 } };
    for (const auto& [position, key] : cases)
        EXPECT_EQ (list.keyAt (position), key) << position;
    EXPECT_EQ (OptionList ({}, {}, "None").keyAt (0), 0) << "the placeholder stands for no record";
}
