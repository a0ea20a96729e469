#pragma once

#include <string>

#include "AppTestFixture.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

/// The app fixture with the fixture tree (star bar pictures and burst, toast bubble, shield
/// picture) on the search paths after the test's own directory, and a running empty scene.
class SharedPiecesTest : public AppTest {
protected:
    static constexpr const char* kFixtureTree = KIDS_BINARY_DIR "/fixtures/base/";

    void setUpPlatform() override {
        AppTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), kFixtureTree});
    }

    void SetUp() override {
        AppTest::SetUp();
        scene = runEmptyScene();
    }

    /// A 200x100 button (the shield picture stretched) under `parent` at `where`, counting clicks.
    engine::ui::Button* addCountingButton(engine::Node* parent, const engine::Vec2& where, int& clicks,
                                          int z = 0) {
        engine::ui::Button* button = engine::ui::Button::create("UtilitiesImage/blank.png");
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(engine::Size(200.f, 100.f));
        button->setPosition(where);
        button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
        parent->addChild(button, z);
        return button;
    }

    engine::Scene* scene = nullptr;
};
