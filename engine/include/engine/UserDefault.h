#pragma once

#include <mutex>
#include <string>

#include "engine/Value.h"

namespace engine {

/// The persistent key-value store. It lives in "UserDefault.xml" (a property list with a root
/// dict) in the writable directory taken when the instance is made. Every set writes the whole
/// file through at once (temporary file, then rename; owner-only permissions 0600), so there is
/// nothing to flush. A damaged file is renamed aside with a ".damaged" suffix and the store
/// starts empty. Safe from any thread.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// Drops the instance; the next getInstance reads the file again (a simulated restart).
    static void destroyInstance();

    /// The stored value, or `defaultValue` when the key is absent. Values stored with another
    /// kind are converted (a stored "12" reads as 12).
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    /// Stores the value and writes the file; a failed write logs and keeps the value in memory.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    /// Removes the key (and writes the file).
    void deleteValueForKey(const std::string& key);
    /// Kept for callers used to an explicit flush; every set already wrote the file.
    void flush() {}

    bool hasKey(const std::string& key) const;
    /// Every stored key with its value (tests inspect the store through it).
    ValueMap getAllValues() const;
    /// Full path of the backing file.
    const std::string& getFilePath() const { return _path; }

    /// The file name inside the writable directory.
    static constexpr const char* kFileName = "UserDefault.xml";

private:
    UserDefault();
    void load();
    void store(const std::string& key, Value value);
    bool writeLocked();

    mutable std::mutex _mutex;
    std::string _path;
    ValueMap _values;
    bool _unsaved = false;  // the last write failed
};

}  // namespace engine
