#include "TutorialsDone.h"

#include <string>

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
    for (int i = 0; i <= 7; ++i)
        userdoc::setText(steps, ("newbieState_" + std::to_string(i)).c_str(), "1", record->GetAllocator());
    documents->saveDataForJson();
    engine::log("kids-desktop: the tutorials are marked done");
}

}  // namespace desktop
