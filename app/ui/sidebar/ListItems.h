#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vantor
{
/** Keeps one item component per model id and reconciles them with a new id list, so that a
    model notification reorders and renames rows instead of rebuilding them: only new ids create
    components, and items whose ids left the model are deleted (they leave their parent by
    themselves).

    Each item carries its id as its component ID in decimal. An id listed twice gets two items,
    so no component is ever owned twice. */
template <typename Item>
class ListItems
{
public:
    using Id = juce::int64;

    /** Builds the item of a new id; must be set before the first sync. */
    std::function<std::unique_ptr<Item> (Id)> createItem;

    /** The items of `ids`, in that order, keeping existing ones. */
    juce::Array<Item*> sync (const juce::Array<Id>& ids)
    {
        std::map<Id, std::vector<std::unique_ptr<Item>>> unused;
        for (size_t i = 0; i < items.size(); ++i)
            unused[itemIds[i]].push_back (std::move (items[i]));

        std::vector<std::unique_ptr<Item>> kept;
        std::vector<Id> keptIds;
        juce::Array<Item*> ordered;
        kept.reserve ((size_t) ids.size());

        for (auto id : ids)
        {
            auto& spare = unused[id];
            std::unique_ptr<Item> item;
            if (spare.empty())
            {
                jassert (createItem != nullptr);
                item = createItem (id);
                item->setComponentID (juce::String (id));
            }
            else
            {
                item = std::move (spare.front());
                spare.erase (spare.begin());
            }

            ordered.add (item.get());
            kept.push_back (std::move (item));
            keptIds.push_back (id);
        }

        items = std::move (kept);
        itemIds = std::move (keptIds);
        return ordered; // `unused` deletes what is left
    }

    /** The first item with this id, or nullptr. */
    Item* find (Id id) const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (itemIds[i] == id)
                return items[i].get();
        return nullptr;
    }

    int size() const noexcept { return (int) items.size(); }
    Item* operator[] (int index) const { return items[(size_t) index].get(); }

    /** The model id a component carries. */
    static Id idOf (const juce::Component& component) { return component.getComponentID().getLargeIntValue(); }

private:
    std::vector<std::unique_ptr<Item>> items;
    std::vector<Id> itemIds;
};
} // namespace vantor
