#pragma once

#include <rapidjson/document.h>

#include <string>

/// The two per-user JSON documents of the signed-in child and their files in the writable
/// directory: "UserInfo<userid>.json" (the record) and "UserData<userid>.json" (pending events),
/// with the user id from the key-value string "userid". Callers change the documents in place
/// and save them. Main thread only.
class SLInfoForJsonManager {
public:
    SLInfoForJsonManager();
    ~SLInfoForJsonManager();
    SLInfoForJsonManager(const SLInfoForJsonManager&) = delete;
    SLInfoForJsonManager& operator=(const SLInfoForJsonManager&) = delete;

    /// The user record (root an object; empty until loaded). Never null.
    rapidjson::Document* getUserInfoDoc() { return &m_userInfoDoc; }
    /// The pending events (root an array; empty until loaded). Never null.
    rapidjson::Document* getUserDataDoc() { return &m_userDataDoc; }

    /// Writes the user record as compact JSON to "UserInfo<userid>.json"; a failed write leaves
    /// the document in memory for the next save.
    void saveDataForJson();

private:
    rapidjson::Document m_userDataDoc;
    rapidjson::Document m_userInfoDoc;
    std::string m_uuid;
};
