#pragma once

namespace vantor
{
/** How long plugin removal keeps retrying while a library cannot be deleted (the media server
    holds it open). The user can give up earlier; either way the installation is tried again at
    the next start. */
struct PluginRemovalWait
{
    int retryIntervalMs = 250;
    int giveUpAfterMs = 60000;
};
} // namespace vantor
