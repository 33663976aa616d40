/*
 * Tests the document tree kept by FileLess. getOrCreateChild adds one child of a type and then
 * returns the first match, and a creation inside an undo transaction is undone with it. Values
 * survive an XML round trip as text. createUid values must be distinct, and hashCode64 must follow
 * the multiply-by-101 rule over Uuid text.
 */
#include "keys/DocumentIds.h"
#include "store/FileLess.h"
#include "TemporaryHome.h"
#include "store/Uid.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
// The store reads and writes the user's folders: its home comes first and goes last.
struct PrivateHome
{
    TemporaryHome home;
};

class Store : private PrivateHome, public FileLess
{
public:
    // Store makes FileLess's getOrCreateUndoManager public so the tests can begin and undo
    // transactions.
    Store() : FileLess ("3.9.0") {}
    using FileLess::getOrCreateUndoManager;
};
} // namespace

TEST (DocumentTree, GetOrCreateChildCreatesOneChildAndReusesIt)
{
    Store store;
    auto first = store.getOrCreateChild (DocumentIds::appState);
    auto second = store.getOrCreateChild (DocumentIds::appState);

    EXPECT_EQ (first, second);
    EXPECT_EQ (store.getDocument().getNumChildren(), 1);
    EXPECT_EQ (store.getDocument().getType().toString(), "Vantor");
}

TEST (DocumentTree, GetOrCreateChildTakesTheFirstOfSeveral)
{
    Store store;
    auto doc = store.getDocument();
    juce::ValueTree firstScreens (DocumentIds::screens);
    firstScreens.setProperty (DocumentIds::x, 1, nullptr);
    juce::ValueTree secondScreens (DocumentIds::screens);
    secondScreens.setProperty (DocumentIds::x, 2, nullptr);
    doc.appendChild (firstScreens, nullptr);
    doc.appendChild (secondScreens, nullptr);

    EXPECT_EQ (store.getOrCreateChild (DocumentIds::screens), firstScreens);
    EXPECT_EQ (doc.getNumChildren(), 2);
}

TEST (DocumentTree, CreationInsideATransactionIsUndoneWithIt)
{
    Store store;
    auto& undo = store.getOrCreateUndoManager();
    undo.beginNewTransaction ("Edit");
    // The views child is created under the open transaction, so undoing removes the child as well
    // as the property.
    store.getOrCreateChild (DocumentIds::views).setProperty (DocumentIds::x, 1, &undo);
    ASSERT_EQ (store.getDocument().getNumChildren(), 1);

    undo.undo();
    EXPECT_EQ (store.getDocument().getNumChildren(), 0);
    // Asking again creates a fresh child with no properties.
    EXPECT_EQ (store.getOrCreateChild (DocumentIds::views).getNumProperties(), 0);
}

TEST (DocumentTree, TextValuesAfterAnXmlRoundTripConvertBack)
{
    juce::ValueTree steps (DocumentIds::steps);
    steps.setProperty (DocumentIds::last, 15, nullptr);
    const juce::int64 uid = -1234567890123456789LL;
    steps.setProperty (DocumentIds::uid, uid, nullptr);

    const auto reread = juce::ValueTree::fromXml (steps.toXmlString());
    // XML keeps every value as text, so the int comes back as a string and needs casting back.
    EXPECT_TRUE (reread.getProperty (DocumentIds::last).isString());
    EXPECT_EQ (static_cast<int> (reread.getProperty (DocumentIds::last)), 15);
    // A 19-digit negative int64 also survives the text form without loss.
    EXPECT_EQ (static_cast<juce::int64> (reread.getProperty (DocumentIds::uid)), uid);
}

TEST (DocumentTree, CreateUidIsTheHashOfFreshUuidText)
{
    std::set<juce::int64> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert (createUid());
    EXPECT_EQ (seen.size(), 1000u);

    // The hash rule itself: hash = hash * 101 + c over the 32 hex digits.
    const juce::String hex ("0123456789abcdef0123456789abcdef");
    juce::uint64 expected = 0;
    // The uint64 arithmetic wraps modulo 2^64; the result is compared as int64, the type
    // hashCode64 returns.
    for (auto c : hex)
        expected = expected * 101 + static_cast<juce::uint64> (c);
    EXPECT_EQ (hex.hashCode64(), static_cast<juce::int64> (expected));
    // Uuid text is 32 characters, the same length as the hex string hashed above.
    EXPECT_EQ (juce::Uuid().toString().length(), 32);
}
