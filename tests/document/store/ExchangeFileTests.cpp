/*
 * Tests the three exchange files, slices, views and sequences, each a ".dat" file holding one
 * serialised tree: how they are built from the document that DataManager holds and how
 * ExchangeFileWriter puts them on disk. The helpers build screens, views and sequences with typed
 * values. The ExchangeFiles fixture fills a document, writes all three files and waits, then reads
 * them back through BoundedValueTreeReader and compares trees, exact bytes or modification times.
 * The ExchangeFileWriting fixture drives a writer directly: overlapping requests, destruction,
 * failed writes and their retries, buffer reuse, content comparison and failure reports. Writes
 * are asynchronous, so every check follows waitForExchangeFiles or waitUntilIdle.
 */
#include "io/AtomicFileWriter.h"
#include "io/BoundedValueTreeReader.h"
#include "model/DataManager.h"
#include "model/SlicesExchange.h"
#include "keys/DocumentIds.h"
#include "io/FileTimes.h"
#include "setup/OutputSetupContent.h"
#include "setup/Screen.h"
#include "StoreTestSupport.h"
#include "TestFileTimes.h"
#include "io/ValueTreeStreamWriter.h"
#include "model/ViewManager.h"

#include <atomic>
#include <future>
#include <memory>
#include <thread>

using namespace vantor;

namespace
{
// Returns a path holding the single rectangle given; slices use it for both their input rectangle
// and their output.
juce::Path rectangle (float x, float y, float w, float h)
{
    juce::Path path;
    path.addRectangle (x, y, w, h);
    return path;
}

// The input rectangle is shifted right by the id, so each slice's path text differs; id 3, for
// example, gives a 10 by 10 square at x 3. The mask is added only when asked for, and the output
// is always the same 5 by 5 square.
Slice makeSlice (juce::int64 id, bool withMask)
{
    Slice slice;
    slice.name = "Slice " + juce::String (id);
    slice.uniqueId = id;
    slice.enabled = true;
    slice.inputRect = rectangle (static_cast<float> (id), 0, 10, 10);
    slice.inputOrientation = 0.25f;
    // The triangle makes the mask non-empty, which is what decides whether a slice gets an
    // "inputMask" child in the exchange file.
    if (withMask)
        slice.mask.addTriangle (0, 0, 10, 0, 0, 10);
    slice.output = rectangle (0, 0, 5, 5);
    return slice;
}

// Each slice's mask is chosen by whether its id is even, so screen 10 with slices 1, 2 and 3 has a
// mask on slice 2 only.
juce::ValueTree makeScreen (juce::int64 id, std::initializer_list<juce::int64> sliceIds)
{
    Screen screen;
    screen.uniqueId = id;
    screen.name = "Screen " + juce::String (id);
    for (const auto sliceId : sliceIds)
        screen.slices.add (makeSlice (sliceId, sliceId % 2 == 0));
    return screen.toValueTree();
}

// Writes each id as text under "id" on its own "item" child, so { 10, 20 } gives two items, "10"
// and "20".
juce::ValueTree idList (const juce::Identifier& type, std::initializer_list<juce::int64> ids)
{
    juce::ValueTree list (type);
    for (const auto id : ids)
        list.appendChild (juce::ValueTree ("item", { { "id", juce::String (id) } }), nullptr);
    return list;
}

// The id is taken as a var so that a test can give it as text or as an int64 and check that both
// are written alike. "folded" repeats the screen ids.
juce::ValueTree makeView (const juce::var& id, const juce::String& name,
                          std::initializer_list<juce::int64> screens, std::initializer_list<juce::int64> slices)
{
    juce::ValueTree view ("view", { { "id", id }, { "name", name }, { "active", true }, { "visible", false } });
    view.appendChild (idList ("screens", screens), nullptr);
    view.appendChild (idList ("slices", slices), nullptr);
    view.appendChild (idList ("folded", screens), nullptr);
    return view;
}

// Builds a sequence with a grid child, a steps child and a Pattern child. Each step holds a slice
// whose uniqueId is 1000 plus its index, so index 3 gives 1003. Steps are appended in the order
// given, so { 3, 0 } keeps step 3 first.
juce::ValueTree makeSequence (const juce::String& name, juce::int64 uid, std::initializer_list<int> stepIndices)
{
    juce::ValueTree sequence ("sequence", { { "name", name }, { "uid", uid } });
    sequence.appendChild (juce::ValueTree ("grid", { { "columns", "1,2" } }), nullptr);
    juce::ValueTree steps ("steps", { { "last", 15 } });
    for (const auto index : stepIndices)
    {
        juce::ValueTree step ("step", { { "index", index } });
        step.appendChild (juce::ValueTree ("slice", { { "uniqueId", juce::int64 (1000 + index) } }), nullptr);
        steps.appendChild (step, nullptr);
    }
    sequence.appendChild (steps, nullptr);
    sequence.appendChild (juce::ValueTree ("Pattern", { { "grain", 2 } }), nullptr);
    return sequence;
}

// Serialises with ValueTree's own writeToStream; the byte-for-byte tests compare the written files
// with this.
juce::MemoryBlock streamOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// Every read-back goes through the bounded reader, so a damaged file shows up as an invalid tree.
juce::ValueTree readExchangeFile (const juce::File& file)
{
    return BoundedValueTreeReader::readFile (file);
}
} // namespace

// The DataManager lives in an optional, so a test can destroy it, which saves the project, and
// then construct a new one that reads it back.
class ExchangeFiles : public StoreFixture
{
protected:
    // Each test starts with a fresh DataManager, and it is destroyed inside the test's own
    // teardown.
    void SetUp() override { data.emplace (nullptr); }
    void TearDown() override { data.reset(); }

    // All three exchange files lie in the preferences folder, named after their root type with
    // ".dat" appended.
    juce::File exchangeFile (const juce::String& name) const { return preferencesFolder().getChildFile (name + ".dat"); }

    /** Two screens (slices 1 2 3 and 4 5), two views, two sequences, all with typed values. */
    void fillDocument()
    {
        auto screens = data->getOrCreateChild (DocumentIds::screens);
        screens.appendChild (makeScreen (10, { 1, 2, 3 }), nullptr);
        screens.appendChild (makeScreen (20, { 4, 5 }), nullptr);

        auto views = data->getOrCreateChild (DocumentIds::views);
        // The view "All" has its id held as the text "-77", while "Some" has its id as the int64
        // 88. "Some" lists slices 1, 5 and 4 out of setup order, and slice 1 lies on a screen that
        // view does not show.
        views.appendChild (makeView (juce::String ("-77"), "All", { 10, 20 }, { 1, 2, 3, 4, 5 }), nullptr);
        views.appendChild (makeView (juce::int64 (88), "Some", { 20 }, { 1, 5, 4 }), nullptr);

        auto sequences = data->getOrCreateChild (DocumentIds::sequences);
        // The negative uid and the steps in order 3, 0 let later tests check typed values and
        // document order.
        sequences.appendChild (makeSequence ("One", -5, { 3, 0 }), nullptr);
        sequences.appendChild (makeSequence ("Two", 6, {}), nullptr);
    }

    // The slices file is written only if its content changed, while views and sequences are
    // requested every time. The wait is needed because the writes finish elsewhere.
    void writeAll()
    {
        data->writeSlicesFileIfChanged();
        data->writeViewsFile();
        data->writeSequencesFile();
        data->waitForExchangeFiles();
    }

    std::optional<DataManager> data;
};

// With nothing in the document, each file still holds a root of its own type, carrying no
// properties and no children.
TEST_F (ExchangeFiles, AnEmptyDocumentWritesRootsWithoutChildren)
{
    writeAll();
    for (const auto* name : { "slices", "views", "sequences" })
    {
        const auto tree = readExchangeFile (exchangeFile (name));
        ASSERT_TRUE (tree.isValid()) << name;
        EXPECT_EQ (tree.getType().toString(), name);
        EXPECT_EQ (tree.getNumChildren(), 0) << name;
        EXPECT_EQ (tree.getNumProperties(), 0) << name;
    }
}

// Only the input side of each slice is written. The uniqueId, kept as an int64, is the slice's one
// property. An "inputRect" child carries the path and orientation, and an "inputMask" child
// follows only when the mask is non-empty. Output and name are dropped.
TEST_F (ExchangeFiles, SlicesKeepTheirInputSideOnly)
{
    fillDocument();
    writeAll();

    const auto slices = readExchangeFile (exchangeFile ("slices"));
    // Five slices: 1, 2 and 3 from screen 10, then 4 and 5 from screen 20, in setup order.
    ASSERT_EQ (slices.getNumChildren(), 5);
    for (int i = 0; i < 5; ++i)
    {
        const auto slice = slices.getChild (i);
        const auto id = i + 1;
        const auto original = makeSlice (id, id % 2 == 0);
        EXPECT_EQ (slice.getType().toString(), "slice");
        ASSERT_EQ (slice.getNumProperties(), 1);
        EXPECT_TRUE (slice[DocumentIds::uniqueId].isInt64());
        EXPECT_EQ (static_cast<juce::int64> (slice[DocumentIds::uniqueId]), id);

        const auto input = slice.getChild (0);
        EXPECT_EQ (input.getType().toString(), "inputRect");
        EXPECT_EQ (input[DocumentIds::path].toString(), original.inputRect.toString());
        EXPECT_DOUBLE_EQ (static_cast<double> (input[DocumentIds::orientation]), 0.25);

        // Even ids carry a mask, so slices 2 and 4 have two children and the others have one.
        EXPECT_EQ (slice.getNumChildren(), original.mask.isEmpty() ? 1 : 2) << id;
        if (! original.mask.isEmpty())
        {
            EXPECT_EQ (slice.getChild (1).getType().toString(), "inputMask");
            EXPECT_EQ (slice.getChild (1)[DocumentIds::path].toString(), original.mask.toString());
        }
    }
}

// Adds a view that shows no screen but lists slices 1 and 2, and a bare view that has only a name.
// Neither writes an item, and the bare one writes no id.
TEST_F (ExchangeFiles, ViewsListTheSlicesTheyShowInSetupOrder)
{
    fillDocument();
    auto views = data->getOrCreateChild (DocumentIds::views);
    views.appendChild (makeView (juce::String ("5"), "Nothing", {}, { 1, 2 }), nullptr);
    views.appendChild (juce::ValueTree ("view", { { "name", "Bare" } }), nullptr);
    writeAll();

    const auto written = readExchangeFile (exchangeFile ("views"));
    ASSERT_EQ (written.getNumChildren(), 4);

    struct Expected { const char* name; juce::var id; juce::StringArray items; };
    // "Some" shows only screen 20, whose slices are 4 and 5. Its listed slices 1, 5 and 4
    // therefore give items "4" and "5", in the screen's order.
    const Expected expected[] = {
        { "All", juce::String ("-77"), { "1", "2", "3", "4", "5" } },
        { "Some", juce::String ("88"), { "4", "5" } }, // slice 1's screen is not listed; setup order wins
        { "Nothing", juce::String ("5"), {} },
        { "Bare", juce::var(), {} },
    };
    for (int i = 0; i < 4; ++i)
    {
        const auto view = written.getChild (i);
        const auto& e = expected[i];
        EXPECT_EQ (view.getType().toString(), "view");
        // The name always comes first, and the id, when there is one, comes second.
        EXPECT_EQ (view.getPropertyName (0).toString(), "name");
        EXPECT_EQ (view[DocumentIds::name].toString(), e.name);
        if (e.id.isVoid())
        {
            EXPECT_EQ (view.getNumProperties(), 1);
        }
        else
        {
            ASSERT_EQ (view.getNumProperties(), 2);
            EXPECT_EQ (view.getPropertyName (1).toString(), "id");
            EXPECT_TRUE (view[DocumentIds::id].isString()) << "an id is written as its text, whatever holds it";
            EXPECT_EQ (view[DocumentIds::id].toString(), e.id.toString());
        }

        juce::StringArray items;
        // Iterating the view visits its item children, and every id is written as text.
        for (const auto& item : view)
        {
            EXPECT_EQ (item.getType().toString(), "item");
            EXPECT_EQ (item.getNumProperties(), 1);
            EXPECT_TRUE (item[DocumentIds::id].isString());
            items.add (item[DocumentIds::id].toString());
        }
        EXPECT_EQ (items, e.items) << e.name;
    }
}

// Uses the static builder on bare trees. A slice listed by two views is written under both.
// readIds gives the ids of a list and gives nothing for an invalid tree.
TEST (ViewExchangeTree, TwoViewsListingOneSliceEachGetAnItem)
{
    juce::ValueTree screens (DocumentIds::screens);
    screens.appendChild (makeScreen (1, { 7 }), nullptr);
    juce::ValueTree views (DocumentIds::views);
    views.appendChild (makeView (juce::int64 (1), "a", { 1 }, { 7 }), nullptr);
    views.appendChild (makeView (juce::int64 (2), "b", { 1 }, { 7 }), nullptr);

    const auto tree = ViewManager::createExchangeTree (views, screens);
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (1).getNumChildren(), 1);
    EXPECT_EQ (ViewManager::readIds (views.getChild (0).getChildWithName (DocumentIds::slices)), juce::Array<juce::int64> ({ 7 }));
    EXPECT_TRUE (ViewManager::readIds (juce::ValueTree()).isEmpty());
}

// The expected bytes are a copy of the whole sequences tree with, for each sequence, the first
// grid child and the first Pattern child removed. Since getChildWithName finds only the first
// match, the extra grid added here stays, as does the "odd" property on the root.
TEST_F (ExchangeFiles, SequencesAreTheDocumentsCopyWithoutGridAndPatternByteForByte)
{
    fillDocument();
    auto extraGrid = juce::ValueTree ("grid", { { "second", 1 } });
    data->getOrCreateChild (DocumentIds::sequences).getChild (0).appendChild (extraGrid, nullptr);
    data->getOrCreateChild (DocumentIds::sequences).setProperty ("odd", "kept", nullptr);
    writeAll();

    auto expected = data->getOrCreateChild (DocumentIds::sequences).createCopy();
    for (auto sequence : expected)
    {
        sequence.removeChild (sequence.getChildWithName (DocumentIds::grid), nullptr);
        sequence.removeChild (sequence.getChildWithName (DocumentIds::Pattern), nullptr);
    }
    juce::MemoryOutputStream expectedBytes (256);
    expected.writeToStream (expectedBytes);
    juce::MemoryBlock written;
    ASSERT_TRUE (exchangeFile ("sequences").loadFileAsData (written));
    EXPECT_EQ (written, expectedBytes.getMemoryBlock());

    const auto sequences = readExchangeFile (exchangeFile ("sequences"));
    const auto first = sequences.getChild (0);
    // After the removal, the first sequence keeps its steps followed by the second grid, which
    // holds "second" = 1.
    ASSERT_EQ (first.getNumChildren(), 2) << "steps and the second grid child stay";
    EXPECT_EQ (first.getChild (0).getType().toString(), "steps");
    EXPECT_EQ (first.getChild (1)["second"].toString(), "1");
    EXPECT_EQ (static_cast<int> (first.getChild (0).getChild (0)[DocumentIds::index]), 3) << "steps keep document order";
    EXPECT_EQ (static_cast<juce::int64> (first[DocumentIds::uid]), -5);
}

// For each setup file in the test fixtures, the document's screens are replaced by the screens
// read from that file. Serialising the slices file must then give the same bytes as streaming the
// slices tree built from those screens.
TEST_F (ExchangeFiles, SlicesOfRealSetupsAreTheCopiedSlicesTreeByteForByte)
{
    const juce::File fixtures (VANTOR_TEST_FIXTURES);
    for (const auto* path : { "arena/setup-arena7.xml", "arena/setup-screensetup-root.xml",
                              "stage-show/Presets/Advanced Output/Stage Show.xml",
                              "vantor-show/Presets/Advanced Output/Small Show.xml" })
    {
        auto content = OutputSetupContent::read (fixtures.getChildFile (path));
        ASSERT_TRUE (content.readable) << path;
        auto screens = data->getOrCreateChild (DocumentIds::screens);
        // Clearing the screens first means that each pass checks one setup alone.
        screens.removeAllChildren (nullptr);
        for (const auto& screen : content.screenTrees)
            screens.appendChild (screen, nullptr);

        ASSERT_GT (data->createSlicesTree().getNumChildren(), 0) << path;
        EXPECT_EQ (data->serialiseSlicesFile(), streamOf (data->createSlicesTree())) << path;
    }
}

// Adds a screen of 600 slices, with ids 100 to 699 and a mask on every third id, and a screen
// holding nothing but a uniqueId. It then makes odd slices on the first screen; the file must
// still equal the streamed slices tree exactly.
TEST_F (ExchangeFiles, SlicesOfGeneratedAndOddDocumentsAreTheCopiedSlicesTreeByteForByte)
{
    fillDocument();
    auto screens = data->getOrCreateChild (DocumentIds::screens);
    std::vector<juce::int64> many (600);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = 100 + static_cast<juce::int64> (i);
    Screen large;
    large.uniqueId = 30;
    for (const auto id : many)
        large.slices.add (makeSlice (id, id % 3 == 0));
    screens.appendChild (large.toValueTree(), nullptr);
    screens.appendChild (juce::ValueTree ("screen", { { "uniqueId", 40 } }), nullptr);

    // Slices as a damaged or hand-edited project may hold them.
    auto odd = screens.getChild (0);
    // The first slice gets a second output child, the second loses its output, and the third gets
    // an unknown property and a void name.
    odd.getChild (0).appendChild (juce::ValueTree (DocumentIds::output, { { "second", true } }), nullptr);
    odd.getChild (1).removeChild (odd.getChild (1).getChildWithName (DocumentIds::output), nullptr);
    odd.getChild (2).setProperty ("extra", 1.5, nullptr);
    odd.getChild (2).setProperty (DocumentIds::name, juce::var(), nullptr);
    // A slice with no properties or children at all.
    odd.appendChild (juce::ValueTree ("slice"), nullptr);
    writeAll();

    // Checks both the in-memory serialisation and the file that the writer actually put on disk
    // against the same bytes.
    const auto expected = streamOf (data->createSlicesTree());
    EXPECT_EQ (data->serialiseSlicesFile(), expected);
    juce::MemoryBlock written;
    ASSERT_TRUE (exchangeFile ("slices").loadFileAsData (written));
    EXPECT_EQ (written, expected);
}

// Bytes made elsewhere for the screens are written only while "screens" holds exactly the trees
// they were made from; otherwise, and for every later write, the screens are serialised.
TEST_F (ExchangeFiles, OfferedSlicesBytesAreWrittenOnlyForTheTreesTheyWereMadeFrom)
{
    // These seven bytes differ from every serialised slices tree in this test, so a file equal to
    // them shows that the offer was used.
    const juce::MemoryBlock marker ("offered", 7);
    fillDocument();
    auto screens = data->getOrCreateChild (DocumentIds::screens);
    // held holds the screen trees the document holds. The copies have equal content but are other
    // trees. fewer and reordered each hold some of the held trees: one of them, or both in the
    // other order.
    const auto held = SlicesExchange::screensOf (screens);
    const auto heldCopy = juce::Array<juce::ValueTree> { held[0].createCopy(), held[1].createCopy() };
    const auto fewer = juce::Array<juce::ValueTree> { held[0] };
    const auto reordered = juce::Array<juce::ValueTree> { held[1], held[0] };

    struct Case
    {
        const char* name;
        juce::Array<juce::ValueTree> offeredFor;
        bool taken;
    };
    // Only the case that offers the very trees held, in the same order, expects its bytes to be
    // taken.
    for (const auto& offer : { Case { "the held trees", held, true }, Case { "equal copies", heldCopy, false },
                               Case { "some of them", fewer, false }, Case { "in another order", reordered, false } })
    {
        const auto writtenNow = [this]
        {
            writeAll();
            juce::MemoryBlock written;
            EXPECT_TRUE (exchangeFile ("slices").loadFileAsData (written));
            return written;
        };
        // The offer is made just before a write, so the next write decides whether to use it.
        data->offerSlicesFile (offer.offeredFor, marker);
        const auto written = writtenNow();
        EXPECT_EQ (written == marker, offer.taken) << offer.name;
        EXPECT_EQ (written == streamOf (data->createSlicesTree()), ! offer.taken) << offer.name;
        // A second write must serialise the screens again, whatever the first write did.
        EXPECT_EQ (writtenNow(), streamOf (data->createSlicesTree())) << offer.name << ": an offer serves one write";
    }

    // A setup's trees read elsewhere give the document's bytes.
    EXPECT_EQ (SlicesExchange::serialise (heldCopy), data->serialiseSlicesFile());
}

// A second writeAll with no edits leaves the slices and views files untouched and rewrites
// sequences. The 20 ms pause makes a rewrite show a later modification time.
TEST_F (ExchangeFiles, OnlyIfChangedKeepsTheModificationTimeAndSequencesAreAlwaysRewritten)
{
    fillDocument();
    writeAll();
    const auto times = [this]
    {
        return std::array<juce::int64, 3> { FileTimes::getModificationTimeMs (exchangeFile ("slices")),
                                            FileTimes::getModificationTimeMs (exchangeFile ("views")),
                                            FileTimes::getModificationTimeMs (exchangeFile ("sequences")) };
    };
    const auto before = times();
    juce::Thread::sleep (20);
    writeAll();
    const auto after = times();

    EXPECT_EQ (after[0], before[0]);
    EXPECT_EQ (after[1], before[1]);
    EXPECT_GT (after[2], before[2]);

    // A change of views rewrites "views.dat" only.
    juce::Thread::sleep (20);
    // Renaming a view changes only the views content, so the slices file keeps its time even
    // though it is requested again.
    data->getOrCreateChild (DocumentIds::views).getChild (1).setProperty (DocumentIds::name, "Renamed", nullptr);
    data->writeViewsFile();
    data->writeSlicesFileIfChanged();
    data->waitForExchangeFiles();
    EXPECT_GT (FileTimes::getModificationTimeMs (exchangeFile ("views")), after[1]);
    EXPECT_EQ (FileTimes::getModificationTimeMs (exchangeFile ("slices")), after[0]);
}

// The project is saved by destroying the DataManager, then read back, and every value comes back
// as text. The slices and views files are still left untouched, because their content compares
// equal. The sequences file is rewritten, and its uid is an int64 again.
TEST_F (ExchangeFiles, ADocumentReadBackFromItsProjectCountsAsUnchanged)
{
    fillDocument();
    writeAll();
    const auto slicesTime = FileTimes::getModificationTimeMs (exchangeFile ("slices"));
    const auto viewsTime = FileTimes::getModificationTimeMs (exchangeFile ("views"));
    const auto typedSequences = readExchangeFile (exchangeFile ("sequences"));

    data->markUnsaved();
    data.reset(); // saves the project
    juce::Thread::sleep (20);
    data.emplace (nullptr); // reads it back: every value is text now
    ASSERT_TRUE (data->getOrCreateChild (DocumentIds::screens).getChild (0)[DocumentIds::uniqueId].isString());
    writeAll();

    EXPECT_EQ (FileTimes::getModificationTimeMs (exchangeFile ("slices")), slicesTime);
    EXPECT_EQ (FileTimes::getModificationTimeMs (exchangeFile ("views")), viewsTime);
    const auto reloadedSequences = readExchangeFile (exchangeFile ("sequences"));
    EXPECT_TRUE (reloadedSequences.getChild (0)[DocumentIds::uid].isInt64()) << "written as a new document holds it";
    EXPECT_TRUE (reloadedSequences.isEquivalentTo (typedSequences));
}

// In the same run, where the writer knows the bytes it put there: a load must find them again,
// and so must an undo back to them.
TEST_F (ExchangeFiles, AProjectLoadedBackWritesTheBytesOfTheShowItWasSavedFrom)
{
    fillDocument();
    // Rotations in every range of their text, as a setup's floats give them.
    auto screens = data->getOrCreateChild (DocumentIds::screens);
    // The five rotations go to slices in setup order. Here i / 3 picks the screen and i % 3 the
    // slice, so i = 4 reaches slice 1 of screen 1. Each float is stored widened to a double.
    const float rotations[] = { 0.1f, -2.7182817f, 1.0e-7f, 123456.79f, 3.0e7f };
    for (int i = 0; i < 5; ++i)
        screens.getChild (i / 3).getChild (i % 3).getChildWithName (DocumentIds::inputRect)
            .setProperty (DocumentIds::orientation, static_cast<double> (rotations[i]), nullptr);
    writeAll();

    const auto files = { "slices", "views", "sequences" };
    const auto bytesNow = [this, files]
    {
        std::vector<juce::MemoryBlock> bytes;
        for (const auto* name : files)
            EXPECT_TRUE (exchangeFile (name).loadFileAsData (bytes.emplace_back())) << name;
        return bytes;
    };
    const auto fresh = bytesNow();
    // The slices and views files are given an old modification time. If the time is still this
    // value after the load and the writes, neither file was rewritten.
    const juce::int64 past = 1'500'000'000'000;
    for (const auto* name : { "slices", "views" })
        ASSERT_TRUE (TestFileTimes::setModificationTimeMs (exchangeFile (name), past));

    // The recording UI answers with the project's own file, so the load reads back the project
    // just saved.
    auto ui = std::make_shared<RecordingUi>();
    ui->answer = data->getFile();
    data->setUiBehaviour (ui);
    data->markUnsaved();
    data->whenEditsAreSafe ([this] { data->load ({}); }); // saves first
    // The screens are taken again after the load, from the tree it read, where ids are text.
    screens = data->getOrCreateChild (DocumentIds::screens);
    ASSERT_TRUE (screens.getChild (0).getChild (0)[DocumentIds::uniqueId].isString()) << "read back as text";
    writeAll();

    // After the load, all three files hold exactly the bytes written before the save.
    EXPECT_EQ (bytesNow(), fresh);
    for (const auto* name : { "slices", "views" })
        EXPECT_EQ (FileTimes::getModificationTimeMs (exchangeFile (name)), past) << name;

    // Edits of every file, undone and redone.
    auto& undo = data->getUndoManager();
    // One transaction edits all three files: a slice id, a rotation, a view id and the last step
    // of a sequence.
    undo.beginNewTransaction();
    screens.getChild (1).getChild (0).setProperty (DocumentIds::uniqueId, juce::int64 (99), &undo);
    screens.getChild (0).getChild (0).getChildWithName (DocumentIds::inputRect).setProperty (DocumentIds::orientation, 1.5, &undo);
    data->getOrCreateChild (DocumentIds::views).getChild (0).setProperty (DocumentIds::id, juce::int64 (-78), &undo);
    data->getSequence (1).getChildWithName (DocumentIds::steps).setProperty (DocumentIds::last, 31, &undo);
    writeAll();
    const auto edited = bytesNow();
    ASSERT_NE (edited, fresh);

    // Each undo or redo must bring back the exact bytes of that state: the loaded bytes after an
    // undo and the edited bytes after the redo.
    for (const auto& [step, expected] : { std::pair { "undone", &fresh }, std::pair { "redone", &edited },
                                          std::pair { "undone again", &fresh } })
    {
        // A step whose name starts with "undone" undoes, and the others redo.
        EXPECT_TRUE (juce::String (step).startsWith ("undone") ? undo.undo() : undo.redo());
        writeAll();
        EXPECT_EQ (bytesNow(), *expected) << step;
    }
}

// An empty file, plain text and a short non-tree are each put in place of the slices file.
// Although the document is unchanged, the write must replace each one with the real slices tree.
TEST_F (ExchangeFiles, DamagedOrForeignFilesAreReplaced)
{
    fillDocument();
    for (const auto* content : { "", "garbage that is no tree", "\x05slices" })
    {
        writeFile (exchangeFile ("slices"), content);
        data->writeSlicesFileIfChanged();
        data->waitForExchangeFiles();
        EXPECT_TRUE (readExchangeFile (exchangeFile ("slices")).isEquivalentTo (data->createSlicesTree())) << content;
    }
}

//==============================================================================
class ExchangeFileWriting : public StoreFixture
{
protected:
    /** Destroys the writer on a thread of its own and says whether that ended within the bound,
        which only guards against a hang: a close that never returns then fails the test instead
        of stalling the run, and its thread is left behind with the writer. */
    static bool closesWithin (std::unique_ptr<ExchangeFileWriter> writer, std::chrono::seconds bound)
    {
        // The promise is shared so that the detached thread can still set it after this function
        // has returned.
        auto closed = std::make_shared<std::promise<void>>();
        auto done = closed->get_future();
        // The writer is moved into the thread, so its destructor runs there, and never on the test
        // thread.
        std::thread ([closing = std::move (writer), closed]() mutable
                     {
                         closing.reset();
                         closed->set_value();
                     })
            .detach();
        // Only the wait is bounded; a close that never ends leaves its thread running.
        return done.wait_for (bound) == std::future_status::ready;
    }

    // The writer's folder lies under the fixture's home folder.
    juce::File folder() const { return home.getHome().getChildFile ("exchange"); }

    // The padding is n % 7 thousand characters, so files vary in size; n = 9 gives 2000 of them.
    static juce::ValueTree numbered (int n)
    {
        return juce::ValueTree ("sequences", { { "n", n }, { "padding", juce::String::repeatedString ("x", n % 7 * 1000) } });
    }
};

// Each round sends 200 requests. Every third one is serialised beforehand, and every second one is
// marked only-if-changed. A final request, numbered 1000 plus the round, must be what the file
// holds once the writer is idle.
TEST_F (ExchangeFileWriting, TheNewestRequestedContentRemainsUnderOverlappingWrites)
{
    ExchangeFileWriter writer (folder());
    for (int round = 0; round < 5; ++round)
    {
        for (int n = 0; n < 200; ++n)
        {
            if (n % 3 == 0)
            {
                ValueTreeStreamWriter bytes;
                bytes.writeTree (numbered (n));
                writer.writeSerialised ("sequences", bytes.takeBytes(), n % 2 == 0);
            }
            else
            {
                writer.write ("sequences", numbered (n), n % 2 == 0);
            }
            // Yielding now and then lets the writer's thread interleave with the requests.
            if (n % 50 == 0)
                juce::Thread::yield();
        }
        writer.write ("sequences", numbered (1000 + round), round % 2 == 0);
        writer.waitUntilIdle();
        EXPECT_EQ (static_cast<int> (readExchangeFile (writer.getFile ("sequences"))["n"]), 1000 + round);
    }
}

// Leaving the inner scope destroys the writer, and the files must then hold the last request for
// each name: 49 and 149.
TEST_F (ExchangeFileWriting, DestructionWaitsForEveryRequestedWrite)
{
    {
        ExchangeFileWriter writer (folder());
        for (int n = 0; n < 50; ++n)
        {
            writer.write ("a", numbered (n), false);
            writer.write ("b", numbered (n + 100), true);
        }
    }
    EXPECT_EQ (static_cast<int> (readExchangeFile (folder().getChildFile ("a.dat"))["n"]), 49);
    EXPECT_EQ (static_cast<int> (readExchangeFile (folder().getChildFile ("b.dat"))["n"]), 149);
}

// A directory stands where the slices file belongs, so that write fails. The next write, after the
// directory is removed, must land, and the views file must be left as it was.
TEST_F (ExchangeFileWriting, AFailedWriteKeepsTheOldFileAndTheNextOneTriesAgain)
{
    ExchangeFileWriter writer (folder());
    writer.write ("views", numbered (1), false);
    writer.waitUntilIdle();

    const auto blocked = writer.getFile ("slices");
    ASSERT_TRUE (blocked.createDirectory()); // a folder where the file belongs: the write fails
    writer.write ("slices", numbered (2), false);
    writer.waitUntilIdle();
    // The failed write leaves whatever was there, the directory, in place.
    EXPECT_TRUE (blocked.isDirectory());

    ASSERT_TRUE (blocked.deleteRecursively());
    writer.write ("slices", numbered (3), true);
    writer.waitUntilIdle();
    EXPECT_EQ (static_cast<int> (readExchangeFile (blocked)["n"]), 3);
    // A failure on one file does not touch another file.
    EXPECT_EQ (static_cast<int> (readExchangeFile (writer.getFile ("views"))["n"]), 1);
}

// After the blocking directory is removed, the file must appear with the last content without a
// new request.
TEST_F (ExchangeFileWriting, AFailedWriteLandsByItselfOnceTheFileCanBeWritten)
{
    // The last edit before a pause must not wait for a next edit to reach the plugins.
    ExchangeFileWriter writer (folder());
    const auto blocked = writer.getFile ("sequences");
    ASSERT_TRUE (blocked.createDirectory());
    writer.write ("sequences", numbered (4), true);
    writer.waitUntilIdle();
    ASSERT_TRUE (blocked.isDirectory());

    ASSERT_TRUE (blocked.deleteRecursively());
    const auto landed = [&]
    {
        // Polls up to 100 times with 50 ms between tries, about five seconds in all.
        for (int i = 0; i < 100; ++i, juce::Thread::sleep (50))
            if (blocked.existsAsFile() && static_cast<int> (readExchangeFile (blocked)["n"]) == 4)
                return true;
        return false;
    };
    EXPECT_TRUE (landed());
}

// The retry pause is one hour, and a custom write function counts each try before writing
// atomically. Without the close, only the first try could happen during the test.
TEST_F (ExchangeFileWriting, AFailedWriteIsTriedOnceMoreWhenTheWriterCloses)
{
    // Closing is quitting: a disk that had no room at the last retry may have some now. The close
    // makes exactly one more try, whatever comes of it, and waits for no retry pause (an hour
    // here); nothing is pumped meanwhile.
    for (const bool freedBeforeClosing : { true, false })
    {
        SCOPED_TRACE (freedBeforeClosing ? "writable by then" : "still failing");
        // Each case uses its own folder, so the two cases cannot see each other's files.
        const auto blocked = folder().getChildFile (freedBeforeClosing ? "a" : "b").getChildFile ("sequences.dat");
        const auto tries = std::make_shared<std::atomic<int>> (0);
        auto writer = std::make_unique<ExchangeFileWriter> (blocked.getParentDirectory(), std::chrono::hours (1),
                                                            [tries] (const juce::File& file, const juce::MemoryBlock& bytes)
                                                            {
                                                                ++*tries;
                                                                return AtomicFileWriter::replaceWithData (file, bytes.getData(), bytes.getSize());
                                                            });
        ASSERT_TRUE (blocked.createDirectory());
        writer->write ("sequences", numbered (5), false);
        writer->waitUntilIdle();
        // One try has failed before the close.
        ASSERT_EQ (tries->load(), 1);
        ASSERT_TRUE (blocked.isDirectory());
        if (freedBeforeClosing)
        {
            ASSERT_TRUE (blocked.deleteRecursively());
        }

        // The close must finish within 60 seconds, which is far below the one-hour retry pause.
        ASSERT_TRUE (closesWithin (std::move (writer), std::chrono::seconds (60))) << "the close hangs";
        // Exactly one more try happens during the close, whether it lands or not.
        EXPECT_EQ (tries->load(), 2);
        if (freedBeforeClosing)
        {
            EXPECT_EQ (static_cast<int> (readExchangeFile (blocked)["n"]), 5);
        }
    }
}

TEST_F (ExchangeFileWriting, AWrittenBufferIsHandedBackOnceForReuse)
{
    ExchangeFileWriter writer (folder());
    // Before any write there is no spare buffer, only an empty block.
    EXPECT_EQ (writer.takeSpareBuffer().getSize(), 0u);

    ValueTreeStreamWriter bytes;
    bytes.writeTree (numbered (6));
    const auto written = bytes.takeBytes();
    writer.writeSerialised ("sequences", written, false);
    writer.waitUntilIdle();

    auto spare = writer.takeSpareBuffer();
    // The buffer handed back holds the bytes that were just written, and it is handed back once.
    EXPECT_EQ (spare, written);
    EXPECT_EQ (writer.takeSpareBuffer().getSize(), 0u) << "handed out twice";

    // Writing into the old buffer gives exactly the new tree's bytes, nothing of the old ones.
    ValueTreeStreamWriter reuse (std::move (spare), 16);
    reuse.writeTree (numbered (1));
    juce::MemoryOutputStream expected;
    numbered (1).writeToStream (expected);
    EXPECT_EQ (reuse.takeBytes(), expected.getMemoryBlock());
}

TEST_F (ExchangeFileWriting, OnlyIfChangedComparesContentWhateverLastTouchedTheFile)
{
    // "typed" and "text" are one content in two byte forms, "other" is another content.
    const juce::ValueTree typed ("views", { { "n", 5 } });
    // Same property and value as typed, but held as text, so its bytes differ.
    const juce::ValueTree text ("views", { { "n", "5" } });
    const juce::ValueTree other ("views", { { "n", 6 } });
    // Serialises with the same stream writer the exchange files use.
    const auto bytesOf = [] (const juce::ValueTree& tree)
    {
        ValueTreeStreamWriter writer;
        writer.writeTree (tree);
        return writer.takeBytes();
    };

    struct Case
    {
        const char* what;
        std::vector<juce::ValueTree> ours;     // written in turn, each waited for
        std::optional<juce::ValueTree> theirs; // then put there by someone else
        std::vector<juce::ValueTree> asked;    // then asked for in turn
        juce::ValueTree expected;              // the bytes the file holds at the end
    };
    // Take "their copy of our earlier bytes is replaced": we write typed, then other; someone puts
    // typed back; asking for other then writes other, because the file's content is not what is
    // asked. Equivalent content left by someone else is kept, even in another byte form.
    const std::vector<Case> cases {
        { "our own content again", { typed }, std::nullopt, { typed }, typed },
        { "back and forth between ours", { typed, other }, std::nullopt, { typed, other, typed }, typed },
        { "their equivalent file is kept, also when asked twice", { typed }, text, { typed, typed }, text },
        { "their different file is replaced", { typed }, other, { typed }, typed },
        { "their copy of our earlier bytes is replaced", { typed, other }, typed, { other }, other },
        { "new content after a kept file is written", { typed }, text, { typed, other }, other },
        { "and so is the return to the kept content", { typed }, text, { typed, other, typed }, typed },
    };

    for (const auto& c : cases)
    {
        // Each case gets its own folder, so no case sees another's file.
        ExchangeFileWriter writer (folder().getChildFile (c.what));
        const auto write = [&writer, &bytesOf] (const juce::ValueTree& tree)
        {
            // Every request is only-if-changed, and each one is waited for before the next.
            writer.writeSerialised ("views", bytesOf (tree), true);
            writer.waitUntilIdle();
        };
        for (const auto& tree : c.ours)
            write (tree);
        if (c.theirs.has_value())
        {
            const auto bytes = bytesOf (*c.theirs);
            // Someone else's file is put in place directly, around the writer.
            ASSERT_TRUE (writer.getFile ("views").replaceWithData (bytes.getData(), bytes.getSize()));
        }
        for (const auto& tree : c.asked)
            write (tree);

        juce::MemoryBlock held;
        ASSERT_TRUE (writer.getFile ("views").loadFileAsData (held)) << c.what;
        EXPECT_EQ (held, bytesOf (c.expected)) << c.what;
    }
}

TEST_F (ExchangeFileWriting, AFileThatKeepsFailingIsReportedOncePerRunOfFailures)
{
    // A 2 ms retry pause lets many retries pass quickly.
    ExchangeFileWriter writer (folder(), std::chrono::milliseconds (2));
    juce::StringArray reports;
    writer.onLastingFailure = [&reports] (const juce::File& file, const juce::String& reason)
    {
        reports.add (file.getFileName() + ": " + reason);
    };
    const auto blocked = writer.getFile ("views");

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run);
        // Clears the file from the run before, then blocks the path with a directory.
        ASSERT_TRUE (blocked.deleteFile());
        ASSERT_TRUE (blocked.createDirectory());
        writer.write ("views", numbered (run), false);

        // The retries alone make the run long enough to count; a report comes once.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reports.size() > run; }, 3000));
        // Keeps pumping briefly, so that a second report for the same run would show up.
        pumpMessagesFor (50);
        EXPECT_EQ (reports.size(), run + 1) << reports.joinIntoString ("\n");
        EXPECT_TRUE (reports[run].startsWith ("views.dat: ")) << reports[run];
        EXPECT_GT (reports[run].length(), juce::String ("views.dat: ").length());
        // While the run of failures lasts, the writer has not written everything.
        EXPECT_FALSE (writer.hasWrittenEverything());

        // A write that lands ends the run; the next failures begin a new one.
        ASSERT_TRUE (blocked.deleteRecursively());
        // Removing the directory lets a retry land, and that ends the run.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return writer.hasWrittenEverything(); }, 3000));
        EXPECT_EQ (static_cast<int> (readExchangeFile (blocked)["n"]), run);
    }
}
