/*
 * Tests the achievement toast: where it attaches, how it slides in, when it fades and deletes
 * itself, how clicks affect it, what it draws and when unlocking shows it. Each test starts with
 * an active top-level window, because the toast attaches itself to the active window as its
 * topmost child. The toast reads the time through the lambda passed at construction, which returns
 * nowMs, so tests move the clock by adding to nowMs instead of waiting. Toasts that delete
 * themselves are watched through SafePointer, which turns null once they are gone; the test
 * deletes the others itself.
 */
#include <gtest/gtest.h>

#include "UiTestHelpers.h"
#include "WindowTestSupport.h"
#include "achievements/AchievementManager.h"
#include "shell/AppUiBehaviour.h"
#include "TemporaryHome.h"
#include "widgets/AchievementComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    /** A window of the program that is the active one, as it is while the user works in it. */
    class ActiveWindow : public juce::TopLevelWindow
    {
    public:
        ActiveWindow() : juce::TopLevelWindow ("Vantor", true)
        {
            setBounds (0, 0, 1000, 700);
            setVisible (true);
        }

        bool activate()
        {
            // Activation is only reported once the message loop has handled it, so the result says
            // whether the window became active within 3000 ms.
            toFront (true);
            getPeer()->grabFocus();
            return pumpMessagesUntil ([this] { return isActiveWindow(); }, 3000);
        }
    };

    class Toast : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (window.activate()); }

        AchievementComponent* show (const juce::String& description = "Have Vantor running for more than 24 hours")
        {
            // The toast is made with new and not owned here. It adds itself to the active window,
            // and it is then either deleted by itself after its time or by the test.
            return new AchievementComponent ("Marathon", description, [this] { return nowMs; });
        }

        bool slidIn (AchievementComponent* toast)
        {
            // x -20 is the resting position at the end of the slide-in, so reaching it means the
            // toast has arrived.
            return pumpMessagesUntil ([toast] { return toast->getX() == -20; }, 5000);
        }

        juce::int64 nowMs = 5000;
        ActiveWindow window;
    };

    TEST_F (Toast, SlidesInFromTheLeftEdgeOfTheActiveWindowAndStays)
    {
        juce::Component::SafePointer<AchievementComponent> toast (show());

        ASSERT_EQ (toast->getParentComponent(), &window);
        EXPECT_EQ (window.getIndexOfChildComponent (toast), window.getNumChildComponents() - 1) << "on top";
        // Right after creation it starts further left than its resting x.
        EXPECT_LT (toast->getX(), -20);

        ASSERT_TRUE (slidIn (toast));
        // At rest it is 600 by 120, placed at x -20 and y 400 in the 1000 by 700 window.
        EXPECT_EQ (toast->getBounds(), juce::Rectangle<int> (-20, 400, 600, 120));
        EXPECT_TRUE (toast->isVisible());
        EXPECT_EQ (toast->getChildComponent (0)->getBounds(), juce::Rectangle<int> (35, 35, 80, 50)) << "the trophy";

        // Exactly ten seconds after the start does not yet hide it; the next test needs 10001 ms
        // to start the hide.
        nowMs += 10000;
        pumpMessagesFor (50);
        EXPECT_TRUE (toast->isVisible()) << "ten seconds are not yet up";
        delete toast.getComponent();
    }

    TEST_F (Toast, FadesOutAfterTenSecondsAndIsGoneAfterTwelve)
    {
        juce::Component::SafePointer<AchievementComponent> toast (show());
        ASSERT_TRUE (slidIn (toast));

        nowMs += 10001;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return toast->isHiding(); }, 3000));
        // While the fade runs, the toast itself is hidden and a proxy image is drawn in its place.
        EXPECT_FALSE (toast->isVisible()) << "the proxy image carries the fade";

        // At eleven seconds the fade is still running and the toast still exists; at twelve it has
        // deleted itself.
        nowMs += 1000;
        pumpMessagesFor (50);
        EXPECT_NE (toast, nullptr);

        nowMs += 1000;
        EXPECT_TRUE (pumpMessagesUntil ([&] { return toast == nullptr; }, 3000));
    }

    TEST_F (Toast, InAHiddenWindowItIsHiddenWithoutAnimationAndStillDeleted)
    {
        juce::Component::SafePointer<AchievementComponent> toast (show());
        // In a hidden window no fade is animated, so the toast stays the only child and is hidden
        // at once.
        window.setVisible (false);

        nowMs += 10001;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return toast->isHiding(); }, 3000));
        EXPECT_FALSE (toast->isVisible());
        EXPECT_EQ (window.getNumChildComponents(), 1) << "no proxy image for a fade";

        nowMs += 2000;
        EXPECT_TRUE (pumpMessagesUntil ([&] { return toast == nullptr; }, 3000));
    }

    TEST_F (Toast, AClickDuringTheSlideInRemovesItAtOnce)
    {
        juce::Component::SafePointer<AchievementComponent> toast (show());
        // The click comes while the toast is still moving, once its right edge has passed x 200,
        // at x 150 inside it; the toast is deleted at once.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return toast->getRight() > 200; }, 3000));

        InputDriver input (window);
        const auto where = toast->getBounds().getCentre().toFloat().withX (150.0f);
        input.click (where);

        EXPECT_EQ (toast, nullptr);
    }

    TEST_F (Toast, AClickOnTheTrophyGoesToTheIconAndLeavesTheToast)
    {
        juce::Component::SafePointer<AchievementComponent> toast (show());
        ASSERT_TRUE (slidIn (toast));

        InputDriver input (window);
        // The point (-20 + 75, 400 + 60) is the centre of the trophy, whose bounds are 35, 35, 80
        // by 50 inside the toast. A click there leaves the toast in place.
        input.click ({ -20.0f + 75.0f, 400.0f + 60.0f });

        EXPECT_NE (toast, nullptr);
        delete toast.getComponent();
    }

    TEST_F (Toast, DrawsTheHeadingTitleAndDescriptionCutWithAnEllipsis)
    {
        // Forty repeats of the phrase cannot fit in the description area, so the text has to be
        // cut. unique_ptr deletes this toast when the test ends.
        std::unique_ptr<AchievementComponent> toast (show (juce::String::repeatedString ("far too long ", 40)));
        ASSERT_TRUE (slidIn (toast.get()));
        const auto image = toast->createComponentSnapshot (toast->getLocalBounds(), false);

        // The pixels at x 3 and x 15 of the middle row show two opaque fills, and the top-left
        // corner stays transparent because the corners are rounded.
        EXPECT_EQ (image.getPixelAt (3, 60).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (3, 60), juce::Colour (0xFF152029));
        EXPECT_EQ (image.getPixelAt (15, 60), juce::Colour (0xFF035180));
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";

        auto rowHas = [&] (int top, int bottom, juce::Colour colour)
        {
            // Only the text column from x 123 to 566 is searched. The three y bands hold the
            // heading, the title and the description in turn.
            for (int y = top; y < bottom; ++y)
                for (int x = 123; x < 567; ++x)
                    if (image.getPixelAt (x, y) == colour)
                        return true;
            return false;
        };
        EXPECT_TRUE (rowHas (33, 45, juce::Colour (0xFF19A9FF))) << "ACHIEVEMENT UNLOCKED!";
        EXPECT_TRUE (rowHas (45, 69, juce::Colour (0xFFFF920B))) << "the title";
        EXPECT_TRUE (rowHas (69, 87, juce::Colour (0xFF19A9FF))) << "the description";

        // No description colour may appear from x 567 to 589, which shows that the long text stops
        // at the right edge of the column.
        for (int y = 69; y < 87; ++y)
            for (int x = 567; x < 590; ++x)
                ASSERT_NE (image.getPixelAt (x, y), juce::Colour (0xFF19A9FF)) << "text beyond the area at " << x;
    }

    TEST_F (Toast, AWindowThatGoesAwayTakesItsToastWithIt)
    {
        auto second = std::make_unique<ActiveWindow>();
        ASSERT_TRUE (second->activate());
        juce::Component::SafePointer<AchievementComponent> toast (show());
        ASSERT_EQ (toast->getParentComponent(), second.get());

        // Destroying the parent window deletes the toast with it, and SafePointer shows this as
        // null.
        second.reset();
        EXPECT_EQ (toast, nullptr);
    }

    TEST_F (Toast, UnlockingShowsTheToastOnlyWhileAWindowIsActive)
    {
        TemporaryHome home;
        AppUiBehaviour ui (false);
        AchievementManager achievements (ui);
        auto& record = achievements.getAchievement (Achievement::blinkyBlink);

        // With no window active, progress leaves the achievement untriggered and shows no toast.
        // Once a window is active, the same progress triggers it and adds exactly one toast, which
        // the test deletes.
        window.setVisible (false);
        ASSERT_TRUE (pumpMessagesUntil ([] { return juce::TopLevelWindow::getActiveTopLevelWindow() == nullptr; }, 3000));
        record.progress();
        EXPECT_FALSE (record.triggered);
        EXPECT_TRUE (findAll<AchievementComponent> (window).empty());

        window.setVisible (true);
        ASSERT_TRUE (window.activate());
        record.progress();
        EXPECT_TRUE (record.triggered);

        const auto toasts = findAll<AchievementComponent> (window);
        ASSERT_EQ (toasts.size(), 1u);
        delete toasts.front();
    }
}
