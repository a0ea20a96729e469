/*
 * Builds the text record of one app event, with the operation name set among device, version and
 * time fields. Each call passes its own separator, so reordering fields also moves the spacing.
 */
#include "Utilities/AppEventRecord.h"

#include "Utilities/Global.h"
#include "Utilities/StatisticsRecord.h"

std::string appEventRecord(const char* op) {
    using R = StatisticsRecord;
    return R()
        .first("devm", Global::getDeviceName())
        .text(R::kCommaSpace, "op", op)
        .text(R::kComma, "devs", Global::getSystemName())
        .text(R::kComma, "appVersion", Global::getAppVersion())
        .text(R::kCommaSpace, "systemVersion", Global::getSystemVersion())
        .text(R::kComma, "module", R::kModule)
        .number(R::kComma, "time", Global::getCurrentTimeDay())
        .finish();
}
