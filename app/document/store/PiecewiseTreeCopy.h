#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

namespace vantor
{
/** Copies a tree a piece at a time, so that a copy too large for one turn of the message loop
    can be spread over several: the document of a setup of a hundred thousand slices takes the
    message thread about a third of a second to copy in one go.

    Each call of copyFor copies nodes depth-first, each with its properties, until its time is
    up: a node with many children (a screen of a hundred thousand slices) is spread over many
    calls like any other. A copy is only good while the source stays as it was when the copy
    began: a listener on the source's root notices any change below it, and the next call starts
    again from an empty copy. The copy given up is freed by the same calls, leaf by leaf, before
    copying goes on, so that freeing a large part-copy never stalls a turn either.

    A source that keeps changing (the sequence preview moves the active step on four times a
    second) would never be copied that way. After `maxRestarts` changes, a changed property is
    written into the copy as well, where the copy holds its node already, and copying goes on;
    only a change of the tree's shape, or more changed properties than `maxPatches` in one copy,
    still starts it again. After `maxRestarts` more, the next call that has nothing left to free
    copies the whole source at once, so that a source whose shape is edited without pause is
    still copied. Destruction frees whatever is left at once.

    The copy has no listeners and nothing else holds it, so whoever takes it may hand it to
    another thread. Message thread only. */
class PiecewiseTreeCopy : private juce::ValueTree::Listener
{
public:
    /** Milliseconds, from any fixed origin. */
    using Clock = std::function<double()>;

    /** Changes of the source after which changed properties are written into the copy; as many
        again, and the copy is no longer spread over several calls. */
    static constexpr int maxRestarts = 3;

    /** Changed properties written into one copy at most: finding a node's copy walks its
        siblings, so a change of every slice costs less as a fresh copy. */
    static constexpr int maxPatches = 64;

    /** Starts copying `source` (only its root node is copied yet); `clock` measures each call's
        budget. */
    explicit PiecewiseTreeCopy (juce::ValueTree source, Clock clock = realTime);
    ~PiecewiseTreeCopy() override;

    /** Copies for about `budgetMs` and at least one step; whether the copy is complete and equal
        to the source as it is now. */
    bool copyFor (double budgetMs);

    /** The complete copy, handed over once; invalid before copyFor returned true. */
    juce::ValueTree takeCopy();

    /** How often a change of the source has started the copy again. */
    int getRestarts() const noexcept { return restarts; }

    /** The clock the budget is measured with unless another is given. */
    static double realTime();

private:
    /** A source node whose copy is made, and the next of its children to copy. */
    struct Pending
    {
        juce::ValueTree source;
        juce::ValueTree copy;
        int nextChild = 0;
    };

    void begin();
    void restart();
    bool isComplete() const noexcept { return pending.empty() && discarded.empty() && ! changed; }
    bool step();
    void copyStep();
    void freeStep();
    void copyAtOnce();
    void markChanged() noexcept { changed = true; }
    void propertyChanged (const juce::ValueTree& node, const juce::Identifier& property);
    bool patch (const juce::ValueTree& node, const juce::Identifier& property);

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
    {
        propertyChanged (node, property);
    }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { markChanged(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { markChanged(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { markChanged(); }
    void valueTreeRedirected (juce::ValueTree&) override { markChanged(); }

    juce::ValueTree source;
    Clock clock;
    juce::ValueTree copy;
    std::vector<Pending> pending;
    std::vector<juce::ValueTree> discarded; // a given-up copy, from its root to the node freed next
    bool changed = false;
    int restarts = 0;
    int patches = 0; // of the copy under way

    JUCE_DECLARE_NON_COPYABLE (PiecewiseTreeCopy)
};
} // namespace vantor
