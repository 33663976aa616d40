#include "shell/MainContentComponent.h"

#include "EmbeddedPluginArchive.h"
#include "dialogs/DialogComponent.h"
#include "keys/DocumentIds.h"
#include "lookandfeel/Palette.h"
#include "setup/MissingOutputSetup.h"
#include "setup/OutputSetupReader.h"
#include "shell/AppUiBehaviour.h"
#include "shell/QuitCommand.h"

namespace vantor
{
namespace
{
    // The window is not on screen yet while the content is built, so a grab then goes nowhere;
    // a second after start-up the content asks again.
    constexpr int focusDelayMs = 1000;

    constexpr int toolbarHeight = 50;
    constexpr int sideBarWidth = 120;
    constexpr int sequencerInset = 50;
    constexpr int sequencerHeight = 100;
    constexpr int sequencerSlideMs = 100;

    // Where the sequencer starts when it slides beside an open side panel: the panel's width
    // plus this much from the left edge.
    constexpr int sequencerSlideOffset = 170;

    // The notice of a missing output setup: at most this wide, in the canvas's upper part.
    constexpr int noticeWidth = 900;
    constexpr int noticeHeight = 160;
    constexpr int noticeTop = 120;
    constexpr float noticeFontHeight = 18.0f;

    juce::Rectangle<int> getPrimaryUserArea()
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea;
        return { 1280, 800 };
    }

    using KeyAction = void (MainContentComponent::*)();

    struct MappedKey
    {
        juce::KeyPress key;
        KeyAction action;
    };
}

MainContentComponent::MainContentComponent()
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    lookAndFeel.setColour (DialogComponent::backgroundColourId, juce::Colour (0xFF06A2FF).withBrightness (0.5f));

    AppEnvironment environment;
    environment.ui = std::make_shared<AppUiBehaviour> (true, this);
    environment.plugins = getEmbeddedPluginArchive();
    appModel = std::make_unique<AppModel> (std::move (environment));
    appModel->addUpdateableComponent (this);

    auto newPreview = std::make_unique<Preview> (appModel.get());
    appModel->addUpdateableComponent (newPreview.get());

    auto newGrid = std::make_unique<ResizableGridComponent>();
    appModel->addUpdateableComponent (newGrid.get());
    addKeyListener (newGrid.get());

    auto newCanvas = std::make_unique<CanvasContainer>();
    preview = newCanvas->addOwnedChild (std::move (newPreview), true);
    gridComponent = newCanvas->addOwnedChild (std::move (newGrid), false);

    zoomport = std::make_unique<ZoomportComponent>();
    zoomport->onPanModeChanged = [this] (bool on)
    {
        appModel->zoom.setPanMode (on); // stores and notifies only a new value
    };
    zoomport->onZoomChanged = [this] (float scale)
    {
        appModel->zoom.setZoom (scale);
    };
    addAndMakeVisible (*zoomport);
    // Over the canvas but under an open side panel, which lies above the zoomport. It only
    // tells: the canvas under it keeps every click.
    setupNotice.setInterceptsMouseClicks (false, false);
    setupNotice.setLookAndFeel (&noticeLookAndFeel);
    setupNotice.setJustificationType (juce::Justification::centred);
    setupNotice.setFont (juce::Font (noticeFontHeight));
    setupNotice.setColour (juce::Label::textColourId, Palette::whiteColour);
    canvas = newCanvas.get();
    zoomport->setContent (newCanvas.release());
    zoomport->addChildComponent (setupNotice);
    zoomport->addMouseActionFollower (preview);
    addKeyListener (zoomport.get());

    addAndMakeVisible (sideBar);
    appModel->addUpdateableComponent (&sideBar);

    sequencer = std::make_unique<Sequencer>();
    addAndMakeVisible (*sequencer);
    appModel->addUpdateableComponent (sequencer.get());

    addAndMakeVisible (toolbar);
    appModel->addUpdateableComponent (&toolbar);

    // The side bar registers its panels in the layout this runs, before the document is used.
    setSize (getPrimaryUserArea().getWidth(), getPrimaryUserArea().getHeight());

    appModel->initialiseDocument();
    appModel->sequences.skipToSequence (0);

    setWantsKeyboardFocus (true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    startTimer (focusDelayMs);
}

MainContentComponent::~MainContentComponent()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    setLookAndFeel (nullptr);
    setupNotice.setLookAndFeel (nullptr);

    // The default must not outlive the look and feel it names.
    if (&juce::Desktop::getInstance().getDefaultLookAndFeel() == &lookAndFeel)
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}

void MainContentComponent::resized()
{
    const auto width = getWidth(), height = getHeight();
    const auto top = juce::jmin (height, toolbarHeight);
    const auto side = juce::jmin (width, sideBarWidth);

    toolbar.setBounds (0, 0, width, top);
    sideBar.setBounds (0, top, side, height - top);

    const auto available = juce::jmax (height - top - 2 * sequencerInset, 0);
    const auto sequencerH = juce::jmin (available, sequencerHeight);
    const juce::Rectangle<int> sequencerArea (side + sequencerInset, top + sequencerInset + available - sequencerH,
                                              juce::jmax (width - side - 2 * sequencerInset, 0), sequencerH);

    // The sequencer lies over the canvas's bottom, wherever it slides: the fit that the new size
    // brings keeps the slices above it.
    zoomport->setCoveredBottom (sequencerArea.isEmpty() ? 0 : height - sequencerArea.getY());
    zoomport->setBounds (side, top, width - side, height - top);

    sequencer->setBounds (sequencerArea);
    layOutSetupNotice();

    takeFocusWhenShowing();
}

void MainContentComponent::layOutSetupNotice()
{
    const auto area = zoomport->getLocalBounds();
    const auto noticeW = juce::jmin (noticeWidth, area.getWidth());
    setupNotice.setBounds (area.getCentreX() - noticeW / 2, area.getY() + noticeTop, noticeW,
                           juce::jmin (noticeHeight, juce::jmax (area.getHeight() - noticeTop, 0)));
}

bool MainContentComponent::keyPressed (const juce::KeyPress& key)
{
    using Key = juce::KeyPress;
    using Mods = juce::ModifierKeys;
    const Mods plain, alt (Mods::altModifier), ctrl (Mods::ctrlModifier), ctrlShift (Mods::ctrlModifier | Mods::shiftModifier);

    // KeyPress equality wants exactly these modifiers and compares letters ignoring case.
    static const MappedKey map[] = {
        { Key (Key::leftKey, plain, 0),    &MainContentComponent::previousStep },
        { Key (Key::rightKey, plain, 0),   &MainContentComponent::nextStep },
        { Key (Key::leftKey, alt, 0),      &MainContentComponent::removeOneStep },
        { Key (Key::rightKey, alt, 0),     &MainContentComponent::addOneStep },
        { Key (Key::upKey, plain, 0),      &MainContentComponent::previousSequence },
        { Key (Key::downKey, plain, 0),    &MainContentComponent::nextSequence },
        { Key (Key::upKey, alt, 0),        &MainContentComponent::removeLastSequence },
        { Key (Key::downKey, alt, 0),      &MainContentComponent::addSequence },
        { Key ('c', ctrl, 0),              &MainContentComponent::copyActiveStep },
        { Key ('v', ctrl, 0),              &MainContentComponent::pasteStep },
        { Key ('z', ctrl, 0),              &MainContentComponent::undo },
        { Key ('z', ctrlShift, 0),         &MainContentComponent::redo },
        { Key ('y', ctrl, 0),              &MainContentComponent::redo },
        { QuitCommand::key,                &MainContentComponent::quit },
    };

    for (const auto& mapped : map)
        if (key == mapped.key)
        {
            (this->*mapped.action)();
            break;
        }

    takeFocusWhenShowing();
    return true;
}

void MainContentComponent::componentMovedOrResized (juce::Component& component, bool, bool)
{
    moveSequencerBesidePanel (component);
}

void MainContentComponent::componentVisibilityChanged (juce::Component& component)
{
    moveSequencerBesidePanel (component);
}

void MainContentComponent::zoomChanged()
{
    zoomport->setZoom (appModel->zoom.getZoom());
    zoomport->setPanMode (appModel->zoom.isPanMode(), this);
}

void MainContentComponent::zoomToFitRequested()
{
    zoomport->zoomToFit (1.0f);
}

void MainContentComponent::screensChanged()
{
    // Read from the tree: the screen list's reader counts achievements at every call. The folder
    // is the one a document without screens imports from.
    const auto hasScreens = appModel->dataManager.getDocument().getChildWithName (DocumentIds::screens).getNumChildren() > 0;
    const auto notice = hasScreens ? juce::String() : describeMissingOutputSetup (getArenaFolder (7));
    setupNotice.setText (notice, juce::dontSendNotification);
    setupNotice.setVisible (notice.isNotEmpty());
}

void MainContentComponent::moveSequencerBesidePanel (juce::Component& panel)
{
    const auto current = sequencer->getBounds();
    const auto reachesSequencer = panel.isVisible() && panel.getBottom() > current.getY();
    const auto x = (reachesSequencer ? panel.getWidth() : 0) + sequencerSlideOffset;
    const auto target = current.withLeft (x).withWidth (juce::jmax (current.getRight() - x, 0));

    juce::Desktop::getInstance().getAnimator().animateComponent (sequencer.get(), target, 1.0f, sequencerSlideMs,
                                                                  false, 0.0, 0.0);
}

void MainContentComponent::setGridEditMode (bool on)
{
    gridComponent->setVisible (on);
    appModel->grid.setEditing (on);
}

void MainContentComponent::copyActiveStep()
{
    auto& data = appModel->dataManager;
    stepClipboard = appModel->steps.getStepSliceIds (data.getActiveSequence(), data.getActiveStep());
}

void MainContentComponent::pasteStep()
{
    if (! stepClipboard.isEmpty())
        appModel->steps.setActiveStepSliceIds (stepClipboard);
}

void MainContentComponent::timerCallback()
{
    stopTimer();

    // A component of the content that took the focus meanwhile keeps it: taking it from a name
    // editor the user already types into would close the editor halfway through the name. So
    // does a modal window opened meanwhile (a file chooser the user types a name into): the
    // content takes the focus once it closes.
    if (! hasKeyboardFocus (true) && juce::Component::getNumCurrentlyModalComponents() == 0)
        takeFocusWhenShowing();
}

void MainContentComponent::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent != nullptr)
    {
        windowWithFocus = focusedComponent->getTopLevelComponent();
        return;
    }

    // The focus went to no component, and the keys that reach the main window would stop there
    // until a click. When the window that had it has closed (a file chooser, a dialog whose
    // opener is gone), the system gave the focus to the desktop. When the main window still
    // has the system's focus, a component in it let the focus go with nobody to take it: an
    // inline name editor that closed (JUCE's text editor gives the focus away as it is
    // deleted), or a focused component that was hidden. Either way the content takes it back,
    // unless a modal window is still open and keeps the keys. Otherwise the window that had
    // it is still on the screen and the user has gone to another program: the focus is theirs.
    const auto windowClosed = windowWithFocus == nullptr || ! windowWithFocus->isShowing();
    if ((windowClosed || hasSystemFocus()) && juce::Component::getNumCurrentlyModalComponents() == 0)
        takeFocusWhenShowing();
}

bool MainContentComponent::hasSystemFocus() const
{
    auto* peer = getPeer();
    return peer != nullptr && peer->isFocused();
}

void MainContentComponent::takeFocusWhenShowing()
{
    if (isShowing())
        grabKeyboardFocus();
}

void MainContentComponent::previousStep()
{
    auto& steps = appModel->steps;
    const auto step = steps.getActiveStepIndex() - 1;
    steps.skipToStep (step < 0 ? steps.getLastStep() : step, true);
}

void MainContentComponent::nextStep()
{
    auto& steps = appModel->steps;
    const auto step = steps.getActiveStepIndex() + 1;
    steps.skipToStep (step > steps.getLastStep() ? 0 : step, true);
}

void MainContentComponent::removeOneStep()  { appModel->steps.changeStepCount (appModel->steps.getLastStep() - 1); }
void MainContentComponent::addOneStep()     { appModel->steps.addStep(); }
void MainContentComponent::previousSequence() { appModel->sequences.previousSequence(); }
void MainContentComponent::nextSequence()   { appModel->sequences.nextSequence(); }

void MainContentComponent::removeLastSequence()
{
    // An empty list has no last uid; uid 0 names no sequence, so nothing is removed.
    appModel->sequences.removeSequence (appModel->sequences.getSequenceIds().getLast());
}

void MainContentComponent::addSequence()    { appModel->sequences.addSequence(); }
void MainContentComponent::undo()           { appModel->undo(); }
void MainContentComponent::redo()           { appModel->redo(); }

void MainContentComponent::quit()
{
    // Edits whose save failed, or a next start that would open another show, are the user's
    // to settle before the program goes.
    appModel->dataManager.whenReadyToQuit ([] { juce::JUCEApplicationBase::quit(); });
}

void MainContentComponent::quitWithoutAsking()
{
    // Written here rather than left to shutdown: Windows may end the process as soon as the
    // session's end is answered, before the quit has reached shutdown.
    auto& document = appModel->dataManager;
    document.saveWithoutAsking();
    document.waitForExchangeFiles();
    juce::JUCEApplicationBase::quit();
}
} // namespace vantor
