/*
 * Keeps settings in a map in memory and mirrors them to one property list file in the writable
 * directory. The file is read once, when the instance is created; after that the getters answer
 * from the map, and a change rewrites the whole file. One mutex covers both the map and the write,
 * so the file follows the order of the changes. When a write fails the value stays in memory and a
 * flag makes the next store try again.
 */
#include "engine/UserDefault.h"

#include <sys/stat.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {
// Guards only the creation and deletion of the instance; the values have a mutex of their own.
std::mutex gInstanceMutex;
UserDefault* gInstance = nullptr;
// Octal: the owner may read and write, others get no access.
constexpr unsigned int kFileMode = 0600;
}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance) gInstance = new UserDefault();
    return gInstance;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    // Pointers handed out by getInstance() are dead after this. The next getInstance() builds a
    // new object and reads the file again.
    delete gInstance;
    gInstance = nullptr;
}

UserDefault::UserDefault() : _path(FileUtils::getInstance()->getWritablePath() + kFileName) { load(); }

// Takes no lock: it runs inside the constructor, before getInstance() has given the pointer to
// anyone.
void UserDefault::load() {
    FileUtils* files = FileUtils::getInstance();
    // No file is the normal first start, not an error.
    if (!files->isFileExist(_path)) return;
    std::string text = files->getStringFromFile(_path);
    std::string error;
    _values = FileUtils::valueMapFromPlistText(text, error);
    if (error.empty()) return;

    // Keep the damaged file for a look later; never overwrite an earlier one.
    std::string aside = _path + ".damaged";
    // Tries ".damaged", then ".damaged-2", ".damaged-3" and so on, until a name is free.
    for (int n = 2; files->isFileExist(aside); ++n) aside = _path + ".damaged-" + std::to_string(n);
    // Moved away now because the next store writes to _path and would replace the damaged content.
    bool moved = files->renameFile(_path, aside);
    log("UserDefault: \"%s\" is damaged (%s); %s, starting empty", _path.c_str(), error.c_str(),
        moved ? ("kept as \"" + aside + "\"").c_str() : "could not move it aside");
    _values.clear();
}

// The caller must hold _mutex. The whole map is written each time, so one successful write also
// saves the changes that failed before it.
bool UserDefault::writeLocked() {
    FileUtils* files = FileUtils::getInstance();
    // Keeps the last slash: "/a/b" gives "/a/". Without any slash, npos + 1 wraps to 0, dir is
    // empty and no directory is made.
    std::string dir = _path.substr(0, _path.find_last_of('/') + 1);
    if (!dir.empty() && !files->isDirectoryExist(dir)) files->createDirectory(dir);
    _unsaved = !files->writeStringToFile(FileUtils::plistTextFromValueMap(_values), _path, kFileMode);
    if (!_unsaved) return true;
    log("UserDefault: could not save \"%s\"; the value is kept until the next write", _path.c_str());
    return false;
}

void UserDefault::store(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    // An unchanged value costs no disk write, unless an earlier write failed; then even storing
    // the same value tries again.
    if (it != _values.end() && it->second == value && !_unsaved) return;
    _values[key] = std::move(value);
    writeLocked();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    // The default is only for a missing key. A value stored with another type goes through Value's
    // conversion, here and in the getters below.
    return it == _values.end() ? defaultValue : it->second.asBool();
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.asInt();
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.asFloat();
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.asDouble();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.asString();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, Value(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, Value(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { store(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, Value(value)); }

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Deleting a key that is not there leaves the file alone.
    if (_values.erase(key) > 0) writeLocked();
}

bool UserDefault::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.count(key) > 0;
}

ValueMap UserDefault::getAllValues() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values;
}

}  // namespace engine
