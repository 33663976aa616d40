/*
 * Decides which addresses update requests may use. readAuthority parses scheme, host and port
 * strictly; permits adds the HTTPS-or-allowed-loopback rule on top of it; whyRefused adds a
 * host-and-port comparison with the base address, and isOnUpdateHost is simply whyRefused
 * returning empty. configured and getFeedAddress build on the base address set at build time.
 */
#include "update/UpdateServer.h"

#include "update/UpdateServerAddress.h"

#include <optional>

namespace vantor
{
namespace
{
const juce::String feedPath { "5176/overview.xml" };

/** The parts of an address that decide where a request goes. */
struct Authority
{
    juce::String scheme, host;
    int port = 0;
};

/** Reads scheme, host and port strictly, so that what is checked here is what the HTTP library
    will connect to: anything ambiguous (user information, backslashes, blanks, control
    characters, a port that is not a number) is refused. */
std::optional<Authority> readAuthority (const juce::String& address)
{
    Authority authority;
    authority.scheme = address.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    if (! address.contains ("://") || (authority.scheme != "https" && authority.scheme != "http"))
        return std::nullopt;

    // Every character is scanned, path and query included; <= ' ' covers the blank and all control
    // characters.
    for (auto character : address)
        if (character <= ' ' || character == '\\' || character == 0x7f)
            return std::nullopt;

    const auto rest = address.fromFirstOccurrenceOf ("://", false, false);
    const auto end = rest.indexOfAnyOf ("/?#");
    const auto hostAndPort = end < 0 ? rest : rest.substring (0, end);
    if (hostAndPort.isEmpty() || hostAndPort.containsChar ('@'))
        return std::nullopt;

    juce::String portText;
    // A bracketed IPv6 host keeps its brackets: "[::1]:8080" gives host "[::1]" and port text
    // ":8080"; a missing ']' is refused.
    if (hostAndPort.startsWithChar ('['))
    {
        authority.host = hostAndPort.upToFirstOccurrenceOf ("]", true, false);
        if (! authority.host.endsWithChar (']'))
            return std::nullopt;
        portText = hostAndPort.substring (authority.host.length());
    }
    else
    {
        // The first ':' splits host from port, so "h:1:2" leaves ":1:2", which fails the digit
        // check.
        authority.host = hostAndPort.upToFirstOccurrenceOf (":", false, false);
        portText = hostAndPort.substring (authority.host.length());
    }
    authority.host = authority.host.toLowerCase();

    if (portText.isEmpty())
        authority.port = authority.scheme == "https" ? 443 : 80;
    else if (portText.length() > 1 && portText.length() <= 6 && portText.substring (1).containsOnly ("0123456789"))
        authority.port = portText.substring (1).getIntValue();
    else
        return std::nullopt;

    if (authority.host.isEmpty() || authority.host == "[]" || authority.port < 1 || authority.port > 65535)
        return std::nullopt;
    return authority;
}

/** The host, and the port when it is not the scheme's own. */
juce::String describe (const Authority& authority)
{
    const auto defaultPort = authority.scheme == "https" ? 443 : 80;
    return authority.port == defaultPort ? authority.host : authority.host + ":" + juce::String (authority.port);
}

bool isLoopback (const juce::String& host)
{
    return host == "localhost" || host == "[::1]" || (host.startsWith ("127.") && host.containsOnly ("0123456789."));
}
} // namespace

UpdateServer UpdateServer::configured()
{
    UpdateServer server;
    server.baseAddress = configuredUpdateBaseAddress;
    return server;
}

juce::URL UpdateServer::getFeedAddress() const
{
    return juce::URL (baseAddress + feedPath);
}

bool UpdateServer::permits (const juce::String& address) const
{
    const auto authority = readAuthority (address);
    if (! authority)
        return false;

    return authority->scheme == "https" || (allowLoopbackHttp && isLoopback (authority->host));
}

bool UpdateServer::isOnUpdateHost (const juce::String& address) const
{
    return whyRefused (address).isEmpty();
}

juce::String UpdateServer::whyRefused (const juce::String& address) const
{
    if (address.isEmpty())
        return "the update feed gives none";

    const auto authority = readAuthority (address);
    if (! authority)
        return "it is not a plain web address (user names, blanks, backslashes and odd ports are not accepted)";
    if (! permits (address))
        return "it is not an HTTPS address, whose server is checked";

    const auto base = readAuthority (baseAddress);
    if (! base)
        return "no update server is configured";
    if (authority->host != base->host || authority->port != base->port)
        return "it points to " + describe (*authority) + ", another host than the update server " + describe (*base);
    return {};
}
} // namespace vantor
