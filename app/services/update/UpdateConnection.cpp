#include "update/UpdateConnection.h"

#include <curl/curl.h>

#include <memory>

namespace vantor
{
namespace
{
constexpr long chunkBytes = 8192;

bool isRedirect (long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/** libcurl's global state, set up once before the first request of the process. */
void initialiseCurl()
{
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
} // namespace

/** One request without redirects: where it went, what came back and where it points on. */
struct UpdateConnection::Hop
{
    CURL* curl = nullptr;
    juce::String address;
    const BodyHandler* onBody = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
    bool stoppedByHandler = false;
    long status = 0;
    juce::String redirect;

    static size_t write (char* data, size_t size, size_t count, void* user)
    {
        auto& hop = *static_cast<Hop*> (user);
        const auto bytes = size * count;
        long status = 0;
        curl_easy_getinfo (hop.curl, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200 || *hop.onBody == nullptr)
            return bytes;

        curl_off_t length = -1;
        curl_easy_getinfo (hop.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if ((*hop.onBody) (data, bytes, (juce::int64) length))
            return bytes;

        hop.stoppedByHandler = true;
        return 0;
    }

    static int progress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Hop*> (user)->cancelled->load() ? 1 : 0;
    }
};

UpdateConnection::UpdateConnection (UpdateServer updateServer)
    : server (std::move (updateServer))
{
    initialiseCurl();
}

juce::Result UpdateConnection::fetch (const Request& request, const BodyHandler& onBody)
{
    statusCode = 0;
    auto address = request.address;

    for (int redirects = 0;; ++redirects)
    {
        if (cancelled)
            return juce::Result::fail ("cancelled");
        if (! server.permits (address))
            return juce::Result::fail ("refused address " + address);

        Hop hop;
        hop.address = address;
        if (auto result = fetchOne (hop, request.extraHeaders, onBody); result.failed())
            return result;

        if (! isRedirect (hop.status))
        {
            statusCode = (int) hop.status;
            return juce::Result::ok();
        }
        if (redirects >= request.maxRedirects)
            return juce::Result::fail ("too many redirects");
        address = hop.redirect;
    }
}

juce::Result UpdateConnection::fetchOne (Hop& hop, const juce::String& extraHeaders, const BodyHandler& onBody)
{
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

    const auto timeoutSeconds = (long) juce::jmax (1, (server.timeoutMs + 999) / 1000);
    const auto* version = curl_version_info (CURLVERSION_NOW);
    const auto userAgent = juce::String ("curl/") + (version != nullptr ? version->version : "");
    const auto address = hop.address.toStdString();

    auto* handle = curl.get();
    curl_easy_setopt (handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long) server.timeoutMs);
    // A server that stops sending for this long ends the request instead of holding it open.
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    curl_easy_setopt (handle, CURLOPT_BUFFERSIZE, chunkBytes);
    curl_easy_setopt (handle, CURLOPT_USERAGENT, userAgent.toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &Hop::write);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &hop);
    curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, &Hop::progress);
    curl_easy_setopt (handle, CURLOPT_XFERINFODATA, &hop);

    const auto code = curl_easy_perform (handle);
    curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &hop.status);
    char* redirect = nullptr;
    if (curl_easy_getinfo (handle, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect != nullptr)
        hop.redirect = juce::String::fromUTF8 (redirect);

    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && hop.stoppedByHandler))
        return juce::Result::ok();
    return juce::Result::fail (curl_easy_strerror (code));
}

juce::Result UpdateConnection::fetchAll (const Request& request, juce::MemoryBlock& destination, size_t limit)
{
    destination.reset();
    bool tooLong = false;
    const auto fetched = fetch (request, [&] (const char* data, size_t size, juce::int64)
    {
        tooLong = destination.getSize() + size > limit;
        if (! tooLong)
            destination.append (data, size);
        return ! tooLong;
    });

    if (fetched.failed())
        return fetched;
    if (tooLong)
        return juce::Result::fail ("response longer than " + juce::String ((juce::int64) limit) + " bytes");
    if (statusCode != 200)
        return juce::Result::fail ("status " + juce::String (statusCode));
    return juce::Result::ok();
}
} // namespace vantor
