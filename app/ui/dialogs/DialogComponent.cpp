#include "dialogs/DialogComponent.h"

#include "lookandfeel/Palette.h"
#include "shell/QuitCommand.h"
#include "text/Fonts.h"

namespace vantor
{
namespace
{
    constexpr int dialogWidth = 800;
    constexpr int dialogHeight = 450;
    constexpr int sideMargin = 25;
    constexpr int titleHeight = 100;
    constexpr int buttonBandHeight = 90;
    constexpr int buttonBandPadding = 20;
    constexpr int gapAboveButtonBand = 30;
    constexpr int messageLineHeight = 30;

    constexpr auto windowFlags = juce::ComponentPeer::windowAppearsOnTaskbar
                               | juce::ComponentPeer::windowIsTemporary
                               | juce::ComponentPeer::windowHasDropShadow;
}

DialogComponent::DialogComponent (const juce::String& title, const juce::String& message,
                                  const juce::StringArray& buttonTexts)
{
    setLookAndFeel (&buttonLookAndFeel);
    // The window's title: what a desktop lists the dialog as.
    setName (title);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (Fonts::defaultSansSerif (36.0f, juce::Font::bold | juce::Font::italic));
    addAndMakeVisible (titleLabel);

    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (Fonts::get (Fonts::verdana, 24.0f));
    messageLabel.setMinimumHorizontalScale (1.0f);
    messageLabel.setJustificationType (juce::Justification::topLeft);
    messageViewport.setViewedComponent (&messageLabel, false);
    addAndMakeVisible (messageViewport);

    addButtons (buttonTexts);

    // White reads on the dialog's blue as the program's other texts on their fills do.
    titleLabel.setColour (juce::Label::textColourId, Palette::whiteColour);
    messageLabel.setColour (juce::Label::textColourId, buttonLookAndFeel.findColour (juce::TextEditor::textColourId));
    messageViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                      buttonLookAndFeel.findColour (juce::ResizableWindow::backgroundColourId));

    onQuitKey = [] { QuitCommand::perform(); };

    setSize (dialogWidth, dialogHeight);
    showOnDesktop();
}

DialogComponent::~DialogComponent()
{
    // The look and feel is a member: let go of it before it goes.
    setLookAndFeel (nullptr);

    // A focused window that closes leaves the keyboard focus nowhere (X gives it to the root
    // window), and the program would hear no key until the next click.
    removeFromDesktop();
    if (focusBefore != nullptr && focusBefore->isShowing())
        focusBefore->grabKeyboardFocus();
}

void DialogComponent::addButtons (const juce::StringArray& buttonTexts)
{
    for (const auto& text : buttonTexts)
    {
        auto* button = buttons.add (std::make_unique<juce::TextButton> (text));

        // Every button but the first sits to the left of another one.
        if (buttonTexts.indexOf (text) >= 1)
            button->setConnectedEdges (juce::Button::ConnectedOnRight);

        button->addListener (this);
        // The first text is the one to confirm with: it takes the focus before the others.
        button->setExplicitFocusOrder (buttons.size());
        addAndMakeVisible (button);
    }
}

void DialogComponent::showOnDesktop()
{
    focusBefore = juce::Component::getCurrentlyFocusedComponent();
    addToDesktop (windowFlags);
    setCentreRelative (0.5f, 0.5f);
    toFront (true);

    if (! buttons.isEmpty())
        buttons.getFirst()->grabKeyboardFocus();
}

void DialogComponent::paint (juce::Graphics& g)
{
    const auto ownBackground = findColour (juce::ResizableWindow::backgroundColourId);
    auto fill = juce::LookAndFeel::getDefaultLookAndFeel().findColour (backgroundColourId);

    // An id nobody has set answers opaque black.
    if (fill == juce::Colour (0xFF000000))
        fill = ownBackground;

    g.fillAll (fill);
    g.setColour (ownBackground);
    g.drawHorizontalLine (getHeight() - buttonBandHeight, 0.0f, (float) getWidth());
}

void DialogComponent::resized()
{
    auto area = getLocalBounds();
    const auto left = juce::jmin (area.getWidth(), sideMargin);
    area.removeFromLeft (left);
    area.removeFromRight (juce::jmin (area.getWidth(), sideMargin));

    titleLabel.setBounds (area.removeFromTop (titleHeight));
    layOutButtons (area.removeFromBottom (buttonBandHeight));
    area.removeFromBottom (gapAboveButtonBand);
    messageViewport.setBounds (area);
    sizeMessageToItsLines();
}

void DialogComponent::layOutButtons (juce::Rectangle<int> band)
{
    const auto height = juce::jmax (band.getHeight() - 2 * buttonBandPadding, 0);
    const auto y = band.getY() + buttonBandPadding;
    auto right = band.getRight();

    for (auto* button : buttons)
    {
        const auto width = juce::jmin (button->getLookAndFeel().getTextButtonWidthToFitText (*button, height),
                                       right - band.getX());
        button->setBounds (right - width, y, width, height);
        right -= width;
    }
}

void DialogComponent::sizeMessageToItsLines()
{
    const auto width = juce::jmax (messageViewport.getWidth() - messageViewport.getScrollBarThickness(), 0);

    juce::AttributedString text;
    text.setText (messageLabel.getText());
    text.setFont (messageLabel.getFont());
    text.setJustification (messageLabel.getJustificationType());

    juce::TextLayout layout;
    layout.createLayout (text, (float) width, 10000000.0f);

    messageLabel.setBounds (0, 0, width, messageLineHeight * layout.getNumLines());
}

bool DialogComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == QuitCommand::key)
    {
        if (onQuitKey)
            onQuitKey();
        return true;
    }

    if (key == juce::KeyPress (juce::KeyPress::returnKey))
    {
        pressButton (getFocusedButtonIndex());
        return true;
    }

    if (key == juce::KeyPress (juce::KeyPress::escapeKey))
    {
        pressButton (getCancelButtonIndex());
        return true;
    }

    return false;
}

void DialogComponent::pressButton (int index)
{
    if (auto* button = buttons[index])
        button->triggerClick();
}

int DialogComponent::getFocusedButtonIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->hasKeyboardFocus (false))
            return i;

    // The focus may still be on its way (or in the blocked main window): the first text answers.
    return 0;
}

int DialogComponent::getCancelButtonIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getButtonText().trim().equalsIgnoreCase ("Cancel"))
            return i;

    return -1;
}

void DialogComponent::buttonClicked (juce::Button* button)
{
    buttonPressed (buttons.indexOf (dynamic_cast<juce::TextButton*> (button)));
}

void DialogComponent::buttonPressed (int index)
{
    exitModalState (index);
}
} // namespace vantor
