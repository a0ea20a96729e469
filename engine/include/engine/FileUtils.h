#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

/// File access for the engine and the app: search paths, the writable directory, whole-file
/// reads and writes, and property lists. Every method is safe from any thread (the state is
/// guarded by one lock; file operations run outside it).
class FileUtils {
public:
    static FileUtils* getInstance();
    /// Drops the instance (tests); the next getInstance makes a fresh one.
    static void destroyInstance();

    /// Search paths in lookup order. Relative entries are taken against the resource root;
    /// every entry is kept as a full path ending in "/". Duplicates are dropped.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Appends the path, or puts it first with `front`. A path already present stays where it
    /// is when appended, and moves to the front when prepended.
    void addSearchPath(const std::string& path, bool front = false);
    /// The resolved search paths (full, ending in "/"). Empty means "the resource root alone".
    /// The reference is valid until the search paths change; read it on the thread that sets them.
    const std::vector<std::string>& getSearchPaths() const;
    /// The folder that relative search paths are resolved against (ends in "/"). Defaults to the
    /// current directory. Setting it re-resolves the relative search paths.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const;

    /// The writable directory, ending in "/". Defaults to "$XDG_DATA_HOME/kids-learning/" (or
    /// "~/.local/share/kids-learning/"); the directory is created on first use by writers.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    /// The first existing file or directory of that name along the search paths; absolute
    /// paths come back unchanged; "" when nothing is found. Hits are cached until a file is
    /// written, renamed or removed through this class.
    std::string fullPathForFilename(const std::string& filename) const;
    /// A regular file, found through the search paths unless absolute.
    bool isFileExist(const std::string& filename) const;
    /// A directory, found through the search paths unless absolute.
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;

    /// Creates the directory and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dirPath);
    /// Removes a regular file; true when one was removed.
    bool removeFile(const std::string& filePath);
    /// Removes the directory and everything in it; true when it is gone (also when it was never
    /// there). A path naming a regular file, or an empty path, gives false.
    bool removeDirectory(const std::string& dirPath);
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    /// Size in bytes, or -1.
    long long getFileSize(const std::string& filePath) const;

    /// Whole file through the search paths; "" / empty when missing (a read error also logs).
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    /// Writes the whole file (temporary file in the same folder, synced, then renamed into place
    /// and the folder synced, so readers, a killed process and a power cut find the old or the
    /// new content, never a part); false and a log line on failure (a full disk, a write cut
    /// short), the old file left as it was. The folder must exist. New files get 0666 less the
    /// umask.
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    /// As writeDataToFile, without waiting for the disk: still whole or absent for readers and
    /// after a killed process, for files that may be lost on a power cut (screenshots).
    bool writeDataToFileUnsynced(const std::vector<uint8_t>& data, const std::string& fullPath);
    /// Same, with exactly these permission bits on the new file (e.g. 0600).
    bool writeStringToFile(const std::string& data, const std::string& fullPath, unsigned int permissions);

    /// XML property list with a root dict; empty map and a log line when missing or damaged.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    /// XML property list with a root array; empty list and a log line when missing or damaged.
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    /// Parses property-list text; empty on damage (`ok` tells which). Logs nothing: callers
    /// that know the file name log it.
    static ValueMap valueMapFromPlistText(const std::string& text, bool* ok = nullptr);
    static ValueVector valueVectorFromPlistText(const std::string& text, bool* ok = nullptr);
    /// Same, with the reason of a rejection in `error` ("" when the text is good).
    static ValueMap valueMapFromPlistText(const std::string& text, std::string& error);
    static ValueVector valueVectorFromPlistText(const std::string& text, std::string& error);
    /// Property-list text of a dict / an array (values of kind none are left out).
    static std::string plistTextFromValueMap(const ValueMap& map);
    static std::string plistTextFromValueVector(const ValueVector& list);
    /// Writes a dict as an XML property list (atomically, like writeStringToFile).
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath);
    bool writeValueVectorToFile(const ValueVector& list, const std::string& fullPath);

    /// Deepest nesting of dicts and arrays a property list may have; deeper ones are damaged.
    static constexpr int kMaxPlistDepth = 128;

    /// Forgets cached full paths.
    void purgeCachedEntries();

    /// Syncs the folder that holds `path`, so that a rename or removal of it already made
    /// survives a power cut; false and a log line when the folder cannot be synced.
    bool syncDirectoryOf(const std::string& path);
    /// Tests: called with the folder's path after each folder sync (`syncDirectoryOf`, and the
    /// writes by rename). Empty: none.
    void setDirectorySyncObserverForTesting(std::function<void(const std::string& folder)> observer);

    /// Starts (or, false, stops and forgets) keeping the full path of every regular file a
    /// lookup finds (`fullPathForFilename`, so every read through the search paths), for tools
    /// that must know what a run read, as the damaged-content test. Off unless turned on; safe
    /// from any thread.
    void setRecordingFoundFiles(bool on);
    /// The files found while recording, each once, in the order first found.
    std::vector<std::string> getFoundFiles() const;

    /// Test switch: every file write (writeStringToFile, writeDataToFile, the property-list and
    /// key-value store writes) fails with a log line while set. Removal and directories are not
    /// affected.
    void setWriteFailureForTesting(bool fail);
    bool isWriteFailureForTesting() const;

    ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    FileUtils();
    bool writeBytes(const void* data, std::size_t size, const std::string& fullPath, int permissions,
                    bool sync = true);
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
