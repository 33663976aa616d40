// The fast path writer against juce::Path::toString itself: the same text for every path.

#include "io/PathTextWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace vantor;

namespace
{
struct PathCase
{
    const char* name;
    std::function<juce::Path()> make;
};

class PathTextWriterTest : public testing::TestWithParam<PathCase> {};

TEST_P (PathTextWriterTest, WritesWhatPathToStringWrites)
{
    const auto path = GetParam().make();
    EXPECT_EQ (PathTextWriter::write (path).toStdString(), path.toString().toStdString());
}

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
    juce::Random random (20261214);
    const float scales[] = { 0.001f, 1.0f, 100.0f, 4096.0f, 1.0e6f };

    for (int round = 0; round < 2000; ++round)
    {
        const auto scale = scales[random.nextInt (5)];
        auto coordinate = [&] { return (random.nextFloat() * 2.0f - 1.0f) * scale; };

        juce::Path path;
        path.setUsingNonZeroWinding (random.nextBool());
        path.startNewSubPath (coordinate(), coordinate());
        for (int i = random.nextInt (8); --i >= 0;)
        {
            switch (random.nextInt (4))
            {
                case 0: path.lineTo (coordinate(), coordinate()); break;
                case 1: path.quadraticTo (coordinate(), coordinate(), coordinate(), coordinate()); break;
                case 2: path.cubicTo (coordinate(), coordinate(), coordinate(), coordinate(), coordinate(), coordinate()); break;
                default: path.closeSubPath(); path.startNewSubPath (coordinate(), coordinate()); break;
            }
        }

        ASSERT_EQ (PathTextWriter::write (path).toStdString(), path.toString().toStdString()) << "round " << round;
    }
}
} // namespace
