#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vantor
{
class UiBehaviour;

/** One of the program's playful milestones: how many qualifying events it needs, how many were
    counted, and whether it was unlocked. Live records belong to the AchievementManager; the
    built-in records below are the templates callers pass to AchievementManager::getAchievement.

    A record whose id is 0 is inert: it never counts, saves or unlocks. */
class Achievement
{
public:
    /** `target` is N - 1 for an achievement that needs N events. The id is the 32-bit hash of
        the title (juce::String::hashCode), so an empty title makes an inert record. */
    Achievement (const juce::String& title, const juce::String& description, int target, bool perSession);

    /** One qualifying event. Below the target the count rises and the record is saved. At the
        target the achievement unlocks when the interface can show its toast (a window of the
        program is active); otherwise nothing changes and the next event tries again. */
    void progress();

    /** Writes this record into "achievements.xml", leaving every other element of the file as
        it is. */
    void save() const;

    /** A new copy of the built-in achievement with this id, or nullptr when no built-in has it. */
    static std::unique_ptr<Achievement> createBuiltIn (int id);

    /** The 24 built-in achievements in their fixed order. */
    static const juce::Array<const Achievement*>& getBuiltIns();

    int id = 0;
    bool triggered = false;
    int count = 0;
    bool perSession = false;
    int target = 0;
    juce::String title;
    juce::String description;

    static const Achievement notTheSizeOfTheBoat;
    static const Achievement maybeYesMaybeNo;
    static const Achievement doubleDigits;
    static const Achievement tripleDigits;
    static const Achievement screenJunkie;
    static const Achievement sliceJunkie;
    static const Achievement tweaker;
    static const Achievement waitTheresMore;
    static const Achievement fourToTheFloor;
    static const Achievement fullHouse;
    static const Achievement blinkyBlink;
    static const Achievement inYourFace;
    static const Achievement repetitiveStrain;
    static const Achievement marathon;
    static const Achievement pixelHunter;
    static const Achievement waltzingMathilda;
    static const Achievement minimalist;
    static const Achievement overAndOver;
    static const Achievement trustTheProcess;
    static const Achievement showingOff;
    static const Achievement puttingInTheWork;
    static const Achievement ghostbuster;
    static const Achievement theDorrik;
    static const Achievement looper;

private:
    friend class AchievementManager;

    /** Set by the manager on its live records: where unlocking asks for the toast. */
    UiBehaviour* ui = nullptr;
};

inline const Achievement Achievement::notTheSizeOfTheBoat { "It's not the size of the boat...",
                                              "Use an input map with a resolution bigger than 8192x4096", 0, false };
inline const Achievement Achievement::maybeYesMaybeNo { "Maybe Yes, Maybe No",
                                              "Toggle the same slice 16 times in a row", 15, false };
inline const Achievement Achievement::doubleDigits { "Double Digits!",
                                              "Create 100 Vantor files", 99, false };
inline const Achievement Achievement::tripleDigits { "Triple Digits!",
                                              "Create 1000 Vantor files", 999, false };
inline const Achievement Achievement::screenJunkie { "Screen Junkie",
                                              "Use an Arena output setup with more than 20 screens", 0, false };
inline const Achievement Achievement::sliceJunkie { "Slice Junkie",
                                              "Use an Arena output setup with more than 2000 slices", 0, false };
inline const Achievement Achievement::tweaker { "Tweaker",
                                              "Update the Arena output setup more than 10 times in a single session", 9, true };
inline const Achievement Achievement::waitTheresMore { "Wait! There's more?",
                                              "Add a new sequence", 0, false };
inline const Achievement Achievement::fourToTheFloor { "Four to the Floor",
                                              "Set 4 sequences to 4 beats", 0, false };
inline const Achievement Achievement::fullHouse { "Full House",
                                              "Use all 16 sequences", 0, false };
inline const Achievement Achievement::blinkyBlink { "BlinkyBlink",
                                              "BlinkyBlink", 0, false };
inline const Achievement Achievement::inYourFace { "In Your Face",
                                              "Toggle on all the slices in a single step", 0, false };
inline const Achievement Achievement::repetitiveStrain { "Repetitive Strain",
                                              "Add 100 steps by hand in a single session", 99, true };
inline const Achievement Achievement::marathon { "Marathon",
                                              "Have Vantor running for more than 24 hours", 0, false };
inline const Achievement Achievement::pixelHunter { "Pixel Hunter",
                                              "Click a 1 pixel slice", 0, false };
inline const Achievement Achievement::waltzingMathilda { "Waltzing Mathilda",
                                              "Multicopy a step to every 3rd step", 0, false };
inline const Achievement Achievement::minimalist { "Minimalist",
                                              "Open an Arena output setup with a single slice", 0, false };
inline const Achievement Achievement::overAndOver { "Over and over and over again",
                                              "Multicopy a step to every other step", 0, false };
inline const Achievement Achievement::trustTheProcess { "Trust the Process",
                                              "Do a Save As... action 10 times in a single session", 9, true };
inline const Achievement Achievement::showingOff { "Okay, now you're just showing off",
                                              "Create a chase with more than 64 steps", 0, false };
inline const Achievement Achievement::puttingInTheWork { "Putting in the Work",
                                              "Toggle 1000 slices in a single session", 999, true };
inline const Achievement Achievement::ghostbuster { "Ghostbuster",
                                              "Make 25 ghost slices visible again", 24, false };
inline const Achievement Achievement::theDorrik { "The Dorrik",
                                              "Hit play 100 times in a single session", 99, true };
inline const Achievement Achievement::looper { "Looper",
                                              "Play 1000 sequences in loop", 999, false };

/** "achievements.xml" in the user's roaming application-data folder under "Vantor"; the file is
    created empty, with its folder, when it does not exist. */
juce::File getAchievementsFile();
} // namespace vantor
