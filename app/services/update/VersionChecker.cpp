#include "update/VersionChecker.h"

#include "io/XmlFileReader.h"
#include "store/ProgramVersion.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdlib>

namespace vantor
{
namespace
{
/** The first three dot-separated parts, each read as atol reads it. */
std::array<long, 3> readVersionParts (const juce::String& version)
{
    std::array<long, 3> parts {};
    const auto texts = juce::StringArray::fromTokens (version, ".", "");
    for (size_t i = 0; i < parts.size() && (int) i < texts.size(); ++i)
        parts[i] = std::atol (texts[(int) i].toRawUTF8());
    return parts;
}

const juce::XmlElement* findLatest (const juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->getStringAttribute ("latest") == "true")
            return child;
    return nullptr;
}

juce::String findWindowsDownload (const juce::XmlElement& latest)
{
    for (auto* child : latest.getChildIterator())
        if (child->hasAttribute ("os") && child->getStringAttribute ("os") == "windows")
            return child->getAllSubText().trim();
    return {};
}
} // namespace

const juce::String VersionChecker::noInfoMessage { "I couldn't get the latest update info..." };
const juce::String VersionChecker::noLatestMessage { "There doesn't seem to be any latest version available. Like, at all..." };
const juce::String VersionChecker::upToDateMessage { "You're running the latest version... Also, your hair looks beautiful today!" };

juce::String VersionChecker::refusedDownloadMessage (const juce::String& version, const juce::String& reason)
{
    return "Version " + version + " is out, but its download address was refused: " + reason + ".\r\n\r\n"
           "Updates are only downloaded over HTTPS from the update server itself, so that nothing from "
           "anywhere else gets installed. Nothing was downloaded.";
}

VersionChecker::VersionChecker (UpdateServer server)
    : juce::Thread ("VersionChecker"),
      connection (std::move (server))
{
    postResult = [this]
    {
        if (onResult)
            onResult (result);
    };

    // Made here, on the message thread, so the worker only ever copies it.
    selfReference = this;
}

VersionChecker::~VersionChecker()
{
    signalThreadShouldExit();
    connection.cancel();
    // The cancelled request ends the run promptly; it is waited for rather than killed.
    waitForThreadToExit (-1);
}

bool VersionChecker::isRemoteNewer (const juce::String& remoteVersion)
{
    const auto ours = readVersionParts (programVersion);
    const auto theirs = readVersionParts (remoteVersion);
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != theirs[i])
            return ours[i] < theirs[i];
    return false;
}

VersionChecker::VersionCheckResult VersionChecker::readFeed (const juce::String& feedText, const UpdateServer& server)
{
    VersionCheckResult outcome;
    const auto feed = XmlFileReader::parseText (feedText);
    if (feed == nullptr || ! feed->hasTagName ("data"))
    {
        outcome.message = noInfoMessage;
        return outcome;
    }

    const auto* latest = findLatest (*feed);
    if (latest == nullptr)
    {
        outcome.message = noLatestMessage;
        return outcome;
    }

    outcome.version = latest->getAttributeValue (0);
    if (! isRemoteNewer (outcome.version))
    {
        outcome.status = VersionCheckResult::upToDate;
        outcome.message = upToDateMessage;
        return outcome;
    }

    // The archive is code the program will run: an address anywhere but on the update server
    // (or without one) makes the feed unusable rather than an update to offer.
    const auto download = findWindowsDownload (*latest);
    const auto refusal = server.whyRefused (download);
    if (refusal.isNotEmpty())
    {
        outcome.message = refusedDownloadMessage (outcome.version, refusal);
        return outcome;
    }

    outcome.status = VersionCheckResult::updateAvailable;
    if (const auto* body = latest->getChildByName ("body"))
        outcome.notes = body->getAllSubText();
    outcome.downloadUrl = juce::URL (download);
    return outcome;
}

juce::String VersionChecker::fetchFeed()
{
    juce::MemoryBlock bytes;
    const auto fetched = connection.fetchAll ({ connection.getServer().getFeedAddress().toString (false), {}, 5 },
                                             bytes, maxFeedBytes);
    if (fetched.failed())
        return {};

    // Decoded as JUCE decodes a file's text, which checks the UTF-8 (string operations on broken
    // UTF-8 step past the end of the text); the decoding reads up to a zero byte.
    const auto size = (int) bytes.getSize();
    bytes.append ("", 1);
    return juce::String::createStringFromData (bytes.getData(), size);
}

void VersionChecker::run()
{
    auto fresh = readFeed (fetchFeed(), connection.getServer());

    // Fields a run does not set keep the values of earlier runs.
    result.status = fresh.status;
    if (fresh.message.isNotEmpty())
        result.message = fresh.message;
    if (fresh.version.isNotEmpty())
        result.version = fresh.version;
    if (fresh.status == VersionCheckResult::updateAvailable)
    {
        result.notes = fresh.notes;
        // Moved rather than copied: copying into an existing address copies its empty post
        // data through a null pointer.
        result.downloadUrl = std::move (fresh.downloadUrl);
    }

    juce::MessageManager::callAsync ([weakThis = selfReference]
    {
        if (auto* checker = weakThis.get())
            checker->postResult();
    });
}
} // namespace vantor
