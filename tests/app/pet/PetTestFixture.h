#pragma once

#include <string>

#include "../HubFixture.h"
#include "engine/FileUtils.h"
#include "pet/PetRecord.h"

/// The hub fixture for the pet: the pet content (resources/pet.manifest, built into the demo
/// tree with the pictures and sounds it shares) after the test's own directory, and a user
/// record with pet 1 won and every tutorial seen but the pet home's.
class PetTest : public HubTest {
protected:
    static constexpr const char* kContentTree = KIDS_BINARY_DIR "/res/";

    void setUpPlatform() override {
        HubTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), kContentTree});
    }

    void setUpServices() override {
        HubTest::setUpServices();
        loadPetRecord(R"({"dataPet":{"pet1State":"1"},"dataNewbie":{"newbieState_4":"1","newbieState_5":"0"}})");
    }

    /// Loads the record and fills in the pet keys it lacks.
    void loadPetRecord(const std::string& json) {
        loadRecord(json);
        pet::ensurePetRecord(info());
    }
};
