/*
 * Fetches an address over HTTP or HTTPS one hop at a time, following redirects itself so that
 * server.permits checks every address before a request goes out. fetch loops over hops. fetchOne
 * makes one request, through WinINet on Windows and libcurl elsewhere, and fills a Hop with the
 * status and redirect target; it streams only a 200 body to the caller's handler. cancel sets a
 * flag that the steps check. On Windows it also closes the request handle a blocked call waits on,
 * under requestLock. fetchAll gathers a body into memory up to a limit.
 */
#include "update/UpdateConnection.h"

#if JUCE_WINDOWS
 #include "store/ProgramVersion.h"

 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <wininet.h>

 #include <array>
 #include <optional>
 #include <string>
 #include <vector>
#else
 #include <curl/curl.h>
#endif

#include <memory>

namespace vantor
{
namespace
{
// This is the read buffer of each Windows read and libcurl's receive buffer size.
constexpr long chunkBytes = 8192;

bool isRedirect (long status)
{
    // Only these statuses are followed. Any other status, 300 and 304 included, ends fetch as the
    // final answer.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

#if JUCE_WINDOWS
/** Where a request goes, read the way WinINet reads it. */
struct Target
{
    std::wstring host, path;
    INTERNET_PORT port = 0;
    bool secure = false;
};

std::wstring toWide (const juce::String& text)
{
    return text.toWideCharPointer();
}

std::wstring toWide (const wchar_t* text, DWORD length)
{
    return text != nullptr ? std::wstring (text, length) : std::wstring();
}

std::optional<Target> readTarget (const juce::String& address)
{
    const auto wide = toWide (address);
    URL_COMPONENTSW parts {};
    parts.dwStructSize = sizeof (parts);
    // A nonzero length with a null pointer makes InternetCrackUrlW point each part into wide
    // rather than copy it, so wide must outlive every use of parts.
    parts.dwSchemeLength = 1;
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (! InternetCrackUrlW (wide.c_str(), (DWORD) wide.size(), 0, &parts) || parts.dwHostNameLength == 0)
        return std::nullopt;
    // Any scheme but http and https is refused before a connection is made.
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return std::nullopt;

    Target target;
    target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    target.host = toWide (parts.lpszHostName, parts.dwHostNameLength);
    target.port = parts.nPort;
    // The query goes to the server; a fragment never does.
    const auto extra = toWide (parts.lpszExtraInfo, parts.dwExtraInfoLength);
    target.path = toWide (parts.lpszUrlPath, parts.dwUrlPathLength) + extra.substr (0, extra.find (L'#'));
    if (target.path.empty() || target.path.front() != L'/')
        target.path.insert (0, L"/");
    return target;
}

juce::String describeError (DWORD code)
{
    std::array<wchar_t, 512> text {};
    // wininet.dll is searched first, because WinINet's codes have their text there; the system
    // table is searched after it. A code with no text in either yields only the parenthesised
    // number.
    const auto length = FormatMessageW (FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        GetModuleHandleW (L"wininet.dll"), code, 0, text.data(), (DWORD) text.size(), nullptr);
    const auto message = juce::String (text.data(), (size_t) length).trim();
    return (message.isNotEmpty() ? message + " " : juce::String()) + "(WinINet error " + juce::String ((juce::int64) code) + ")";
}

juce::Result cancelledResult()
{
    return juce::Result::fail ("cancelled");
}

std::wstring userAgent()
{
    return toWide (juce::String ("Vantor/") + programVersion);
}

DWORD requestFlags (bool secure)
{
    // Redirects come back to fetch() to be checked; nothing is cached, kept or asked of the user.
    const DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD
                      | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
    // INTERNET_FLAG_SECURE makes the request use TLS for https addresses.
    return secure ? flags | INTERNET_FLAG_SECURE : flags;
}

bool setTimeouts (HINTERNET request, int timeoutMs)
{
    // Connect, send and receive all get the same limit, and a zero or negative timeout is raised
    // to 1 ms.
    auto timeout = (DWORD) juce::jmax (1, timeoutMs);
    for (DWORD option : { INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT })
        if (! InternetSetOptionW (request, option, &timeout, sizeof (timeout)))
            return false;
    return true;
}

/** The request's header lines: any Accept line of the caller's replaces the default one. */
juce::StringArray headerLines (const juce::String& extraHeaders)
{
    // The default line comes first. addHeaderLine replaces it when a caller's Accept line follows,
    // and the caller's empty lines are skipped.
    juce::StringArray lines ("Accept: */*");
    for (const auto& line : juce::StringArray::fromLines (extraHeaders))
        if (line.isNotEmpty())
            lines.add (line);
    return lines;
}

bool addHeaderLine (HINTERNET request, const juce::String& line)
{
    // Each line needs its own CRLF.
    const auto text = toWide (line + "\r\n");
    // ADD together with REPLACE overwrites a header of the same name, or adds it when there is
    // none.
    return HttpAddRequestHeadersW (request, text.c_str(), (DWORD) text.size(), HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE) != FALSE;
}

std::optional<long> queryStatus (HINTERNET request)
{
    DWORD status = 0;
    DWORD bytes = sizeof (status);
    // HTTP_QUERY_FLAG_NUMBER makes WinINet write the status as a DWORD, not as text.
    if (! HttpQueryInfoW (request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &bytes, nullptr))
        return std::nullopt;
    return (long) status;
}

/** A response header as text, or nothing when the response has none. */
std::optional<juce::String> queryHeader (HINTERNET request, DWORD query)
{
    std::vector<wchar_t> text (256);
    // The first try uses 256 characters. On ERROR_INSUFFICIENT_BUFFER, bytes holds the size
    // needed, so the buffer grows once to that size plus one character and the query is retried.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        auto bytes = (DWORD) (text.size() * sizeof (wchar_t));
        if (HttpQueryInfoW (request, query, text.data(), &bytes, nullptr))
            return juce::String (text.data(), bytes / sizeof (wchar_t));
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return std::nullopt;
        text.resize (bytes / sizeof (wchar_t) + 1);
    }
    return std::nullopt;
}

juce::int64 readContentLength (HINTERNET request)
{
    const auto text = queryHeader (request, HTTP_QUERY_CONTENT_LENGTH).value_or (juce::String()).trim();
    // Only a plain run of at most 18 digits is taken, so the value stays below the int64 maximum.
    // A sign, inner spaces or no header at all give -1, meaning the length is unknown.
    if (text.isEmpty() || text.length() > 18 || ! text.containsOnly ("0123456789"))
        return -1;
    return text.getLargeIntValue();
}

/** The address a Location header points to, relative to the address that sent it. Characters are
    left unencoded, so that the permission check sees what the server wrote. */
juce::String resolveRedirect (const juce::String& address, const juce::String& location)
{
    const auto base = toWide (address);
    const auto relative = toWide (location);
    // The first try gets the largest URL WinINet defines plus a terminator. On
    // ERROR_INSUFFICIENT_BUFFER, length reports the size needed and one retry follows. Any other
    // failure gives an empty address.
    std::vector<wchar_t> combined (INTERNET_MAX_URL_LENGTH + 1);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        auto length = (DWORD) combined.size();
        if (InternetCombineUrlW (base.c_str(), relative.c_str(), combined.data(), &length, ICU_NO_ENCODE))
            return juce::String (combined.data(), (size_t) length);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return {};
        combined.resize (length + 1);
    }
    return {};
}
#else
/** libcurl's global state, set up once before the first request of the process. */
void initialiseCurl()
{
    // The function-local static runs curl_global_init once, and C++ makes that first
    // initialisation thread-safe.
    static const bool initialised = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;
    juce::ignoreUnused (initialised);
}

struct EasyDeleter
{
    void operator() (CURL* curl) const { curl_easy_cleanup (curl); }
};

struct ListDeleter
{
    void operator() (curl_slist* list) const { curl_slist_free_all (list); }
};
#endif
} // namespace

#if JUCE_WINDOWS
void UpdateConnection::InternetCloser::operator() (void* handle) const noexcept
{
    // This is the deleter of InternetHandle. It closes session, connection and request handles
    // when their owners reset or go.
    InternetCloseHandle (handle);
}

/** One request without redirects: where it went, what came back and where it points on. */
struct UpdateConnection::Hop
{
    juce::String address;
    long status = 0;
    juce::String redirect;

    // fetchOne sets it before open, and every member below reaches the session, server and lock
    // through it.
    UpdateConnection* owner = nullptr;
    InternetHandle connection, request;
    // Content-Length of the response, or -1 when it is absent or unreadable.
    juce::int64 length = -1;

    /** While it lives, cancel() may close the hop's request to end a call waiting on it. */
    class Exposure
    {
    public:
        explicit Exposure (Hop& exposed) : hop (exposed)
        {
            const std::lock_guard<std::mutex> guard (hop.owner->requestLock);
            // From here on, cancel() can close this hop's request.
            hop.owner->requestUnderWay = &hop.request;
        }

        ~Exposure()
        {
            const std::lock_guard<std::mutex> guard (hop.owner->requestLock);
            // Cleared under the same lock, so cancel never resets a request whose hop has
            // finished.
            hop.owner->requestUnderWay = nullptr;
        }

    private:
        Hop& hop;
        JUCE_DECLARE_NON_COPYABLE (Exposure)
    };

    /** The request for the next call, or nullptr once cancelled: its handle may be closed then,
        and a closed handle's value can already belong to another. */
    HINTERNET requestForCall() const
    {
        const std::lock_guard<std::mutex> guard (owner->requestLock);
        // cancel sets the flag before taking this lock. So once cancel has closed the handle, this
        // returns nullptr and never the stale value.
        return owner->cancelled ? nullptr : request.get();
    }

    juce::Result failure (const juce::String& what, DWORD code) const
    {
        // A cancelled call fails with whatever the closed handle made of it.
        if (owner->cancelled)
            return cancelledResult();
        return juce::Result::fail (what + " " + address + ": " + describeError (code));
    }

    juce::Result open (const juce::String& extraHeaders)
    {
        const auto target = readTarget (address);
        if (! target)
            return juce::Result::fail ("unreadable address " + address);

        // The session is made once per connection and reused by later hops, while connection and
        // request are new for each hop.
        if (auto started = startSession(); started.failed())
            return started;

        // The port is the one InternetCrackUrlW read from the address, and no user name or
        // password is sent.
        connection.reset (InternetConnectW (owner->session.get(), target->host.c_str(), target->port, nullptr, nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 0));
        if (connection == nullptr)
            return failure ("could not connect to", GetLastError());

        request.reset (HttpOpenRequestW (connection.get(), L"GET", target->path.c_str(), nullptr, nullptr, nullptr,
                                         requestFlags (target->secure), 0));
        if (request == nullptr)
            return failure ("could not make a request for", GetLastError());

        if (! setTimeouts (request.get(), owner->server.timeoutMs))
            return failure ("could not set the timeouts for", GetLastError());

        for (const auto& line : headerLines (extraHeaders))
        {
            if (! addHeaderLine (request.get(), line))
            {
                // The code is read before the message text is built, so that string work cannot
                // change the last error first.
                const auto code = GetLastError();
                return failure ("could not add \"" + line + "\" to the request for", code);
            }
        }
        return juce::Result::ok();
    }

    juce::Result startSession()
    {
        auto& session = owner->session;
        if (session == nullptr)
            session.reset (InternetOpenW (userAgent().c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
        if (session == nullptr)
            return failure ("could not start WinINet for", GetLastError());
        return juce::Result::ok();
    }

    juce::Result send()
    {
        // The handle is fetched again before each blocking call, so a cancel between calls is seen
        // before the next call starts.
        auto* handle = requestForCall();
        if (handle == nullptr)
            return cancelledResult();
        if (! HttpSendRequestW (handle, nullptr, 0, nullptr, 0))
            return failure ("no answer from", GetLastError());
        return juce::Result::ok();
    }

    juce::Result readHead()
    {
        auto* handle = requestForCall();
        if (handle == nullptr)
            return cancelledResult();

        const auto code = queryStatus (handle);
        if (! code)
            return failure ("no status from", GetLastError());
        status = *code;

        // Location is used only with a redirect status; otherwise redirect stays empty.
        if (const auto location = queryHeader (handle, HTTP_QUERY_LOCATION); location && isRedirect (status))
            redirect = resolveRedirect (address, *location);
        length = readContentLength (handle);
        return juce::Result::ok();
    }

    /** Reads the body to its end, handing it on when there is someone to take it. */
    juce::Result readBody (const BodyHandler* deliver)
    {
        std::array<char, (size_t) chunkBytes> buffer;
        juce::int64 received = 0;
        for (;;)
        {
            auto* handle = requestForCall();
            if (handle == nullptr)
                return cancelledResult();

            DWORD bytes = 0;
            if (! InternetReadFile (handle, buffer.data(), (DWORD) buffer.size(), &bytes))
                return failure ("the response broke off from", GetLastError());
            if (bytes == 0)
                break;

            // received counts every byte, passed on or not, for the length check after the loop.
            received += bytes;
            // A handler that returns false ends reading with success. Callers learn the reason
            // from their own state, such as the tooLarge flag in download and the tooLong flag in
            // fetchAll.
            if (deliver != nullptr && ! (*deliver) (buffer.data(), bytes, length))
                return juce::Result::ok();
        }

        // WinINet ends a response quietly when the server closes early.
        if (length >= 0 && received != length)
            return juce::Result::fail ("the response from " + address + " ended after " + juce::String (received) + " of "
                                       + juce::String (length) + " bytes");
        return juce::Result::ok();
    }
};

UpdateConnection::UpdateConnection (UpdateServer updateServer)
    : server (std::move (updateServer))
{
}

void UpdateConnection::cancel() noexcept
{
    // The flag is set before the lock is taken, so a hop still opening, with no request
    // registered, is caught at its next requestForCall.
    cancelled = true;
    // Closing the handle is WinINet's way to end a send or read blocked in another thread.
    const std::lock_guard<std::mutex> guard (requestLock);
    // Resetting closes the handle, and the blocked send or read in the worker then returns with an
    // error.
    if (requestUnderWay != nullptr)
        requestUnderWay->reset();
}

juce::Result UpdateConnection::fetchOne (Hop& hop, const juce::String& extraHeaders, const BodyHandler& onBody)
{
    // Must come before open, which reaches the session and server through owner.
    hop.owner = this;
    if (auto opened = hop.open (extraHeaders); opened.failed())
        return opened;

    // Registered only after open succeeds, so cancel never closes a half-built request. The
    // Exposure ends when fetchOne returns, before fetch destroys the hop and its handles.
    const Hop::Exposure exposure (hop);
    if (auto sent = hop.send(); sent.failed())
        return sent;
    if (auto head = hop.readHead(); head.failed())
        return head;
    // Only a 200 body goes to the handler. Redirect and error bodies are read and dropped so the
    // hop completes.
    return hop.readBody (hop.status == 200 && onBody != nullptr ? &onBody : nullptr);
}

#else
/** One request without redirects: where it went, what came back and where it points on. */
struct UpdateConnection::Hop
{
    CURL* curl = nullptr;
    juce::String address;
    const BodyHandler* onBody = nullptr;
    // Points at the connection's atomic flag, which the progress callback reads.
    const std::atomic<bool>* cancelled = nullptr;
    // Tells a write error caused by the handler returning false apart from a real transfer error.
    bool stoppedByHandler = false;
    long status = 0;
    juce::String redirect;

    static size_t write (char* data, size_t size, size_t count, void* user)
    {
        auto& hop = *static_cast<Hop*> (user);
        const auto bytes = size * count;
        long status = 0;
        // The status is read for each chunk, so redirect and error bodies are taken and discarded
        // rather than passed on.
        curl_easy_getinfo (hop.curl, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200 || *hop.onBody == nullptr)
            return bytes;

        curl_off_t length = -1;
        // libcurl gives -1 when the server sent no length, and the handler receives that as an
        // unknown total.
        curl_easy_getinfo (hop.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if ((*hop.onBody) (data, bytes, (juce::int64) length))
            return bytes;

        hop.stoppedByHandler = true;
        // Taking fewer bytes than were given makes libcurl abort with CURLE_WRITE_ERROR, which
        // fetchOne turns back into success through stoppedByHandler.
        return 0;
    }

    static int progress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A nonzero return aborts the transfer. libcurl calls this regularly, also while waiting
        // for data, so a cancel takes effect without closing anything.
        return static_cast<Hop*> (user)->cancelled->load() ? 1 : 0;
    }
};

UpdateConnection::UpdateConnection (UpdateServer updateServer)
    : server (std::move (updateServer))
{
    // Makes sure the global setup has run before this connection's first easy handle.
    initialiseCurl();
}

void UpdateConnection::cancel() noexcept
{
    // Only the flag is needed here. Hop::progress aborts a running transfer, and fetch checks the
    // flag before each hop.
    cancelled = true;
}

juce::Result UpdateConnection::fetchOne (Hop& hop, const juce::String& extraHeaders, const BodyHandler& onBody)
{
    // Each hop gets a fresh easy handle, freed on every return path.
    const std::unique_ptr<CURL, EasyDeleter> curl (curl_easy_init());
    if (curl == nullptr)
        return juce::Result::fail ("no HTTP session");

    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const auto& line : juce::StringArray::fromLines (extraHeaders))
        if (line.isNotEmpty())
            headers.reset (curl_slist_append (headers.release(), line.toRawUTF8()));

    hop.curl = curl.get();
    hop.onBody = &onBody;
    hop.cancelled = &cancelled;

    // Milliseconds are rounded up to whole seconds, at least one: 2500 gives 3, and 0 gives 1.
    const auto timeoutSeconds = (long) juce::jmax (1, (server.timeoutMs + 999) / 1000);
    const auto* version = curl_version_info (CURLVERSION_NOW);
    const auto userAgent = juce::String ("curl/") + (version != nullptr ? version->version : "");
    const auto address = hop.address.toStdString();

    auto* handle = curl.get();
    curl_easy_setopt (handle, CURLOPT_URL, address.c_str());
    // The address may use only http or https.
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl does not follow redirects itself, but CURLINFO_REDIRECT_URL still reports the target
    // so that fetch can check it.
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 0L);
    // The certificate and the host name are both verified.
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without signals, libcurl's timeouts do not disturb the program's other threads.
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long) server.timeoutMs);
    // A server that stops sending for this long ends the request instead of holding it open.
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A transfer below 1 byte per second for this many seconds is aborted.
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    curl_easy_setopt (handle, CURLOPT_BUFFERSIZE, chunkBytes);
    curl_easy_setopt (handle, CURLOPT_USERAGENT, userAgent.toRawUTF8());
    // The list must stay alive until curl_easy_perform returns, and it does, because it is freed
    // only when fetchOne returns.
    curl_easy_setopt (handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &Hop::write);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &hop);
    // NOPROGRESS must be 0, or the progress callback that carries the cancel is never called.
    curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, &Hop::progress);
    curl_easy_setopt (handle, CURLOPT_XFERINFODATA, &hop);

    const auto code = curl_easy_perform (handle);
    // The status stays 0 when no response arrived.
    curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &hop.status);
    char* redirect = nullptr;
    // The redirect string belongs to the easy handle, so it is copied before the handle is cleaned
    // up.
    if (curl_easy_getinfo (handle, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect != nullptr)
        hop.redirect = juce::String::fromUTF8 (redirect);

    // A completed transfer counts as success whatever its status, and so does a stop by the
    // handler. Everything else fails with libcurl's text, a cancel included.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && hop.stoppedByHandler))
        return juce::Result::ok();
    return juce::Result::fail (curl_easy_strerror (code));
}

#endif

juce::Result UpdateConnection::fetch (const Request& request, const BodyHandler& onBody)
{
    // Reset first, so a fetch that fails leaves 0, which fetchAll and its callers treat as not
    // 200.
    statusCode = 0;
    auto address = request.address;

    // With maxRedirects 1, A redirecting to B is followed, but a further redirect from B fails: at
    // redirects = 1 the check 1 >= 1 holds. With 0, the first redirect fails.
    for (int redirects = 0;; ++redirects)
    {
        // Checked before each hop, so a hop that completed despite a cancel leads to no further
        // request.
        if (cancelled)
            return juce::Result::fail ("cancelled");
        // Every address, each redirect target included, is checked here before any request is
        // sent.
        if (! server.permits (address))
            return juce::Result::fail ("refused address " + address);

        Hop hop;
        hop.address = address;
        if (auto result = fetchOne (hop, request.extraHeaders, onBody); result.failed())
            return result;

        if (! isRedirect (hop.status))
        {
            // Only the final status, the first one that is not a redirect, is kept.
            statusCode = (int) hop.status;
            return juce::Result::ok();
        }
        if (redirects >= request.maxRedirects)
            return juce::Result::fail ("too many redirects");
        // An empty target, from a missing or unresolvable Location, goes through the same permits
        // check on the next turn.
        address = hop.redirect;
    }
}

juce::Result UpdateConnection::fetchAll (const Request& request, juce::MemoryBlock& destination, size_t limit)
{
    // The block starts empty; after a failure it may still hold part of a body.
    destination.reset();
    bool tooLong = false;
    const auto fetched = fetch (request, [&] (const char* data, size_t size, juce::int64)
    {
        // For example, with a limit of 10, 8 bytes held and a chunk of 4, the total 12 > 10 stops
        // the fetch without appending, so the block never exceeds the limit.
        tooLong = destination.getSize() + size > limit;
        if (! tooLong)
            destination.append (data, size);
        return ! tooLong;
    });

    if (fetched.failed())
        return fetched;
    if (tooLong)
        return juce::Result::fail ("response longer than " + juce::String ((juce::int64) limit) + " bytes");
    // A final status other than 200 fails with its number, for example "status 404".
    if (statusCode != 200)
        return juce::Result::fail ("status " + juce::String (statusCode));
    return juce::Result::ok();
}
} // namespace vantor
