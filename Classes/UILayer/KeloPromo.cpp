/*
 * Decides by date which promotion pictures apply, and turns taps on the window's buttons into
 * visibility changes, a host call and usage records. The date rules sit in `picturesFor`, which
 * takes the day as an argument, while the taps arrive by button name in `onPromoButton`. Nothing
 * is kept between calls.
 */
#include "UILayer/KeloPromo.h"

#include "Utilities/Global.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "Utilities/StatisticsRecord.h"

namespace kelo {
namespace {

std::string ui(const char* path) {
    return std::string("UILayer/") + path;
}

}  // namespace

bool onOrAfter(const std::string& today, const std::string& date) {
    // Text order is date order only while both strings have the same eight-digit form: "20240305"
    // and "20240229" first differ at the sixth character, where 3 > 2 makes the first one later.
    // An equal date counts as reached.
    return today.compare(date) >= 0;
}

PromoPictures picturesFor(const std::string& today) {
    PromoPictures p;
    p.closed = onOrAfter(today, Global::closeAppTime);
    p.promotion = onOrAfter(today, Global::suspend4MonthTime);
    bool newer = onOrAfter(today, Global::videoToPemaruTime);
    // `newer` matters to the window picture only during the promotion; the suspension notice has a
    // single form.
    if (p.promotion)
        p.window = ui(newer ? "ToKELO/kelo_bg_new.png" : "ToKELO/kelo_bg.png");
    else
        p.window = ui("ToKELO/suspend_bg.png");
    p.closeButton = ui("ToKELO/kelo_close.png");
    p.toAppButton = ui(newer ? "ToKELO/kelo_toapp_new.png" : "ToKELO/kelo_toapp.png");
    p.detailsButton = ui("ToKELO/kelo_toinformation.png");
    p.information = ui("ToKELO/kelo_information_bg.png");
    p.backButton = ui("ToKELO/kelo_back.png");
    p.textPage = ui(newer ? "ToKELO/kelo_text_new_0.png" : "ToKELO/kelo_text_0.png");
    p.notice = ui(newer ? "ToKELO/kelo_alert_bg_new.png" : "ToKELO/kelo_alert_bg.png");
    return p;
}

std::string promoRecord(const char* op) {
    using R = StatisticsRecord;
    return StatisticsRecord()
        .first("devm", Global::getDeviceName())
        .text(R::kCommaSpace, "appVersion", Global::getAppVersion())
        .text(R::kCommaSpace, "systemVersion", Global::getSystemVersion())
        .text(R::kCommaSpace, "op", op)
        .text(R::kComma, "devs", Global::getSystemName())
        .text(R::kComma, "year", "")
        .text(R::kComma, "member", "1")
        .text(R::kComma, "module", R::kModule)
        .number(R::kComma, "time", Global::getCurrentTimeDay())
        .finish();
}

void sendPromoRecord(const char* op) {
    Global::getInstance()->uploadDataLog(promoRecord(op), false);
}

void openVideoApp() {
    // A host without the method is passed over silently, with neither a log line nor a result for
    // the caller.
    if (!engine::HostBridge::hasMethod(Global::kHostActivityClass, "openPemaruVideoAPP",
                                       engine::HostBridge::kVoidNoArg))
        return;
    engine::log("openPemaruVideoAPP...");
    engine::HostBridge::callStaticVoidMethod(Global::kHostActivityClass, "openPemaruVideoAPP");
}

void onPromoButton(const std::string& name, engine::Node* information, engine::Node* window) {
    if (name == "keloToInformation") {
        if (information) information->setVisible(true);
        sendPromoRecord("viewDetails");
    } else if (name == "keloBack") {
        if (information) information->setVisible(false);
    } else if (name == "keloClose") {
        if (window) window->setVisible(false);
    } else if (name == "keloToApp") {
        openVideoApp();
        // Sent after each tap, whether or not the host had the method, as `openVideoApp` reports
        // nothing back.
        sendPromoRecord("openCorva");
    }
}

}  // namespace kelo
