// Cost of the pattern factory: building the grid from the slices and generating every grain,
// beside one std::sort of the slice centres measured in the same run. Sizes 500, 2,000 and
// 8,000 slices on layouts of 25 x 20, 50 x 40 and 100 x 80 cells, and the same counts scattered
// at random (every slice in a column and row of its own, the sparse worst case of the walk).

#include "pattern/FactoryGrid.h"

#include "RecordingReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

using namespace vantor;

namespace
{
struct Layout
{
    juce::Array<Slice> slices;
    std::vector<juce::Point<float>> centres;
};

/** Each benchmark cycles through this many orderings of its slices: sorting the very same input
    again and again lets the branch predictor learn it (a 2,000-point sort then looked four times
    cheaper than it is), which no real run enjoys. */
constexpr int orderingsPerSize = 16;

/** The layout in several shuffled orders (a setup lists slices in no particular order). */
std::vector<Layout> shuffledOrderings (const std::vector<Slice>& slices, unsigned seed)
{
    std::mt19937 engine (seed);
    std::vector<Layout> orderings (orderingsPerSize);
    auto order = slices;
    for (auto& layout : orderings)
    {
        std::shuffle (order.begin(), order.end(), engine);
        for (const auto& slice : order)
        {
            layout.slices.add (slice);
            layout.centres.push_back (slice.getCentre());
        }
    }
    return orderings;
}

Slice squareSlice (juce::int64 id, float x, float y)
{
    Slice slice;
    slice.uniqueId = id;
    slice.inputRect.addRectangle (x, y, 20.0f, 20.0f);
    return slice;
}

/** Slices in `columns` x `rows` cells 30 px apart, jittered by up to 3 px. */
std::vector<Layout> gridLayout (int columns, int rows)
{
    std::mt19937 engine (42);
    std::uniform_real_distribution<float> jitter (-3.0f, 3.0f);
    std::vector<Slice> slices;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            slices.push_back (squareSlice (static_cast<juce::int64> (slices.size()) + 1,
                                           c * 30.0f + jitter (engine), r * 30.0f + jitter (engine)));
    return shuffledOrderings (slices, 1);
}

/** `count` slices at random places of a composition wide enough that most get their own column
    and row. */
std::vector<Layout> scatteredLayout (int count)
{
    std::mt19937 engine (7);
    std::uniform_real_distribution<float> place (0.0f, count * 30.0f);
    std::vector<Slice> slices;
    for (int i = 0; i < count; ++i)
        slices.push_back (squareSlice (i + 1, place (engine), place (engine)));
    return shuffledOrderings (slices, 2);
}

const std::vector<Layout>& gridLayoutFor (int count)
{
    static std::map<int, std::vector<Layout>> layouts;
    auto found = layouts.find (count);
    if (found == layouts.end())
    {
        const auto columns = static_cast<int> (std::lround (std::sqrt (count * 1.25)));
        found = layouts.emplace (count, gridLayout (columns, count / columns)).first;
    }
    return found->second;
}

const std::vector<Layout>& scatteredLayoutFor (int count)
{
    static std::map<int, std::vector<Layout>> layouts;
    auto found = layouts.find (count);
    if (found == layouts.end())
        found = layouts.emplace (count, scatteredLayout (count)).first;
    return found->second;
}

void buildGridAndEveryGrain (benchmark::State& state, const std::vector<Layout>& orderings)
{
    PatternRandom random (1);
    size_t next = 0;
    for (auto _ : state)
    {
        FactoryGrid grid (10);
        grid.setSlices (orderings[next++ % orderings.size()].slices);
        for (int grain = PatternSettings::horizontal; grain <= PatternSettings::randomOrder; ++grain)
        {
            PatternSettings settings;
            settings.grain = grain;
            auto steps = grid.createSteps (settings, random);
            benchmark::DoNotOptimize (steps.getRawDataPointer());
        }
    }
    state.counters["slices"] = orderings.front().slices.size();
}

void BM_GridAndPatterns (benchmark::State& state)
{
    buildGridAndEveryGrain (state, gridLayoutFor (static_cast<int> (state.range (0))));
}

void BM_ScatteredGridAndPatterns (benchmark::State& state)
{
    buildGridAndEveryGrain (state, scatteredLayoutFor (static_cast<int> (state.range (0))));
}

void BM_SortCentres (benchmark::State& state)
{
    const auto& orderings = gridLayoutFor (static_cast<int> (state.range (0)));
    size_t next = 0;
    for (auto _ : state)
    {
        auto sorted = orderings[next++ % orderings.size()].centres;
        std::sort (sorted.begin(), sorted.end(), [] (auto a, auto b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        benchmark::DoNotOptimize (sorted.data());
    }
}

BENCHMARK (BM_SortCentres)->Arg (500)->Arg (2000)->Arg (8000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GridAndPatterns)->Arg (500)->Arg (2000)->Arg (8000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ScatteredGridAndPatterns)->Arg (500)->Arg (2000)->Arg (8000)->Unit (benchmark::kMicrosecond);

double nLogN (double n) { return n * std::log2 (n); }

/** Growth of the time from `from` to `to` slices divided by the growth of n log n: 1 means
    n log n, about 2 for 2,000 to 8,000 would mean quadratic. */
double growthOverNLogN (const RecordingReporter& reporter, const std::string& name, int from, int to)
{
    const auto growth = reporter.timeOf (name, to) / reporter.timeOf (name, from);
    const auto normalised = growth / (nLogN (to) / nLogN (from));
    std::printf ("growth %s %d -> %d slices: time x%.2f, n log n x%.2f, normalised %.2f\n",
                 name.c_str(), from, to, growth, nLogN (to) / nLogN (from), normalised);
    return normalised;
}
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    for (auto size : { 500, 2000, 8000 })
        std::printf ("slices %d: sort %.1f us, grid + 5 grains %.1f us (%.1f x sort), scattered %.1f us\n", size,
                     reporter.timeOf ("BM_SortCentres", size), reporter.timeOf ("BM_GridAndPatterns", size),
                     reporter.timeOf ("BM_GridAndPatterns", size) / reporter.timeOf ("BM_SortCentres", size),
                     reporter.timeOf ("BM_ScatteredGridAndPatterns", size));

    const auto grid500 = growthOverNLogN (reporter, "BM_GridAndPatterns", 500, 2000);
    const auto grid8000 = growthOverNLogN (reporter, "BM_GridAndPatterns", 2000, 8000);
    const auto scattered8000 = growthOverNLogN (reporter, "BM_ScatteredGridAndPatterns", 2000, 8000);
    const auto versusSort = reporter.timeOf ("BM_GridAndPatterns", 2000) / reporter.timeOf ("BM_SortCentres", 2000);

    std::printf ("ratio pattern_growth_2000_vs_500_over_nlogn %.2f <= 1.5\n", grid500);
    std::printf ("ratio pattern_growth_8000_vs_2000_over_nlogn %.2f <= 1.5\n", grid8000);
    std::printf ("ratio scattered_growth_8000_vs_2000_over_nlogn %.2f <= 1.5\n", scattered8000);
    // Building the grid sorts twice and each of the five grains sorts its walk and allocates one
    // list per step: about forty sorts' worth of work is the budget.
    std::printf ("ratio grid_and_patterns_vs_sort_2000 %.1f <= 40\n", versusSort);
    return 0;
}
