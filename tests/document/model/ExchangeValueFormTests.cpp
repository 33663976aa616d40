#include "model/ExchangeValueForm.h"

#include "io/ValueTreeStreamWriter.h"
#include "keys/DocumentIds.h"
#include "setup/Slice.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using namespace vantor;

namespace
{
/** A value's exact form: its type and every bit, as the exchange files hold it. */
juce::MemoryBlock bytesOf (const juce::var& value)
{
    ValueTreeStreamWriter writer (16);
    writer.writeValue (value);
    return writer.takeBytes();
}

/** The value as a project read back from its XML holds it. */
juce::var asProjectText (const juce::var& value)
{
    return value.toString();
}

/** A number written so that every bit of it shows. */
std::string hexOf (double value)
{
    std::ostringstream text;
    text << std::hexfloat << value;
    return text.str();
}
} // namespace

// Whatever form the document holds a value in, the files get the form a new document gives it.
TEST (ExchangeValueForm, TheProjectsTextOfANewDocumentsValueGivesThatValueBack)
{
    const auto lowest = std::numeric_limits<juce::int64>::min();
    const auto highest = std::numeric_limits<juce::int64>::max();
    struct Case
    {
        juce::Identifier property;
        juce::var fresh;
    };
    std::vector<Case> cases {
        { DocumentIds::uniqueId, juce::int64 (0) }, { DocumentIds::uniqueId, juce::int64 (1634128367239) },
        { DocumentIds::uniqueId, lowest }, { DocumentIds::uid, highest }, { DocumentIds::uid, juce::int64 (-5) },
        { DocumentIds::last, 15 }, { DocumentIds::last, 0 }, { DocumentIds::index, 1023 },
        { DocumentIds::index, std::numeric_limits<int>::min() },
        { DocumentIds::id, juce::String ("-77") }, { DocumentIds::name, juce::String ("12") },
        { DocumentIds::path, juce::String ("m 0 0 l 10 0 z") },
    };
    // Rotations are floats widened: every range of JUCE's text of a double, the signs, zero.
    juce::Random random (31);
    for (const float magnitude : { 0.0f, 1.0e-30f, 3.0e-6f, 2.0e-4f, 0.004f, 0.07f, 0.5f, 3.14159265f, 42.0f,
                                   777.7f, 5432.1f, 65432.1f, 999999.9f, 1.0e7f, 3.0e38f })
    {
        for (const float sign : { 1.0f, -1.0f })
            cases.push_back ({ DocumentIds::orientation, static_cast<double> (sign * magnitude) });
        cases.push_back ({ DocumentIds::orientation, static_cast<double> (magnitude * (0.5f + 0.5f * random.nextFloat())) });
    }
    for (int i = 0; i < 200; ++i)
        cases.push_back ({ DocumentIds::orientation, static_cast<double> ((random.nextFloat() - 0.5f) * 6.3f) });

    for (const auto& c : cases)
    {
        const auto expected = bytesOf (c.fresh);
        EXPECT_EQ (bytesOf (ExchangeValueForm::of (c.property, c.fresh)), expected) << c.property.toString() << " " << c.fresh.toString();
        EXPECT_EQ (bytesOf (ExchangeValueForm::of (c.property, asProjectText (c.fresh))), expected)
            << c.property.toString() << " " << c.fresh.toString();
    }
}

TEST (ExchangeValueForm, TextThatIsNoSuchNumberAndValuesOfOtherKeysStayAsHeld)
{
    struct Case
    {
        const char* what;
        juce::Identifier property;
        juce::var held;
        juce::var written;
    };
    const Case cases[] = {
        { "leading zero", DocumentIds::uniqueId, juce::String ("007"), juce::String ("007") },
        { "plus sign", DocumentIds::uid, juce::String ("+1"), juce::String ("+1") },
        { "minus zero", DocumentIds::uniqueId, juce::String ("-0"), juce::String ("-0") },
        { "blank", DocumentIds::uniqueId, juce::String (" 5"), juce::String (" 5") },
        { "beyond 64 bits", DocumentIds::uniqueId, juce::String ("9223372036854775808"), juce::String ("9223372036854775808") },
        { "empty", DocumentIds::uniqueId, juce::String(), juce::String() },
        { "beyond an int", DocumentIds::last, juce::String ("2147483648"), juce::String ("2147483648") },
        { "a number with more", DocumentIds::index, juce::String ("3x"), juce::String ("3x") },
        { "a rotation read as its float", DocumentIds::orientation, juce::String ("0.1"), static_cast<double> (0.1f) },
        { "not finite", DocumentIds::orientation, juce::String ("nan"), juce::String ("nan") },
        { "a plus sign", DocumentIds::orientation, juce::String ("+1.5"), juce::String ("+1.5") },
        { "too large for a float", DocumentIds::orientation, juce::String ("1e300"), juce::String ("1e300") },
        { "trailing text", DocumentIds::orientation, juce::String ("0.25 "), juce::String ("0.25 ") },
        { "a double kept", DocumentIds::orientation, 0.1, 0.1 },
        { "a number of another type", DocumentIds::uniqueId, 12, 12 },
        { "a view's id as its text", DocumentIds::id, juce::int64 (-88), juce::String ("-88") },
        { "a view's id made by a new view", DocumentIds::id, juce::String ("-88"), juce::String ("-88") },
        { "an unknown key", "extra", juce::String ("5"), juce::String ("5") },
        { "a name like a number", DocumentIds::name, juce::String ("5"), juce::String ("5") },
    };
    for (const auto& c : cases)
        EXPECT_EQ (bytesOf (ExchangeValueForm::of (c.property, c.held)), bytesOf (c.written)) << c.what;
}

TEST (ExchangeValueForm, AppliedToATreeItKeepsThePropertiesInTheirPlaces)
{
    juce::ValueTree slice ("slice", { { "extra", "1" }, { "uniqueId", "11" } });
    slice.appendChild (juce::ValueTree ("inputRect", { { "path", "m 0 0" }, { "orientation", "0.5" } }), nullptr);

    ExchangeValueForm::apply (slice);

    EXPECT_EQ (slice.getPropertyName (0).toString(), "extra");
    EXPECT_TRUE (slice["extra"].isString());
    EXPECT_TRUE (slice["uniqueId"].isInt64());
    const auto rect = slice.getChild (0);
    EXPECT_EQ (rect.getPropertyName (1).toString(), "orientation");
    EXPECT_TRUE (rect["orientation"].isDouble());
    EXPECT_TRUE (rect["path"].isString());
}

// Texts of more digits than a double holds, just past the middle between two floats: a correctly
// rounded reading and JUCE's part in the last bit of the float. The exchange files must hold the
// float the program draws (its own reading, which is not the same on every system library), as
// the plugins take the float from the file.
TEST (ExchangeValueForm, ALongRotationTextBecomesTheFloatTheProgramReads)
{
    struct Case
    {
        const char* text;
        float glibc;   // the float JUCE reads through the C library's strtod
        float mingw;   // the float JUCE reads with its own parser on MinGW
    };
    const Case cases[] = {
        { "1.0000000596046448864129275", 0x1p+0f, 0x1.000002p+0f },
        { "1.000000059604644886412927462515654042363166809082031257", 0x1p+0f, 0x1.000002p+0f },
        { "0.5000000298023224432064637312578270211815834045410156257", 0x1p-1f, 0x1p-1f },
        { "2.35619461536407492907585492503130808472633361816406257", 0x1.2d97c8p+1f, 0x1.2d97c8p+1f },
        { "4.7123892307281498581517098500626161694526672363281257", 0x1.2d97c8p+2f, 0x1.2d97c8p+2f },
        { "0.0010000001057051123272770287719879434007452800869941711425787", 0x1.0624dep-10f, 0x1.0624ep-10f },
        { "-1.570796430110931507506677462515654042363166809082031257", -0x1.921fb8p+0f, -0x1.921fb8p+0f },
        { "0.1", 0x1.99999ap-4f, 0x1.99999ap-4f },
    };
    for (const auto& c : cases)
    {
       #if JUCE_MINGW
        const auto expected = c.mingw;
       #else
        const auto expected = c.glibc;
       #endif
        const auto written = ExchangeValueForm::of (DocumentIds::orientation, juce::String (c.text));
        ASSERT_TRUE (written.isDouble()) << c.text;
        EXPECT_EQ (hexOf (written), hexOf (expected)) << c.text;

        // The program's own reading of a loaded project, which the canvas draws.
        juce::ValueTree slice ("slice");
        slice.appendChild (juce::ValueTree ("inputRect", { { "path", "m 0 0" }, { "orientation", c.text } }), nullptr);
        slice.appendChild (juce::ValueTree ("output", { { "path", "m 0 0" }, { "orientation", c.text } }), nullptr);
        const auto read = Slice::fromValueTree (slice);
        EXPECT_EQ (hexOf (read.inputOrientation), hexOf (expected)) << c.text;
        EXPECT_EQ (hexOf (read.outputOrientation), hexOf (expected)) << c.text;
    }
}
