#include "FileText.h"
#include "io/XmlFileReader.h"
#include "setup/OutputSetupReader.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

// The media server's setup files come from outside: their text as a file's, the guarded parse,
// then the walk the setup import and the setup watcher make of it.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto setup = XmlFileReader::parseText (FileText::of (data, size));
    (void) readCompositionSize (setup.get());
    for (const auto& screen : readOutputSetupScreens (setup.get()))
        (void) screen.toValueTree();
    return 0;
}
