#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

/// File access for the engine and the app: search paths, the writable directory, whole-file
/// reads and writes, and property lists. Main thread, except where a method says otherwise.
class FileUtils {
public:
    static FileUtils* getInstance();
    /// Drops the instance (tests); the next getInstance makes a fresh one.
    static void destroyInstance();

    /// Search paths in lookup order. Relative entries are taken against the resource root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const;
    /// The folder that relative search paths are resolved against (ends in "/").
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const;

    /// The writable directory, ending in "/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    /// The first existing file of that name along the search paths; absolute paths come back
    /// unchanged; "" when nothing is found. Results are cached until a file is written or removed.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;

    bool createDirectory(const std::string& dirPath);
    bool removeFile(const std::string& filePath);
    /// Removes the directory and everything in it; true when it is gone.
    bool removeDirectory(const std::string& dirPath);
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    /// Size in bytes, or -1.
    long long getFileSize(const std::string& filePath) const;

    /// Whole file through the search paths; "" / empty when missing.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    /// Writes the whole file (temporary file, then rename); false on failure.
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);

    /// XML property list with a root dict; empty map and a log line when missing or damaged.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    /// XML property list with a root array; empty list and a log line when missing or damaged.
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    /// Parses property-list text; empty on damage (`ok` tells which).
    static ValueMap valueMapFromPlistText(const std::string& text, bool* ok = nullptr);
    static ValueVector valueVectorFromPlistText(const std::string& text, bool* ok = nullptr);
    /// Writes a dict as an XML property list.
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath);

    /// Forgets cached full paths.
    void purgeCachedEntries();

    /// Test switch: every write fails while set.
    void setWriteFailureForTesting(bool fail);

private:
    FileUtils();
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
