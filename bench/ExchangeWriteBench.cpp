// Cost of the document's writes on a show of 100 sequences x 64 steps x 200 lit slices
// (1.28 million slice nodes), each beside its baseline measured in the same run:
// - the message thread's part of writing "sequences.dat" after one edit, and the whole write,
//   beside one bare ValueTree::writeToStream of the same tree;
// - the deferred save beside a bare createXml + XmlElement::writeTo of the document;
// - the bounded reader beside ValueTree::readFromStream on the same "sequences.dat".

#include "io/BoundedValueTreeReader.h"
#include "model/DataManager.h"
#include "keys/DocumentIds.h"

#include "MedianTimes.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using namespace vantor;

namespace
{
constexpr int numSequences = 100;
constexpr int numSteps = 64;
constexpr int litSlicesPerStep = 200;

/** The store with its deferred save reachable, so one save can be timed without the timer. */
class BenchDocument : public DataManager
{
public:
    BenchDocument() : DataManager (nullptr) { fill(); }
    using FileLess::saveDocument;

    /** One user edit: another slice lit in a step. */
    void edit()
    {
        auto step = getOrCreateChild (DocumentIds::sequences).getChild (edits % numSequences)
                        .getChildWithName (DocumentIds::steps).getChild (edits % numSteps);
        step.getChild (0).setProperty (DocumentIds::uniqueId, juce::int64 (1'000'000 + edits), nullptr);
        ++edits;
    }

    juce::ValueTree sequences() { return getOrCreateChild (DocumentIds::sequences); }

private:
    void fill()
    {
        juce::Random random (7);
        auto sequencesNode = sequences();
        for (int s = 0; s < numSequences; ++s)
        {
            juce::ValueTree sequence (DocumentIds::sequence, { { "name", "Sequence " + juce::String (s + 1) },
                                                               { "uid", random.nextInt64() } });
            juce::ValueTree steps (DocumentIds::steps, { { DocumentIds::last, numSteps - 1 } });
            for (int i = 0; i < numSteps; ++i)
            {
                juce::ValueTree step (DocumentIds::step, { { "index", i } });
                for (int k = 0; k < litSlicesPerStep; ++k)
                    step.appendChild (juce::ValueTree ("slice", { { "uniqueId", random.nextInt64() } }), nullptr);
                steps.appendChild (step, nullptr);
            }
            sequence.appendChild (steps, nullptr);
            sequencesNode.appendChild (sequence, nullptr);
        }
    }

    int edits = 0;
};

std::unique_ptr<BenchDocument> benchDocument; // lives inside main, between JUCE's start and end

BenchDocument& document()
{
    return *benchDocument;
}

juce::File sequencesFile()
{
    return FileLess::getPreferencesFile().getSiblingFile ("sequences.dat");
}

void BM_BareWriteToStream (benchmark::State& state)
{
    const auto sequences = document().sequences();
    for (auto _ : state)
    {
        juce::MemoryOutputStream out (256);
        sequences.writeToStream (out);
        benchmark::DoNotOptimize (out.getData());
    }
}

void BM_SequencesMessageThreadPart (benchmark::State& state)
{
    auto& doc = document();
    for (auto _ : state)
    {
        doc.edit();
        doc.writeSequencesFile();

        state.PauseTiming();
        doc.waitForExchangeFiles();
        state.ResumeTiming();
    }
}

void BM_SequencesWholeWrite (benchmark::State& state)
{
    auto& doc = document();
    for (auto _ : state)
    {
        doc.edit();
        doc.writeSequencesFile();
        doc.waitForExchangeFiles();
    }
}

void BM_BareXmlWrite (benchmark::State& state)
{
    const auto target = FileLess::getAppFolder().getChildFile ("bare.xml");
    for (auto _ : state)
    {
        const auto xml = document().getDocument().createXml();
        benchmark::DoNotOptimize (xml->writeTo (target));
    }
    target.deleteFile();
}

void BM_DeferredSave (benchmark::State& state)
{
    auto& doc = document();
    for (auto _ : state)
    {
        doc.edit();
        doc.saveDocument();
    }
}

void BM_ReadFromStream (benchmark::State& state)
{
    // The file's bytes in memory, as the bounded reader takes them: a FileInputStream would make
    // JUCE's reader call read() once per byte.
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        sequencesFile().loadFileAsData (bytes);
        juce::MemoryInputStream in (bytes, false);
        const auto tree = juce::ValueTree::readFromStream (in);
        benchmark::DoNotOptimize (tree.getNumChildren());
    }
}

void BM_BoundedReader (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto tree = BoundedValueTreeReader::readFile (sequencesFile());
        benchmark::DoNotOptimize (tree.getNumChildren());
    }
}

// Thread CPU time where only the calling thread works; wall time where a worker or the disk
// takes part. Each pair is measured the same way.
BENCHMARK (BM_BareWriteToStream)->Unit (benchmark::kMillisecond)->Repetitions (5);
BENCHMARK (BM_SequencesMessageThreadPart)->Unit (benchmark::kMillisecond)->Repetitions (5);
BENCHMARK (BM_SequencesWholeWrite)->Unit (benchmark::kMillisecond)->Repetitions (5)->UseRealTime();
BENCHMARK (BM_BareXmlWrite)->Unit (benchmark::kMillisecond)->Repetitions (5)->UseRealTime();
BENCHMARK (BM_DeferredSave)->Unit (benchmark::kMillisecond)->Repetitions (5)->UseRealTime();
BENCHMARK (BM_ReadFromStream)->Unit (benchmark::kMillisecond)->Repetitions (5);
BENCHMARK (BM_BoundedReader)->Unit (benchmark::kMillisecond)->Repetitions (5);
} // namespace

int main (int argc, char** argv)
{
    // A scratch HOME, so the benchmark's files stay out of the user's documents.
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    benchDocument = std::make_unique<BenchDocument>();
    document().writeSequencesFile(); // the file the readers read
    document().waitForExchangeFiles();

    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    const auto bare = reporter.timeOf ("BM_BareWriteToStream");
    std::printf ("sequences.dat: %.1f MB, bare writeToStream %.1f ms, message thread %.1f ms, whole write %.1f ms\n",
                 static_cast<double> (sequencesFile().getSize()) / 1.0e6, bare,
                 reporter.timeOf ("BM_SequencesMessageThreadPart"), reporter.timeOf ("BM_SequencesWholeWrite"));
    std::printf ("ratio exchange_message_thread_vs_bare_write_to_stream %.2f <= 1.0\n",
                 reporter.timeOf ("BM_SequencesMessageThreadPart") / bare);
    std::printf ("ratio deferred_save_vs_bare_create_xml_write_to %.2f <= 2.0\n",
                 reporter.timeOf ("BM_DeferredSave") / reporter.timeOf ("BM_BareXmlWrite"));
    std::printf ("ratio bounded_reader_vs_read_from_stream %.2f <= 1.2\n",
                 reporter.timeOf ("BM_BoundedReader") / reporter.timeOf ("BM_ReadFromStream"));
    benchDocument.reset();
    return 0;
}
