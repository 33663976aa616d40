// The side bar's view list and the pixel-map export on large setups:
//   - building the view list for 10 views of 500 and 2,000 slices each (20 screens), as the side
//     bar shows it (at most a full-HD screen high, the entries at their final heights): every
//     view entry with its screen entries and the slice rows that can be seen, against building
//     as many plain components as the setup has rows;
//   - one eye toggle end to end: the "Set Screen/Slice Visibility" edit of one slice (hidden and
//     shown in turn), "views.dat" put together for its writer and the list's answer to
//     viewsChanged, which re-marks the rows of the edited view; it must cost a small part of a
//     build (a toggle that rebuilt the rows would cost as much). The writer thread's share is
//     reported apart as real time with every write waited for;
//   - the list's own share of a toggle: its answer to viewsChanged when nothing changed;
//   - the input map of 2,000 slices at 3840 x 2160, against filling each slice's outline once.

#include "MedianTimes.h"
#include "ProcessHome.h"
#include "TemporaryHome.h"
#include "keys/DocumentIds.h"
#include "AppModel.h"
#include "pixelmap/PixelMapExporter.h"
#include "sidebar/ViewListComponent.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace vantor;

namespace
{
constexpr int numViews = 10;
constexpr int numScreens = 20;
constexpr int sliceCounts[] = { 500, 2000 };
constexpr int sideBarHeight = 1080;

/** A view list as the side bar holds it, showing the model's views with their final heights
    (the entries' height animations are run to their end at once). */
std::unique_ptr<ViewListComponent> makeList (AppModel& model, bool registered)
{
    auto list = std::make_unique<ViewListComponent>();
    list->setMaxHeight (sideBarHeight);
    if (registered)
        model.addUpdateableComponent (list.get());
    else
        list->model = &model; // not registered: it is gone before the next edit
    list->viewsChanged();
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    return list;
}

/** A setup of N slices, 60 x 40 px on a 96 x 43 px raster of a 3840 x 2160 composition, split
    over the screens in order. */
juce::Array<Screen> makeScreens (int numSlices)
{
    juce::Array<Screen> screens;
    for (int s = 0; s < numScreens; ++s)
    {
        Screen screen;
        screen.uniqueId = s + 1;
        screen.name = "Screen " + juce::String (s + 1);
        screen.outputWidth = 1920;
        screen.outputHeight = 1080;
        screens.add (screen);
    }
    for (int i = 0; i < numSlices; ++i)
    {
        Slice slice;
        slice.uniqueId = 100000 + i;
        slice.name = "Slice " + juce::String (i);
        slice.inputRect.addRectangle ((float) (i % 40) * 96.0f, (float) (i / 40) * 43.0f, 60.0f, 40.0f);
        slice.output = slice.inputRect;
        screens.getReference (i * numScreens / numSlices).slices.add (slice);
    }
    return screens;
}

/** The whole model in a scratch HOME with the setup in place and ten views that show it all. */
class Show
{
public:
    explicit Show (int numSlices)
    {
        auto node = model.dataManager.getOrCreateChild (DocumentIds::screens);
        for (const auto& screen : makeScreens (numSlices))
            node.appendChild (screen.toValueTree(), nullptr);
        while (model.views.getViewIds().size() < numViews)
            model.views.addView (false);
        model.dataManager.waitForExchangeFiles();
        model.dataManager.getUndoManager().clearUndoHistory();
    }

    ~Show() { model.dataManager.waitForExchangeFiles(); }

    int countRows() const { return numViews * (1 + numScreens + model.screens.getSliceCount()); }

    TemporaryHome home;
    AppModel model;
};

std::map<int, std::unique_ptr<Show>>& shows()
{
    static std::map<int, std::unique_ptr<Show>> built;
    return built;
}

Show& showFor (int numSlices)
{
    auto& show = shows()[numSlices];
    if (show == nullptr)
        show = std::make_unique<Show> (numSlices);
    return *show;
}

void BM_ViewListBuild (benchmark::State& state)
{
    auto& show = showFor ((int) state.range (0));
    for (auto _ : state)
    {
        auto list = makeList (show.model, false);

        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

void BM_PlainComponents (benchmark::State& state)
{
    const int rows = showFor ((int) state.range (0)).countRows();
    for (auto _ : state)
    {
        juce::Component parent;
        juce::OwnedArray<juce::Component> children;
        for (int i = 0; i < rows; ++i)
        {
            auto* child = children.add (std::make_unique<juce::Component>());
            child->setSize (200, 30);
            parent.addAndMakeVisible (child);
        }

        state.PauseTiming();
        children.clear();
        state.ResumeTiming();
    }
}

/** Lists that stay registered with their show's model for the whole run. */
std::map<int, std::unique_ptr<ViewListComponent>>& registeredLists()
{
    static std::map<int, std::unique_ptr<ViewListComponent>> lists;
    return lists;
}

ViewListComponent& registeredListFor (int numSlices)
{
    auto& list = registeredLists()[numSlices];
    if (list == nullptr)
        list = makeList (showFor (numSlices).model, true);
    return *list;
}

void BM_ViewListAnswer (benchmark::State& state)
{
    auto& list = registeredListFor ((int) state.range (0));
    for (auto _ : state)
        list.viewsChanged();
}

/** Hides and shows one slice of the active view in turn; with `untilWritten` each toggle waits
    for "views.dat" to be on disk, so the writer thread's work counts in the real time. */
void toggleEye (benchmark::State& state, bool untilWritten)
{
    const int numSlices = (int) state.range (0);
    auto& show = showFor (numSlices);
    auto* list = &registeredListFor (numSlices);

    auto& views = show.model.views;
    const auto viewId = views.getActiveView().id;
    const auto shown = views.getView (viewId);

    // Every run starts from the whole setup shown: a run that began with the slice hidden would
    // "toggle" between two equal lists and measure edits that change nothing.
    ViewManager::IdList allSlices;
    for (const auto& screen : *show.model.screens.getSharedScreens())
        for (const auto& slice : screen.slices)
            allSlices.add (slice.uniqueId);
    views.setVisibleItems (viewId, shown.screens, allSlices);
    show.model.dataManager.waitForExchangeFiles();

    auto hidden = allSlices;
    hidden.removeFirstMatchingValue (100000 + numSlices / 2);
    auto* rowBefore = list->findEntry (viewId)->findScreen (1)->findSliceRow (100000);

    bool hide = true;
    for (auto _ : state)
    {
        views.setVisibleItems (viewId, shown.screens, hide ? hidden : allSlices);
        hide = ! hide;
        if (untilWritten)
            show.model.dataManager.waitForExchangeFiles();
    }

    state.counters["rows_rebuilt"] = list->findEntry (viewId)->findScreen (1)->findSliceRow (100000) == rowBefore ? 0 : 1;
    show.model.dataManager.waitForExchangeFiles();
}

void BM_EyeToggle (benchmark::State& state)
{
    toggleEye (state, false);
}

void BM_EyeToggleWritten (benchmark::State& state)
{
    toggleEye (state, true);
}

void BM_InputMap (benchmark::State& state)
{
    const auto screens = makeScreens (2000);
    View view;
    for (const auto& screen : screens)
    {
        view.screens.add (screen.uniqueId);
        for (const auto& slice : screen.slices)
            view.slices.add (slice.uniqueId);
    }

    TemporaryHome home;
    const PixelMapExporter exporter;
    for (auto _ : state)
    {
        auto image = exporter.renderInputMap (screens, { 3840, 2160 }, view);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

void BM_OutlinesOnly (benchmark::State& state)
{
    const auto screens = makeScreens (2000);
    for (auto _ : state)
    {
        juce::Image image (juce::Image::ARGB, 3840, 2160, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        int i = 0;
        for (const auto& screen : screens)
            for (const auto& slice : screen.slices)
            {
                g.setColour (juce::Colour ((float) (i++) / 2000.0f, 1.0f, 1.0f, 1.0f));
                g.fillPath (slice.getOutline());
            }
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

BENCHMARK (BM_ViewListBuild)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond)->Repetitions (3);
BENCHMARK (BM_PlainComponents)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond)->Repetitions (3);
BENCHMARK (BM_EyeToggle)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond)->Repetitions (3);
BENCHMARK (BM_EyeToggleWritten)->Arg (2000)->Unit (benchmark::kMillisecond)->Repetitions (3)->UseRealTime();
BENCHMARK (BM_ViewListAnswer)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond)->Repetitions (3);
BENCHMARK (BM_InputMap)->Unit (benchmark::kMillisecond)->Repetitions (3);
BENCHMARK (BM_OutlinesOnly)->Unit (benchmark::kMillisecond)->Repetitions (3);

double timeOf (const MedianTimes& reporter, const char* name, int size)
{
    return reporter.timeOf (std::string (name) + "/" + std::to_string (size));
}
} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    juce::ScopedJuceInitialiser_GUI juce;

    initialiseInterleaved (argc, argv);
    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    registeredLists().clear();
    shows().clear();

    for (auto size : sliceCounts)
        std::printf ("10 views x %d slices: list build %.1f ms (as many plain components %.1f ms), eye toggle %.2f ms "
                     "(the list's answer alone %.2f ms)\n",
                     size, timeOf (reporter, "BM_ViewListBuild", size), timeOf (reporter, "BM_PlainComponents", size),
                     timeOf (reporter, "BM_EyeToggle", size), timeOf (reporter, "BM_ViewListAnswer", size));

    std::printf ("10 views x 2000 slices: eye toggle with views.dat written %.2f ms (real time, the writer thread included)\n",
                 timeOf (reporter, "BM_EyeToggleWritten", 2000));

    const auto buildGrowth = timeOf (reporter, "BM_ViewListBuild", 2000) / timeOf (reporter, "BM_ViewListBuild", 500);
    const auto toggleGrowth = timeOf (reporter, "BM_EyeToggle", 2000) / timeOf (reporter, "BM_EyeToggle", 500);
    std::printf ("growth 500 -> 2000 slices (x4): list build x%.2f, eye toggle x%.2f\n", buildGrowth, toggleGrowth);
    std::printf ("input map 2000 slices at 3840 x 2160: %.1f ms (outlines alone %.1f ms)\n", reporter.timeOf ("BM_InputMap"),
                 reporter.timeOf ("BM_OutlinesOnly"));

    // A row is a name button, a label and four icon buttons: several plain components' worth.
    std::printf ("ratio view_list_build_vs_plain_components_2000 %.2f <= 15\n",
                 timeOf (reporter, "BM_ViewListBuild", 2000) / timeOf (reporter, "BM_PlainComponents", 2000));
    std::printf ("ratio view_list_build_growth_2000_vs_500_over_linear %.2f <= 1.5\n", buildGrowth / 4.0);
    std::printf ("ratio eye_toggle_vs_list_build_2000 %.3f <= 0.1\n",
                 timeOf (reporter, "BM_EyeToggle", 2000) / timeOf (reporter, "BM_ViewListBuild", 2000));
    std::printf ("ratio view_list_answer_vs_list_build_2000 %.3f <= 0.05\n",
                 timeOf (reporter, "BM_ViewListAnswer", 2000) / timeOf (reporter, "BM_ViewListBuild", 2000));
    std::printf ("ratio input_map_vs_outlines_only_2000 %.2f <= 25\n",
                 reporter.timeOf ("BM_InputMap") / reporter.timeOf ("BM_OutlinesOnly"));
    return 0;
}
