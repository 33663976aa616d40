#pragma once

#include "achievements/AchievementManager.h"
#include "io/BoundedValueTreeReader.h"
#include "model/DataManager.h"
#include "keys/DocumentIds.h"
#include "model/GridManager.h"
#include "RecordingPanel.h"
#include "RecordingUi.h"
#include "model/ScreenManager.h"
#include "model/SequenceManager.h"
#include "model/StepManager.h"
#include "TemporaryHome.h"
#include "TestSetups.h"
#include "model/ViewManager.h"
#include "model/ZoomManager.h"

#include <gtest/gtest.h>

#include <map>

namespace vantor
{
/** The model's parts wired as the application model wires them, in a scratch HOME, with two
    recording panels registered. */
class ModelFixture : public testing::Test
{
protected:
    using IdList = juce::Array<juce::int64>;

    TemporaryHome home;
    juce::int64 clockMs = 1000000; ///< the achievements' clock: tests move it instead of waiting
    RecordingUi ui;
    RecordingPanels panels;
    DataManager data { &achievements };
    StepManager steps { &data, &panels.list, &achievements };
    SequenceManager sequences { &data, &panels.list, &achievements };
    ScreenManager screens { &data, &panels.list, &achievements };
    GridManager grid { &data, &panels.list, &views, &steps };
    ViewManager views { &data, &screens, &panels.list };
    AchievementManager achievements { ui, [this] { return clockMs; } };

    juce::UndoManager& undo() { return data.getUndoManager(); }

    /** Lets the model's messages reach `ui`; the fixture outlives the store, so the pointer owns
        nothing. */
    void recordMessages()
    {
        data.setUiBehaviour (std::shared_ptr<UiBehaviour> (std::shared_ptr<UiBehaviour>(), &ui));
    }

    /** The texts of the messages shown so far. */
    juce::StringArray messageTexts() const
    {
        juce::StringArray texts;
        for (const auto& message : ui.messages)
            texts.add (message.text);
        return texts;
    }

    /** A rectangular slice; its centre is the rectangle's centre. */
    static Slice makeSlice (juce::int64 id, float x, float y, float w = 10.0f, float h = 10.0f)
    {
        return test::makeRectangularSlice (id, x, y, w, h);
    }

    static Screen makeScreen (juce::int64 id, juce::Array<Slice> slices)
    {
        return test::makeScreenOf (id, std::move (slices));
    }

    /** Replaces the document's screens, as an import does (not undoable). */
    void setScreens (const juce::Array<Screen>& newScreens)
    {
        auto node = data.getOrCreateChild (DocumentIds::screens);
        node.removeAllChildren (nullptr);
        for (const auto& screen : newScreens)
            node.appendChild (screen.toValueTree(), nullptr);
    }

    /** One screen (id 1000) holding slices with the ids given, in a row 20 pixels apart. */
    void setSlices (const IdList& ids)
    {
        juce::Array<Slice> slices;
        for (int i = 0; i < ids.size(); ++i)
            slices.add (makeSlice (ids[i], 20.0f * (float) i, 0.0f));
        setScreens ({ makeScreen (1000, slices) });
    }

    /** The steps of a sequence that have a node, as "number:id,id" in step-number order. */
    juce::String describeSteps (int sequence)
    {
        std::map<int, juce::String> byNumber;
        for (const auto& step : data.getSequence (sequence).getChildWithName (DocumentIds::steps))
        {
            juce::StringArray ids;
            for (const auto& slice : step)
                ids.add (slice[DocumentIds::uniqueId].toString());
            byNumber[(int) step[DocumentIds::index]] = ids.joinIntoString (",");
        }
        juce::StringArray parts;
        for (const auto& [number, ids] : byNumber)
            parts.add (juce::String (number) + ":" + ids);
        return parts.joinIntoString (" ");
    }

    juce::String describeActiveSteps() { return describeSteps (data.getActiveSequence()); }

    /** Lights steps of the active sequence without a transaction (test set-up). */
    void lightSteps (const std::map<int, IdList>& lit)
    {
        for (const auto& [number, ids] : lit)
            steps.setStepSliceIdsInActiveSequence (number, ids);
    }

    juce::String sequenceNames()
    {
        juce::StringArray names;
        for (const auto& sequence : data.getOrCreateChild (DocumentIds::sequences))
            names.add (sequence[DocumentIds::name].toString());
        return names.joinIntoString (",");
    }

    /** "<name>.dat" in the preferences folder, where the plugins read it. */
    static juce::File exchangeFile (const juce::String& name)
    {
        return FileLess::getPreferencesFile().getSiblingFile (name + ".dat");
    }

    /** The tree in "<name>.dat" once every requested write is done; invalid when there is none. */
    juce::ValueTree readExchangeFile (const juce::String& name)
    {
        data.waitForExchangeFiles();
        return BoundedValueTreeReader::readFile (exchangeFile (name));
    }

    /** Removes "<name>.dat" after the writes in flight, so a test sees whether it is written again. */
    void removeExchangeFile (const juce::String& name)
    {
        data.waitForExchangeFiles();
        exchangeFile (name).deleteFile();
    }

    /** Marks the start of what a test checks: forgets notifications and starts a clean history
        boundary. */
    void startChecking()
    {
        panels.take();
        undo().beginNewTransaction();
    }
};
} // namespace vantor
