#include "pet/PetUsageRecord.h"

#include "Utilities/Global.h"
#include "Utilities/StatisticsRecord.h"

namespace pet {

std::string openingUsageRecord(const UsageContext& c, const char* op, const char* modularName) {
    StatisticsRecord record;
    record.first("devm", c.devm)
        .text(StatisticsRecord::kCommaSpace, "op", op)
        .text(StatisticsRecord::kComma, "devs", c.devs)
        .text(StatisticsRecord::kComma, "appVersion", c.appVersion)
        .text(StatisticsRecord::kCommaSpace, "systemVersion", c.systemVersion)
        .text(StatisticsRecord::kComma, "starName", c.starName)
        .text(StatisticsRecord::kComma, "member", "1")
        .text(StatisticsRecord::kComma, "year", c.year == 0 ? "" : std::to_string(c.year))
        .text(StatisticsRecord::kComma, "modularName", modularName)
        .text(StatisticsRecord::kComma, "module", StatisticsRecord::kModule)
        .number(StatisticsRecord::kComma, "time", c.today);
    return record.finish();
}

UsageContext currentUsageContext() {
    // The app keeps no year of the user: records report it empty.
    return UsageContext{Global::getDeviceName(),   Global::getSystemName(),
                        Global::getAppVersion(),   Global::getSystemVersion(),
                        Global::getInstance()->getCurMonthStrCount(), 0,
                        Global::getCurrentTimeDay()};
}

}  // namespace pet
