// The fast path writer against juce::Path::toString itself: the same text for every path, and
// the path it builds alongside is the one the reader makes of that text.

#include "ExactForm.h"
#include "io/PathTextReader.h"
#include "io/PathTextWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace vantor;

namespace
{
// One parameter of the writer suite: a test name and a factory that builds the path fresh for each
// test.
struct PathCase
{
    const char* name;
    std::function<juce::Path()> make;
};

// Each PathCase below runs through both TEST_P bodies that follow.
class PathTextWriterTest : public testing::TestWithParam<PathCase> {};

TEST_P (PathTextWriterTest, WritesWhatPathToStringWrites)
{
    const auto path = GetParam().make();
    // Comparing as std::string shows the first differing character when the texts disagree.
    EXPECT_EQ (PathTextWriter::write (path).toStdString(), path.toString().toStdString());
}

// The two-argument write returns the text and also fills the given path, which must match what the
// reader builds from that same text.
TEST_P (PathTextWriterTest, BuildsThePathTheReaderMakesOfItsText)
{
    const auto path = GetParam().make();
    juce::Path asRead;
    asRead.lineTo (5.0f, 5.0f); // whatever it held before is replaced
    const auto text = PathTextWriter::write (path, asRead);

    // Filling a path alongside must not change the text: it has to equal the one-argument write.
    EXPECT_EQ (text, PathTextWriter::write (path));
    EXPECT_EQ (test::exactForm (asRead), test::exactForm (PathTextReader::read (text)));
}

// Pairs of coordinates: the first pair starts the sub-path, each later pair adds a line, and the
// shape is closed. It needs at least two values, and an odd last value is dropped because i + 1 <
// size. For example, { 0, 0, 1, 0, 1, 1 } gives a move to (0, 0), lines to (1, 0) and (1, 1), then
// a close.
juce::Path polygon (std::initializer_list<float> coordinates)
{
    juce::Path path;
    auto it = coordinates.begin();
    path.startNewSubPath (it[0], it[1]);
    for (size_t i = 2; i + 1 < coordinates.size(); i += 2)
        path.lineTo (it[i], it[i + 1]);
    path.closeSubPath();
    return path;
}

// The name function turns each case's name into the test suffix, so the names must be unique,
// valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P (
    Paths, PathTextWriterTest,
    testing::Values (
        PathCase { "Empty", [] { return juce::Path(); } },
        PathCase { "Rectangle", [] { juce::Path p; p.addRectangle (8.0f, 8.0f, 32.0f, 24.0f); return p; } },
        PathCase { "EvenOddEllipse", [] { juce::Path p; p.addEllipse (0.1f, 0.2f, 33.3f, 17.7f); p.setUsingNonZeroWinding (false); return p; } },
        PathCase { "Quadratics", [] { juce::Path p; p.startNewSubPath (1, 2); p.quadraticTo (3.25f, 4.5f, 5, 6); p.quadraticTo (7, 8, 9, 10); return p; } },
        PathCase { "TwoSubPaths", [] { auto p = polygon ({ 0, 0, 1, 0, 1, 1 }); p.addPath (polygon ({ 5, 5, 6, 5, 6, 6 })); return p; } },
        PathCase { "HalvesRoundToEven", [] { return polygon ({ 0.0625f, 0.1875f, 0.3125f, -0.0625f, 1.0005f, 2.0015f }); } },
        PathCase { "SignsAndZeros", [] { return polygon ({ -0.0f, 0.0f, -0.0001f, 0.0004f, -12.5f, 100.0f }); } },
        PathCase { "LargeAndTiny", [] { return polygon ({ 1.0e7f, -3.0e9f, 1.0e-8f, 123456.789f, 3.0e38f, -3.0e38f }); } },
        PathCase { "NotFinite", [] { return polygon ({ std::numeric_limits<float>::infinity(), 0, 1, -std::numeric_limits<float>::infinity(), 2, 2 }); } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PathTextWriter, RandomPathsReadTheSame)
{
    // The fixed seed makes every round repeat exactly, so the round number in a failure is enough
    // to reproduce it.
    juce::Random random (20261214);
    const float scales[] = { 0.001f, 1.0f, 100.0f, 4096.0f, 1.0e6f };

    for (int round = 0; round < 2000; ++round)
    {
        // The bound of 5 is the number of scales.
        const auto scale = scales[random.nextInt (5)];
        // Values fall in [-scale, scale), so both signs and, at the small scale, sub-thousandths
        // are covered.
        auto coordinate = [&] { return (random.nextFloat() * 2.0f - 1.0f) * scale; };

        juce::Path path;
        path.setUsingNonZeroWinding (random.nextBool());
        path.startNewSubPath (coordinate(), coordinate());
        // nextInt (8) gives 0 to 7, and the loop adds that many elements after the first move.
        for (int i = random.nextInt (8); --i >= 0;)
        {
            switch (random.nextInt (4))
            {
                case 0: path.lineTo (coordinate(), coordinate()); break;
                case 1: path.quadraticTo (coordinate(), coordinate(), coordinate(), coordinate()); break;
                case 2: path.cubicTo (coordinate(), coordinate(), coordinate(), coordinate(), coordinate(), coordinate()); break;
                // Closing and then moving again gives paths with several sub-paths.
                default: path.closeSubPath(); path.startNewSubPath (coordinate(), coordinate()); break;
            }
        }

        ASSERT_EQ (PathTextWriter::write (path).toStdString(), path.toString().toStdString()) << "round " << round;

        juce::Path asRead;
        const auto text = PathTextWriter::write (path, asRead);
        // ASSERT rather than EXPECT stops at the first bad round instead of flooding the log.
        ASSERT_EQ (test::exactForm (asRead), test::exactForm (PathTextReader::read (text))) << "round " << round;
    }
}

TEST (PathTextWriter, WritesTheStoredTextOfKnownShapes)
{
    juce::Path rectangle;
    rectangle.addRectangle (8.0f, 8.0f, 32.0f, 24.0f);
    juce::Path ellipse;
    ellipse.addEllipse (0.1f, 0.2f, 33.3f, 17.7f);
    ellipse.setUsingNonZeroWinding (false);
    juce::Path mask;
    for (int i = 0; i < 12; ++i)
    {
        const auto angle = juce::MathConstants<double>::twoPi * i / 12;
        // Twelve points on a circle of radius 7.5 around (7.5, 263.5). Point 0 is (15, 263.5),
        // which is the text's "m 15 263.5".
        const auto point = juce::Point<double> (7.5 + 7.5 * std::cos (angle), 263.5 + 7.5 * std::sin (angle)).toFloat();
        if (i == 0)
            mask.startNewSubPath (point);
        else
            mask.cubicTo (point, point.translated (0.25f, -0.125f), point.translated (-1.0e-4f, 1.0f / 3.0f));
    }
    mask.closeSubPath();
    // The written text shows the rounding: 0.0625 becomes "0.062", 1.0005 becomes "1", -0.0004
    // becomes "-0" and 1e7 becomes "10000000".
    const auto negatives = polygon ({ -0.0f, 0.0625f, -0.0004f, 1.0005f, 1.0e7f, -123456.789f });

    // Case keeps a reference, which is safe here because every referenced path outlives the array.
    struct Case { const juce::Path& path; const char* text; };
    const Case cases[] = {
        { rectangle, "m 8 32 l 8 8 40 8 40 32 z" },
        { ellipse, "a m 16.75 0.2 c 25.908 0.2 33.4 4.182 33.4 9.05 33.4 13.918 25.908 17.9 16.75 17.9 7.592 17.9 0.1 "
                   "13.918 0.1 9.05 0.1 4.182 7.592 0.2 16.75 0.2 z" },
        { mask, "m 15 263.5 c 13.995 267.25 14.245 267.125 13.995 267.583 11.25 269.995 11.5 269.87 11.25 270.329 7.5 "
                "271 7.75 270.875 7.5 271.333 3.75 269.995 4 269.87 3.75 270.329 1.005 267.25 1.255 267.125 1.005 "
                "267.583 0 263.5 0.25 263.375 -0 263.833 1.005 259.75 1.255 259.625 1.005 260.083 3.75 257.005 4 "
                "256.88 3.75 257.338 7.5 256 7.75 255.875 7.5 256.333 11.25 257.005 11.5 256.88 11.25 257.338 13.995 "
                "259.75 14.245 259.625 13.995 260.083 z" },
        { negatives, "m -0 0.062 l -0 1 10000000 -123456.789 z" },
    };
    for (const auto& c : cases)
    {
        // The text the documents already on disk hold: both writers must keep writing it.
        EXPECT_EQ (PathTextWriter::write (c.path).toStdString(), std::string (c.text));
        EXPECT_EQ (c.path.toString().toStdString(), std::string (c.text));
    }
}
} // namespace
