#pragma once

#include "RecordingUi.h"
#include "TemporaryHome.h"
#include "keys/DocumentIds.h"
#include "AppModel.h"

#include <memory>

namespace vantor::test
{
/** The application model in a scratch home, answering its choosers and messages through a
    recording interface, with helpers that put a setup of screens and slices in place as an
    import does. */
struct PanelTestModel
{
    using IdList = juce::Array<juce::int64>;

    /** A rectangular slice named "Slice <id>". */
    static Slice makeSlice (juce::int64 id, juce::Rectangle<float> area)
    {
        Slice slice;
        slice.uniqueId = id;
        slice.name = "Slice " + juce::String (id);
        slice.inputRect.addRectangle (area);
        slice.output = slice.inputRect;
        return slice;
    }

    /** A screen "Screen <id>" holding `count` slices with ids id * 10 + 1 onwards, in a row. */
    static Screen makeScreen (juce::int64 id, int count)
    {
        Screen screen;
        screen.uniqueId = id;
        screen.name = "Screen " + juce::String (id);
        screen.outputWidth = 400;
        screen.outputHeight = 200;
        for (int i = 0; i < count; ++i)
            screen.slices.add (makeSlice (id * 10 + 1 + i, { 20.0f * (float) i, 30.0f * (float) id, 15.0f, 15.0f }));
        return screen;
    }

    /** Replaces the document's screens (not undoable), then forgets the history. */
    void setScreens (const juce::Array<Screen>& screens)
    {
        auto node = appModel.dataManager.getOrCreateChild (DocumentIds::screens);
        node.removeAllChildren (nullptr);
        for (const auto& screen : screens)
            node.appendChild (screen.toValueTree(), nullptr);
        node.setProperty (DocumentIds::x, 800, nullptr);
        node.setProperty (DocumentIds::y, 400, nullptr);
        node.setProperty (DocumentIds::assFile, "/arena/AdvancedOutput.xml", nullptr);
        appModel.views.getViewIds();
        undo().clearUndoHistory();
    }

    juce::UndoManager& undo() { return appModel.dataManager.getUndoManager(); }

    TemporaryHome home;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    AppModel appModel { environment (ui) };

private:
    static AppEnvironment environment (std::shared_ptr<UiBehaviour> ui)
    {
        AppEnvironment env;
        env.ui = std::move (ui);
        return env;
    }
};
} // namespace vantor::test
