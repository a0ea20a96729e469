/*
 * Drives a slider by code, by touch and by drawing, and checks the value, percentage, events and
 * pixels that result. limitSlider() builds the setup the tests share: a range of 1 to 30 on a 300
 * wide track, with a listener that stores events and values in the fixture. Tests that need a
 * clean record clear those vectors after their own setup calls, since setValue() itself reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ui/Slider.h"

using namespace engine;
using engine::ui::Slider;
using rendertest::near;
using rendertest::RenderFixture;
using rendertest::str;
using SliderEvent = engine::ui::Slider::EventType;

namespace {

// A different colour for background, track, fill and thumb lets one pixel tell which part was
// drawn there.
const Color4B kWhite(255, 255, 255, 255);
const Color4B kGrey(128, 128, 128, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

class SliderTest : public RenderFixture {
protected:
    void setUpPlatform() override {
        RenderFixture::setUpPlatform();
        ASSERT_TRUE(testsupport::writePng(res("track.png"), 300, 20, kGrey));
        ASSERT_TRUE(testsupport::writePng(res("fill.png"), 300, 20, kGreen));
        ASSERT_TRUE(testsupport::writePng(res("thumb.png"), 30, 40, kBlue));
    }

    // The play-time limit: 1 to 30, track 300 wide centred at (400, 300), so x 250..550.
    Slider* limitSlider() {
        Scene* scene = runEmptyScene();
        scene->addChild(LayerColor::create(kWhite), -100);
        Slider* slider = Slider::create();
        EXPECT_TRUE(slider->loadBarTexture("track.png"));
        EXPECT_TRUE(slider->loadProgressBarTexture("fill.png"));
        EXPECT_TRUE(slider->loadSlidBallTextures("thumb.png"));
        slider->setMinimumValue(1.0f);
        slider->setMaximumValue(30.0f);
        slider->setPosition(400, 300);
        // Added after the range is set, so only later changes are recorded. It reads the value
        // through last, which therefore has to be assigned before anything reports.
        slider->addEventListener([this](Ref*, SliderEvent e) {
            events.push_back(e);
            if (e == SliderEvent::ON_PERCENTAGE_CHANGED) values.push_back(last->getValue());
        });
        last = slider;
        scene->addChild(slider);
        return slider;
    }

    Slider* last = nullptr;
    std::vector<SliderEvent> events;
    std::vector<float> values;
};

TEST_F(SliderTest, SetValueReportsEveryTimeAndClamps) {
    Slider* slider = limitSlider();
    EXPECT_EQ(slider->getContentSize(), Size(300, 20));
    // Seven calls must give seven reports, the repeated 15 included; 0 is raised to 1 and 31
    // lowered to 30.
    const struct {
        float set, value;
    } cases[] = {{15, 15}, {15, 15}, {0, 1}, {31, 30}, {1, 1}, {30, 30}, {7.5f, 7.5f}};
    for (const auto& c : cases) slider->setValue(c.set);
    ASSERT_EQ(values.size(), std::size(cases));
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], cases[i].value) << i;
    for (SliderEvent e : events) EXPECT_EQ(e, SliderEvent::ON_PERCENTAGE_CHANGED);
}

TEST_F(SliderTest, PercentFollowsTheValueWithoutReporting) {
    Slider* slider = limitSlider();
    slider->setValue(30);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setValue(1);
    EXPECT_EQ(slider->getPercent(), 0);
    events.clear();
    // Half way along the 1 to 30 range is 1 + 29 * 0.5 = 15.5, and 500 stops at the maximum.
    // Neither call raises an event.
    slider->setPercent(50);
    EXPECT_FLOAT_EQ(slider->getValue(), 15.5f);
    slider->setPercent(500);
    EXPECT_FLOAT_EQ(slider->getValue(), 30.f);
    EXPECT_TRUE(events.empty());
    // The value stays at 30, so the percentage follows the new full scale.
    slider->setMaxPercent(10);
    EXPECT_EQ(slider->getPercent(), 10);
}

TEST_F(SliderTest, DraggingMovesTheValueAndReportsChangesOnly) {
    Slider* slider = limitSlider();
    // Starts at the left end, so that the touch in the middle is a change from 1 to 15.5.
    slider->setValue(1);
    events.clear();
    values.clear();
    touchBegin(1, {250 + 150, 300});  // the middle of the track
    touchMove(1, {250 + 150, 305});   // no change along the track: nothing reported
    touchMove(1, {250 + 300, 300});   // the right end
    touchMove(1, {900, 300});         // past it: still the end, nothing new
    touchEnd(1, {900, 300});
    EXPECT_EQ(events, (std::vector<SliderEvent>{SliderEvent::ON_SLIDEBALL_DOWN, SliderEvent::ON_PERCENTAGE_CHANGED,
                                          SliderEvent::ON_PERCENTAGE_CHANGED, SliderEvent::ON_SLIDEBALL_UP}));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0], 15.5f);
    EXPECT_FLOAT_EQ(values[1], 30.f);
    EXPECT_EQ(int(slider->getValue()), 30);

    // The thumb sticks out of the track: grabbing it counts too.
    touchBegin(1, {550, 318});
    // The track covers y 290 to 310 and the 40 tall thumb 280 to 320, so y 318 hits the thumb
    // alone.
    touchCancel(1, {550, 318});
    EXPECT_EQ(events.back(), SliderEvent::ON_SLIDEBALL_CANCEL);
    // Off the track and the thumb: nothing.
    std::size_t before = events.size();
    tap({400, 340});
    EXPECT_EQ(events.size(), before);
}

TEST_F(SliderTest, ProgressCoversTheTrackUpToTheThumb) {
    Slider* slider = limitSlider();
    slider->setValue(15.5f);  // half way: the thumb at x 400
    drawFrame();
    EXPECT_TRUE(near(worldPixel(300, 300), kGreen)) << str(worldPixel(300, 300));
    EXPECT_TRUE(near(worldPixel(500, 300), kGrey)) << str(worldPixel(500, 300));
    EXPECT_TRUE(near(worldPixel(400, 318), kBlue)) << str(worldPixel(400, 318));
    // Measured from the slider's left edge: half of 300.
    EXPECT_FLOAT_EQ(slider->getBallPosition().x, 150.f);
}

}  // namespace
