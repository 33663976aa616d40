#include "model/View.h"

#include "keys/DocumentIds.h"

namespace vantor
{
View View::fromValueTree (const juce::ValueTree& tree)
{
    View view;
    view.id = static_cast<juce::int64> (tree.getProperty (DocumentIds::id, 0));
    view.name = tree.getProperty (DocumentIds::name).toString();
    view.screens = readIds (tree.getChildWithName (DocumentIds::screens));
    view.slices = readIds (tree.getChildWithName (DocumentIds::slices));
    // A view without an "active" property reads as active, and one without "visible" reads as
    // hidden.
    view.active = tree.getProperty (DocumentIds::active, true);
    view.visible = tree.getProperty (DocumentIds::visible, false);
    view.folded = readIds (tree.getChildWithName (DocumentIds::folded));
    return view;
}

View View::none()
{
    View view;
    view.visible = true;
    return view;
}

juce::Array<juce::int64> View::readIds (const juce::ValueTree& list)
{
    juce::Array<juce::int64> ids;
    ids.ensureStorageAllocated (list.getNumChildren());
    for (const auto& item : list)
        ids.add (static_cast<juce::int64> (item.getProperty (DocumentIds::id, 0)));
    return ids;
}
} // namespace vantor
