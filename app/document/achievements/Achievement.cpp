/*
 * Counts and unlocks achievements and stores each record in one XML file under its title-hash id.
 * Live records are copied from a fixed table of built-in templates.
 */
#include "achievements/Achievement.h"
#include "keys/DocumentIds.h"

#include "io/AtomicFileWriter.h"
#include "model/UiBehaviour.h"
#include "io/XmlFileReader.h"

namespace vantor
{
namespace
{
juce::XmlElement* findLastElementWithId (juce::XmlElement& root, int id)
{
    // Keeps the last match, so when the file holds several elements with the same id, the later
    // one is updated.
    juce::XmlElement* found = nullptr;
    for (auto* element : root.getChildIterator())
        if (element->getIntAttribute (DocumentIds::id) == id)
            found = element;
    return found;
}
} // namespace

Achievement::Achievement (const juce::String& titleText, const juce::String& descriptionText, int targetCount,
                          bool restartsEverySession)
    : id (titleText.hashCode()),
      perSession (restartsEverySession),
      target (targetCount),
      title (titleText),
      description (descriptionText)
{
}

void Achievement::progress()
{
    // Inert and already unlocked records ignore events.
    if (id == 0 || triggered)
        return;

    // With target 15, events one to fifteen raise the count to 15 and the sixteenth attempts the
    // unlock.
    if (count < target)
    {
        ++count;
        save();
        return;
    }

    // With no ui, or when no toast is shown, triggered stays false and nothing is saved, so a
    // later event tries again.
    if (ui == nullptr || ! ui->showAchievementToast (title, description))
        return;

    triggered = true;
    save();
}

void Achievement::save() const
{
    auto root = XmlFileReader::parseFile (getAchievementsFile());
    // A missing, empty or unparsable file starts a fresh "achievements" root, which then replaces
    // whatever the file held.
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> ("achievements");

    auto* element = findLastElementWithId (*root, id);
    if (element == nullptr)
    {
        element = root->createNewChildElement (DocumentIds::achievement);
        element->setAttribute (DocumentIds::id, id);
    }

    element->setAttribute (DocumentIds::count, count);
    element->setAttribute (DocumentIds::triggered, triggered ? 1 : 0);
    element->setAttribute (DocumentIds::title, title);
    // The whole tree is rewritten through AtomicFileWriter on every save.
    AtomicFileWriter::replaceWithXml (getAchievementsFile(), *root);
}

const juce::Array<const Achievement*>& Achievement::getBuiltIns()
{
    // Built once on the first call; this list fixes the order.
    static const juce::Array<const Achievement*> builtIns {
        &notTheSizeOfTheBoat,
        &maybeYesMaybeNo,
        &doubleDigits,
        &tripleDigits,
        &screenJunkie,
        &sliceJunkie,
        &tweaker,
        &waitTheresMore,
        &fourToTheFloor,
        &fullHouse,
        &blinkyBlink,
        &inYourFace,
        &repetitiveStrain,
        &marathon,
        &pixelHunter,
        &waltzingMathilda,
        &minimalist,
        &overAndOver,
        &trustTheProcess,
        &showingOff,
        &puttingInTheWork,
        &ghostbuster,
        &theDorrik,
        &looper
    };
    return builtIns;
}

std::unique_ptr<Achievement> Achievement::createBuiltIn (int idToFind)
{
    for (auto* builtIn : getBuiltIns())
        if (builtIn->id == idToFind)
            return std::make_unique<Achievement> (*builtIn);
    return nullptr;
}

juce::File getAchievementsFile()
{
    auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                    .getChildFile ("Vantor")
                    .getChildFile ("achievements.xml");
    if (! file.existsAsFile())
        file.create();
    return file;
}
} // namespace vantor
