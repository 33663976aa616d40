/*
 * Tests the Slice and Screen values and the TextNumbers parsing they rely on. The tests cover a
 * slice's outline and centre, the ValueTree form both types write and read back through XML text,
 * how missing or malformed properties read, and the atol and strtod style rules for numbers in
 * text. makeSlice sets every slice field away from its default, so a round trip shows which fields
 * survive. flip and fixture are not part of the tree form and read back as defaults.
 */
#include "ExactForm.h"
#include "setup/Screen.h"
#include "keys/DocumentIds.h"
#include "io/TextNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantor;

namespace
{
juce::Path rectangle (float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle (x, y, w, h);
    return p;
}

// The mask runs a cubic and then a line, so the round trip covers both segment kinds.
Slice makeSlice (bool withMask)
{
    Slice s;
    s.name = juce::String::fromUTF8 (u8"Fl\u00e4che 1");
    s.uniqueId = 1234567890123LL;
    s.enabled = false;
    s.flip = 2;
    s.fixture = "Par";
    s.inputRect = rectangle (10, 20, 100, 50);
    s.inputOrientation = 0.5f;
    if (withMask)
    {
        s.mask.startNewSubPath (0, 0);
        s.mask.cubicTo (10, 0, 20, 10, 30, 30);
        s.mask.lineTo (0, 40);
        s.mask.closeSubPath();
    }
    s.output = rectangle (0, 0, 64, 32);
    s.outputOrientation = -0.25f;
    return s;
}
} // namespace

TEST (Slice, OutlineIsTheMaskWhenThereIsOneWhileTheCentreStaysOnTheRectangle)
{
    const auto plain = makeSlice (false);
    EXPECT_EQ (plain.getOutline(), plain.inputRect);

    const auto masked = makeSlice (true);
    EXPECT_EQ (masked.getOutline(), masked.mask);
    // The centre stays on the 10,20,100,50 input rectangle whatever the mask is: 10 + 50 = 60 and
    // 20 + 25 = 45.
    EXPECT_EQ (masked.getCentre(), juce::Point<float> (60.0f, 45.0f));
}

TEST (Slice, TreeFormRoundTripsThroughXmlTextExceptSetupOnlyFields)
{
    for (bool withMask : { false, true })
    {
        const auto original = makeSlice (withMask);
        const auto tree = original.toValueTree();
        // The mask child is written only when there is a mask, and the children run from inputRect
        // first to output last.
        EXPECT_EQ (tree.getChildWithName (DocumentIds::inputMask).isValid(), withMask);
        EXPECT_EQ (tree.getChild (0).getType().toString(), "inputRect");
        EXPECT_EQ (tree.getChild (tree.getNumChildren() - 1).getType().toString(), "output");

        const auto back = Slice::fromValueTree (juce::ValueTree::fromXml (tree.toXmlString()));
        EXPECT_EQ (back.name, original.name);
        EXPECT_EQ (back.uniqueId, original.uniqueId);
        EXPECT_EQ (back.enabled, original.enabled);
        EXPECT_EQ (back.inputRect.toString(), original.inputRect.toString());
        EXPECT_FLOAT_EQ (back.inputOrientation, original.inputOrientation);
        EXPECT_EQ (back.mask.toString(), original.mask.toString());
        EXPECT_EQ (back.output.toString(), original.output.toString());
        EXPECT_FLOAT_EQ (back.outputOrientation, original.outputOrientation);
        // flip and fixture are not written to the tree, so they read back as 0 and empty.
        EXPECT_EQ (back.flip, 0);
        EXPECT_TRUE (back.fixture.isEmpty());
    }
}

TEST (Slice, MissingValuesReadAsDefaults)
{
    const auto s = Slice::fromValueTree (juce::ValueTree (DocumentIds::slice));
    EXPECT_TRUE (s.name.isEmpty());
    EXPECT_EQ (s.uniqueId, 0);
    // A tree with no enabled property reads as disabled.
    EXPECT_FALSE (s.enabled);
    EXPECT_TRUE (s.inputRect.isEmpty());
    EXPECT_TRUE (s.output.isEmpty());
}

TEST (Slice, ExponentsTooLongForJucesIntArithmeticReadAsInfinityOrZero)
{
    juce::ValueTree tree (DocumentIds::slice);
    juce::ValueTree input (DocumentIds::inputRect);
    // The exponents are too long to parse as they are, so they are cut: the positive one yields
    // infinity and the negative one yields zero.
    input.setProperty (DocumentIds::path, "m 1e99999999999 0 l 1 1", nullptr);
    input.setProperty (DocumentIds::orientation, "1e-99999999999", nullptr);
    tree.appendChild (input, nullptr);

    const auto slice = Slice::fromValueTree (tree);
    EXPECT_TRUE (std::isinf (slice.inputRect.getBounds().getRight()));
    EXPECT_EQ (slice.inputOrientation, 0.0f);
}

TEST (Screen, TreeFormHasPropertiesInOrderThenSlices)
{
    Screen screen;
    screen.uniqueId = 77;
    screen.name = "Main";
    screen.enabled = false;
    screen.outputWidth = 1920;
    screen.outputHeight = 1080;
    screen.slices.add (makeSlice (false), makeSlice (true));

    const auto tree = screen.toValueTree();
    // Four properties, with uniqueId first and outputRes last; the resolution is stored as a
    // single "width, height" text.
    ASSERT_EQ (tree.getNumProperties(), 4);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "uniqueId");
    EXPECT_EQ (tree.getPropertyName (3).toString(), "outputRes");
    EXPECT_EQ (tree[DocumentIds::outputRes].toString(), "1920, 1080");

    const auto back = Screen::fromValueTree (juce::ValueTree::fromXml (tree.toXmlString()));
    EXPECT_EQ (back.uniqueId, 77);
    EXPECT_EQ (back.name, "Main");
    EXPECT_FALSE (back.enabled);
    EXPECT_EQ (back.outputWidth, 1920);
    EXPECT_EQ (back.outputHeight, 1080);
    ASSERT_EQ (back.slices.size(), 2);
    EXPECT_EQ (back.slices[1].mask.toString(), screen.slices[1].mask.toString());
}

TEST (Screen, StoredFormIsWhatTheDocumentReadsOfTheSameTree)
{
    Screen screen;
    screen.uniqueId = -9;
    screen.name = juce::String::fromUTF8 (u8"B\u00fchne");
    screen.outputWidth = -5;
    screen.outputHeight = 2160;
    screen.slices.add (makeSlice (false), makeSlice (true));
    auto& odd = screen.slices.getReference (1);
    // A scale by a third plus tiny offsets gives values that do not print exactly. The output gets
    // even-odd winding and a point at infinity and minus zero. Together these test that the stored
    // form matches, bit for bit, what reading the tree gives.
    odd.inputRect.applyTransform (juce::AffineTransform::scale (1.0f / 3.0f).translated (-0.0001f, 1.0e-6f));
    odd.output.setUsingNonZeroWinding (false);
    odd.output.lineTo (std::numeric_limits<float>::infinity(), -0.0f);

    Screen stored;
    stored.slices.add (makeSlice (true)); // whatever it held before is replaced
    // toValueTree (stored) also fills stored with the screen as the tree holds it, and exactForm
    // compares that with what fromValueTree reads back.
    const auto tree = screen.toValueTree (stored);
    const auto read = Screen::fromValueTree (tree);

    EXPECT_TRUE (tree.isEquivalentTo (screen.toValueTree()));
    EXPECT_EQ (test::exactForm (stored), test::exactForm (read));
    EXPECT_EQ (read.slices.getReference (1).flip, 0);
}

TEST (Screen, OutputResolutionParsing)
{
    struct Case { const char* text; int width; int height; };
    // Width and height are each read with atol rules on either side of the comma. A missing height
    // reads 0, leading spaces and trailing letters are skipped, and a non-number on one side reads
    // 0 without affecting the other side.
    const Case cases[] = {
        { "1920, 1080", 1920, 1080 },
        { "1920", 1920, 0 },
        { "", 0, 0 },
        { " 800,600px", 800, 600 },
        { "abc, 12", 0, 12 },
        { "-5,  +7", -5, 7 },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree tree (DocumentIds::screen);
        tree.setProperty (DocumentIds::outputRes, c.text, nullptr);
        const auto screen = Screen::fromValueTree (tree);
        EXPECT_EQ (screen.outputWidth, c.width) << c.text;
        EXPECT_EQ (screen.outputHeight, c.height) << c.text;
    }
}

TEST (Screen, EveryChildIsReadAsASliceWhateverItsType)
{
    juce::ValueTree tree (DocumentIds::screen);
    tree.appendChild (juce::ValueTree (DocumentIds::slice), nullptr);
    tree.appendChild (juce::ValueTree ("something"), nullptr);
    // The child's type is not checked, so a child named something still becomes a slice.
    EXPECT_EQ (Screen::fromValueTree (tree).slices.size(), 2);
}

TEST (TextNumbers, FollowsAtolRulesIn64Bits)
{
    struct Case { const char* text; juce::int64 value; };
    // Values past the 64-bit range clamp to the maximum rather than wrapping, and a sign followed
    // by a space reads 0. parseLeadingInt clamps 5000000000 to the 32-bit maximum.
    const Case cases[] = {
        { "42", 42 }, { "  42abc", 42 }, { "-17", -17 }, { "+8", 8 }, { "abc", 0 }, { "", 0 },
        { "- 3", 0 }, { "9223372036854775807", 9223372036854775807LL },
        { "99999999999999999999", 9223372036854775807LL }, { "5000000000", 5000000000LL },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TextNumbers::parseLeadingInt64 (c.text), c.value) << c.text;
    EXPECT_EQ (TextNumbers::parseLeadingInt ("5000000000"), 2147483647);
}

TEST (TextNumbers, ReadsLeadingDecimalNumbersAsStrtodDoes)
{
    struct Case { const char* text; double value; };
    // Hex is not read, so "0x10" gives 0, and an overflowing "1e999" reads 0 here, while "nan" and
    // "-inf" come through as such.
    const Case cases[] = {
        { "1.5", 1.5 }, { "  -2.25e2px", -225.0 }, { "+3", 3.0 }, { "+-3", 0.0 }, { ".5", 0.5 },
        { "7.", 7.0 }, { "abc", 0.0 }, { "", 0.0 }, { "0x10", 0.0 }, { "1e999", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TextNumbers::parseLeadingDouble (c.text), c.value) << c.text;
    EXPECT_TRUE (std::isnan (TextNumbers::parseLeadingDouble ("nan")));
    EXPECT_TRUE (std::isinf (TextNumbers::parseLeadingDouble ("-inf")));
}

TEST (TextNumbers, CutsExponentsTooLongForJucesIntArithmetic)
{
    struct Case { const char* text; const char* bounded; };
    // A run of exponent digits that is still longer than nine after its leading zeros is replaced
    // by 999999999, keeping the e and its sign; a run such as 1e00000000000000001, which is one
    // digit after its zeros, stays. "e- 12345678901" has a space after the sign, so it is no
    // exponent and is left alone.
    const Case cases[] = {
        { "1e99999999999", "1e999999999" },
        { "m 5E-0000000000123456789012 3", "m 5E-999999999 3" },
        { "1e+12345678901e12345678901", "1e+999999999e999999999" },
        { "e12345678901 x", "e999999999 x" },
        { "1e123456789", "1e123456789" },
        { "1e00000000000000001", "1e00000000000000001" },
        { "12345678901234 e- 12345678901", "12345678901234 e- 12345678901" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TextNumbers::withBoundedExponents (c.text), juce::String (c.bounded)) << c.text;

    // After bounding, getDoubleValue gives infinity or zero as the size of the exponent implies.
    EXPECT_TRUE (std::isinf (TextNumbers::withBoundedExponents ("1e99999999999").getDoubleValue()));
    EXPECT_EQ (TextNumbers::withBoundedExponents ("1e-99999999999").getDoubleValue(), 0.0);
}

TEST (TextNumbers, ReadsValuesOfEveryTypeAsDoublesAsJuceDoes)
{
    // doubleOf must match juce::var's own conversion to double for ints, int64, doubles, bools,
    // strings and a void var.
    const juce::var values[] = { 42, juce::int64 (1) << 40, 2.75, true, "12", "  -3.5x", "+5", "1.5e2", "", "1e300", juce::var() };
    for (const auto& value : values)
        EXPECT_EQ (TextNumbers::doubleOf (value), static_cast<double> (value)) << value.toString();
    EXPECT_TRUE (std::isinf (TextNumbers::doubleOf ("-1e99999999999")));
}
