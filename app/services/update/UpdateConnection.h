#pragma once

#include "update/UpdateServer.h"

#include <atomic>
#include <functional>

#if JUCE_WINDOWS
 #include <memory>
 #include <mutex>
#endif

namespace vantor
{
/** HTTP GET requests to the update server for a worker thread, cancellable from any other
    thread. Every address, including each redirect, must be one the server permits: redirects are
    followed here, one checked hop at a time, never by the HTTP library, and HTTPS certificates
    are always verified. A server that connects or sends nothing within the server's timeout ends
    the request. Cancelling stops the transfer under way well within a second, so a worker is
    never killed in the middle of a read. */
class UpdateConnection
{
public:
    struct Request
    {
        juce::String address;
        juce::String extraHeaders;  // "Name: value" lines
        int maxRedirects = 0;
    };

    /** Receives the body of a 200 response as it arrives, with the response's announced length
        (-1 when unknown); returning false stops the transfer. */
    using BodyHandler = std::function<bool (const char* data, size_t size, juce::int64 totalLength)>;

    explicit UpdateConnection (UpdateServer server);

    /** Worker thread: performs the request, following permitted redirects up to the limit. Ok when
        a final response arrived in full or the handler stopped it; the status code is then
        available. Fails when an address is refused, nothing answers, the transfer breaks off,
        there are too many redirects or the connection was cancelled. */
    juce::Result fetch (const Request& request, const BodyHandler& onBody);

    /** fetch into a block; fails when the status is not 200 or the body exceeds `limit` bytes. */
    juce::Result fetchAll (const Request& request, juce::MemoryBlock& destination, size_t limit);

    /** The status code of the last final response, 0 before one. */
    int getStatusCode() const noexcept { return statusCode; }

    /** Any thread: stops the transfer under way and refuses later ones until allowRequests. */
    void cancel() noexcept;

    /** Before a new run. */
    void allowRequests() noexcept { cancelled = false; }

    bool isCancelled() const noexcept { return cancelled; }

    const UpdateServer& getServer() const noexcept { return server; }

private:
    struct Hop;
    juce::Result fetchOne (Hop& hop, const juce::String& extraHeaders, const BodyHandler& onBody);

    const UpdateServer server;
    std::atomic<bool> cancelled { false };
    int statusCode = 0;

   #if JUCE_WINDOWS
    struct InternetCloser
    {
        void operator() (void* handle) const noexcept;
    };
    using InternetHandle = std::unique_ptr<void, InternetCloser>; // an HINTERNET

    InternetHandle session; // opened by the first request; only the worker uses it
    // A blocking WinINet call only ends early when its handle is closed, so cancel() closes the
    // request under way; the lock makes sure the handle is closed once, by cancel() or its hop.
    std::mutex requestLock;
    InternetHandle* requestUnderWay = nullptr;
   #endif

    JUCE_DECLARE_NON_COPYABLE (UpdateConnection)
};
} // namespace vantor
