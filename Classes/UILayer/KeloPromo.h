#pragma once

#include <string>

namespace engine {
class Node;
}

/// The cross-promotion window's choices as data: which date switches are in force today and
/// which pictures the window, its information page and the service notice use, and the usage
/// records they send. The login screen's copy of the window can use the same choices.
namespace kelo {

/// Today's local date as eight digits is `date` or later (a string comparison, as the switches
/// are stored).
bool onOrAfter(const std::string& today, const std::string& date);

/// The pictures of the window for one day (every path under "UILayer/").
struct PromoPictures {
    /// The promotion picture with its to-app and details buttons; false: the suspension notice
    /// picture with only the close button.
    bool promotion = false;
    /// From the close date on only the service notice is shown.
    bool closed = false;
    std::string window;
    std::string closeButton;
    std::string toAppButton;
    std::string detailsButton;
    std::string information;
    std::string backButton;
    std::string textPage;
    std::string notice;
};

/// The pictures for `today` under the date switches of Global.
PromoPictures picturesFor(const std::string& today);

/// The anonymous usage record of the window: op "popUpWindow", "viewDetails" or "openCorva".
std::string promoRecord(const char* op);

/// Sends the record anonymously, whatever Global::uploadLog says.
void sendPromoRecord(const char* op);

/// Asks the host to open the video app, when it has the method.
void openVideoApp();

/// A tap on the window's button of that name: "keloToInformation" shows the information page
/// (`information`), "keloBack" hides it, "keloClose" hides `window`, "keloToApp" opens the video
/// app; the details and the app send their records. Either node may be null.
void onPromoButton(const std::string& name, engine::Node* information, engine::Node* window);

}  // namespace kelo
