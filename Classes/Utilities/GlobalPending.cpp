// Stand-ins for the Global operations the lifecycle already calls; each is replaced by its real
// implementation (and removed from here) when that service lands.

#include "Utilities/Global.h"
#include "engine/Log.h"

void Global::checkSurplusTime() {
    engine::log("checkSurplusTime: not yet");
}
