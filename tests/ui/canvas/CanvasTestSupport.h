#pragma once

#include "WindowTestSupport.h"
#include "RecordingUi.h"
#include "TemporaryHome.h"
#include "TestSetups.h"
#include "canvas/CanvasContainer.h"
#include "canvas/Preview.h"
#include "canvas/ResizableGridComponent.h"
#include "canvas/ZoomportComponent.h"
#include "keys/DocumentIds.h"
#include "AppModel.h"

#include <gtest/gtest.h>

namespace vantor::test
{
/** The canvas wired to a real model the way the main content wires it, in a window, in a
    private HOME: the preview and the (hidden) grid editor inside the canvas container, inside a
    zoomport whose lasso goes to the preview. */
class CanvasTest : public testing::Test
{
protected:
    using IdList = juce::Array<juce::int64>;

    static Slice makeSlice (juce::int64 id, float x, float y, float w, float h) { return makeRectangularSlice (id, x, y, w, h); }
    static Screen makeScreen (juce::int64 id, juce::Array<Slice> slices) { return makeScreenOf (id, std::move (slices)); }

    /** Builds the model with these screens in its document and brings it into use. */
    void start (const juce::Array<Screen>& screens, juce::Point<int> composition)
    {
        AppEnvironment environment;
        environment.ui = ui;
        model = std::make_unique<AppModel> (std::move (environment));

        auto node = model->dataManager.getOrCreateChild (DocumentIds::screens);
        for (const auto& screen : screens)
            node.appendChild (screen.toValueTree(), nullptr);
        node.setProperty ("x", composition.x, nullptr);
        node.setProperty ("y", composition.y, nullptr);

        startWithDocument();
    }

    /** Brings the model's document into use with the canvas registered. */
    void startWithDocument()
    {
        if (model == nullptr)
        {
            AppEnvironment environment;
            environment.ui = ui;
            model = std::make_unique<AppModel> (std::move (environment));
        }

        auto canvasOwned = std::make_unique<CanvasContainer>();
        canvas = canvasOwned.get();
        preview = canvas->addOwnedChild (std::make_unique<Preview> (model.get()), true);
        grid = canvas->addOwnedChild (std::make_unique<ResizableGridComponent>(), false);
        model->addUpdateableComponent (preview);
        model->addUpdateableComponent (grid);

        window.add (zoomport, { 0, 0, 1000, 700 });
        zoomport.setContent (canvasOwned.release());
        zoomport.addMouseActionFollower (preview);

        model->initialiseDocument();
        model->sequences.skipToSequence (0);
        zoomport.zoomToFit (1.0f);
        model->dataManager.getUndoManager().clearUndoHistory();
    }

    /** Where a composition point is in the window. */
    juce::Point<float> at (float x, float y) const
    {
        return zoomport.getLocalPoint (preview, juce::Point<float> (x, y));
    }

    IdList activeStep()
    {
        auto& data = model->dataManager;
        return model->steps.getStepSliceIds (data.getActiveSequence(), data.getActiveStep());
    }

    SliceButton* button (juce::int64 id)
    {
        for (auto* b : preview->getSliceButtons())
            if (b->getSlice().uniqueId == id)
                return b;
        return nullptr;
    }

    juce::StringArray undoHistory() { return model->dataManager.getUndoManager().getUndoDescriptions(); }

    /** Switches grid editing on, as the side bar's Factory tab does. */
    void enterGridEditMode()
    {
        grid->setVisible (true);
        model->grid.setEditing (true);
    }

    TemporaryHome home;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    std::unique_ptr<AppModel> model;
    TestWindow window { 1000, 700 };
    InputDriver input { window.top };
    ZoomportComponent zoomport;
    CanvasContainer* canvas = nullptr;
    Preview* preview = nullptr;
    ResizableGridComponent* grid = nullptr;
};
} // namespace vantor::test
