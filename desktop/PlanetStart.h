#pragma once

#include <string>

namespace devserver {
class DevServer;
}

namespace desktop {

/// Starts on the planet screen instead of the logo: signs the dev back end's demo user in (as
/// the login screen would) and shows a scene holding the planet screen. False and a log line
/// when it cannot (no dev back end, no user record). Main thread, after the app has launched.
bool startOnPlanets(devserver::DevServer* server, bool tutorialsDone = false);

/// Copies "packages/file" of the resource tree into the file server's folder, leaving files
/// already there alone. The number of files copied.
int copyDemoPackages(const std::string& resourceDir, const std::string& filesDir);

}  // namespace desktop
