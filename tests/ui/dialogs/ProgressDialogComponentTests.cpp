/*
 * Tests the static progress dialog API: show, update, hide and getCurrent over a single dialog
 * instance. The fixture's show passes a callback that records each result and whether getCurrent
 * still returns a dialog at that moment. TearDown hides any dialog and closes the remaining modal
 * components, so no test leaves a dialog behind. The tests check the dialog's layout, that updates
 * are ignored while another dialog is on top, the answers given by Cancel and by hide, and that a
 * second show joins the dialog already on screen.
 */
#include <gtest/gtest.h>

#include "dialogs/DialogManager.h"
#include "dialogs/ProgressDialogComponent.h"
#include "UiTestHelpers.h"

using namespace vantor;

namespace
{
    class ProgressDialog : public testing::Test
    {
    protected:
        void TearDown() override
        {
            ProgressDialogComponent::hide();
            closeAllModalComponents();
        }

        void show()
        {
            ProgressDialogComponent::show (juce::ModalCallbackFunction::create ([this] (int result)
            {
                results.push_back (result);
                // Captures whether the dialog was already gone from getCurrent when its callback
                // ran.
                existedWhenAnswered = ProgressDialogComponent::getCurrent() != nullptr;
            }));
        }

        static juce::Label& messageLabel()
        {
            // Label 0 is the title ("Hang on...") and label 1 the message; this relies on the
            // order in which findAll returns the labels.
            return *findAll<juce::Label> (*ProgressDialogComponent::getCurrent()).at (1);
        }

        static juce::Slider& progressSlider()
        {
            return *findAll<juce::Slider> (*ProgressDialogComponent::getCurrent()).at (0);
        }

        std::vector<int> results;
        // Starts true, so the Cancel test's false can only come from the callback.
        bool existedWhenAnswered = true;
    };

    TEST_F (ProgressDialog, ShowsAModalBarWithOneCancelButton)
    {
        show();
        auto* dialog = ProgressDialogComponent::getCurrent();

        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_EQ (findAll<juce::Label> (*dialog).at (0)->getText(), "Hang on...");
        EXPECT_EQ (messageLabel().getText(), "Progressing");

        const auto buttons = findAll<juce::TextButton> (*dialog);
        ASSERT_EQ (buttons.size(), 1u);
        EXPECT_EQ (buttons[0]->getButtonText(), " Cancel");

        auto& bar = progressSlider();
        // The bar has fixed bounds, runs as a LinearBar over 0 to 1, and takes no mouse clicks, so
        // the user cannot drag the progress.
        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (25, 150, 750, 40));
        EXPECT_EQ (bar.getSliderStyle(), juce::Slider::LinearBar);
        EXPECT_EQ (bar.getMinimum(), 0.0);
        EXPECT_EQ (bar.getMaximum(), 1.0);
        bool clicksOnBar = true, clicksOnChildren = true;
        bar.getInterceptsMouseClicks (clicksOnBar, clicksOnChildren);
        EXPECT_FALSE (clicksOnBar);
        EXPECT_FALSE (clicksOnChildren);
        EXPECT_EQ (bar.findColour (juce::Slider::trackColourId), juce::Colour (0xFFFC910B));
    }

    TEST_F (ProgressDialog, UpdateShowsMessageAndProgress)
    {
        show();
        ProgressDialogComponent::update ("Downloading", 0.25f);

        EXPECT_EQ (messageLabel().getText(), "Downloading");
        EXPECT_DOUBLE_EQ (progressSlider().getValue(), 0.25);
    }

    TEST_F (ProgressDialog, UpdateUnderAnotherDialogChangesNothing)
    {
        show();
        ProgressDialogComponent::update ("Downloading", 0.25f);

        // While another modal dialog is on top, update changes neither the label nor the bar; once
        // that dialog exits, the same update is applied.
        auto* onTop = DialogManager::getInstance().show ("Whoops", "Something else", { "Ok" }, nullptr);
        ASSERT_NE (onTop, nullptr);
        ProgressDialogComponent::update ("Installing", 0.75f);
        EXPECT_EQ (messageLabel().getText(), "Downloading");
        EXPECT_DOUBLE_EQ (progressSlider().getValue(), 0.25);

        onTop->exitModalState (0);
        ProgressDialogComponent::update ("Installing", 0.75f);
        EXPECT_EQ (messageLabel().getText(), "Installing");
        EXPECT_DOUBLE_EQ (progressSlider().getValue(), 0.75);
    }

    TEST_F (ProgressDialog, CancelDeletesItAtOnceAndAnswersZero)
    {
        show();
        // Cancel answers 0, and getCurrent is already null inside the callback; a later update and
        // hide neither answer again nor leave a modal component.
        findAll<juce::TextButton> (*ProgressDialogComponent::getCurrent()).at (0)->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! results.empty(); }, 3000));

        EXPECT_EQ (results, std::vector<int> { 0 });
        EXPECT_FALSE (existedWhenAnswered);
        EXPECT_EQ (ProgressDialogComponent::getCurrent(), nullptr);

        ProgressDialogComponent::update ("Too late", 1.0f);
        ProgressDialogComponent::hide();
        pumpMessagesFor (20);
        EXPECT_EQ (results, std::vector<int> { 0 });
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }

    TEST_F (ProgressDialog, HideDeletesItAndAnswersOne)
    {
        show();
        // getCurrent is null as soon as hide returns, but the answer 1 only arrives through the
        // message loop.
        ProgressDialogComponent::hide();

        EXPECT_EQ (ProgressDialogComponent::getCurrent(), nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! results.empty(); }, 3000));
        EXPECT_EQ (results, std::vector<int> { 1 });
    }

    TEST_F (ProgressDialog, ASecondShowJoinsTheDialogOnScreen)
    {
        show();
        auto* first = ProgressDialogComponent::getCurrent();
        // The second show creates no new dialog: getCurrent is unchanged, only one dialog is
        // modal, and hide answers both callbacks with 1.
        show();

        EXPECT_EQ (ProgressDialogComponent::getCurrent(), first);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

        ProgressDialogComponent::hide();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return results.size() == 2; }, 3000));
        EXPECT_EQ (results, (std::vector<int> { 1, 1 }));
    }

    TEST_F (ProgressDialog, UpdateAndHideWithoutADialogDoNothing)
    {
        // With no dialog on screen, both calls must return without creating one.
        ProgressDialogComponent::update ("Nothing", 0.5f);
        ProgressDialogComponent::hide();

        EXPECT_EQ (ProgressDialogComponent::getCurrent(), nullptr);
    }
}
