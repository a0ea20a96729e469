/*
 * Runs the shared retrace script, waiting 4 seconds before its end.
 */
#include "games/routes/CarrotTeach/CarrotTeach3Layer.h"

void CarrotTeach3Layer::creatNextUI() {
    runRetraceScript({"audio/g01_voice_teach3_2.mp3", "", "audio/g01_voice_teach3_3.mp3", "", "audio/g01_voice_teach3_4.mp3", 4.f});
}
