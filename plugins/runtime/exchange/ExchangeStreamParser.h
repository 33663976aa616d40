#pragma once

#include "exchange/SequenceRecord.h"
#include "exchange/SliceRecord.h"
#include "exchange/ViewRecord.h"

#include <map>

namespace vantor
{
/** Reads the exchange files' bytes (the binary tree form the program writes) straight into the
    plugins' records, on the watcher thread, without building the file's tree first: a tree of a
    file takes about twenty times the file, the records little more than the file.

    The records are those VantorData's tree parsers make of the tree BoundedValueTreeReader reads
    from the same bytes, under the same bounds: bytes that hold no valid tree give empty lists,
    and so does a sequences file beyond what the program writes. */
struct ExchangeStreamParser
{
    static juce::Array<SequenceRecord> sequences (const void* data, size_t numBytes);
    static std::map<juce::int64, SliceRecord> slices (const void* data, size_t numBytes);
    static juce::Array<ViewRecord> views (const void* data, size_t numBytes);
};
} // namespace vantor
