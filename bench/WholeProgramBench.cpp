// The whole program's interface on a generated setup of 8,000 slices (20 screens of 400, every
// other slice masked; about 10 MB; a first argument asks for another number of slices, and a
// next argument "one_screen" puts them all in one screen), in-process: the program's real main content in a window of
// the main display's size, driven with injected mouse events and its key map, each measure
// ending when the window has painted the result. Measured, each against a floor of the same run:
//   - start to fitted canvas: a first start (the document forgotten, so the setup is imported)
//     and a start with the saved document, from building the main content until the canvas has
//     taken all slices, been fitted and been painted (an import on a worker thread is waited
//     for alike); against the bare import of the setup (parse, screens, composition size);
//   - a click on a slice until the window has painted it lit;
//   - opening each side panel by a click on its tab until the window has painted it ("Update"
//     opens none);
//   - one undo (Ctrl+Z through the main content's key map) until the slice is painted unlit;
//   the last three against one repaint of the whole canvas, asked for and waited for the same way.
// Every measure pumps the message loop (in steps of a millisecond) until the window's own paint
// covered the area that changed, then checks the result's pixels in a snapshot (not timed).
// Prints each time in milliseconds against the absolute limit it must stay under, and the ratios
// to the floors, what each start cost the message loop (its longest turn, until the fitted canvas
// was painted and until the program had settled: the document saved, the trees it dropped freed),
// with ratios of the longest turns to the limit of a turn, and the run's peak memory.
// Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 2 build/bench/vantor_bench_whole_program
//   ... vantor_bench_whole_program 100000 --benchmark_filter=Import\|Start
//   ... vantor_bench_whole_program 100000 one_screen --benchmark_filter=Import\|Start

#include "BareSetupImport.h"
#include "BodyApplication.h"
#include "LargeSetupHome.h"
#include "MedianTimes.h"
#include "ProcessHome.h"
#include "SetupShape.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"
#include "dialogs/DialogManager.h"
#include "lookandfeel/Palette.h"
#include "shell/MainContentComponent.h"
#include "store/FileLess.h"
#include "store/HeapTuning.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#if JUCE_LINUX
 #include <sys/resource.h>
#endif

using namespace vantor;
using namespace vantor::test;

namespace
{
constexpr int manyScreens = 20;
// 8,000 slices over 20 screens unless the arguments ask for another number or one screen.
SetupShape shape = SetupShape::of (8000, false, manyScreens);
int numSlices = shape.numSlices();
// Long enough for the largest setups a show could use; a measure that never ends fails at it.
constexpr int timeoutMs = 120000;

// The absolute limits a show of this size must meet on one core.
constexpr double startLimitMs = 1500.0;
constexpr double answerLimitMs = 100.0;

/** The longest a turn of the message loop may take on a setup of this size. */
double turnLimitMs()
{
    return numSlices <= 20000 ? 50.0 : 250.0;
}

// The ratio targets are those limits over the floors as measured when they were set (one pinned
// core of a loaded eight-core machine, under Xvfb): the bare import of the setup took about
// 200 ms, so a start within 7.5 bare imports is one within 1.5 s; one repaint of the whole canvas
// took about 74 ms, so an answer within 1.35 repaints is one within 100 ms. Both floors swing by
// half either way with the machine's load, so the absolute times are printed as well. A faster or slower machine moves
// floor and measure alike, so the targets keep meaning the limits wherever they run.
constexpr double startTarget = 7.5;
constexpr double answerTarget = 1.35;


// A point over the toolbar, away from every slice and tab: hovered slices draw lighter.
const juce::Point<float> restingMousePosition { 1900.0f, 25.0f };

// A lit slice under the mouse is drawn in this lighter orange.
const juce::Colour litHoveredColour { 0xFFFFBC6A };

const struct
{
    SideBarComponent::Tab tab;
    const char* name;
} panels[] = {
    { SideBarComponent::fileTab, "File" },
    { SideBarComponent::viewsTab, "Views" },
    { SideBarComponent::sequencesTab, "Sequences" },
    { SideBarComponent::factoryTab, "Factory" },
    { SideBarComponent::exportTab, "Export" },
};

double now() { return juce::Time::getMillisecondCounterHiRes(); }

/** The longest single turn of the message loop that `pumpUntil` ran since it was last reset:
    how long the program left the user without an answer. */
double longestTurnMs = 0.0;

/** Runs the message loop a millisecond at a time until `done` answers true; false after the
    timeout. */
bool pumpUntil (const std::function<bool()>& done)
{
    const auto end = now() + timeoutMs;
    while (! done())
    {
        if (now() >= end)
            return false;
        const auto turnStart = now();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        longestTurnMs = juce::jmax (longestTurnMs, now() - turnStart);
    }
    return true;
}

/** Stands in for the main window: a top-level window of the main display's user area holding
    the program's content, which notes every region it paints (it paints over its children after
    them, so a noted region is on its way to the screen in full). */
class Window : public juce::Component
{
public:
    Window()
    {
        setOpaque (true);
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        setBounds (display != nullptr ? display->userArea : juce::Rectangle<int> (1920, 1080));
        addToDesktop (0);
        setVisible (true);
        pumpUntil ([this] { return isShowing(); });
    }

    ~Window() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (Palette::windowBackgroundColour); }
    void paintOverChildren (juce::Graphics& g) override
    {
        if (paintCounts == nullptr || paintCounts())
            painted.add (g.getClipBounds());
    }

    void forgetPaints() { painted.clear(); }

    /** Notes only the paints made while `counts` answers true (every paint when it is empty):
        a measure that waits for a state and its paint cannot miss a paint made in the very turn
        the state was reached. */
    void notePaintsOnlyWhen (std::function<bool()> counts) { paintCounts = std::move (counts); }
    bool hasPainted (juce::Rectangle<int> area) const { return painted.intersectsRectangle (area); }

    /** The window's area of a component inside it. */
    juce::Rectangle<int> areaOf (juce::Component& component) { return getLocalArea (&component, component.getLocalBounds()); }

    /** The colour the window shows at a point, drawn afresh. */
    juce::Colour colourAt (juce::Point<int> point)
    {
        return createComponentSnapshot ({ point.x, point.y, 1, 1 }, false).getPixelAt (0, 0);
    }

private:
    juce::RectangleList<int> painted;
    std::function<bool()> paintCounts;
};

/** The program's main content in the window, with the parts the measures look at. */
class Program
{
public:
    explicit Program (Window& hostWindow)
        : window (hostWindow),
          content (std::make_unique<MainContentComponent>()),
          // Found once: the checks run between every two messages and must not cost the program
          // a walk over thousands of components each time.
          zoomportPart (findAll<ZoomportComponent> (*content).at (0)),
          previewPart (findAll<Preview> (*content).at (0)),
          sequencerPart (findAll<Sequencer> (*content).at (0)),
          sideBarPart (findAll<SideBarComponent> (*content).at (0))
    {
        window.addAndMakeVisible (*content);
        content->setTopLeftPosition (0, 0);
    }

    ~Program()
    {
        model().dataManager.waitForExchangeFiles();
        window.removeChildComponent (content.get());
        content.reset();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    }

    AppModel& model() { return *content->model; }
    MainContentComponent& main() { return *content; }
    ZoomportComponent& zoomport() { return *zoomportPart; }
    Preview& preview() { return *previewPart; }
    SideBarComponent& sideBar() { return *sideBarPart; }
    /** The slice that is clicked: the canvas's first inside the composition, in front of every
        other (the last slice of the first screen while it fits; at larger sizes the first screen
        runs past the composition, and the canvas shows nothing beyond it). */
    SliceButton& slice()
    {
        const auto& buttons = preview().getSliceButtons();
        if (! juce::isPositiveAndBelow (clickedSlice, buttons.size()))
            clickedSlice = firstSliceInsideComposition();
        return *buttons[clickedSlice];
    }

    /** Whether the canvas holds every slice and has been fitted to the view: to the whole of it,
        or to the part above the sequencer where the whole view's fit reaches under it. */
    bool isFitted()
    {
        if (model().screens.getSliceCount() != numSlices || preview().getSliceButtons().size() != numSlices)
            return false;
        auto& view = zoomport();
        const auto* canvas = view.getContent();
        if (canvas == nullptr || canvas->getWidth() < 1 || canvas->getHeight() < 1)
            return false;

        const auto fitInto = [canvas] (int width, int height)
        {
            return 0.75f * juce::jmin ((float) width / (float) canvas->getWidth(), (float) height / (float) canvas->getHeight());
        };
        for (const auto fit : { fitInto (view.getWidth(), view.getHeight()), fitInto (view.getWidth(), sequencerPart->getY() - view.getY()) })
            if (std::abs (view.getZoom() - fit) <= 1.0e-3f * fit)
                return true;
        return false;
    }

    juce::Rectangle<int> sliceArea() { return window.areaOf (slice()); }
    juce::Colour sliceColour() { return window.colourAt (sliceArea().getCentre()); }

    /** Darkens the slice, should a run that failed have left it lit. */
    void unlightSlice()
    {
        if (slice().getToggleState())
            model().steps.setActiveStepSliceIds ({});
    }

private:
    int firstSliceInsideComposition()
    {
        const auto& buttons = preview().getSliceButtons();
        for (int i = 0; i < buttons.size(); ++i)
            if (preview().getLocalBounds().contains (buttons[i]->getBounds()))
                return i;
        return 0;
    }

    Window& window;
    std::unique_ptr<MainContentComponent> content;
    int clickedSlice = -1;
    ZoomportComponent* zoomportPart;
    Preview* previewPart;
    Sequencer* sequencerPart;
    SideBarComponent* sideBarPart;
};

/** A private home with Arena using the generated setup, the window and the running program. */
class Stage
{
public:
    Stage()
    {
        DialogManager::getInstance().setPresenter (&dialogs);
        window = std::make_unique<Window>();
        // The first start installs the plugins; the measured starts find them.
        start();
        pumpUntil ([this] { return program->isFitted(); });
    }

    ~Stage()
    {
        program.reset();
        window.reset();
        DialogManager::getInstance().setPresenter (nullptr);
    }

    void start() { program = std::make_unique<Program> (*window); }
    void stop() { program.reset(); }

    Program& running()
    {
        if (program == nullptr)
            start();
        return *program;
    }

    /** Makes the next start import the setup afresh, as the first start with this setup does. */
    static void forgetDocument() { FileLess::getAppFolder().getChildFile ("NewVantorDocument.xml").deleteFile(); }

    TemporaryHome home;
    const juce::File setupFile = shape.writeHome (home.getHome());
    RecordingPresenter dialogs;
    std::unique_ptr<Window> window;
    std::unique_ptr<Program> program;
};

std::unique_ptr<Stage>& stageHolder()
{
    static std::unique_ptr<Stage> stage;
    return stage;
}

Stage& stage()
{
    auto& held = stageHolder();
    if (held == nullptr)
        held = std::make_unique<Stage>();
    return *held;
}

/** Ends a measure: its time, or the run's error when the result never showed or looks wrong. */
bool finish (benchmark::State& state, double elapsedMs, bool shown, bool looksRight, const char* what)
{
    if (! shown || ! looksRight)
    {
        state.SkipWithError ((juce::String (what) + (shown ? " is not painted right" : " never showed")).toRawUTF8());
        return false;
    }
    state.SetIterationTime (elapsedMs / 1000.0);
    return true;
}

/** Whether two colours differ by a few steps a channel at most: the canvas's slices come out a
    step or two off their palette colours. */
bool isNear (juce::Colour colour, juce::Colour expected)
{
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 4; };
    return near (colour.getRed(), expected.getRed()) && near (colour.getGreen(), expected.getGreen())
           && near (colour.getBlue(), expected.getBlue());
}

bool isUnlit (juce::Colour colour) { return isNear (colour, Palette::flatAccentDarkColour); }

/** Whether the fitted canvas shows the clicked slice unlit; on setups so large that a slice is
    only a few pixels wide, its edges' smoothing leaves no pixel of its own colour to look at. */
bool looksUnlitOnceFitted (Program& program)
{
    constexpr int smallestSliceToLookAt = 8;
    const auto area = program.sliceArea();
    return juce::jmin (area.getWidth(), area.getHeight()) < smallestSliceToLookAt || isUnlit (program.sliceColour());
}
bool isLit (juce::Colour colour) { return isNear (colour, Palette::flatOrangeColour) || isNear (colour, litHoveredColour); }

void BM_BareImport (benchmark::State& state)
{
    const auto& file = stage().setupFile;
    for (auto _ : state)
        if (importSetupOnce (file) != shape.screensInSetup())
            state.SkipWithError ("the generated setup did not read back");
}

/** Per kind of start (the benchmark's argument), each start's building of the main content and
    the longest turn of the message loop after it until the fitted canvas was painted, and until
    the program had settled. */
struct StartStalls
{
    std::vector<double> buildMs, longestTurnMs, settledLongestTurnMs;
};

std::map<int, StartStalls>& startStalls()
{
    static std::map<int, StartStalls> stalls;
    return stalls;
}

/** Arg 0: a first start, which imports the setup; 1: a start with the saved document. */
void BM_StartToFittedCanvas (benchmark::State& state)
{
    auto& scene = stage();
    const bool savedDocument = state.range (0) != 0;
    for (auto _ : state)
    {
        scene.stop();
        if (! savedDocument)
            Stage::forgetDocument();
        pumpUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); });

        const auto startedAt = now();
        scene.start();
        const auto builtAt = now();
        longestTurnMs = 0.0;
        auto& program = *scene.program;
        // The canvas may be fitted and painted within one turn (a setup read in the background
        // lands, the last of the slices joins the canvas): only paints of the fitted canvas count.
        scene.window->forgetPaints();
        scene.window->notePaintsOnlyWhen ([&program] { return program.isFitted(); });
        const auto shown = pumpUntil ([&] { return program.isFitted() && scene.window->hasPainted (program.sliceArea()); });
        scene.window->notePaintsOnlyWhen ({});
        const auto endedAt = now();
        auto& stalls = startStalls()[(int) state.range (0)];
        stalls.buildMs.push_back (builtAt - startedAt);
        stalls.longestTurnMs.push_back (longestTurnMs);
        // What follows the fitted canvas is not timed, but the user may use the program then:
        // the deferred save of what the start imported, the freeing of what it replaced.
        pumpUntil ([&] { return program.model().dataManager.isSaved() && program.model().dataManager.getTreeRelease().isIdle(); });
        stalls.settledLongestTurnMs.push_back (longestTurnMs);
        if (! finish (state, endedAt - startedAt, shown, looksUnlitOnceFitted (program), "the fitted canvas"))
            break;
    }
}

void BM_CanvasRepaint (benchmark::State& state)
{
    auto& window = *stage().window;
    auto& program = stage().running();
    for (auto _ : state)
    {
        window.forgetPaints();
        const auto startedAt = now();
        program.preview().repaint();
        const auto shown = pumpUntil ([&] { return window.hasPainted (program.sliceArea()); });
        if (! finish (state, now() - startedAt, shown, isUnlit (program.sliceColour()), "the repainted canvas"))
            break;
    }
}

/** Clicks the slice (lit) or presses Ctrl+Z (unlit), and waits for the window to paint it. */
bool changeSlice (Window& window, Program& program, InputDriver& input, bool click)
{
    window.forgetPaints();
    if (click)
        input.click (program.sliceArea().getCentre().toFloat());
    else
        program.main().keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    return pumpUntil ([&] { return program.slice().getToggleState() == click && window.hasPainted (program.sliceArea()); });
}

/** Moves the mouse off the slice and lets the window catch up: a slice that was not drawn hovered
    repaints nothing when the mouse leaves it. */
bool leaveSlice (InputDriver& input)
{
    input.move (restingMousePosition);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return true;
}

void BM_ClickToLitSlice (benchmark::State& state)
{
    auto& window = *stage().window;
    auto& program = stage().running();
    program.unlightSlice();
    InputDriver input (window);
    for (auto _ : state)
    {
        const auto startedAt = now();
        const auto shown = changeSlice (window, program, input, true);
        if (! finish (state, now() - startedAt, shown, isLit (program.sliceColour()), "the lit slice"))
            break;

        if (! leaveSlice (input) || ! changeSlice (window, program, input, false))
        {
            state.SkipWithError ("the click was not undone");
            break;
        }
    }
}

void BM_Undo (benchmark::State& state)
{
    auto& window = *stage().window;
    auto& program = stage().running();
    program.unlightSlice();
    InputDriver input (window);
    for (auto _ : state)
    {
        if (! changeSlice (window, program, input, true) || ! leaveSlice (input))
        {
            state.SkipWithError ("the slice was not lit");
            break;
        }

        const auto startedAt = now();
        const auto shown = changeSlice (window, program, input, false);
        if (! finish (state, now() - startedAt, shown, isUnlit (program.sliceColour()), "the undone slice"))
            break;
    }
}

/** Arg: the index into `panels`. Opens the panel by a click on its tab and closes it again. */
void BM_OpenPanel (benchmark::State& state)
{
    auto& window = *stage().window;
    auto& program = stage().running();
    auto& sideBar = program.sideBar();
    auto& holder = sideBar.getPanelHolder();
    const auto tab = window.areaOf (*sideBar.getTabButton (panels[state.range (0)].tab)).getCentre().toFloat();
    InputDriver input (window);
    const auto isOpen = [&] { return holder.isVisible() && holder.getNumChildComponents() == 1 && ! holder.getBounds().isEmpty(); };
    auto& animator = juce::Desktop::getInstance().getAnimator();

    for (auto _ : state)
    {
        window.forgetPaints();
        const auto startedAt = now();
        input.click (tab);
        const auto shown = pumpUntil ([&] { return isOpen() && window.hasPainted (window.areaOf (holder)); });
        const auto elapsedMs = now() - startedAt;
        const auto drawn = shown && holder.getChildComponent (0)->isShowing();
        if (! finish (state, elapsedMs, shown, drawn, "the open panel"))
            break;

        input.click (tab);
        if (! pumpUntil ([&] { return ! holder.isVisible() && ! animator.isAnimating(); }))
        {
            state.SkipWithError ("the panel did not close");
            break;
        }
        input.move (restingMousePosition);
    }
}

BENCHMARK (BM_BareImport)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (BM_StartToFittedCanvas)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1)
    ->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (BM_CanvasRepaint)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (10)->Repetitions (5)
    ->ReportAggregatesOnly (true);
BENCHMARK (BM_ClickToLitSlice)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5)->Repetitions (5)
    ->ReportAggregatesOnly (true);
BENCHMARK (BM_Undo)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (BM_OpenPanel)->DenseRange (0, (int) std::size (panels) - 1)->Unit (benchmark::kMillisecond)->UseManualTime()
    ->Iterations (3)->Repetitions (5)->ReportAggregatesOnly (true);

/** "<label> <ms> ms (limit <limit>; <floor name> <ms> ms)" and the ratio line's numbers. */
void printMeasure (const char* label, std::optional<double> measured, double limit, const char* floorName,
                   std::optional<double> floor)
{
    std::printf ("%d slices: %s %s ms (limit %.0f; %s %s ms)\n", numSlices, label,
                 measured ? juce::String (*measured, 1).toRawUTF8() : "n/a", limit, floorName,
                 floor ? juce::String (*floor, 1).toRawUTF8() : "n/a");
}

double medianOf (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

/** What a start cost the message loop, and the memory the run needed at its peak. */
void printStalls()
{
    for (const auto& [kind, stalls] : startStalls())
        std::printf ("%d slices: %s: building the main content %.1f ms, then the longest message-loop turn until the "
                     "fitted canvas was painted %.1f ms, until settled (saved, freed) %.1f ms (medians of %d)\n",
                     numSlices, kind == 0 ? "first start (import)" : "start with the saved document",
                     medianOf (stalls.buildMs), medianOf (stalls.longestTurnMs), medianOf (stalls.settledLongestTurnMs),
                     (int) stalls.buildMs.size());
#if JUCE_LINUX
    rusage usage {};
    if (getrusage (RUSAGE_SELF, &usage) == 0)
        std::printf ("%d slices: peak resident memory of the whole run %.0f MB\n", numSlices, (double) usage.ru_maxrss / 1024.0);
#endif
}

void printResults (const MedianTimes& times)
{
    const auto import = times.medianOf ("BM_BareImport");
    const auto repaint = times.medianOf ("BM_CanvasRepaint");
    const auto firstStart = times.medianOf ("BM_StartToFittedCanvas/0");
    const auto savedStart = times.medianOf ("BM_StartToFittedCanvas/1");
    const auto click = times.medianOf ("BM_ClickToLitSlice");
    const auto undo = times.medianOf ("BM_Undo");

    printStalls();
    printMeasure ("first start (import) to fitted canvas", firstStart, startLimitMs, "bare import", import);
    printMeasure ("start with the saved document to fitted canvas", savedStart, startLimitMs, "bare import", import);
    printMeasure ("click to lit slice", click, answerLimitMs, "one canvas repaint", repaint);
    for (size_t i = 0; i < std::size (panels); ++i)
        printMeasure ((juce::String ("opening the ") + panels[i].name + " panel").toRawUTF8(),
                      times.medianOf ("BM_OpenPanel/" + std::to_string (i)), answerLimitMs, "one canvas repaint", repaint);
    printMeasure ("undo to unlit slice", undo, answerLimitMs, "one canvas repaint", repaint);

    const auto suffix = shape.ratioSuffix();
    printRatio ("whole_program_start_to_fitted_canvas_vs_bare_import" + suffix, firstStart, import, startTarget);
    printRatio ("whole_program_saved_start_to_fitted_canvas_vs_bare_import" + suffix, savedStart, import, startTarget);
    printRatio ("whole_program_click_vs_canvas_repaint" + suffix, click, repaint, answerTarget);
    for (size_t i = 0; i < std::size (panels); ++i)
        printRatio ("whole_program_open_" + juce::String (panels[i].name).toLowerCase().toStdString() + "_panel_vs_canvas_repaint" + suffix,
                    times.medianOf ("BM_OpenPanel/" + std::to_string (i)), repaint, answerTarget);
    printRatio ("whole_program_undo_vs_canvas_repaint" + suffix, undo, repaint, answerTarget);
    // Every turn of the message loop from the start until the program has settled.
    const auto turnLimit = turnLimitMs();
    for (const auto& [kind, stalls] : startStalls())
        printRatio (std::string (kind == 0 ? "whole_program_first_start" : "whole_program_saved_start") + "_longest_turn_vs_"
                        + std::to_string ((int) turnLimit) + "ms" + suffix,
                    medianOf (stalls.settledLongestTurnMs), turnLimit, 1.0);
}
} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    // As the program does.
    HeapTuning::mergeFreedBlocksAtOnce();
    shape = takeSetupShapeArguments (argc, argv, numSlices, manyScreens);
    numSlices = shape.numSlices();
    initialiseInterleaved (argc, argv);
    return runInsideApplication (argc, argv, []
    {
        MedianTimes reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();

        if (const auto& held = stageHolder(); held != nullptr)
            for (const auto& request : held->dialogs.requests)
                std::printf ("a dialog came up during the run: \"%s\"\n", request.title.toRawUTF8());
        stageHolder().reset();

        printResults (reporter);
    });
}
