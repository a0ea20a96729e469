/*
 * Edits the loaded user record in memory, then has its manager save it. Both functions reach the
 * record through the global user data manager, allow for a null manager or record, and write text
 * values with the record's own allocator, so new strings live as long as the document does.
 */
#include "TutorialsDone.h"

#include <string>
#include <vector>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Log.h"

namespace desktop {

void markTutorialsDone() {
    SLInfoForJsonManager* documents = Global::getInstance()->getUserDataManager();
    rapidjson::Document* record = documents ? documents->getUserInfoDoc() : nullptr;
    if (!record || !record->IsObject()) {
        engine::log("kids-desktop: no user record to mark the tutorials done in");
        return;
    }
    rapidjson::Value& steps = userdoc::objectMember(*record, "dataNewbie", record->GetAllocator());
    // Writes the text "1", not a number, under eight keys, newbieState_0 to newbieState_7.
    for (int i = 0; i <= 7; ++i)
        userdoc::setText(steps, ("newbieState_" + std::to_string(i)).c_str(), "1", record->GetAllocator());
    documents->saveDataForJson();
    engine::log("kids-desktop: the tutorials are marked done");
}

bool starStagesBefore(const std::string& month, const std::string& uuid) {
    SLInfoForJsonManager* documents = Global::getInstance()->getUserDataManager();
    rapidjson::Document* record = documents ? documents->getUserInfoDoc() : nullptr;
    const rapidjson::Value* weeks = record ? userdoc::member(userdoc::member(record, "gameInfoDic"), month.c_str()) : nullptr;
    // Stages are only collected here and changed after the search, so an unknown uuid leaves the
    // record as it was. With five stages in W1 and the uuid third in W2, seven are collected.
    std::vector<rapidjson::Value*> before;
    bool found = false;
    for (const char* week : {"W1", "W2", "W3", "W4"}) {
        const rapidjson::Value* list = weeks ? userdoc::member(userdoc::member(weeks, week), "GInf") : nullptr;
        // The break below leaves only the inner loop; testing found here keeps later weeks out of
        // the list.
        if (!list || !list->IsArray() || found) continue;
        for (const rapidjson::Value& stage : list->GetArray()) {
            if (userdoc::text(&stage, "GUUID") == uuid) {
                found = true;
                break;
            }
            before.push_back(const_cast<rapidjson::Value*>(&stage));
        }
    }
    if (!found) {
        engine::log("kids-desktop: the %s map has no stage %s to open", month.c_str(), uuid.c_str());
        return false;
    }
    for (rapidjson::Value* stage : before) userdoc::setText(*stage, "Star", "3", record->GetAllocator());
    documents->saveDataForJson();
    engine::log("kids-desktop: the stages of %s before %s have three stars", month.c_str(), uuid.c_str());
    return true;
}

}  // namespace desktop
