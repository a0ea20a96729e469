// Global's daily draw of the three tasks; the tasks themselves live in DailyTasks.

#include "Utilities/DailyTasks.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

void Global::resetDailyTasks() {
    rapidjson::Document* record = userDataManager->getUserInfoDoc();
    if (!record->IsObject()) {
        engine::log("daily tasks: no user record loaded; nothing drawn");
        return;
    }
    engine::ValueMap table = engine::FileUtils::getInstance()->getValueMapFromFile(dailytasks::kTableFile);
    int month = engine::clock::localNow().tm_mon + 1;
    dailytasks::draw(*record, table, month, getDeviceCurWeek(), dailytasks::dailyTaskRandom);
}
