#include "pet/PetUsageRecord.h"

#include "Utilities/Global.h"

namespace pet {

UsageContext currentUsageContext() {
    // The app keeps no year of the user: records report it empty.
    return UsageContext{Global::getDeviceName(),   Global::getSystemName(),
                        Global::getAppVersion(),   Global::getSystemVersion(),
                        Global::getInstance()->getCurMonthStrCount(), 0,
                        Global::getCurrentTimeDay()};
}

}  // namespace pet
