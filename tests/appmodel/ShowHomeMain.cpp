// Makes a home folder as a user's looks after working with the program: Arena's folder holding
// the fixture's stage show, the plugins installed into it, and the program's project, preferences
// and three exchange files for a show with slices lit in two steps and a second view. The test
// command runs every test with HOME pointing at such a home and checks afterwards that nothing
// read or changed it:
//   vantor_make_show_home <home>
// The home must not exist yet.

#include "AppModel.h"
#include "EmbeddedPluginArchive.h"
#include "store/FileLess.h"

#include "MessageLoop.h"
#include "RecordingUi.h"
#include "TemporaryHome.h"

#include <iostream>

using namespace vantor;

namespace
{
int fail (const juce::String& why)
{
    std::cerr << "vantor_make_show_home: " << why << std::endl;
    return 1;
}

/** Every slice id of the show, in setup order. */
StepManager::IdList allSliceIds (AppModel& model)
{
    StepManager::IdList ids;
    for (const auto& screen : model.screens.getScreens())
        for (const auto& slice : screen.slices)
            ids.add (slice.uniqueId);
    return ids;
}

/** The show a user leaves behind: a step with a diagonal of slices, a second step with others,
    and a view beside the first. */
void editShow (AppModel& model, const StepManager::IdList& slices)
{
    StepManager::IdList first, second;
    for (int i = 0; i < slices.size(); ++i)
        (i % 3 == 0 ? first : second).add (slices[i]);

    model.steps.setActiveStepSliceIds (first);
    model.steps.addStep();
    model.steps.skipToStep (1, true);
    model.steps.setActiveStepSliceIds (second);
    model.views.addView (false);
}

bool hasEveryFile()
{
    const auto preferences = FileLess::getPreferencesFile().getParentDirectory();
    for (auto name : { "preferences.xml", "sequences.dat", "views.dat", "slices.dat" })
        if (! preferences.getChildFile (name).existsAsFile())
            return false;
    return FileLess::getAppFolder().getChildFile ("NewVantorDocument.xml").existsAsFile();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: vantor_make_show_home <home>");

    const auto home = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (home.exists())
        return fail (home.getFullPathName() + " exists already");

    // Everything the program writes goes into the new home, which stays when this ends.
    const TemporaryHome inHome (home);
    if (! home.getChildFile ("Documents").isDirectory())
        return fail ("cannot make " + home.getFullPathName());

    juce::ScopedJuceInitialiser_GUI juce;

    const auto arena = home.getChildFile ("Documents/Resolume Arena");
    if (! juce::File (VANTOR_TEST_FIXTURES).getChildFile ("stage-show").copyDirectoryTo (arena))
        return fail ("cannot copy the stage show into " + arena.getFullPathName());

    {
        AppEnvironment environment;
        environment.ui = std::make_shared<RecordingUi>();
        environment.plugins = getEmbeddedPluginArchive();
        // Nothing listens there: the automatic update check fails at once.
        environment.updateServer = { "http://127.0.0.1:9/", true, 1000 };
        AppModel model (std::move (environment));
        model.initialiseDocument();

        const auto slices = allSliceIds (model);
        if (slices.isEmpty())
            return fail ("the stage show was not imported");
        editShow (model, slices);

        model.dataManager.waitForExchangeFiles();
        if (! pumpMessagesUntil ([&model] { return model.dataManager.isSaved(); }, 10000))
            return fail ("the show was not saved");
    }

    if (! hasEveryFile())
        return fail ("the program did not write every file of the show");

    std::cout << "vantor_make_show_home: a show with lit slices and the stage show's setup in "
              << home.getFullPathName() << std::endl;
    return 0;
}
