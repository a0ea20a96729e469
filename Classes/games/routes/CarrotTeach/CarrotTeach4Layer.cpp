/*
 * Runs the retrace script with CarrotTeach2Layer's voices, but a last wait of 4 seconds.
 */
#include "games/routes/CarrotTeach/CarrotTeach4Layer.h"

void CarrotTeach4Layer::creatNextUI() {
    runRetraceScript({"audio/g01_voice_teach2_2_1.mp3", "audio/g01_voice_teach2_2_2.mp3", "audio/g01_voice_teach2_3_1.mp3",
                       "audio/g01_voice_teach2_3_2.mp3", "audio/g01_voice_teach2_4.mp3", 4.f});
}
