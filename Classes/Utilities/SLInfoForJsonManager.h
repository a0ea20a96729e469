#pragma once

#include <rapidjson/document.h>

#include <string>

/// The two per-user JSON documents of the signed-in child and their files in the writable
/// directory: "UserInfo<userid>.json" (the record, `UserInfoDoc`) and "UserData<userid>.json"
/// (the pending events, `UserDataDoc`), with the user id from the key-value string "userid".
/// Callers change the documents in place and save them.
///
/// Files are written whole as compact JSON through a temporary file and a rename, readable by
/// their owner only, so a crash leaves the old or the new file. A file that does not parse is
/// renamed aside (".damaged-<local time>") before a fresh document replaces it. Main thread only.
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
    /// for the next save.
    void saveDataForJson();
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

    /// Writes the pending events to "UserData<userid>.json" and returns the text written (also
    /// when the write failed; the list stays in memory for the next write).
    std::string saveUserDataDoc();

    /// Full paths of the two files for the user id stored now.
    static std::string userInfoPath();
    static std::string userDataPath();

private:
    /// Makes the record the fresh one (stage table, local time of now).
    void buildFreshUserInfo();
    /// Loads the record file into the record; false when missing, empty or damaged (a damaged
    /// file is kept aside).
    bool loadUserInfoFile();
    void loadUserDataFile();

    rapidjson::Document m_userDataDoc;
    rapidjson::Document m_userInfoDoc;
    std::string m_uuid;
};
