#include "store/PiecewiseTreeCopy.h"

#include <utility>

namespace vantor
{
namespace
{
/** A node with the type and properties of `node` and no children. */
juce::ValueTree copyOfNode (const juce::ValueTree& node)
{
    if (! node.isValid())
        return {};
    juce::ValueTree copy (node.getType());
    copy.copyPropertiesFrom (node, nullptr);
    return copy;
}
} // namespace

PiecewiseTreeCopy::PiecewiseTreeCopy (juce::ValueTree sourceToCopy, Clock clockToUse)
    : source (std::move (sourceToCopy)),
      clock (std::move (clockToUse))
{
    source.addListener (this);
    begin();
}

PiecewiseTreeCopy::~PiecewiseTreeCopy()
{
    source.removeListener (this);
}

double PiecewiseTreeCopy::realTime()
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool PiecewiseTreeCopy::copyFor (double budgetMs)
{
    if (changed)
        restart();

    const auto deadline = clock() + budgetMs;
    while (step() && clock() < deadline)
    {
    }
    return isComplete();
}

juce::ValueTree PiecewiseTreeCopy::takeCopy()
{
    jassert (isComplete());
    return isComplete() ? std::exchange (copy, {}) : juce::ValueTree();
}

void PiecewiseTreeCopy::begin()
{
    copy = copyOfNode (source);
    if (copy.isValid())
        pending.push_back ({ source, copy, 0 });
}

void PiecewiseTreeCopy::restart()
{
    changed = false;
    ++restarts;
    patches = 0;
    pending.clear();
    if (copy.isValid())
        discarded.push_back (std::exchange (copy, {}));
    begin();
}

bool PiecewiseTreeCopy::step()
{
    if (! discarded.empty())
        freeStep();
    else if (restarts >= 2 * maxRestarts && ! pending.empty())
        copyAtOnce();
    else if (! pending.empty())
        copyStep();
    return ! isComplete();
}

void PiecewiseTreeCopy::copyStep()
{
    auto& top = pending.back();
    if (top.nextChild >= top.source.getNumChildren())
    {
        pending.pop_back();
        return;
    }

    auto child = top.source.getChild (top.nextChild++);
    if (child.getNumChildren() == 0)
    {
        top.copy.appendChild (child.createCopy(), nullptr);
        return;
    }

    auto childCopy = copyOfNode (child);
    top.copy.appendChild (childCopy, nullptr);
    pending.push_back ({ std::move (child), std::move (childCopy), 0 }); // `top` dangles from here
}

void PiecewiseTreeCopy::propertyChanged (const juce::ValueTree& node, const juce::Identifier& property)
{
    if (changed)
        return;
    if (restarts < maxRestarts || patches >= maxPatches || ! patch (node, property))
        markChanged();
}

bool PiecewiseTreeCopy::patch (const juce::ValueTree& node, const juce::Identifier& property)
{
    // The copy has the source's shape wherever it has come, so the node's place among its
    // parents' children leads to its copy.
    if (! copy.isValid())
        return false;

    std::vector<int> path;
    for (auto child = node; child != source;)
    {
        const auto parent = child.getParent();
        if (! parent.isValid())
            return false;
        path.push_back (parent.indexOf (child));
        child = parent;
    }

    auto target = copy;
    for (auto index = path.rbegin(); index != path.rend(); ++index)
    {
        // Not copied yet: it is copied as it is now when the copy gets there.
        if (*index >= target.getNumChildren())
            return true;
        target = target.getChild (*index);
    }

    ++patches;
    if (node.hasProperty (property))
        target.setProperty (property, node[property], nullptr);
    else
        target.removeProperty (property, nullptr);
    return true;
}

void PiecewiseTreeCopy::freeStep()
{
    auto node = discarded.back();
    if (const int children = node.getNumChildren(); children > 0)
    {
        discarded.push_back (node.getChild (children - 1));
        return;
    }

    // Only leaves leave their parents: a node freed with children would free all of them in
    // the same step. The descent always takes the last child, so that is where this one is.
    discarded.pop_back();
    if (auto parent = node.getParent(); parent.isValid())
        parent.removeChild (parent.getNumChildren() - 1, nullptr);
}

void PiecewiseTreeCopy::copyAtOnce()
{
    pending.clear();
    copy = source.createCopy();
}
} // namespace vantor
