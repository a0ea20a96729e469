#include "games/petgames/PetRound/PetRound.h"

#include <map>
#include <string>

#include "BaseLayer.h"
#include "MainLayer.h"
#include "UILayer/SettleAccountsLayer.h"
#include "UILayer/StageUINode.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Log.h"
#include "pet/CashInLayerForPet.h"

namespace {
constexpr const char* kBackKey = "petRoundBack";
}  // namespace

void PetRound::begin(BaseLayer* game) {
    MainLayer* month = Global::getInstance()->getMainLayer();
    onMap = month && game && game->getParent() == month;
}

void PetRound::recordStart() {
    if (startRecorded) return;
    startRecorded = true;
    BaseLayer::startRoundClock();
}

void PetRound::recordEnd() {
    recordEndWith(kScore);
}

void PetRound::recordFaultEnd() {
    recordEndWith(0);
}

void PetRound::recordEndWith(int score) {
    if (!startRecorded || endRecorded) return;
    endRecorded = true;
    Global* global = Global::getInstance();
    global->gameScore = score;
    global->endGameCount();
}

void PetRound::leave(const CashInLayerForPet* meter) {
    if (left) return;
    left = true;
    recordEnd();
    if (!onMap || !meter || !meter->isFinished()) return;
    Global* global = Global::getInstance();
    MainLayer* month = global->getMainLayer();
    SettleAccountsLayer* settle = month ? month->getSettleLayer() : nullptr;
    StageUINode* stage = global->getCurStage();
    if (!settle || !stage) {
        engine::log("pet game: no stage to record; the map shows again without it");
        return;
    }
    std::map<std::string, std::string> extra;
    settle->loadGameInfo(kScore, extra);
    // The month scene notices the game gone at its next frame and clears the stage; the way
    // back (reward event, player marker, locks) runs after that, on the stage just played.
    month->scheduleOnce(
        [month, stage](float) {
            // A restart from the pause panel has put the stage's next round on the scene: the
            // finished round is recorded and the new one plays on.
            BaseLayer* next = month->getCurGameLayer();
            if (next && next->getParent() == month) return;
            Global::getInstance()->setCurStage(stage);
            if (SettleAccountsLayer* results = month->getSettleLayer()) results->skipHomeCallBack();
            AudioGlobal::getInstance()->playBackgroundMusic(CashInLayerForPet::kStageMusic, true);
        },
        0.f, kBackKey);
}
