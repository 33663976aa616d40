#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

/** A small HTTP/1.0 server on 127.0.0.1 for the updater's tests. Each path answers as the test
    says; unknown paths answer 404. Every connection gets a thread of its own, so a stalled or slow
    answer holds up nothing else, and the server's destruction ends them all. */
class LoopbackHttpServer
{
public:
    struct Response
    {
        int status = 200;
        juce::MemoryBlock body;
        juce::StringPairArray headers;
        bool sendContentLength = true;
        bool stall = false;          // accept the request, then never answer
        int bytesPerPause = 0;       // when > 0: send the body in pieces of this size...
        int pauseMs = 0;             // ...with this pause after each
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    /** "http://127.0.0.1:<port>/". */
    juce::String getBaseAddress() const;

    void serve (const juce::String& path, Response response);
    void serveText (const juce::String& path, const juce::String& text);
    void serveRedirect (const juce::String& path, const juce::String& location, int status = 302);

    /** The paths requested so far, in order, each with its "Accept" header as "path|accept". */
    juce::StringArray getRequests();

private:
    void acceptLoop();
    void answer (std::unique_ptr<juce::StreamingSocket> socket);
    bool sendAll (juce::StreamingSocket& socket, const void* data, int size);

    juce::StreamingSocket listener;
    std::atomic<bool> stopping { false };
    std::mutex lock;
    std::map<juce::String, Response> responses;
    juce::StringArray requests;
    std::vector<std::thread> connections;
    std::thread acceptor;
};
