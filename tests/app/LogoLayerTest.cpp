#include <gtest/gtest.h>

#include "AppTestFixture.h"
#include "UILayer/LogoLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/TestFiles.h"

namespace {

class LogoLayerTest : public AppTest {};

TEST_F(LogoLayerTest, DropsTheAccessTokenAndReadsTheDeviceIdBeforeTheVersionCheck) {
    Global::getInstance()->setAccessToken("old-token");
    Global::getInstance()->setDeviceIdStr("device-1");
    engine::Scene* scene = LogoLayer::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Global::getInstance()->getAccessToken(), "");
    EXPECT_TRUE(logContains("m_deviceIdStr :device-1"));
}

TEST_F(LogoLayerTest, ShowsTheLogoCentredWhenThePictureExists) {
    ASSERT_TRUE(testsupport::writePng(tempDir() + "UtilitiesImage/logo.png", 64, 32, engine::Color4B::RED));
    engine::Scene* scene = LogoLayer::createScene();
    ASSERT_NE(scene, nullptr);
    auto* logo = testsupport::findByType<engine::Sprite>(scene);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getContentSize(), engine::Size(64, 32));
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(logo->getPositionX(), visible.width / 2);
}

TEST_F(LogoLayerTest, WorksWithoutTheLogoPicture) {
    engine::Scene* scene = LogoLayer::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(testsupport::findByType<engine::Sprite>(scene), nullptr);
}

}  // namespace
