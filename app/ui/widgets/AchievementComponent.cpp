/*
 * Shows a toast on the active top-level window and keeps it on a timer. It slides in, then after
 * shownMs fades out through a proxy while the toast itself is hidden, and after lifetimeMs it
 * deletes itself. A click on it, or the deletion of its window, deletes it at once. Without an
 * active window the constructor returns early: no parent, no timer and no icon.
 */
#include "widgets/AchievementComponent.h"

#include "icons/Icons.h"
#include "text/Fonts.h"
#include "lookandfeel/Palette.h"

namespace vantor
{
namespace
{
    constexpr int slideInMs = 1000;
    constexpr int fadeOutMs = 1000;
    // The fade starts after 10 s and lasts 1 s, so it has ended by the time the toast deletes
    // itself at 12 s.
    constexpr juce::int64 shownMs = 10000;
    constexpr juce::int64 lifetimeMs = 12000;
    constexpr int top = 400;
    constexpr int hiddenBeyondLeftEdge = 20;
    // 16 ms gives about 60 checks a second; the check only compares times, and the animator does
    // the movement.
    constexpr int timerIntervalMs = 16;
}

AchievementComponent::AchievementComponent (const juce::String& titleText, const juce::String& descriptionText, Clock clockToUse)
    : title (titleText), description (descriptionText),
      clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::currentTimeMillis(); }))
{
    auto* parent = juce::TopLevelWindow::getActiveTopLevelWindow();
    // Returning here leaves icon null, which is why resized tests it.
    if (parent == nullptr)
        return;

    setVisible (true);
    parent->addChildComponent (this);
    toFront (false);

    // A window that goes away takes its toasts with it, whatever stage they are in.
    window = parent;
    parent->addComponentListener (this);

    icon = std::make_unique<SvgButton> (Icons::trophy.text, Icons::trophy.size);
    addAndMakeVisible (*icon);

    // The toast itself slides, not a proxy image of it: a proxy takes no clicks, and a click
    // during the slide-in must reach the toast.
    setBounds (-width, top, width, height);
    // The slide runs from x = -600 to x = -20, so the toast's leftmost 20 px stay beyond the
    // window's left edge.
    juce::Desktop::getInstance().getAnimator().animateComponent (this, { -hiddenBeyondLeftEdge, top, width, height },
                                                                 1.0f, slideInMs, false, 1.0, 0.0);
    startTimer (timerIntervalMs);
    // Timer callbacks run on the message thread, so none can read startTimeMs before it is set
    // here.
    startTimeMs = clock();
}

AchievementComponent::~AchievementComponent()
{
    // Stopping the timer and the animation first keeps either from reaching a toast that is being
    // destroyed.
    stopTimer();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);

    if (window != nullptr)
        window->removeComponentListener (this);

    icon.reset();
}

juce::int64 AchievementComponent::elapsedMs() const
{
    return clock() - startTimeMs;
}

void AchievementComponent::timerCallback()
{
    const auto elapsed = elapsedMs();

    // The hiding flag makes this block run once; later ticks only wait for the lifetime to end.
    if (elapsed > shownMs && ! hiding)
    {
        // The proxy image carries the fade; the toast itself is hidden at once.
        if (isShowing())
            juce::Desktop::getInstance().getAnimator().animateComponent (this, getBounds(), 0.0f, fadeOutMs, true, 1.0, 1.0);

        setVisible (false);
        hiding = true;
    }

    if (elapsed > lifetimeMs)
        delete this;
}

void AchievementComponent::componentBeingDeleted (juce::Component&)
{
    delete this;
}

void AchievementComponent::mouseUp (const juce::MouseEvent&)
{
    delete this;
}

void AchievementComponent::resized()
{
    // At the usual 600 px width the icon is 80 wide; at 100 px it would be 30. At 120 px height it
    // is 50 high at y = 35.
    const auto iconWidth = getWidth() < 150 ? getWidth() - 70 : 80;
    if (icon != nullptr)
        icon->setBounds (35, 35, iconWidth, juce::jmax (getHeight() - 70, 0));
}

void AchievementComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xFF152029));
    g.fillRoundedRectangle (bounds, 20.0f);
    g.setColour (Palette::flatAccentDarkColour);
    g.fillRoundedRectangle (bounds.reduced (10.0f), 10.0f);

    auto area = getLocalBounds().reduced (33);
    // For 600 x 120 the text area is 534 x 54 at first, minus 90 px kept for the icon at the left.
    area.removeFromLeft (juce::jmin (90, area.getWidth()));

    auto drawRow = [&g, &area] (const juce::String& text, int rowHeight, const juce::Font& font, juce::Colour colour)
    {
        g.setFont (font);
        g.setColour (colour);
        g.drawText (text, area.removeFromTop (juce::jmin (rowHeight, area.getHeight())), juce::Justification::topLeft, true);
    };

    drawRow ("ACHIEVEMENT UNLOCKED!", 12, Fonts::defaultSansSerif (12.0f, juce::Font::bold | juce::Font::italic),
             Palette::flatAccentColour);
    drawRow (title, 24, Fonts::defaultSansSerif (25.0f, juce::Font::bold), Palette::flatOrangeColour);
    // The description gets what the first two rows leave: 54 - 12 - 24 = 18 px at the default
    // size.
    drawRow (description, area.getHeight(), Fonts::defaultSansSerif (17.0f, juce::Font::bold), Palette::flatAccentColour);
}
} // namespace vantor
