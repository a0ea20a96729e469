#pragma once

#include <string>

/// The usage record of a plain app event ("activationRate", "registerCount",
/// "openPemaruVideo"): the device, the op, the system, the app and system versions, the module
/// and the time, as the log service takes them.
std::string appEventRecord(const char* op);
