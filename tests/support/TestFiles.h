#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Log.h"

namespace testsupport {

/// A fresh directory under $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "kids-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory, ending in "/".
    const std::string& path() const { return _path; }
    /// `path() + relative`.
    std::string file(const std::string& relative) const { return _path + relative; }

private:
    std::string _path;
};

/// Writes a W x H PNG of one colour (cairo, independent of the engine's own encoder). Creates
/// missing parent folders. False on failure.
bool writePng(const std::string& path, int width, int height, engine::Color4B colour);
/// PNG bytes of a W x H picture of one colour.
std::vector<uint8_t> pngBytes(int width, int height, engine::Color4B colour);
/// Writes a W x H baseline JPEG of one colour (libjpeg). Creates missing parent folders.
bool writeJpeg(const std::string& path, int width, int height, engine::Color3B colour, int quality = 95);
/// Writes the bytes as they are, creating missing parent folders.
bool writeFile(const std::string& path, const std::string& bytes);
/// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& path);

/// The lines of a log in which the engine says that a file the app asked for is not there: a
/// picture (or a sprite sheet, a frame of one, a skeleton's atlas page), a skeleton or its atlas,
/// a sound, a movie, a property list. A road that finds every file has none.
std::vector<std::string> missingFileLines(const std::string& log);

/// Collects every log line while alive (the previous sink gets them too and comes back after).
/// Safe with lines logged from other threads.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    std::vector<std::string> lines() const;
    /// Lines containing the text.
    std::size_t count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear();
    /// All lines joined with newlines, for failure messages.
    std::string dump() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    engine::LogSink _previous;
};

}  // namespace testsupport
