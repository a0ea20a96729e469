/*
 * Checks the physics helpers on a live scene with a physics world: who steps the world, how
 * contacts reach a listener, and how numbers are read from text. The contact tests hand the
 * stepping over with stepByGame and then call stepFrame, so a contact falls in the one frame the
 * test picks. Overlapping circles without gravity serve as the colliding bodies. The number cases
 * at the end need neither scene nor fixture.
 */
#include <gtest/gtest.h>

#include "PhysicsGameTest.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/PhysicsWorld.h"
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

namespace {

using engine::Vec2;

class PhysicsFrameTest : public PhysicsGameTest {
protected:
    // Makes a round body that moves only by its own velocity or a contact. The body is named after
    // its node with "Body" added, which the ordering by body names below relies on.
    engine::Node* ballAt(const Vec2& at, const char* name, float radius = 10.f) {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        node->setPosition(at);
        engine::PhysicsBody* body = engine::PhysicsBody::createCircle(radius);
        body->setName(std::string(name) + "Body");
        body->setGravityEnable(false);
        // Without a contact test mask the engine raises no contact events for the body, and the
        // listeners would stay silent.
        body->setContactTestBitmask(0xFFFF);
        node->setPhysicsBody(body);
        scene->addChild(node);
        return node;
    }
};

TEST_F(PhysicsFrameTest, AGameSteppedWorldAdvancesAFixedSixtiethOfASecondAFrame) {
    engine::Node* owner = engine::Layer::create();
    scene->addChild(owner);
    engine::Node* ball = ballAt(Vec2(100.f, 100.f), "ball");
    ball->getPhysicsBody()->setVelocity(Vec2(180.f, 0.f));
    physicsframe::stepByGame(owner);
    EXPECT_FALSE(world()->isAutoStep());
    const unsigned before = world()->getStepCount();
    step();  // the world does not step by itself any more
    EXPECT_EQ(world()->getStepCount(), before);
    physicsframe::stepFrame(owner);
    // Three steps of 1/180 s make 1/60 s, so the ball at 180 points a second moves 3 points, from
    // 100 to 103.
    EXPECT_EQ(world()->getStepCount(), before + 3);
    EXPECT_NEAR(ball->getPositionX(), 103.f, 0.01f) << "three steps of 1/180 s at 180 points a second";

    physicsframe::stepWithFrame(owner);
    EXPECT_TRUE(world()->isAutoStep());
    step();
    // The count must pass before + 3, because the manual frame already added three; the rest can
    // only come from the automatic step.
    EXPECT_GT(world()->getStepCount(), before + 3);
}

TEST_F(PhysicsFrameTest, WithoutAPhysicsSceneNothingHappens) {
    engine::Node* loose = engine::Node::create();
    EXPECT_EQ(physicsframe::worldOf(loose), nullptr);
    // These three calls have no result to compare. They pass by returning for a node that is in no
    // scene.
    physicsframe::stepByGame(loose);
    physicsframe::stepFrame(loose);
    physicsframe::setGravity(loose, Vec2(1.f, 1.f));
    EXPECT_EQ(physicsframe::worldOf(nullptr), nullptr);
}

TEST_F(PhysicsFrameTest, ContactSidesAreOrderedByNameWithTheNormalTurned) {
    engine::Node* owner = engine::Layer::create();
    scene->addChild(owner);
    physicsframe::stepByGame(owner);
    ballAt(Vec2(200.f, 200.f), "HEAD");
    // The centres are 15 apart and the radii add up to 20, so the two overlap from the start and
    // touch in the first step.
    engine::Node* food = ballAt(Vec2(215.f, 200.f), "FOOD");
    int heard = 0;
    physicsframe::listenToContacts(owner, [&](engine::PhysicsContact& contact) {
        ++heard;
        // Both orders are asked for, so whichever side the engine reports first, one of the two
        // turns has to swap the sides.
        for (const char* first : {"FOOD", "HEAD"}) {
            physicsframe::ContactSides sides = physicsframe::sidesOf(contact);
            const char* second = std::string(first) == "FOOD" ? "HEAD" : "FOOD";
            EXPECT_TRUE(sides.orderByNames(first, second));
            EXPECT_EQ(sides.nodeA->getName(), first);
            EXPECT_EQ(sides.nodeB->getName(), second);
            // The normal points from side A to side B.
            const Vec2 ab = sides.nodeB->getPosition() - sides.nodeA->getPosition();
            // A positive dot product means the same direction. With FOOD first, ab points left, so
            // the normal has to point left as well.
            EXPECT_GT(ab.x * sides.normal.x + ab.y * sides.normal.y, 0.f) << first;
            EXPECT_TRUE(sides.orderByBodyNames(std::string(first) + "Body", std::string(second) + "Body"));
            EXPECT_FALSE(sides.orderByNames("OBSTACLE", "HEAD"));
            EXPECT_EQ(sides.nodeA->getName(), first) << "a failed match leaves the order";
        }
        return true;
    });
    physicsframe::stepFrame(owner);
    // One frame takes three steps, yet the listener is called once, as the touch begins once.
    EXPECT_EQ(heard, 1);
    EXPECT_NE(food->getPosition(), Vec2(215.f, 200.f)) << "an accepted contact collides";
}

TEST_F(PhysicsFrameTest, APairListenerHearsOnlyItsPair) {
    engine::Node* owner = engine::Layer::create();
    scene->addChild(owner);
    physicsframe::stepByGame(owner);
    engine::Node* a = ballAt(Vec2(100.f, 100.f), "a");
    engine::Node* b = ballAt(Vec2(115.f, 100.f), "b");
    engine::Node* c = ballAt(Vec2(400.f, 100.f), "c");
    engine::Node* d = ballAt(Vec2(415.f, 100.f), "d");
    // Both pairs overlap by the same 5 points. Only a and b have a listener that refuses the
    // contact, so they stay put while c and d are pushed apart.
    int ab = 0;
    physicsframe::listenToPair(owner, a->getPhysicsBody(), b->getPhysicsBody(), [&](engine::PhysicsContact&) {
        ++ab;
        return false;
    });
    EXPECT_EQ(physicsframe::listenToPair(owner, nullptr, b->getPhysicsBody(), nullptr), nullptr);
    physicsframe::stepFrame(owner);
    EXPECT_EQ(ab, 1);
    EXPECT_EQ(a->getPosition(), Vec2(100.f, 100.f)) << "a rejected contact is left unresolved";
    EXPECT_NE(c->getPosition(), Vec2(400.f, 100.f));
    (void)d;
}

TEST(PhysicsFrameText, NumbersAreReadAsTheCLibraryReadsThem) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    } cases[] = {{"12", 12, 12.f},       {"  -7x", -7, -7.f},     {"3.75", 3, 3.75f}, {"abc", 0, 0.f},
                 {"", 0, 0.f},           {"+5_6", 5, 5.f},        {"99999999999", 2147483647, 1e11f}};
    for (const Case& c : cases) {
        EXPECT_EQ(physicsframe::leadingInt(c.text), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(physicsframe::leadingFloat(c.text), c.asFloat) << c.text;
    }
    EXPECT_EQ(physicsframe::format("%d_%d", -2, 14), "-2_14");
    // The 300 characters must come back whole, so a result cut at a shorter fixed length fails
    // here.
    EXPECT_EQ(physicsframe::format("%s", std::string(300, 'a').c_str()).size(), 300u);
}

}  // namespace
