// Stand-ins for the Global operations the lifecycle already calls; each is replaced by its real
// implementation (and removed from here) when that service lands.

#include "Utilities/Global.h"
#include "engine/Log.h"

void Global::saveUserDataForJson(std::string op, std::string target, int value, std::string resultCode) {
    engine::log("saveUserDataForJson %s: not yet", op.c_str());
}

void Global::appStartCount() {
    engine::log("appStartCount: not yet");
}

void Global::checkSurplusTime() {
    engine::log("checkSurplusTime: not yet");
}
