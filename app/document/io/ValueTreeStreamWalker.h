#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace vantor
{
/** Walks JUCE's binary ValueTree stream form (ValueTree::writeToStream) from bytes that came
    from outside, telling a visitor each node, property and child count as it goes, without
    building a tree: a reader can keep only what it needs of a large file.

    The walk is bounded as a tree read must be: every count is checked against the bytes that
    remain, nesting is capped, names must be well-formed UTF-8 and not empty, a node may not
    name a property twice, and the bytes must hold exactly one tree. Since the visitor hears a
    node before the rest of the stream is checked, what it kept counts only when the walk ends
    with Outcome::tree. */
class ValueTreeStreamWalker
{
public:
    /** The deepest nesting of trees (and of arrays inside property values) that is accepted. */
    static constexpr int maxDepth = 64;

    /** Receives the walk in stream order: beginNode, its properties, beginChildren, then each
        child's walk, then endNode. Any call returning false stops the walk. */
    class Visitor
    {
    public:
        virtual ~Visitor() = default;
        /** A node of this type (not empty) at this depth (the root's is 0). */
        virtual bool beginNode (std::string_view type, int depth) = 0;
        /** One property of the current node; names are never repeated within a node. */
        virtual bool property (std::string_view name, juce::var value) = 0;
        /** One property whose value is text, as its bytes: well-formed UTF-8 up to its first NUL.
            By default it reaches property() as the string JUCE reads; a visitor that reads
            numbers from text can take the bytes as they are, without a string made for each. */
        virtual bool textProperty (std::string_view name, std::string_view text)
        {
            return property (name, juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
        }
        /** The current node's properties are done; this many children follow. */
        virtual bool beginChildren (int numChildren) = 0;
        /** The current node and all its children are done. */
        virtual bool endNode() = 0;
    };

    enum class Outcome
    {
        tree,   ///< the bytes hold exactly one valid tree, and the visitor heard all of it
        noTree, ///< damaged, truncated, empty or followed by bytes that are not part of it
        stopped ///< the visitor stopped the walk
    };

    static Outcome walk (const void* data, size_t numBytes, Visitor& visitor);
};
} // namespace vantor
