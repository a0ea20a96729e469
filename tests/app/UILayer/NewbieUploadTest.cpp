/*
 * Runs tutorial steps of NewbieLayer against the development server and checks which of them
 * upload the user's record and which only save it to the user's file.
 */
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include "UILayer/NewbieLayer.h"
#include "app/UserDocTestSupport.h"
#include "engine/Scene.h"

namespace {

class NewbieUploadTest : public ServiceTest {};

TEST_F(NewbieUploadTest, AStepThatEndsAScreensTutorialUploadsTheRecordWithItsFlag) {
    signIn();
    engine::Scene* scene = runEmptyScene();
    NewbieLayer* overlay = NewbieLayer::create();
    ASSERT_NE(overlay, nullptr);
    scene->addChild(overlay, 999);
    ASSERT_TRUE(overlay->showStep("StageLayer", 3, {}));
    settle();
    ASSERT_EQ(received("/api/v1.0/record"), 1u);
    rapidjson::Document stored;
    stored.Parse(dev().record("10001").value_or("").c_str());
    EXPECT_EQ(userdoctest::str(stored, {"dataNewbie", "newbieState_2"}), "1");

    // The pet-game step saves without an upload.
    advance(130.0);
    // The 130 seconds just advanced outlast the 120 second gap between record uploads, so a count
    // that stays at 1 comes from the step itself.
    settle();
    ASSERT_TRUE(overlay->showStep("PetGame", 3, {}));
    settle();
    EXPECT_EQ(received("/api/v1.0/record"), 1u);
    EXPECT_EQ(userdoctest::str(parsedFile(infoFile("10001")), {"dataNewbie", "newbieState_7"}), "1");
}

}  // namespace

#endif
