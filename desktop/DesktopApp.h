#pragma once

#include <string>

#include "DesktopSettings.h"

namespace desktop {

/// Exit statuses of the program.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

/// Starts the app the way the host app does and runs its frame loop until the window closes,
/// the script ends, the frame limit is reached or SIGINT/SIGTERM arrives: prepares the writable
/// and resource folders, starts the dev back end for the hosts not given, registers the host's
/// methods, creates the application object, hands over the device id and client code, launches
/// it, and shuts everything down again. Returns the exit status. Main thread; once per process.
int runApp(DesktopSettings settings);

/// The device id kept in the writable directory, made (and kept) on first use.
std::string keptDeviceId(const std::string& writableDir);

/// Hands the service hosts to the app: they are logged and kept for the app's services.
void passServiceHostsToApp(const ServiceHosts& hosts);
/// The hosts last handed to the app.
const ServiceHosts& serviceHostsOfApp();

}  // namespace desktop
