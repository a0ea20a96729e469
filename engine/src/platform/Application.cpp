/*
 * Tracks the most recently constructed Application and one shared set of GL context attributes,
 * without locking.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace engine {
namespace {
Application* gApplication = nullptr;
GLContextAttrs gAttrs;
}  // namespace

Application::Application() {
    if (gApplication) log("Application: a second application object replaces the first");
    gApplication = this;
}

Application::~Application() {
    // A replaced object that dies later must leave the newer one registered.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { gAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return gAttrs; }

}  // namespace engine
