// The slice canvas taking new screens (an import, a relink, a load) at 20,000 and 100,000 slices:
// screens of 4,000 slices on a grid over a 1920 x 1080 composition shown 1:1 in a window, every
// other slice masked by an octagon. Each run hands the model a fresh copy of the same screens
// and tells the preview as the model tells its panels (screens, steps, views in one turn), then
// runs the message loop until the window has painted the preview with every button in it. Two
// ways in: the new buttons replace those shown (a relink, a load), or they go into an empty
// canvas whose freed memory was given back first (the first import of a fresh program).
// Measured per run:
//   - the rebuild: from the call until the preview holds every button and shows again;
//   - the longest turn of the build: the longest time the message loop did not get round to a
//     timer of a millisecond (the turn that takes the screens counts from the call), the turn of
//     the first paint set apart;
//   - the first paint: the window's paint that shows the new buttons, against a repaint of the
//     whole canvas afterwards, which costs the same at any time (zoom, pan);
//   - the longest turn with the first paint.
// Prints the medians, and the longer of the two ways' longest turns of the build against the
// 50 ms a turn may take. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/vantor_bench_canvas_rebuild
#include "canvas/Preview.h"
#include "keys/DocumentIds.h"
#include "lookandfeel/Palette.h"
#include "store/HeapTuning.h"
#include "AppModel.h"

#include "BodyApplication.h"
#include "MedianTimes.h"
#include "MessageLoop.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

using namespace vantor;

namespace
{
constexpr int compositionWidth = 1920;
constexpr int compositionHeight = 1080;
constexpr int slicesPerScreen = 4000;
constexpr int sizes[] { 20000, 100000 };
constexpr double turnLimitMs = 50.0;
constexpr int timeoutMs = 60000;

double now() { return juce::Time::getMillisecondCounterHiRes(); }

/** The times between the calls of a millisecond timer while it runs: how long the message loop
    went without answering. */
class StallProbe : private juce::Timer
{
public:
    struct Gap
    {
        double start, end;
    };

    void start()
    {
        gaps.clear();
        last = now();
        startTimer (1);
    }

    void stop() { stopTimer(); }

    /** The longest gap that did not hold the given span (a paint), if any did not. */
    double getLongestMsApartFrom (double spanStart, double spanEnd) const
    {
        double longest = 0.0;
        for (const auto& gap : gaps)
            if (gap.end <= spanStart || gap.start >= spanEnd)
                longest = std::max (longest, gap.end - gap.start);
        return longest;
    }

private:
    void timerCallback() override
    {
        const auto time = now();
        gaps.push_back ({ last, time });
        last = time;
    }

    double last = 0.0;
    std::vector<Gap> gaps;
};

/** The top-level window under the preview: notes when its first paint that shows the complete
    preview began and ended. */
class Window : public juce::Component
{
public:
    explicit Window (std::function<bool()> previewIsComplete) : isComplete (std::move (previewIsComplete))
    {
        setOpaque (true);
    }

    void paint (juce::Graphics& g) override
    {
        paintStartedAt = now();
        g.fillAll (Palette::windowBackgroundColour);
    }

    void paintOverChildren (juce::Graphics&) override
    {
        if (! paintedComplete && isComplete())
        {
            paintedComplete = true;
            completePaintStart = paintStartedAt;
            completePaintEnd = now();
        }
    }

    void forgetPaints() { paintedComplete = false; }

    bool paintedComplete = false;
    double completePaintStart = 0.0, completePaintEnd = 0.0;

private:
    std::function<bool()> isComplete;
    double paintStartedAt = 0.0;
};

/** An octagon inside the cell, as a mask. */
juce::Path octagonIn (juce::Rectangle<float> cell)
{
    juce::Path path;
    const auto centre = cell.getCentre();
    const auto radius = 0.5f * std::min (cell.getWidth(), cell.getHeight());
    for (int i = 0; i < 8; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
        const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    path.closeSubPath();
    return path;
}

/** N slices on a grid filling the composition, in screens of 4,000. */
ScreenManager::ScreenList makeScreens (int numSlices)
{
    const int columns = (int) std::lround (std::sqrt (numSlices * 16.0 / 9.0));
    const int rows = (numSlices + columns - 1) / columns;
    const float cellWidth = (float) compositionWidth / (float) columns;
    const float cellHeight = (float) compositionHeight / (float) rows;

    ScreenManager::ScreenList screens;
    for (int i = 0; i < numSlices; ++i)
    {
        if (i % slicesPerScreen == 0)
        {
            Screen screen;
            screen.uniqueId = 1 + i / slicesPerScreen;
            screen.name = "Screen " + juce::String (screen.uniqueId);
            screens.add (screen);
        }

        const juce::Rectangle<float> cell ((float) (i % columns) * cellWidth, (float) (i / columns) * cellHeight, cellWidth, cellHeight);
        Slice slice;
        slice.uniqueId = 1000000 + i;
        slice.name = "Slice " + juce::String (i + 1);
        slice.inputRect.addRectangle (cell.reduced (0.5f));
        slice.output = slice.inputRect;
        if (i % 2 == 0)
            slice.mask = octagonIn (cell.reduced (0.5f));
        screens.getReference (screens.size() - 1).slices.add (slice);
    }
    return screens;
}

/** A model with N slices and the preview registered with it, shown in a window. */
class Canvas
{
public:
    explicit Canvas (int slices) : numSlices (slices), screens (makeScreens (slices))
    {
        auto node = model.dataManager.getOrCreateChild (DocumentIds::screens);
        for (const auto& screen : screens)
            node.appendChild (screen.toValueTree(), nullptr);
        node.setProperty ("x", compositionWidth, nullptr);
        node.setProperty ("y", compositionHeight, nullptr);

        model.addUpdateableComponent (&preview);
        model.initialiseDocument();
        model.sequences.skipToSequence (0);

        window.setBounds (0, 0, compositionWidth, compositionHeight);
        window.addAndMakeVisible (preview);
        window.addToDesktop (0);
        window.setVisible (true);
        pumpMessagesUntil ([this] { return window.isShowing() && isComplete(); }, timeoutMs);
        window.getPeer()->performAnyPendingRepaintsNow();
        // The document's first save copies it on the message thread: it must not land in a run.
        pumpMessagesUntil ([this] { return model.dataManager.isSaved(); }, timeoutMs);
        model.dataManager.waitForExchangeFiles();
    }

    ~Canvas()
    {
        window.removeFromDesktop();
        model.dataManager.waitForExchangeFiles();
    }

    bool isComplete() const { return preview.getSliceButtons().size() == numSlices && preview.isVisible(); }

    /** Hands the model a fresh copy of the screens (not timed), then times taking them. From an
        empty canvas (the program's first import) the memory freed before is given back to the
        system first, as a fresh program has none to reuse; otherwise the new buttons replace
        the ones shown (a relink, a load). False when the new buttons never showed. */
    struct Times
    {
        double rebuild = 0.0, longestBuildTurn = 0.0, longestTurn = 0.0, paint = 0.0;
    };

    bool rebuild (bool fromEmpty, Times& times)
    {
        if (fromEmpty && ! empty())
            return false;

        auto copy = screens;
        model.screens.adoptScreens (std::move (copy));
        window.forgetPaints();

        const auto startedAt = now();
        preview.screensChanged();
        preview.stepsChanged();
        preview.viewsChanged();
        const auto firstTurnMs = now() - startedAt;

        probe.start();
        double builtAt = isComplete() ? now() : 0.0;
        const auto shown = pumpUntil ([&]
        {
            if (builtAt == 0.0 && isComplete())
                builtAt = now();
            return window.paintedComplete;
        });
        probe.stop();

        const auto paintStart = window.completePaintStart, paintEnd = window.completePaintEnd;
        times.rebuild = (builtAt > 0.0 ? builtAt : now()) - startedAt;
        times.paint = paintEnd - paintStart;
        times.longestBuildTurn = std::max (firstTurnMs, probe.getLongestMsApartFrom (paintStart, paintEnd));
        times.longestTurn = std::max (times.longestBuildTurn, probe.getLongestMsApartFrom (0.0, 0.0));
        return shown;
    }

    /** One paint of the whole preview as it stands, asked for and waited for the same way. */
    double repaintWhole()
    {
        window.forgetPaints();
        preview.repaint();
        pumpUntil ([this] { return window.paintedComplete; });
        return window.completePaintEnd - window.completePaintStart;
    }

    /** Takes the canvas to no slices at all and gives the freed memory back; false when the old
        buttons never went. */
    bool empty()
    {
        model.screens.adoptScreens ({});
        preview.screensChanged();
        const auto emptied = pumpUntil ([this] { return preview.getNumChildComponents() == 0 && preview.isVisible(); });
       #if defined(__GLIBC__)
        malloc_trim (0);
       #endif
        return emptied;
    }

    const int numSlices;
    const ScreenManager::ScreenList screens;
    AppModel model;
    Preview preview { &model };
    Window window { [this] { return isComplete(); } };
    StallProbe probe;

private:
    static bool pumpUntil (const std::function<bool()>& done) { return pumpMessagesUntil (done, timeoutMs); }
};

/** Where the canvas of a size is kept once made, until the run ends. */
std::unique_ptr<Canvas>& slotFor (int numSlices)
{
    static std::unique_ptr<Canvas> held[std::size (sizes)];
    return held[numSlices == sizes[0] ? 0 : 1];
}

Canvas& canvasFor (int numSlices)
{
    auto& slot = slotFor (numSlices);
    if (slot == nullptr)
        slot = std::make_unique<Canvas> (numSlices);
    return *slot;
}

struct Measures
{
    std::vector<double> longestBuildTurns, longestTurns, paints, repaints;
};

/** By number of slices and whether built into an empty canvas. */
std::map<std::pair<int, bool>, Measures>& measures()
{
    static std::map<std::pair<int, bool>, Measures> all;
    return all;
}

double medianOf (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

/** Args: the number of slices; 0 to replace the buttons shown, 1 to build into an empty canvas. */
void BM_Rebuild (benchmark::State& state)
{
    const auto size = (int) state.range (0);
    const auto fromEmpty = state.range (1) != 0;
    auto& canvas = canvasFor (size);
    for (auto _ : state)
    {
        Canvas::Times times;
        if (! canvas.rebuild (fromEmpty, times))
        {
            state.SkipWithError ("the rebuilt canvas never showed");
            break;
        }
        state.SetIterationTime (times.rebuild / 1000.0);
        state.counters["build_turn_ms"] = times.longestBuildTurn;
        state.counters["first_paint_ms"] = times.paint;
        auto& kept = measures()[{ size, fromEmpty }];
        kept.longestBuildTurns.push_back (times.longestBuildTurn);
        kept.longestTurns.push_back (times.longestTurn);
        kept.paints.push_back (times.paint);
        kept.repaints.push_back (canvas.repaintWhole());
    }
}

BENCHMARK (BM_Rebuild)->ArgsProduct ({ { sizes[0], sizes[1] }, { 0, 1 } })->Unit (benchmark::kMillisecond)->UseManualTime()
    ->Iterations (1)->Repetitions (5);
} // namespace

int main (int argc, char** argv)
{
    // As the program does.
    HeapTuning::mergeFreedBlocksAtOnce();
    // A scratch HOME: the document, its preferences and the exchange files of the benchmark
    // must never reach the user's folders.
    TemporaryHome home;

    initialiseInterleaved (argc, argv);
    return runInsideApplication (argc, argv, []
    {
        MedianTimes reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();
        for (auto size : sizes)
            slotFor (size).reset();

        for (auto size : sizes)
        {
            // The worse of the two ways in is the one held to the limit.
            double longestBuildTurn = 0.0;
            for (auto fromEmpty : { false, true })
            {
                const auto name = "BM_Rebuild/" + std::to_string (size) + "/" + (fromEmpty ? "1" : "0");
                const auto& kept = measures()[{ size, fromEmpty }];
                const auto buildTurn = medianOf (kept.longestBuildTurns);
                std::printf ("slices %d, %s: rebuild %.1f ms, longest turn of the build %.1f ms; first paint %.1f ms "
                             "(a repaint of the whole canvas %.1f ms), longest turn with it %.1f ms\n",
                             size, fromEmpty ? "into an empty canvas" : "replacing the shown buttons", reporter.timeOf (name),
                             buildTurn, medianOf (kept.paints), medianOf (kept.repaints), medianOf (kept.longestTurns));
                longestBuildTurn = std::max (longestBuildTurn, buildTurn);
            }
            printRatio ("canvas_rebuild_longest_turn_vs_50ms_" + std::to_string (size), longestBuildTurn, turnLimitMs, 1.0);
        }
    });
}
