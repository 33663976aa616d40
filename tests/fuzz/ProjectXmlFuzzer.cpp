#include "FileText.h"
#include "io/XmlFileReader.h"
#include "keys/DocumentIds.h"
#include "model/ExchangeValueForm.h"
#include "model/SlicesExchange.h"
#include "setup/Screen.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <cstdint>

using namespace vantor;

// Project files and the preferences come from outside: their text takes the same path as a
// file's (File::loadFileAsString makes the string the same way), then the store's checks.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = FileText::of (data, size);
    if (const auto xml = XmlFileReader::parseText (text))
    {
        if (xml->getTagName() == "Vantor")
        {
            const auto document = juce::ValueTree::fromXml (*xml);
            (void) document.getProperty (DocumentIds::version).toString();
            (void) document.createXml();
            // The screens and slices are read from the document's text values.
            const auto screens = document.getChildWithName (DocumentIds::screens);
            for (const auto& screen : screens)
                (void) Screen::fromValueTree (screen);

            // The exchange files take those values in their own form.
            (void) SlicesExchange::serialise (SlicesExchange::screensOf (screens));
            auto exchanged = document.createCopy();
            ExchangeValueForm::apply (exchanged);
        }
    }
    return 0;
}
