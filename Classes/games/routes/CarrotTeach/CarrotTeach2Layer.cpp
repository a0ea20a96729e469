/*
 * Runs the shared retrace script with paired voices and a last wait of 2 seconds.
 */
#include "games/routes/CarrotTeach/CarrotTeach2Layer.h"

void CarrotTeach2Layer::creatNextUI() {
    runRetraceScript({"audio/g01_voice_teach2_2_1.mp3", "audio/g01_voice_teach2_2_2.mp3", "audio/g01_voice_teach2_3_1.mp3",
                       "audio/g01_voice_teach2_3_2.mp3", "audio/g01_voice_teach2_4.mp3", 2.f});
}
