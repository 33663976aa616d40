#pragma once

#include "installer/PluginArchive.h"
#include "installer/PluginRemovalWait.h"
#include "model/UiBehaviour.h"
#include "update/InstallerLauncher.h"
#include "update/UpdateServer.h"

#include <memory>

namespace vantor
{
/** What the program hands the application model at start-up: everything the model reaches
    outside the document. Tests hand it recording or private stand-ins through the same door. */
struct AppEnvironment
{
    /** Messages and file choosers; null shows nothing and cancels every chooser. */
    std::shared_ptr<UiBehaviour> ui;

    /** The plugin libraries installed into the media server at start; empty installs nothing. */
    PluginArchive plugins;

    /** How long start-up retries removing plugin libraries that the media server holds open. */
    PluginRemovalWait pluginRemovalWait;

    /** Where the automatic update check goes. */
    UpdateServer updateServer = UpdateServer::configured();

    /** Starts a downloaded installer package; null starts it through the system. */
    std::shared_ptr<InstallerLauncher> installerLauncher;
};
} // namespace vantor
