#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "devserver/DevServer.h"

namespace devserver {

/// Answers a GET or HEAD of a file under `root` itself, streaming it from disk: a single byte
/// range gives 206 with that part, a range starting at or past the end 416, and a script may
/// stall the body after some bytes, cut it there, or pace it. False when the request is not
/// for such a file (the router answers as usual). A stall ends early when `stopping` is set.
bool servePackageFile(const std::filesystem::path& root, const httplib::Request& req, httplib::Response& res,
                      std::shared_ptr<const ReplyScript> script, const std::atomic<bool>& stopping);

/// The month folder name of a month code of the school year ("201709" September ... "201808"
/// August); "" for any other text.
std::string monthOfCode(const std::string& code);

/// The package info reply for a month code: 200 and {"md5Code": digest of the month's zip
/// under "file/step/package/"}, or 404 when the code is not a month or there is no such zip. A
/// file "<Month>.zip.md5" beside the zip announces its first line as the digest instead.
void packageInfo(const std::filesystem::path& filesDir, const std::string& code, httplib::Response& res);

/// MD5 of the file as 32 lower-case hex digits; "" when it cannot be read.
std::string fileMd5(const std::filesystem::path& path);

}  // namespace devserver
