#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Shows the system message box. Never blocks: the box is logged, recorded, and handed to the
/// presenter when one is set (the desktop shows it in its window). Safe from any thread; the
/// presenter runs on the calling thread.
void showMessageBox(const std::string& text, const std::string& title);

/// Receives every box shown. An empty presenter leaves only the log line and the record.
using MessageBoxPresenter = std::function<void(const std::string& text, const std::string& title)>;
/// Installs a presenter; returns the previous one.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

/// One box as shown.
struct ShownMessageBox {
    std::string text;
    std::string title;
};
/// Every box shown since the last clear, in order.
std::vector<ShownMessageBox> shownMessageBoxes();
void clearShownMessageBoxes();

}  // namespace engine
