#pragma once

#include <rapidjson/document.h>

#include <future>
#include <memory>
#include <set>
#include <string>

#include "Utilities/UserFiles.h"

/// The two per-user JSON documents of the signed-in child and their files in the writable
/// directory: "UserInfo<userid>.json" (the record, `UserInfoDoc`) and "UserData<userid>.json"
/// (the pending events, `UserDataDoc`), with the user id from the key-value string "userid".
/// Callers change the documents in place and save them.
///
/// The record carries an "unsent" mark, the file "UserInfo<userid>.json.unsent" beside it: the
/// stored record holds changes the server has not acknowledged. A save that changes what the
/// server would store sets it (before the record is written); only an upload's success reply for
/// the content the record file still holds clears it (`recordUploaded`). Saves that only bring
/// the record to the stage table or the day's bookkeeping at sign-in (`SignInSaves`) set none.
///
/// Files are written whole as compact JSON through a temporary file and a rename, readable by
/// their owner only, so a crash leaves the old or the new file; the temporary files of a save
/// cut short by a crash are removed when the document is next loaded. A file that does not parse
/// is renamed aside (".damaged-<local time>") before a fresh document replaces it. A file that is
/// there but cannot be read is left as it is: nothing is saved over it for the rest of the run.
///
/// The pending events in memory are always those of one user, the owner, whose files they are
/// written to. Recording an event for the user stored now first loads that user's events, so a
/// queue is never written into another user's file. A recorded event goes into the journal
/// beside the event file (see userfiles::journal), and so does a drop of sent events; the event
/// file is rewritten whole at load (when a journal is there) and once the list is empty. Main
/// thread only; a load started with `preloadUserData` reads the files on a worker thread, and
/// every call that uses the events first takes its result (waiting for it when it is not done).
class SLInfoForJsonManager {
public:
    SLInfoForJsonManager();
    ~SLInfoForJsonManager();
    SLInfoForJsonManager(const SLInfoForJsonManager&) = delete;
    SLInfoForJsonManager& operator=(const SLInfoForJsonManager&) = delete;

    /// Loads the record from `text`, or from its file when the text is empty or does not parse
    /// (a fresh record when the file is missing or damaged too); loads the pending events (an
    /// empty list, written at once, when their file is missing or damaged); then saves the record
    /// with its star total refreshed.
    void initDataForJson(const std::string& text);
    /// Writes the record to "UserInfo<userid>.json"; a failed write leaves the document in memory
    /// for the next save. A record that differs from what the server is known to hold is marked
    /// unsent first.
    void saveDataForJson();

    /// While one is alive, saves are the sign-in's own (the record as loaded, its day
    /// bookkeeping, its months brought to the stage table): they set no unsent mark, and while
    /// there is none their record is taken as the server's. Nests.
    class SignInSaves {
    public:
        explicit SignInSaves(SLInfoForJsonManager& manager) : _manager(manager) { ++_manager.m_signInSaves; }
        ~SignInSaves() { --_manager.m_signInSaves; }
        SignInSaves(const SignInSaves&) = delete;
        SignInSaves& operator=(const SignInSaves&) = delete;

    private:
        SLInfoForJsonManager& _manager;
    };

    /// The record of the user stored now carries the unsent mark.
    static bool recordUnsent();
    /// An upload of the record of `fileUserId` (as in file names) sending `uploaded` was answered
    /// with success: the mark goes when the record file still holds exactly that text (a save
    /// that landed while the upload was under way keeps it).
    void recordUploaded(const std::string& fileUserId, const std::string& uploaded);
    static std::string userInfoPathFor(const std::string& fileUserId);
    /// Stores the year's star total in "dataAcquisition"/"allStarCout" (and the monthly counts
    /// in "monStar"); does not save.
    void updateStarCount();
    /// Rebuilds every month without stars from "UILayer/gameList.plist", then saves.
    void updateNextAllDataStruct();
    /// Reads the record file, or builds the fresh record when it does not parse; then saves and
    /// refreshes the star total. The argument is not used.
    void initDataForJson2(const std::string& text);

    /// The user record (root an object; empty until loaded). Never null.
    rapidjson::Document* getUserInfoDoc() { return &m_userInfoDoc; }
    /// The pending events (root an array; empty until loaded). Never null.
    rapidjson::Document* getUserDataDoc() { return &m_userDataDoc; }

    void setUUID(const std::string& uuid) { m_uuid = uuid; }
    std::string getUUID() const { return m_uuid; }

    /// Writes the pending events whole to their owner's event file (the journal is then
    /// dropped) and returns the text written (also when the write failed; the list stays in
    /// memory for the next write).
    std::string saveUserDataDoc();
    /// Makes the pending events in memory those of the user stored now, loading that user's
    /// file (and journal) when they belong to someone else or were never loaded.
    void loadUserDataOfCurrentUser();
    /// Starts loading the events of the user stored now on a worker thread (unless they are
    /// loaded or a load is under way), so that the first use after sign-in finds them ready;
    /// a queue of thousands of events takes seconds to read. The load is taken over by the next
    /// call that uses the events, and set aside when another user is stored by then.
    void preloadUserData();
    /// Records one event of the user stored now: appends it to the list and to the journal.
    /// Returns its compact text.
    std::string appendUserDataRecord(rapidjson::Value& record);
    /// Removes the first `count` events (never more than there are) of the owner's list; the
    /// journal records the drop (the event file is rewritten when the list is empty, or when
    /// the files do not hold the list as it was). Returns the list's first records as text.
    std::string dropFrontUserData(int count);
    /// Removes the first `count` events from the files of `owner` while the list in memory
    /// belongs to someone else (a batch answered after a change of user).
    void dropFrontUserDataOf(const std::string& owner, int count);
    /// The user id (as used in file names) whose events are in memory.
    const std::string& userDataOwner() const { return m_userDataOwner; }

    /// Full paths of the two files for the user id stored now.
    static std::string userInfoPath();
    static std::string userDataPath();
    /// The user id of the file names for the one stored now ("" when none, or not usable).
    static std::string currentFileUserId();
    static std::string userDataPathFor(const std::string& fileUserId);

private:
    /// Makes the record the fresh one (stage table, local time of now).
    void buildFreshUserInfo();
    /// Loads the record file into the record; false when missing, empty or damaged (a damaged
    /// file is kept aside).
    bool loadUserInfoFile();
    struct LoadedEvents;
    /// Reads the events of `owner` from `path` (file and journal), folding a journal into the
    /// file unless the file is `keptAsItIs`. Touches no member: runs on a worker too.
    static std::unique_ptr<LoadedEvents> readEvents(const std::string& owner, const std::string& path,
                                                    bool keptAsItIs);
    /// Makes the loaded events the list in memory and their user the owner.
    void takeOver(LoadedEvents& loaded);
    /// Waits for a load started by `preloadUserData` and takes it over when it is of the user
    /// stored now; true when it was.
    bool settlePreload();
    /// Loads the current user's events (file and journal) and makes that user the owner.
    void loadUserDataFile();
    /// Writes `events` as the whole event file at `path` and drops its journal; updates the
    /// fingerprint of the file on disk and, when given, tells whether the files now hold exactly
    /// `events`. Returns the text.
    std::string rewriteEvents(const rapidjson::Value& events, const std::string& path,
                              userfiles::Fingerprint& onDisk, bool* written = nullptr);
    /// rewriteEvents for the owner's list and files.
    std::string rewriteOwnEvents();
    /// True (with a log line) when the file could not be read in this run.
    bool isKeptAsItIs(const std::string& path) const;
    /// Sets the unsent mark of the user's record (a log line when it cannot be written).
    static bool markUnsent(const std::string& fileUserId);

    rapidjson::Document m_userDataDoc;
    rapidjson::Document m_userInfoDoc;
    std::string m_uuid;
    // The user whose events are in memory, and whether they were loaded at all.
    std::string m_userDataOwner;
    bool m_userDataLoaded = false;
    // The event file as on disk: the journal extends exactly these bytes.
    userfiles::Fingerprint m_userDataOnDisk;
    // How many records the owner's event file and journal hold together; -1 when they may not
    // hold the list in memory (a failed write, records added around the journal).
    long m_userDataOnDiskCount = -1;
    // Files that are there but could not be read: never saved over in this run.
    std::set<std::string> m_unreadable;
    // The record's text of the last save.
    std::string m_saveText;
    // What the server holds of whose record, as far as is known: the record at a sign-in with
    // nothing unsent, or the last upload it acknowledged.
    std::string m_serverOwner;
    userfiles::Fingerprint m_serverRecord;
    bool m_serverRecordKnown = false;
    int m_signInSaves = 0;
    // A load of events under way on a worker thread.
    std::future<std::unique_ptr<LoadedEvents>> m_preload;
};
