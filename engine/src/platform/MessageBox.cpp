/*
 * Shows a message box by recording it, logging it and passing it to the installed presenter, if
 * there is one. The record and the presenter share one mutex.
 */
#include "engine/MessageBox.h"

#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    MessageBoxPresenter presenter;
    std::vector<ShownMessageBox> shown;
};
State& state() {
    static State* s = new State();
    return *s;
}
}  // namespace

void showMessageBox(const std::string& text, const std::string& title) {
    State& s = state();
    MessageBoxPresenter presenter;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.shown.push_back({text, title});
        // Copied so that it can run unlocked; a presenter that shows another box or installs a new
        // presenter would otherwise lock the mutex again.
        presenter = s.presenter;
    }
    log("MessageBox: [%s] %s", title.c_str(), text.c_str());
    if (presenter) presenter(text, title);
}

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    MessageBoxPresenter old = std::move(s.presenter);
    s.presenter = std::move(presenter);
    // Handed back so the caller can reinstall it later.
    return old;
}

std::vector<ShownMessageBox> shownMessageBoxes() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.shown;
}

void clearShownMessageBoxes() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.shown.clear();
}

}  // namespace engine
