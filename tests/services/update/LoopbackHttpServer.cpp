/*
 * Runs a small HTTP/1.0 server on the loopback interface for tests. One thread accepts
 * connections, and each connection gets its own thread that reads the request head, records
 * "path|Accept" and writes the Response registered for that path, or a 404. The responses map, the
 * request log and the list of connection threads share one mutex. A stopping flag, checked around
 * every 20 ms wait and every sleep, ends all threads; the destructor sets it and joins them.
 */
#include "LoopbackHttpServer.h"

#include <csignal>

LoopbackHttpServer::LoopbackHttpServer()
{
   #ifdef SIGPIPE
    // A client that hangs up mid-answer must end that answer, not the test program (Windows
    // sockets raise no signal).
    std::signal (SIGPIPE, SIG_IGN);
   #endif
    // Port 0 lets the system choose a free port, which getBaseAddress reads back.
    listener.createListener (0, "127.0.0.1");
    // Started only after the listener exists, since the loop waits on it at once.
    acceptor = std::thread ([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Set first, so the accept loop and every answer leave their waits within about one poll
    // interval.
    stopping = true;
    // Joined before the listener is closed, so the accept loop is never waiting on a closed
    // socket.
    acceptor.join();
    listener.close();

    std::vector<std::thread> running;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Swapped out under the lock but joined outside it, because answer() takes the same lock
        // and joining while holding it could deadlock. The acceptor has already ended, so no
        // thread can be added now.
        running.swap (connections);
    }
    for (auto& connection : running)
        connection.join();
}

juce::String LoopbackHttpServer::getBaseAddress() const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/";
}

void LoopbackHttpServer::serve (const juce::String& path, Response response)
{
    const std::lock_guard<std::mutex> guard (lock);
    // emplace keeps an existing entry, so the old one is erased first; that way a later serve for
    // the same path replaces it.
    responses.erase (path);
    responses.emplace (path, std::move (response));
}

void LoopbackHttpServer::serveText (const juce::String& path, const juce::String& text)
{
    Response response;
    // The body holds the text's UTF-8 bytes without a terminator.
    response.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    serve (path, std::move (response));
}

void LoopbackHttpServer::serveRedirect (const juce::String& path, const juce::String& location, int status)
{
    Response response;
    response.status = status;
    response.headers.set ("Location", location);
    serve (path, std::move (response));
}

juce::StringArray LoopbackHttpServer::getRequests()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Returns a copy, so callers can read it while connection threads keep adding to the log.
    return requests;
}

void LoopbackHttpServer::acceptLoop()
{
    while (! stopping)
    {
        // A 20 ms wait instead of a blocking accept lets the loop notice stopping.
        if (listener.waitUntilReady (true, 20) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());
        if (socket == nullptr)
            continue;

        const std::lock_guard<std::mutex> guard (lock);
        // The socket passes to the new thread, which owns it again inside answer(). The lock
        // guards connections against the destructor's swap.
        connections.emplace_back ([this, s = socket.release()] { answer (std::unique_ptr<juce::StreamingSocket> (s)); });
    }
}

bool LoopbackHttpServer::sendAll (juce::StreamingSocket& socket, const void* data, int size)
{
    // write may send less than asked, so this loops until everything is sent. A failed write, or
    // shutdown, returns false and the caller drops the rest.
    for (int sent = 0; sent < size;)
    {
        if (stopping)
            return false;
        const auto written = socket.write (static_cast<const char*> (data) + sent, size - sent);
        if (written <= 0)
            return false;
        sent += written;
    }
    return true;
}

void LoopbackHttpServer::answer (std::unique_ptr<juce::StreamingSocket> socket)
{
    juce::String request;
    // Reads only up to the blank line that ends the head; any request body is left unread. A
    // closed or failed read ends the answer with no reply.
    while (! stopping && ! request.contains ("\r\n\r\n"))
    {
        if (socket->waitUntilReady (true, 20) != 1)
            continue;
        char buffer[1024];
        const auto got = socket->read (buffer, (int) sizeof (buffer), false);
        if (got <= 0)
            return;
        request += juce::String (buffer, (size_t) got);
    }

    // For "GET /x HTTP/1.1" the path is "/x", the text between the first two spaces.
    const auto path = request.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
    // The header name is matched ignoring case; with no Accept line the value is empty.
    const auto accept = request.fromFirstOccurrenceOf ("\nAccept: ", false, true).upToFirstOccurrenceOf ("\r", false, false);

    // Copied by construction: assigning a response copies an empty body through a null pointer.
    const auto response = [&]
    {
        const std::lock_guard<std::mutex> guard (lock);
        requests.add (path + "|" + accept);
        if (const auto found = responses.find (path); found != responses.end())
            return Response (found->second);
        Response missing;
        missing.status = 404;
        return missing;
    }();

    // A stalled response sends nothing until the server is stopping.
    while (response.stall && ! stopping)
        juce::Thread::sleep (10);

    // The reason phrase is always "Test"; only the status number varies.
    juce::String head = "HTTP/1.0 " + juce::String (response.status) + " Test\r\n";
    for (const auto& key : response.headers.getAllKeys())
        head << key << ": " << response.headers[key] << "\r\n";
    if (response.sendContentLength)
        head << "Content-Length: " << (int) response.body.getSize() << "\r\n";
    // With HTTP/1.0 and Connection: close, a client that gets no Content-Length reads the body
    // until the socket closes.
    head << "Connection: close\r\n\r\n";
    if (! sendAll (*socket, head.toRawUTF8(), (int) head.getNumBytesAsUTF8()))
        return;

    const auto total = (int) response.body.getSize();
    // With bytesPerPause 0 the body goes out in one piece, and jmax keeps the step at least 1. For
    // example, a 10-byte body with bytesPerPause 4 goes as 4, 4 and 2 bytes, each followed by
    // pauseMs.
    const auto piece = response.bytesPerPause > 0 ? response.bytesPerPause : juce::jmax (total, 1);
    for (int sent = 0; sent < total; sent += piece)
    {
        if (! sendAll (*socket, static_cast<const char*> (response.body.getData()) + sent, juce::jmin (piece, total - sent)))
            return;
        // The pause is slept in 10 ms steps so that stopping can cut it short.
        for (int waited = 0; waited < response.pauseMs && ! stopping; waited += 10)
            juce::Thread::sleep (10);
    }
}
