// The exchange files read straight into records: for any bytes, the lists published are those
// the tree parsers publish from the tree the bounded reader reads of the same bytes.

#include "ExchangeFiles.h"
#include "io/BoundedValueTreeReader.h"
#include "keys/DocumentIds.h"
#include "exchange/VantorData.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantor;

namespace
{
/** Everything the three lists publish, as frames and option lists read it. */
struct Published
{
    juce::Array<SequenceRecord> sequences;
    juce::Array<SliceRecord> slices;
    juce::Array<ViewRecord> views;

    static Published take()
    {
        Published published;
        for (int i = 0; i < VantorData::getNumSequences(); ++i)
            published.sequences.add (VantorData::getSequence (i));
        published.slices = VantorData::getAllSlices();
        for (int i = 0; i < VantorData::getNumViews(); ++i)
            published.views.add (VantorData::getView (i));
        return published;
    }
};

// Compares two snapshots field by field. A size mismatch ends only this helper through its ASSERT,
// so neither list is ever indexed past its end; readsAlike then sees the failure through
// HasFailure.
void expectSame (const Published& streamed, const Published& parsed, const juce::String& what)
{
    // Every failure below carries the label, which is a corpus file path or a generated case name,
    // so a mismatch can be traced to its input.
    SCOPED_TRACE (what.toStdString());
    ASSERT_EQ (streamed.sequences.size(), parsed.sequences.size());
    for (int i = 0; i < parsed.sequences.size(); ++i)
    {
        EXPECT_EQ (streamed.sequences[i].name, parsed.sequences[i].name);
        EXPECT_EQ (streamed.sequences[i].uid, parsed.sequences[i].uid);
        EXPECT_EQ (streamed.sequences[i].steps, parsed.sequences[i].steps);
    }
    ASSERT_EQ (streamed.slices.size(), parsed.slices.size());
    for (int i = 0; i < parsed.slices.size(); ++i)
    {
        const auto &a = streamed.slices.getReference (i), &b = parsed.slices.getReference (i);
        EXPECT_EQ (a.uid, b.uid);
        // Rect and mask are compared with == inside EXPECT_TRUE, so a failure reports only that
        // they differ, not their values.
        EXPECT_TRUE (a.rect == b.rect);
        EXPECT_TRUE (a.mask == b.mask);
        EXPECT_EQ (a.orientation, b.orientation);
        EXPECT_EQ (a.pointCount, b.pointCount);
        // Outline points are held through a pointer; both must be non-null before they are
        // dereferenced, and a null on either side stops this helper.
        ASSERT_TRUE (a.outlinePoints != nullptr && b.outlinePoints != nullptr);
        EXPECT_EQ (*a.outlinePoints, *b.outlinePoints);
    }
    ASSERT_EQ (streamed.views.size(), parsed.views.size());
    for (int i = 0; i < parsed.views.size(); ++i)
    {
        EXPECT_EQ (streamed.views[i].name, parsed.views[i].name);
        EXPECT_EQ (streamed.views[i].id, parsed.views[i].id);
        EXPECT_EQ (streamed.views[i].sliceIds, parsed.views[i].sliceIds);
    }
}

/** Reads the bytes as each of the three files both ways; false when the two differ. */
bool readsAlike (const void* data, size_t size, const juce::String& what)
{
    // Tree path: the bounded reader builds one tree from the bytes, and all three tree parsers are
    // given that same tree. Each parser therefore meets every input, whatever kind of file the
    // bytes hold.
    const auto tree = BoundedValueTreeReader::read (data, size);
    VantorData::parseSequences (tree);
    VantorData::parseSlices (tree);
    VantorData::parseViews (tree);
    // The snapshot must be taken here, because the stream readers below write into the same static
    // lists.
    const auto parsed = Published::take();

    // Stream path: the same bytes go to the three readers directly, with no tree in between.
    VantorData::readSequences (data, size);
    VantorData::readSlices (data, size);
    VantorData::readViews (data, size);
    expectSame (Published::take(), parsed, what);
    // HasFailure covers every failure so far in the running test, not just this call. After the
    // first mismatch every later call returns false, which lets the ASSERT_TRUE callers stop at
    // the first differing input.
    return ! testing::Test::HasFailure();
}

// Convenience overload for whole files held in a MemoryBlock.
bool readsAlike (const juce::MemoryBlock& bytes, const juce::String& what)
{
    return readsAlike (bytes.getData(), bytes.getSize(), what);
}

// A 10 by 10 square starting at x. Varying x lets two slices share a uid but differ in geometry; a
// huge x pushes coordinates far out.
juce::ValueTree rectSlice (juce::int64 uid, float x = 0.0f)
{
    return ExchangeFiles::slice (uid, ExchangeFiles::rectPath ({ x, 0.0f, 10.0f, 10.0f }));
}

/** Files in every shape the parsers distinguish, valid and beyond the program's limits. */
std::vector<std::pair<juce::String, juce::ValueTree>> generatedFiles()
{
    std::vector<std::pair<juce::String, juce::ValueTree>> files;
    // Two valid sequences: the first has an empty step list between two others, and the second has
    // a name given as UTF-8 escapes.
    files.emplace_back ("sequences", ExchangeFiles::sequences ({ ExchangeFiles::sequence ("One", 1, { { 1, 2 }, {}, { 3, 3, 9 } }),
                                                                 ExchangeFiles::sequence (juce::CharPointer_UTF8 ("Zo\xc3\xab"), 2, { { 5 } }) }));

    // Properties are set in types the parsers must convert or reject, and both paths have to
    // agree. They include a uid as text, text with a trailing word, a fractional 3.9, a number
    // with leading spaces and trailing letters, an unknown child named "other", and a NaN name.
    auto text = ExchangeFiles::sequences ({ ExchangeFiles::sequence ("Text", 3, { { 1 }, { 2 } }) });
    text.getChild (0).setProperty (DocumentIds::uid, "3", nullptr);
    text.getChild (0).getChild (0).setProperty (DocumentIds::last, "4 steps", nullptr);
    text.getChild (0).getChild (0).getChild (1).setProperty (DocumentIds::index, 3.9, nullptr);
    text.getChild (0).getChild (0).getChild (0).getChild (0).setProperty (DocumentIds::uniqueId, "  12abc", nullptr);
    text.getChild (0).appendChild (juce::ValueTree ("other").setProperty (DocumentIds::last, 1, nullptr), nullptr);
    text.getChild (0).setProperty (DocumentIds::name, std::numeric_limits<double>::quiet_NaN(), nullptr);
    files.emplace_back ("sequences as text", text);

    // The loop runs i from 0 to maxSequences, giving maxSequences + 1 sequences with uids 0 up to
    // maxSequences, which is one over the limit.
    std::vector<juce::ValueTree> many;
    for (int i = 0; i < VantorData::maxSequences + 1; ++i)
        many.push_back (ExchangeFiles::sequence ("S", i, {}));
    files.emplace_back ("too many sequences", ExchangeFiles::sequences (many).createCopy());
    // Dropping one leaves exactly maxSequences. This is the largest count the generated test still
    // expects to publish.
    many.pop_back();
    files.emplace_back ("most sequences", ExchangeFiles::sequences (many));

    auto tooLong = ExchangeFiles::sequences ({ ExchangeFiles::sequence ("Long", 1, { { 1 } }) });
    // The first child's last property is set to maxStepsPerSequence. Because the name starts with
    // "too", the generated test expects no sequences published from this file.
    tooLong.getChild (0).getChild (0).setProperty (DocumentIds::last, VantorData::maxStepsPerSequence, nullptr);
    files.emplace_back ("too many steps", tooLong);

    // 300 sequences each carry maxStepsPerSequence - 1 in their last property. Each one stays
    // under the per-sequence value used above, but the name starting "beyond" makes the test
    // expect nothing published from the file as a whole.
    std::vector<juce::ValueTree> overBudget;
    for (int i = 0; i < 300; ++i)
    {
        auto sequence = ExchangeFiles::sequence ("B", i, { {} });
        sequence.getChild (0).setProperty (DocumentIds::last, VantorData::maxStepsPerSequence - 1, nullptr);
        overBudget.push_back (sequence);
    }
    files.emplace_back ("beyond the step budget", ExchangeFiles::sequences (overBudget));

    // Slice uid 1 appears twice, at x 0 and x 20. The file also has a square at x 2.0e6, a slice
    // with a bezier mask and 0.5, and a diamond with 1.0.
    auto slices = ExchangeFiles::slices ({ rectSlice (1), ExchangeFiles::slice (2, ExchangeFiles::rectPath ({ 0, 0, 8, 8 }), 0.5f,
                                                                               ExchangeFiles::bezierMask ({ 4, 4 }, 3.0f)),
                                           rectSlice (1, 20.0f), rectSlice (3, 2.0e6f),
                                           ExchangeFiles::slice (4, ExchangeFiles::diamondPath ({ 0, 0, 8, 8 }), 1.0f) });
    // A second inputRect child is added to the diamond slice, carrying a path in text.
    slices.getChild (4).appendChild (juce::ValueTree (DocumentIds::inputRect).setProperty (DocumentIds::path, "m 0 0 l 1 1", nullptr), nullptr);
    // The orientation text is beyond the range of a double.
    slices.getChild (0).getChildWithName (DocumentIds::inputRect).setProperty (DocumentIds::orientation, "1.5e400", nullptr);
    files.emplace_back ("slices", slices);

    // View ids are given as an integer, as text "8" and as 2.5e30, which is beyond the int64
    // range. The first view lists slice 2 twice.
    auto views = ExchangeFiles::views ({ ExchangeFiles::view ("Left", 1, { 1, 2, 2 }), ExchangeFiles::view ("Right", "8", { 3 }),
                                         ExchangeFiles::view ("Wide", 2.5e30, {}) });
    // A boolean replaces the id of the first view's second child.
    views.getChild (0).getChild (1).setProperty (DocumentIds::id, true, nullptr);
    files.emplace_back ("views", views);
    return files;
}
} // namespace

class ExchangeStreamParserTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // An empty tree is parsed into each static list after every test, so what one test
        // published does not carry into the next.
        VantorData::parseSequences ({});
        VantorData::parseSlices ({});
        VantorData::parseViews ({});
    }
};

TEST_F (ExchangeStreamParserTest, ReadsTheSeedFilesAsTheTreeParsersDo)
{
    // VANTOR_FUZZ_CORPUS_DIR is searched recursively, and every file in it is read as all three
    // kinds.
    const juce::File corpus (VANTOR_FUZZ_CORPUS_DIR);
    int files = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (corpus, true, "*", juce::File::findFiles))
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (entry.getFile().loadFileAsData (bytes));
        // The result is ignored here, because expectSame has already recorded any mismatch as a
        // test failure.
        readsAlike (bytes, entry.getFile().getFullPathName());
        ++files;
    }
    // Fails if the corpus path is wrong or empty; otherwise such a run would pass while checking
    // no files at all.
    EXPECT_GT (files, 20);
}

TEST_F (ExchangeStreamParserTest, ReadsGeneratedFilesAsTheTreeParsersDo)
{
    for (const auto& [what, tree] : generatedFiles())
    {
        // After this call the lists hold what the stream readers published, which the count check
        // below reads.
        readsAlike (ExchangeFiles::toBytes (tree), what);
        // Worked cases: "most sequences" gives ofSequences true and damaged false, so at least one
        // sequence must be published. "too many steps" gives both true, so the list must be empty.
        // "slices" and "views" give neither, so no count is checked.
        const bool ofSequences = what.contains ("sequence") || what.contains ("step");
        const bool damaged = what.startsWith ("too") || what.startsWith ("beyond");
        if (ofSequences)
        {
            EXPECT_EQ (VantorData::getNumSequences() > 0, ! damaged) << what;
        }
    }
}

// Every truncation and every single changed byte of small files: damage anywhere, in any field,
// gives the same lists both ways.
TEST_F (ExchangeStreamParserTest, ReadsDamagedFilesAsTheTreeParsersDo)
{
    // Three small files, one of each kind, so that every byte position can be tried.
    const std::vector<juce::ValueTree> files {
        ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 7, { { 1, 2 }, { 3 } }) }),
        ExchangeFiles::slices ({ ExchangeFiles::slice (2, ExchangeFiles::rectPath ({ 0, 0, 8, 8 }), 0.5f,
                                                       ExchangeFiles::diamondPath ({ 0, 0, 8, 8 })) }),
        ExchangeFiles::views ({ ExchangeFiles::view ("V", 1, { 4, 5 }) })
    };
    // Each value is XORed into one byte, so 0x00 reads the intact file once per position.
    constexpr juce::uint8 changes[] = { 0x00, 0x01, 0x05, 0x7f, 0x80, 0xff };
    for (const auto& tree : files)
    {
        const auto bytes = ExchangeFiles::toBytes (tree);
        // Lengths run from 0 to the full size, covering the empty input and the whole file.
        for (size_t length = 0; length <= bytes.getSize(); ++length)
            ASSERT_TRUE (readsAlike (bytes.getData(), length, "first " + juce::String (length) + " bytes"));
        for (size_t at = 0; at < bytes.getSize(); ++at)
        {
            for (const auto change : changes)
            {
                // Each change starts from a fresh copy, so exactly one byte differs from the
                // original file.
                auto changed = bytes;
                static_cast<juce::uint8*> (changed.getData())[at] ^= change;
                ASSERT_TRUE (readsAlike (changed, "byte " + juce::String (static_cast<int> (at)) + " ^ " + juce::String (change)));
            }
        }
    }
}
