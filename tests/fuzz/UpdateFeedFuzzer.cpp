// The update feed comes from the network: any text must end in one of the check's results.

#include "update/VersionChecker.h"

#include "FileText.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const UpdateServer server { "https://updates.example.test/", false, 5000 };
    const auto text = FileText::of (data, size); // decoded as the checker decodes the feed's bytes
    const auto result = VersionChecker::readFeed (text, server);
    if (result.status == VersionChecker::VersionCheckResult::updateAvailable && ! server.isOnUpdateHost (result.downloadUrl.toString (true)))
        __builtin_trap();
    return 0;
}
