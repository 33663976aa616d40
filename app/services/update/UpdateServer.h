#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Where update checks and downloads go, and which addresses they may use. The program uses the
    base address configured at build time (VANTOR_UPDATE_BASE_URL); every address must be HTTPS,
    whose certificates are checked. Plain HTTP is accepted only for loopback addresses, and only
    when `allowLoopbackHttp` is set, which only tests do. */
struct UpdateServer
{
    /** The base address: scheme, host, optional port and a path ending in "/". */
    juce::String baseAddress;

    /** Tests point the server at a loopback HTTP server of their own. */
    bool allowLoopbackHttp = false;

    /** How long a request may wait for the server to connect or to send anything. */
    int timeoutMs = 5000;

    /** The server the program was built for. */
    static UpdateServer configured();

    /** The update feed: base address + "5176/overview.xml". */
    juce::URL getFeedAddress() const;

    /** Whether a request may go to this address: HTTPS, or loopback HTTP when allowed. Addresses
        with user information, spaces, backslashes or control characters are refused. */
    bool permits (const juce::String& address) const;

    /** Whether the address is permitted and names the base address's host and port. */
    bool isOnUpdateHost (const juce::String& address) const;

    /** Why a download from this address is refused, as a clause for the user ("it is not an
        HTTPS address"); empty when the address is on the update host. */
    juce::String whyRefused (const juce::String& address) const;
};
} // namespace vantor
