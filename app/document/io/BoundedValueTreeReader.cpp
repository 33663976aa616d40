/*
 * Builds a juce::ValueTree from the events of ValueTreeStreamWalker's walk. TreeBuilder keeps a
 * stack of trees that are still open. beginNode pushes a tree, property sets a value on the top
 * tree, and endNode pops the top tree into its parent or, at the outermost level, into the result.
 * read returns that result only when the walk's outcome is a tree; any other outcome gives an
 * invalid tree.
 */
#include "io/BoundedValueTreeReader.h"

#include "io/ValueTreeStreamWalker.h"

#include <vector>

namespace vantor
{
namespace
{
/** Builds the tree the walk describes. */
class TreeBuilder : public ValueTreeStreamWalker::Visitor
{
public:
    bool beginNode (std::string_view type, int) override
    {
        open.emplace_back (juce::Identifier (textOf (type)));
        return true;
    }

    bool property (std::string_view name, juce::var value) override
    {
        open.back().setProperty (juce::Identifier (textOf (name)), std::move (value), nullptr);
        return true;
    }

    bool beginChildren (int) override { return true; }

    bool endNode() override
    {
        // For a root A holding a child B, B's endNode appends B to A, and A's endNode empties the
        // stack and stores A as the tree.
        auto done = std::move (open.back());
        open.pop_back();
        if (open.empty())
            tree = std::move (done);
        else
            open.back().appendChild (done, nullptr);
        return true;
    }

    juce::ValueTree tree;

private:
    static juce::String textOf (std::string_view bytes)
    {
        return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
    }

    std::vector<juce::ValueTree> open;
};
} // namespace

juce::ValueTree BoundedValueTreeReader::read (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    TreeBuilder builder;
    if (ValueTreeStreamWalker::walk (data, numBytes, builder) != ValueTreeStreamWalker::Outcome::tree)
        return {};
    return builder.tree;
}

juce::ValueTree BoundedValueTreeReader::readFile (const juce::File& file, juce::int64 maxFileSize)
{
    const auto size = file.getSize();
    // A size of zero or more than maxFileSize gives an invalid tree before any byte is loaded.
    if (! file.existsAsFile() || size <= 0 || size > maxFileSize)
        return {};

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return {};
    return read (bytes.getData(), bytes.getSize());
}
} // namespace vantor
