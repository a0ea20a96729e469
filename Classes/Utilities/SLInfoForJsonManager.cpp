/*
 * Keeps one user's record and that user's list of pending events in memory and mirrors both in
 * per-user files in the writable directory. The event file has a journal beside it, tied to it by
 * a fingerprint: an append or a drop from the front normally costs one journal line, and a whole
 * rewrite folds the journal in. Events can be read ahead on a worker thread; methods that use the
 * list or its files settle that load first. The record has an "unsent" mark file, set before a
 * changed record is written and removed once an identical copy was uploaded. Paths that could not
 * be read are remembered in m_unreadable and not written over.
 */
#include "Utilities/SLInfoForJsonManager.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

#include "Utilities/Global.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "pet/PetRecord.h"

namespace {

// The user files hold a child's progress: readable by their owner only.
constexpr unsigned int kUserFileMode = 0600;

// Callers append the file name straight to the result, so the directory is made here before a
// first save can need it.
std::string writableDirectory() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string writable = files->getWritablePath();
    if (!files->isDirectoryExist(writable)) files->createDirectory(writable);
    return writable;
}

// Renames a file that does not parse out of the way, so that a fresh document never silently
// replaces what the user had.
void keepAside(const std::string& path, const std::string& reason) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string stamp;
    Global::getCurTime(stamp);
    std::string aside = path + ".damaged-" + stamp;
    // Two damaged files can get the same stamp, so the name is counted up until it is free: the
    // second one ends in "-2", the third in "-3". Without this the rename could replace an earlier
    // copy.
    for (int n = 2; files->isFileExist(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (files->renameFile(path, aside))
        engine::log("%s is damaged (%s); kept aside as %s", path.c_str(), reason.c_str(), aside.c_str());
    else
        engine::log("%s is damaged (%s) and could not be moved aside", path.c_str(), reason.c_str());
}

// Only a failure with parseError set has a parser code worth printing.
void logParseFailure(const userdoc::ParseFailure& failure) {
    if (failure.parseError) engine::log("GetParseError%u\n", failure.code);
}

// Damaged includes an empty file, which stays in place because there is nothing in it to keep.
// Missing and Damaged both let the caller go on with an empty list; Unreadable means that data may
// be there, so nothing may be written.
enum class EventsRead { Parsed, Missing, Damaged, Unreadable };

// Reads an event file into `events` (untouched unless it parses) and gives the fingerprint of
// the bytes found, which a journal beside the file must name. A damaged file is kept aside.
EventsRead readEventFile(const std::string& path, rapidjson::Document& events, std::string& text,
                         userfiles::Fingerprint& found) {
    userfiles::removeInterruptedSaves(path);
    userfiles::ReadResult read = userfiles::readWhole(path, text);
    // Taken before the outcome is looked at, because a missing or damaged file needs it too: the
    // journal names these bytes, and readEvents merges it into an empty list even when the file
    // itself did not parse.
    found = userfiles::fingerprintOf(text);
    if (read == userfiles::ReadResult::Unreadable) return EventsRead::Unreadable;
    if (read == userfiles::ReadResult::Missing) return EventsRead::Missing;
    userdoc::ParseFailure failure;
    if (userdoc::parseDocument(text, rapidjson::kArrayType, events, failure)) return EventsRead::Parsed;
    logParseFailure(failure);
    if (text.empty())
        engine::log("%s is empty", path.c_str());
    else
        keepAside(path, failure.reason);
    return EventsRead::Damaged;
}

// Tests presence only: a file that is there but cannot be opened still counts as existing.
bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The list's first records as compact JSON, for a log line: about `limit` bytes and a count of
// the records left out.
std::string headText(const rapidjson::Value& events, std::size_t limit = 1024) {
    std::string text = "[";
    rapidjson::SizeType i = 0;
    // The limit is tested before a record is added, so the last one goes in whole and may
    // overshoot. With ten records of 400 bytes the text grows to 401, 802 and 1203 bytes, stops
    // there, and ends with "(7 records more)".
    for (; i < events.Size() && text.size() <= limit; ++i) {
        if (i) text += ",";
        text += userdoc::compact(events[i]);
    }
    if (i < events.Size()) text += ",... (" + std::to_string(events.Size() - i) + " records more)";
    return text + "]";
}

// Writes `events` as the whole event file at `path` and drops its journal; updates the
// fingerprint of the file on disk and tells whether the files now hold exactly `events`.
std::string writeEventsWhole(const rapidjson::Value& events, const std::string& path,
                             userfiles::Fingerprint& onDisk, bool& written) {
    std::string text = userdoc::compact(events);
    written = false;
    // A fingerprint can outlive its file, so a match counts only while the file is still there.
    userfiles::Fingerprint print = userfiles::fingerprintOf(text);
    // The file already holds exactly this: only the journal has to go.
    if (print == onDisk && exists(path)) {
        written = userfiles::journal::remove(path);
        return text;
    }
    // The file first, then the journal: a crash between leaves a journal naming the old file,
    // which the next load ignores.
    if (engine::FileUtils::getInstance()->writeStringToFile(text, path, kUserFileMode)) {
        // Follows the file alone: if the journal cannot be removed afterwards, this is already the
        // new fingerprint while `written` stays false.
        onDisk = print;
        written = userfiles::journal::remove(path);
    }
    return text;
}

}  // namespace

/// One user's pending events as read from their files, ready to be taken over.
struct SLInfoForJsonManager::LoadedEvents {
    std::string owner;
    std::string path;
    rapidjson::Document events{rapidjson::kArrayType};
    userfiles::Fingerprint onDisk;
    // How many events the file and its journal hold together, or -1 when they are not known to
    // match the list in memory.
    long onDiskCount = -1;
    // Carried in the result because the worker must not touch m_unreadable; takeOver enters the
    // path there.
    bool unreadable = false;
};

// Works on its arguments alone, with no access to the manager's members, so it can run on the
// worker thread as well as on the caller's. It does more than read: it may move a damaged file
// aside, rewrite the event file and remove the journal. No other code may use this user's event
// files while it runs. The caller looks up `keptAsItIs` in m_unreadable beforehand.
std::unique_ptr<SLInfoForJsonManager::LoadedEvents> SLInfoForJsonManager::readEvents(const std::string& owner,
                                                                                     const std::string& path,
                                                                                     bool keptAsItIs) {
    auto loaded = std::make_unique<LoadedEvents>();
    loaded->owner = owner;
    loaded->path = path;
    rapidjson::Document& events = loaded->events;
    std::string text;
    EventsRead read = readEventFile(path, events, text, loaded->onDisk);
    if (read == EventsRead::Unreadable) {
        engine::log("%s is there but cannot be read; it is left as it is", path.c_str());
        loaded->unreadable = true;
        events.SetArray();
        return loaded;
    }
    if (read != EventsRead::Parsed) events.SetArray();
    // Events recorded and dropped since the file was last written whole.
    int journaled = userfiles::journal::merge(path, loaded->onDisk, events);
    // With no journal left, the parsed file is already the whole truth and needs no write.
    // Otherwise the merged list is written back below, so that the next load starts from a single
    // file.
    if (read == EventsRead::Parsed && !exists(userfiles::journal::pathFor(path))) {
        loaded->onDiskCount = events.Size();
        engine::log("m_userDataDoc MemberCount = %d", static_cast<int>(events.Size()));
        engine::log("用户日志数据保存本地1 = %s", userfiles::excerpt(text).c_str());
        return loaded;
    }
    bool written = false;
    std::string out;
    if (keptAsItIs) {
        engine::log("%s could not be read; it is not saved over", path.c_str());
        out = userdoc::compact(events);
    } else {
        out = writeEventsWhole(events, path, loaded->onDisk, written);
    }
    // After a failed or skipped write the count is -1, which makes the next dropFrontUserData try
    // a whole rewrite instead of trusting the files.
    loaded->onDiskCount = written ? static_cast<long>(events.Size()) : -1;
    if (read == EventsRead::Parsed || journaled > 0) {
        engine::log("m_userDataDoc MemberCount = %d", static_cast<int>(events.Size()));
        engine::log("用户日志数据保存本地1 = %s", userfiles::excerpt(out).c_str());
    } else {
        engine::log("用户日志数据保存本地2 = %s", out.c_str());
    }
    return loaded;
}

// Owner, list, fingerprint and count describe one set of files and must change together. Swap
// exchanges the documents with their memory pools without copying; the previous list ends up in
// `loaded` and is freed with it.
void SLInfoForJsonManager::takeOver(LoadedEvents& loaded) {
    m_userDataOwner = loaded.owner;
    m_userDataLoaded = true;
    m_userDataDoc.Swap(loaded.events);
    m_userDataOnDisk = loaded.onDisk;
    m_userDataOnDiskCount = loaded.onDiskCount;
    if (loaded.unreadable) m_unreadable.insert(loaded.path);
}

// Does nothing while an earlier load has not been settled, or when the current user's events are
// already in memory.
void SLInfoForJsonManager::preloadUserData() {
    if (m_preload.valid()) return;
    std::string owner = currentFileUserId();
    if (m_userDataLoaded && owner == m_userDataOwner) return;
    std::string path = userDataPathFor(owner);
    bool kept = m_unreadable.count(path) > 0;
    engine::log("loading the pending events of %s on a worker thread", path.c_str());
    // Everything is captured by value, so the worker shares no state with the manager. A future
    // from std::async waits in its destructor, so destroying the manager with a load still running
    // blocks until the worker is done.
    m_preload = std::async(std::launch::async, [owner, path, kept] { return readEvents(owner, path, kept); });
}

// True only if a preloaded list was taken over by this call. get() blocks until the worker has
// finished and leaves the future invalid, so a second call returns false at once. A list read for
// someone who is no longer the current user is dropped from memory.
bool SLInfoForJsonManager::settlePreload() {
    if (!m_preload.valid()) return false;
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<LoadedEvents> loaded = m_preload.get();
    double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (waited >= 1.0) engine::log("waited %.0f ms for the pending events being loaded", waited);
    if (loaded->owner != currentFileUserId()) {
        engine::log("the pending events loaded for another user are set aside");
        return false;
    }
    takeOver(*loaded);
    return true;
}

// A new RapidJSON document is null, while the list functions need an array and the member
// functions an object.
SLInfoForJsonManager::SLInfoForJsonManager() {
    m_userDataDoc.SetArray();
    m_userInfoDoc.SetObject();
}

SLInfoForJsonManager::~SLInfoForJsonManager() {
    m_userDataDoc.SetArray();
    m_userInfoDoc.SetObject();
    m_uuid.clear();
}

// An empty result stands both for "no user" and for a refused id; the two share the files without
// an id in their names.
std::string SLInfoForJsonManager::currentFileUserId() {
    // An id that could leave the writable directory is never used (the default names are).
    std::string id = engine::UserDefault::getInstance()->getStringForKey("userid", "");
    if (id.empty() || userdoc::isSafeFileNamePart(id)) return id;
    engine::log("userid is not usable in a file name; using the default user files");
    return "";
}

std::string SLInfoForJsonManager::userInfoPath() {
    return userInfoPathFor(currentFileUserId());
}

// Expects an id that currentFileUserId has let through, since it goes into the name unchecked:
// "42" gives UserInfo42.json, an empty id UserInfo.json.
std::string SLInfoForJsonManager::userInfoPathFor(const std::string& fileUserId) {
    return writableDirectory() + "UserInfo" + fileUserId + ".json";
}

namespace {

// The mark's existence is the whole message, and its content is not read. Being a file, it
// survives a restart: UserInfo42.json.unsent belongs to UserInfo42.json.
std::string unsentMarkOf(const std::string& recordPath) {
    return recordPath + ".unsent";
}

}  // namespace

bool SLInfoForJsonManager::recordUnsent() {
    return exists(unsentMarkOf(userInfoPath()));
}

bool SLInfoForJsonManager::markUnsent(const std::string& fileUserId) {
    std::string mark = unsentMarkOf(userInfoPathFor(fileUserId));
    if (exists(mark)) return true;
    if (engine::FileUtils::getInstance()->writeStringToFile("unsent", mark, kUserFileMode)) {
        engine::log("%s: the record holds changes the server has not acknowledged", mark.c_str());
        return true;
    }
    engine::log("cannot write the unsent mark %s; the next save tries again", mark.c_str());
    return false;
}

// The reply may come after the user or the record has changed. The fingerprint in memory is
// therefore updated only for the current user, while the mark is judged by the named user's own
// file.
void SLInfoForJsonManager::recordUploaded(const std::string& fileUserId, const std::string& uploaded) {
    userfiles::Fingerprint sent = userfiles::fingerprintOf(uploaded);
    if (fileUserId == currentFileUserId()) {
        m_serverOwner = fileUserId;
        m_serverRecord = sent;
        m_serverRecordKnown = true;
    }
    std::string path = userInfoPathFor(fileUserId);
    std::string mark = unsentMarkOf(path);
    if (!exists(mark)) return;
    std::string stored;
    // The mark goes only if the stored bytes equal the uploaded ones. If a star was saved while
    // the request was under way, the texts differ and the mark must stay, or that change would
    // pass as sent. A failed read keeps it too.
    if (userfiles::readWhole(path, stored) != userfiles::ReadResult::Read || stored != uploaded) {
        engine::log("%s: the record changed while it was uploaded; it stays marked unsent", path.c_str());
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->removeFile(mark)) {
        // A mark that came back after a crash would report a sent record as unsent, so the
        // directory is synced after the removal.
        files->syncDirectoryOf(mark);
        engine::log("%s: the server has the record; the unsent mark is removed", path.c_str());
    }
}

std::string SLInfoForJsonManager::userDataPath() {
    return userDataPathFor(currentFileUserId());
}

std::string SLInfoForJsonManager::userDataPathFor(const std::string& fileUserId) {
    return writableDirectory() + "UserData" + fileUserId + ".json";
}

bool SLInfoForJsonManager::isKeptAsItIs(const std::string& path) const {
    if (m_unreadable.count(path) == 0) return false;
    engine::log("%s could not be read; it is not saved over", path.c_str());
    return true;
}

void SLInfoForJsonManager::buildFreshUserInfo() {
    engine::ValueMap gameList = engine::FileUtils::getInstance()->getValueMapFromFile(userdoc::kGameListFile);
    userdoc::buildFresh(m_userInfoDoc, gameList, engine::clock::localNow());
}

// False for a missing, unreadable, empty or damaged file alike; the callers then build a fresh
// record. For the unreadable case the path is noted first, so that saving the fresh record does
// not overwrite the file.
bool SLInfoForJsonManager::loadUserInfoFile() {
    std::string path = userInfoPath();
    userfiles::removeInterruptedSaves(path);
    std::string text;
    userfiles::ReadResult read = userfiles::readWhole(path, text);
    if (read == userfiles::ReadResult::Missing) return false;
    if (read == userfiles::ReadResult::Unreadable) {
        engine::log("%s is there but cannot be read; it is left as it is", path.c_str());
        m_unreadable.insert(path);
        return false;
    }
    userdoc::ParseFailure failure;
    if (userdoc::parseDocument(text, rapidjson::kObjectType, m_userInfoDoc, failure)) return true;
    logParseFailure(failure);
    // An empty file holds nothing worth keeping.
    if (text.empty())
        engine::log("%s is empty", path.c_str());
    else
        keepAside(path, failure.reason);
    return false;
}

void SLInfoForJsonManager::loadUserDataFile() {
    // The worker may still be rewriting the same files, so it has to finish before they are read
    // here. They are read again even if its list was just taken over.
    settlePreload();
    std::string owner = currentFileUserId();
    std::string path = userDataPathFor(owner);
    std::unique_ptr<LoadedEvents> loaded = readEvents(owner, path, m_unreadable.count(path) > 0);
    takeOver(*loaded);
}

// Reads the files only when nothing is loaded or the user has changed since.
void SLInfoForJsonManager::loadUserDataOfCurrentUser() {
    if (settlePreload()) return;
    if (!m_userDataLoaded || currentFileUserId() != m_userDataOwner) loadUserDataFile();
}

// For a path kept as it is, the text is still returned, but nothing is written and `written`
// becomes false. The pointer may be null.
std::string SLInfoForJsonManager::rewriteEvents(const rapidjson::Value& events, const std::string& path,
                                                userfiles::Fingerprint& onDisk, bool* written) {
    bool whole = false;
    std::string text = isKeptAsItIs(path) ? userdoc::compact(events) : writeEventsWhole(events, path, onDisk, whole);
    if (written) *written = whole;
    return text;
}

// The path comes from m_userDataOwner, not from the current user id: after a change of user the
// list in memory still belongs to the former one, and the current id would put it into the wrong
// file.
std::string SLInfoForJsonManager::rewriteOwnEvents() {
    bool written = false;
    std::string text =
        rewriteEvents(m_userDataDoc, userDataPathFor(m_userDataOwner), m_userDataOnDisk, &written);
    m_userDataOnDiskCount = written ? static_cast<long>(m_userDataDoc.Size()) : -1;
    return text;
}

// Loads first, so that the record joins the current user's list and not one left from an earlier
// user. Only the new record is written, as one journal entry, and its text is returned.
std::string SLInfoForJsonManager::appendUserDataRecord(rapidjson::Value& record) {
    loadUserDataOfCurrentUser();
    if (!m_userDataDoc.IsArray()) m_userDataDoc.SetArray();
    std::string text = userdoc::compact(record);
    // The inner Value is a deep copy in the list's own allocator. The caller's record stays
    // intact, and the list does not depend on memory the caller may free.
    m_userDataDoc.PushBack(rapidjson::Value(record, m_userDataDoc.GetAllocator()), m_userDataDoc.GetAllocator());
    std::string path = userDataPathFor(m_userDataOwner);
    bool journaled = !isKeptAsItIs(path) && userfiles::journal::append(path, m_userDataOnDisk, text);
    // With 5 events on disk and a successful append the count becomes 6. One failed append makes
    // it -1, and later successes leave it there, because the files then lack an event until the
    // next whole rewrite.
    m_userDataOnDiskCount = journaled && m_userDataOnDiskCount >= 0 ? m_userDataOnDiskCount + 1 : -1;
    return text;
}

// `count` refers to the front of the list, where the oldest events are, since new ones are pushed
// at the end. The result is the shortened head text after a journal drop and the full list after a
// rewrite, so it is no reliable source of the remaining events.
std::string SLInfoForJsonManager::dropFrontUserData(int count) {
    settlePreload();
    if (!m_userDataDoc.IsArray()) m_userDataDoc.SetArray();
    // Clamped to the list: -3 drops nothing, and 50 with 20 events pending drops 20.
    int n = std::min<int>(std::max(count, 0), static_cast<int>(m_userDataDoc.Size()));
    // The files hold exactly the list in memory: a drop line says it all.
    bool filesAgree = m_userDataOnDiskCount == static_cast<long>(m_userDataDoc.Size());
    // RapidJSON wants a range of at least one element.
    if (n > 0) m_userDataDoc.Erase(m_userDataDoc.Begin(), m_userDataDoc.Begin() + n);
    if (m_userDataDoc.Empty()) {
        // A document's memory pool only grows: start a new one once everything is sent.
        rapidjson::Document fresh(rapidjson::kArrayType);
        m_userDataDoc.Swap(fresh);
        // An empty list is written whole, as "[]", which also clears the journal.
        return rewriteOwnEvents();
    }
    std::string path = userDataPathFor(m_userDataOwner);
    // With 8 events on disk and in memory, dropping 3 adds one drop line and lowers the count to
    // 5, again the list's size. If the files differed from memory, the same line would remove the
    // wrong events, so the list is rewritten instead. Dropping 0 needs no line at all.
    if (filesAgree && m_unreadable.count(path) == 0 &&
        (n == 0 || userfiles::journal::appendDrop(path, m_userDataOnDisk, n))) {
        m_userDataOnDiskCount -= n;
        return headText(m_userDataDoc);
    }
    return rewriteOwnEvents();
}

// For a user whose list is no longer in memory: it changes the files only. Called for
// m_userDataOwner it would leave the dropped events in memory and the held fingerprint and count
// out of date.
void SLInfoForJsonManager::dropFrontUserDataOf(const std::string& owner, int count) {
    settlePreload();
    std::string path = userDataPathFor(owner);
    if (m_unreadable.count(path)) return;
    rapidjson::Document events;
    events.SetArray();
    std::string text;
    userfiles::Fingerprint onDisk;
    EventsRead read = readEventFile(path, events, text, onDisk);
    if (read == EventsRead::Unreadable) return;
    if (read != EventsRead::Parsed) events.SetArray();
    // Merged before the drop, because the sent events are counted over file and journal together:
    // with 2 in the file and 3 in the journal, dropping 4 must leave the last one.
    userfiles::journal::merge(path, onDisk, events);
    int n = std::min<int>(std::max(count, 0), static_cast<int>(events.Size()));
    if (n > 0) events.Erase(events.Begin(), events.Begin() + n);
    rewriteEvents(events, path, onDisk);
    engine::log("%d sent events of an earlier user removed from %s", n, path.c_str());
}

// The record comes from `text` if that parses as an object, else from the local file, else it is
// built fresh. The events always come from the local files.
void SLInfoForJsonManager::initDataForJson(const std::string& text) {
    SignInSaves own(*this);
    bool loaded = false;
    if (!text.empty()) {
        userdoc::ParseFailure failure;
        loaded = userdoc::parseDocument(text, rapidjson::kObjectType, m_userInfoDoc, failure);
        if (!loaded) {
            logParseFailure(failure);
            engine::log("initDataForJson: the record text is refused (%s); loading the local file",
                        failure.reason.c_str());
        }
    }
    if (loaded) {
        // The text replaces the file: a file that does not parse is kept aside first.
        std::string path = userInfoPath();
        userfiles::removeInterruptedSaves(path);
        std::string previous;
        rapidjson::Document ignored;
        userdoc::ParseFailure failure;
        // The path is noted before the saves below, which then skip the file; the new record lives
        // in memory only.
        if (userfiles::readWhole(path, previous) == userfiles::ReadResult::Unreadable) {
            engine::log("%s is there but cannot be read; it is left as it is", path.c_str());
            m_unreadable.insert(path);
        } else if (!previous.empty() &&
                   !userdoc::parseDocument(previous, rapidjson::kObjectType, ignored, failure)) {
            keepAside(path, failure.reason);
        }
    }
    if (!loaded && !loadUserInfoFile()) {
        engine::log("initDataForJson: no readable user record; starting a fresh one");
        buildFreshUserInfo();
    }
    pet::replaceDamagedPetRecord(m_userInfoDoc);
    // The events loaded ahead for this user are theirs as on disk: nothing else touched the files.
    if (!settlePreload()) loadUserDataFile();
    saveDataForJson();
    updateStarCount();
    // Saved again because updateStarCount has just changed the record.
    saveDataForJson();
}

// Ignores its argument and goes by the local file alone. The event list is not loaded here.
void SLInfoForJsonManager::initDataForJson2(const std::string& /*text*/) {
    SignInSaves own(*this);
    if (!loadUserInfoFile()) buildFreshUserInfo();
    pet::replaceDamagedPetRecord(m_userInfoDoc);
    saveDataForJson();
    updateStarCount();
}

void SLInfoForJsonManager::saveDataForJson() {
    std::string id = engine::UserDefault::getInstance()->getStringForKey("userid", "");
    engine::log("userid +++++++++++++++++++++++++++++++++ %s", id.c_str());
    // The text buffer is kept between saves: every screen saves, and the record is the same size.
    userdoc::compactInto(m_userInfoDoc, m_saveText);
    std::string owner = currentFileUserId();
    std::string path = userInfoPathFor(owner);
    if (!isKeptAsItIs(path)) {
        userfiles::Fingerprint print = userfiles::fingerprintOf(m_saveText);
        // The owner is compared as well, since a fingerprint remembered for one user says nothing
        // about another's record.
        bool asServers = m_serverRecordKnown && m_serverOwner == owner && m_serverRecord == print;
        // A save made while m_signInSaves is above zero does not count as the user's change.
        // Without a mark on disk, its text becomes the one later saves are compared with. With a
        // mark, changes from an earlier session are still waiting, so neither the mark nor the
        // remembered fingerprint is touched.
        if (m_signInSaves > 0) {
            if (!exists(unsentMarkOf(path))) {
                m_serverOwner = owner;
                m_serverRecord = print;
                m_serverRecordKnown = true;
            }
        } else if (!asServers) {
            // Marked before the record is written: a crash between leaves a mark too many, never
            // a change without one.
            markUnsent(owner);
        }
        engine::FileUtils::getInstance()->writeStringToFile(m_saveText, path, kUserFileMode);
    }
    engine::log("用户数据保存本地222 = %s", userfiles::excerpt(m_saveText).c_str());
    engine::log("用户数据保存本地 =========================== 数据可输出显示");
}

// Writes the whole list and so folds the journal in, unlike appendUserDataRecord.
std::string SLInfoForJsonManager::saveUserDataDoc() {
    settlePreload();
    if (!m_userDataDoc.IsArray()) m_userDataDoc.SetArray();
    if (!m_userDataLoaded) {
        // Nothing was loaded yet: the list in memory is the current user's from now on.
        m_userDataLoaded = true;
        m_userDataOwner = currentFileUserId();
    }
    return rewriteOwnEvents();
}

void SLInfoForJsonManager::updateStarCount() {
    int total = userdoc::countStars(m_userInfoDoc);
    engine::log("allStarCount : %d", total);
    if (!m_userInfoDoc.IsObject()) return;
    auto& alloc = m_userInfoDoc.GetAllocator();
    rapidjson::Value& acquisition = userdoc::objectMember(m_userInfoDoc, "dataAcquisition", alloc);
    // The total is stored as text, 37 as "37". The key must keep this spelling, or totals in
    // existing records would no longer be found.
    userdoc::setText(acquisition, "allStarCout", std::to_string(total), alloc);
}

// Rebuilds the months without stars from the stage table and leaves months with stars alone, so
// that progress is not lost. Without a "monStar" object no month is rebuilt, but the record is
// still saved.
void SLInfoForJsonManager::updateNextAllDataStruct() {
    SignInSaves own(*this);
    engine::log("updateNextAllDataStruct ----------------------");
    engine::ValueMap gameList = engine::FileUtils::getInstance()->getValueMapFromFile(
        std::string("UILayer/") + "gameList.plist");
    rapidjson::Value* monStar = userdoc::member(static_cast<rapidjson::Value*>(&m_userInfoDoc), "monStar");
    if (monStar && monStar->IsObject()) {
        auto& alloc = m_userInfoDoc.GetAllocator();
        // The index also selects the entry of s_MonthStr, which must therefore have at least 12.
        for (int i = 0; i < 12; ++i) {
            const std::string& month = s_MonthStr[i];
            std::string countKey = month + "StarCount";
            // Re-read: adding members below may move the document's storage.
            monStar = userdoc::member(static_cast<rapidjson::Value*>(&m_userInfoDoc), "monStar");
            // A missing count reads as 0, so a month the record does not know yet is built as
            // well; a count of "3" skips the month.
            if (userdoc::leadingInt(monStar, countKey.c_str(), 0) != 0) continue;

            rapidjson::Value rebuilt;
            // Built into a separate value first: if the table is incomplete, the month's progress,
            // count and lock all stay as they were instead of being replaced in part.
            if (!userdoc::buildMonth(gameList, i, true, rebuilt, alloc)) {
                engine::log("updateNextAllDataStruct: %s is incomplete in the stage table; left as it is",
                            month.c_str());
                continue;
            }
            rapidjson::Value& progress = userdoc::objectMember(m_userInfoDoc, "gameInfoDic", alloc);
            userdoc::replaceMember(progress, month.c_str(), rebuilt, alloc);
            // Each parent object is looked up anew, because the member added just before may have
            // moved the storage a kept reference points to.
            userdoc::setText(userdoc::objectMember(m_userInfoDoc, "monStar", alloc), countKey.c_str(), "0", alloc);
            rapidjson::Value lock = userdoc::buildMonthLock(i, alloc);
            userdoc::replaceMember(userdoc::objectMember(m_userInfoDoc, "gameLockDic", alloc), month.c_str(), lock,
                                   alloc);
        }
    }
    saveDataForJson();
}
