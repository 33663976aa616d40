// Which addresses update requests may use: the checks that keep downloaded code on the update
// server and on certificate-checked connections.

#include "update/UpdateServer.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
struct AddressCase
{
    const char* name;
    const char* address;
    bool allowLoopbackHttp;
    bool permitted;
    bool onUpdateHost;
};

class UpdateServerAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P (UpdateServerAddressTest, PermitsOnlyCheckedTransportsAndTheUpdateHost)
{
    // The base address makes updates.example.test on the default HTTPS port the update host, so an
    // explicit :443 still matches it while :8443 does not.
    const UpdateServer server { "https://updates.example.test/vantor/", GetParam().allowLoopbackHttp, 5000 };
    EXPECT_EQ (server.permits (GetParam().address), GetParam().permitted);
    EXPECT_EQ (server.isOnUpdateHost (GetParam().address), GetParam().onUpdateHost);
}

INSTANTIATE_TEST_SUITE_P (
    Addresses, UpdateServerAddressTest,
    testing::Values (AddressCase { "HttpsOnTheHost", "https://updates.example.test/vantor/a.zip", false, true, true },
                     AddressCase { "HostInCapitals", "https://UPDATES.example.test:443/a.zip", false, true, true },
                     AddressCase { "HttpsElsewhere", "https://cdn.example.test/a.zip", false, true, false },
                     AddressCase { "OtherPort", "https://updates.example.test:8443/a.zip", false, true, false },
                     AddressCase { "PlainHttp", "http://updates.example.test/a.zip", true, false, false },
                     AddressCase { "LoopbackHttpWithoutTheSetting", "http://127.0.0.1:8080/a.zip", false, false, false },
                     AddressCase { "LoopbackHttpInTests", "http://127.0.0.1:8080/a.zip", true, true, false },
                     AddressCase { "NameThatOnlyLooksLoopback", "http://127.evil.test/a.zip", true, false, false },
                     AddressCase { "UserInformation", "https://updates.example.test@evil.test/a.zip", false, false, false },
                     AddressCase { "Backslash", "https://evil.test\\@updates.example.test/a.zip", false, false, false },
                     AddressCase { "Blank", "https://updates.example.test /a.zip", false, false, false },
                     AddressCase { "OtherScheme", "ftp://updates.example.test/a.zip", false, false, false },
                     AddressCase { "FileScheme", "file:///etc/passwd", true, false, false },
                     AddressCase { "NotAnAddress", "updates.example.test/a.zip", false, false, false },
                     AddressCase { "BadPort", "https://updates.example.test:99999/a.zip", false, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

// One refusal case; the test expects exactly the addresses with an empty reason to count as on the
// update host.
struct RefusalCase
{
    const char* name;
    const char* address;
    const char* reason; // empty: not refused
};

class UpdateServerRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P (UpdateServerRefusalTest, SaysWhyADownloadAddressIsRefused)
{
    const UpdateServer server { "https://updates.example.test/vantor/", true, 5000 };
    EXPECT_EQ (server.whyRefused (GetParam().address), juce::String (GetParam().reason));
    EXPECT_EQ (server.isOnUpdateHost (GetParam().address), juce::String (GetParam().reason).isEmpty());
}

// The reason quotes host and port as written in the address, as in updates.example.test:8443, and
// an empty address gets a reason of its own rather than a form error.
INSTANTIATE_TEST_SUITE_P (
    Addresses, UpdateServerRefusalTest,
    testing::Values (RefusalCase { "OnTheHost", "https://updates.example.test/vantor/a.zip", "" },
                     RefusalCase { "None", "", "the update feed gives none" },
                     RefusalCase { "OtherHost", "https://cdn.example.test/a.zip",
                                   "it points to cdn.example.test, another host than the update server updates.example.test" },
                     RefusalCase { "OtherPort", "https://updates.example.test:8443/a.zip",
                                   "it points to updates.example.test:8443, another host than the update server updates.example.test" },
                     RefusalCase { "PlainHttp", "http://updates.example.test/a.zip", "it is not an HTTPS address, whose server is checked" },
                     RefusalCase { "UserInformation", "https://updates.example.test@evil.test/a.zip",
                                   "it is not a plain web address (user names, blanks, backslashes and odd ports are not accepted)" }),
    [] (const auto& info) { return std::string (info.param.name); });

// The feed address is the base with 5176/overview.xml appended; toString (false) leaves out any
// query parameters, so only the path is compared.
TEST (UpdateServer, FeedLiesUnderTheBaseAddress)
{
    const UpdateServer server { "https://updates.example.test/vantor/", false, 5000 };
    EXPECT_EQ (server.getFeedAddress().toString (false), "https://updates.example.test/vantor/5176/overview.xml");
}
} // namespace
