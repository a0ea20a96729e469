/*
 * Runs a physics world inside a real scene and checks contacts, stepping, joints, shapes, and how
 * nodes and bodies move each other. The fixture builds the scene, switches gravity off and records
 * each contact the world reports; tests then place bodies through nodes, let frames pass and
 * compare positions, step counts and reports. Listeners answer a contact with true or false, while
 * the fixture's observer only records it. Changes made inside a contact handler are a theme of
 * their own, because the world puts several of them off until the step is over. Table-driven
 * suites cover masks, stepping modes, scaling and bad shape input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerPhysicsContact.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/PhysicsJoint.h"
#include "engine/PhysicsShape.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

constexpr int kAllBits = -1;
// Density 1, full restitution and no friction, so that a ball keeps its speed between hits and
// bounces cleanly.
const PhysicsMaterial kBouncy(1.f, 1.f, 0.f);
// Infinite density gives a shape infinite mass.
const PhysicsMaterial kWall(PHYSICS_INFINITY, 1.f, 0.f);

// A running scene with a physics world without gravity, a layer to hang nodes on, and a
// record of every reported contact.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::createWithPhysics();
        ASSERT_NE(scene, nullptr);
        Director::getInstance()->runWithScene(scene);
        world = scene->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
        // A new world pulls down with 98 points per second squared. Left on, that would drop a
        // free ball by about 49 points in one second and spoil the straight paths the tests
        // compute.
        world->setGravity(Vec2(0, 0));
        layer = Node::create();
        scene->addChild(layer);
        world->setContactObserver([this](const PhysicsContact& contact, bool accepted) {
            PhysicsBody* a = contact.getShapeA()->getBody();
            PhysicsBody* b = contact.getShapeB()->getBody();
            // Positions are read here, while the contact begins, because the bodies move on
            // afterwards. Contacts that a listener refuses are recorded too.
            reports.push_back(
                {a, b, b->getPosition() - a->getPosition(), contact.getContactData()->normal, accepted});
        });
    }

    // A node at `at` on the layer carrying the body.
    Node* place(PhysicsBody* body, Vec2 at, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setPosition(at);
        // The body is attached before the node joins the tree, so that adding the node brings the
        // body into the world at the node's place. With a parent given, the position counts in the
        // parent's space.
        node->setPhysicsBody(body);
        (parent ? parent : layer)->addChild(node);
        return node;
    }

    Node* ball(Vec2 at, Vec2 velocity, float radius = 10.f) {
        PhysicsBody* body = PhysicsBody::createCircle(radius, kBouncy);
        body->setVelocity(velocity);
        return place(body, at);
    }

    Node* wall(Vec2 at, Size size = Size(20, 200)) {
        PhysicsBody* body = PhysicsBody::createBox(size, kWall);
        // A static body takes its position from its node and is not pushed by what hits it. With
        // the default size, a wall at x = 200 has its faces at 190 and 210.
        body->setDynamic(false);
        return place(body, at);
    }

    EventListenerPhysicsContact* listen(std::function<bool(PhysicsContact&)> handler, Node* on = nullptr) {
        auto* listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = std::move(handler);
        // The listener belongs to the node it is registered with: when that node is removed, the
        // handler is no longer called. The handler's return value says whether the two bodies may
        // collide.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, on ? on : layer);
        return listener;
    }

    EventListenerPhysicsContactWithBodies* listenPair(PhysicsBody* a, PhysicsBody* b,
                                                      std::function<bool(PhysicsContact&)> handler) {
        auto* listener = EventListenerPhysicsContactWithBodies::create(a, b);
        listener->onContactBegin = std::move(handler);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
        return listener;
    }

    // The game's own stepping: three steps of 1/180 s per frame from a per-frame callback.
    void stepByHand(int stepsPerFrame = 3) {
        // Automatic stepping goes off first, so that only the scheduled steps count. A test that
        // wants both must switch it on again after this call.
        world->setAutoStep(false);
        layer->schedule(
            [this, stepsPerFrame](float) {
                // Three steps of 1/180 s add up to the 1/60 s of one frame. The step count is
                // captured by value because the callback runs long after this method has returned.
                for (int i = 0; i < stepsPerFrame; ++i) world->step(1.f / 180.f);
            },
            "physics");
    }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    static Vec2 worldPosition(Node* node) {
        // A node's position is in its parent's space, so it is the parent that converts it. The
        // node must have a parent.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // Body pointers here are not retained, so they are good for comparing but not for following
    // once a body may have gone.
    struct Report {
        PhysicsBody* a;
        PhysicsBody* b;
        Vec2 aToB;  // between the bodies' origins when the contact began
        Vec2 normal;
        bool accepted;
    };

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    Node* layer = nullptr;
    std::vector<Report> reports;
};

// --- Masks and answers ------------------------------------------------------------------------

struct Masks {
    // These defaults equal those of a new body: it belongs to all categories, collides with all,
    // and asks for no contact reports.
    int category = kAllBits;
    int contactTest = 0;
    int collision = kAllBits;
};

// The last answer depends on the contact normal and makes a one-way wall: it accepts only when the
// direction from ball to wall points right.
enum class Answer { ACCEPT, REJECT, ACCEPT_WHEN_BALL_MEETS_WALL_MOVING_RIGHT };

struct Listening {
    bool pair;  // a listener for the (wall, ball) pair rather than for the whole world
    Answer answer;
};

struct ContactCase {
    const char* name;
    Masks ball;
    Masks wall;
    std::vector<Listening> listeners;
    bool fromTheRight;   // the ball starts right of the wall and moves left
    int reported;        // contacts the world reported
    int handlerCalls;    // calls summed over the listeners
    bool passesThrough;  // ends on the far side of the wall
};

// GoogleTest prints parameters through this operator, so failures show the case's name.
std::ostream& operator<<(std::ostream& out, const ContactCase& c) {
    return out << c.name;
}

// A body with these masks asks for reports; one is made only if the other body's mask matches as
// well.
const Masks kTesting{kAllBits, 0xFFFF, kAllBits};

std::vector<ContactCase> contactCases() {
    const Listening world{false, Answer::ACCEPT};
    const Listening refuses{false, Answer::REJECT};
    const Listening oneWay{false, Answer::ACCEPT_WHEN_BALL_MEETS_WALL_MOVING_RIGHT};
    // Both directions of a mask pair must match. With {21, 21, 21} against {4, 1, 6}, the contact
    // test gives 21 & 1 = 1 and 4 & 21 = 4, and the collision test gives 21 & 6 = 4 and 4 & 21 =
    // 4, so the pair reports and collides. In the one-sided collision case the ball's category 2
    // meets the wall's collision mask 1, and 2 & 1 = 0 lets it pass.
    return {
        {"DefaultMasksCollideWithoutReporting", {}, {}, {world}, false, 0, 0, false},
        {"MeetingContactMasksReportAndCollide", kTesting, kTesting, {world}, false, 1, 1, false},
        {"OneSidedContactMaskReportsNothing", kTesting, {}, {world}, false, 0, 0, false},
        {"ContactWithoutCollisionIsReportedAndPassesThrough",
         {kAllBits, 0xFFFF, 0},
         kTesting,
         {world},
         false,
         1,
         1,
         true},
        {"OneSidedCollisionMaskPassesThroughSilently",
         {2, 0, kAllBits},
         {kAllBits, 0, 1},
         {world},
         false,
         0,
         0,
         true},
        {"RejectedContactPassesThrough", kTesting, kTesting, {refuses}, false, 1, 1, true},
        {"RejectionWinsOverAcceptance", kTesting, kTesting, {world, refuses, world}, false, 1, 3, true},
        {"PairRejectionWinsOverWorldAcceptance",
         kTesting,
         kTesting,
         {world, {true, Answer::REJECT}},
         false,
         1,
         2,
         true},
        {"EveryListenerAcceptingCollides",
         kTesting,
         kTesting,
         {world, {true, Answer::ACCEPT}},
         false,
         1,
         2,
         false},
        {"PlayerAndObstacleMasksReportAndCollide", {21, 21, 21}, {4, 1, 6}, {world}, false, 1, 1, false},
        {"OneWayWallStopsTheBallFromItsClosedSide", kTesting, kTesting, {oneWay}, false, 1, 1, false},
        {"OneWayWallLetsTheBallThroughFromItsOpenSide", kTesting, kTesting, {oneWay}, true, 1, 1, true},
    };
}

class ContactTest : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, ReportsCollidesOrPassesAsMasksAndAnswersSay) {
    const ContactCase& c = GetParam();
    Node* wallNode = wall(Vec2(200, 300));
    Node* ballNode =
        c.fromTheRight ? ball(Vec2(300, 300), Vec2(-300, 0)) : ball(Vec2(100, 300), Vec2(300, 0));
    PhysicsBody* wallBody = wallNode->getPhysicsBody();
    PhysicsBody* ballBody = ballNode->getPhysicsBody();
    // The bodies are already in the world, but no step has run yet, so the first contact is judged
    // by these masks.
    for (auto [node, masks] : {std::pair{ballNode, c.ball}, std::pair{wallNode, c.wall}}) {
        node->getPhysicsBody()->setCategoryBitmask(masks.category);
        node->getPhysicsBody()->setContactTestBitmask(masks.contactTest);
        node->getPhysicsBody()->setCollisionBitmask(masks.collision);
    }
    int calls = 0;
    for (const Listening& l : c.listeners) {
        auto handler = [&calls, answer = l.answer, ballBody](PhysicsContact& contact) {
            // Counted before answering, since each listener is asked even after another has
            // refused: world, refusing and world listeners give three calls for one reported
            // contact.
            ++calls;
            if (answer == Answer::ACCEPT) return true;
            if (answer == Answer::REJECT) return false;
            // The normal runs from shape A to shape B; turn it to run from the ball to the wall.
            Vec2 n = contact.getContactData()->normal;
            // Which body comes as shape A is not fixed, so the sign is set by comparing with the
            // ball. A ball coming from the left gives n.x > 0 and is stopped; one from the right
            // gives n.x < 0 and is let through.
            if (contact.getShapeA()->getBody() != ballBody) n = -n;
            return n.x > 0;
        };
        if (l.pair)
            listenPair(wallBody, ballBody, handler);
        else
            listen(handler);
    }

    advance(1.0);

    EXPECT_EQ(static_cast<int>(reports.size()), c.reported);
    EXPECT_EQ(calls, c.handlerCalls);
    for (const Report& r : reports) {
        // From the first shape toward the second.
        EXPECT_GT(r.normal.dot(r.aToB), 0.f);
        EXPECT_NEAR(r.normal.length(), 1.f, 1e-5f);
    }
    const float x = ballNode->getPositionX();
    // The ball has radius 10 and covers 300 points in the second. From the left it touches the
    // wall at x = 180 and either bounces back or ends near 400; clear of the far face means beyond
    // 220, so 230 leaves a margin. From the right the same reasoning gives 180 and 170.
    const bool beyond = c.fromTheRight ? x < 170.f : x > 230.f;
    EXPECT_EQ(beyond, c.passesThrough) << "ball ended at x = " << x;
    EXPECT_EQ(wallNode->getPosition(), Vec2(200, 300));
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactTest, ::testing::ValuesIn(contactCases()),
                         [](const ::testing::TestParamInfo<ContactCase>& info) {
                             return std::string(info.param.name);
                         });

// --- Stepping ---------------------------------------------------------------------------------

struct SteppingCase {
    const char* name;
    bool autoStep;
    // Each of these steps lasts 1/180 s, whatever their number.
    int stepsPerFrameByHand;
    // Sixty frames pass in a second, so this is 60 for automatic stepping plus 60 times the steps
    // by hand: 60 + 180 = 240 for both.
    unsigned int stepsPerSecond;
};

std::ostream& operator<<(std::ostream& out, const SteppingCase& c) {
    return out << c.name;
}

class SteppingTest : public PhysicsTest, public ::testing::WithParamInterface<SteppingCase> {};

TEST_P(SteppingTest, WorldAdvancesByItsOwnAndTheGamesStepsAndNotWhilePaused) {
    const SteppingCase& c = GetParam();
    Node* mover = ball(Vec2(100, 100), Vec2(60, 0));
    if (c.stepsPerFrameByHand > 0) stepByHand(c.stepsPerFrameByHand);
    // Has to follow stepByHand, which switches automatic stepping off; the other way round, the
    // case with both would lose its automatic steps.
    world->setAutoStep(c.autoStep);

    advance(1.0);
    EXPECT_EQ(world->getStepCount(), c.stepsPerSecond);
    // Simulated seconds per real second. Automatic stepping gives 1 and three steps by hand give
    // another 1, so with both the ball moves 120 points and ends the first second at x = 220.
    const float simulated = (c.autoStep ? 1.f : 0.f) + c.stepsPerFrameByHand / 3.f;
    EXPECT_NEAR(mover->getPositionX(), 100.f + 60.f * simulated, 0.05f);

    Director::getInstance()->pause();
    const Vec2 before = mover->getPosition();
    advance(1.0);
    // The pause holds back the automatic steps and the scheduled callback alike.
    EXPECT_EQ(world->getStepCount(), c.stepsPerSecond);
    EXPECT_EQ(mover->getPosition(), before);

    Director::getInstance()->resume();
    advance(1.0);
    // Exactly twice the first count: the paused second is not caught up on.
    EXPECT_EQ(world->getStepCount(), 2 * c.stepsPerSecond);
    EXPECT_NEAR(mover->getPositionX(), 100.f + 120.f * simulated, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Physics, SteppingTest,
                         ::testing::Values(SteppingCase{"AutomaticOncePerFrame", true, 0, 60},
                                           SteppingCase{"ByHandThreeTimesPerFrame", false, 3, 180},
                                           SteppingCase{"NeitherStandsStill", false, 0, 0},
                                           SteppingCase{"BothAddUp", true, 3, 240}),
                         [](const ::testing::TestParamInfo<SteppingCase>& info) {
                             return std::string(info.param.name);
                         });

// --- Bodies inside contact handlers ------------------------------------------------------------

TEST_F(PhysicsTest, BodyRemovedInsideItsOwnContactLeavesAtTheEndOfTheStep) {
    Node* food = wall(Vec2(200, 300), Size(40, 40));
    PhysicsBody* foodBody = food->getPhysicsBody();
    foodBody->setContactTestBitmask(0xFFFF);
    Node* player = ball(Vec2(100, 300), Vec2(300, 0));
    player->getPhysicsBody()->setContactTestBitmask(0xFFFF);
    // Tells whether the node has been destroyed without keeping it alive.
    WeakRef<Node> foodAlive(food);
    int calls = 0;
    bool stillInWorldInside = false;
    listenPair(foodBody, player->getPhysicsBody(), [&](PhysicsContact&) {
        ++calls;
        food->removeFromParentAndCleanup(true);  // the node goes at once, its body at the step's end
        world->removeBody(foodBody);
        // Asking again for a removal that is already waiting changes nothing, and the body still
        // counts as part of the world until the step is over.
        world->removeBody(foodBody);
        stillInWorldInside = foodBody->getWorld() == world && world->getAllBodies().contains(foodBody);
        return true;
    });
    // Node and world both let go of the body during the run, so the test needs its own reference
    // to read it afterwards. The release at the end pairs with this.
    foodBody->retain();  // to look at it afterwards

    advance(1.0);

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(stillInWorldInside);
    EXPECT_FALSE(foodAlive);
    EXPECT_EQ(foodBody->getWorld(), nullptr);
    EXPECT_EQ(foodBody->getNode(), nullptr);
    EXPECT_FALSE(world->getAllBodies().contains(foodBody));
    world->removeBody(foodBody);  // once more: nothing
    // Only the player's body is left.
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    foodBody->release();
}

TEST_F(PhysicsTest, DisablingInsideAHandlerSilencesTheRestOfThatStep) {
    Node* target = wall(Vec2(300, 300), Size(40, 40));
    PhysicsBody* targetBody = target->getPhysicsBody();
    targetBody->setContactTestBitmask(0xFFFF);
    // Both balls overlap the target from the start, so both contacts begin in the first step.
    for (float x : {285.f, 315.f})
        ball(Vec2(x, 300), Vec2(0, 0))->getPhysicsBody()->setContactTestBitmask(0xFFFF);
    listen([&](PhysicsContact&) {
        targetBody->setEnabled(false);
        // Refusing the contact keeps the balls from being pushed out, so they still overlap the
        // target when it is enabled again.
        return false;
    });

    step();
    // Two contacts were due, but the first handler call disabled the target and the second was
    // dropped unreported.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(targetBody->isEnabled());
    EXPECT_EQ(world->getShape(Vec2(300, 300)), nullptr);  // out of the simulation
    // Disabling is not removing: the body stays listed and can be enabled again.
    EXPECT_TRUE(world->getAllBodies().contains(targetBody));

    step(10);
    EXPECT_EQ(reports.size(), 1u);

    targetBody->setEnabled(true);
    step();
    EXPECT_EQ(reports.size(), 2u);  // touching again, and silenced again after the first
}

TEST_F(PhysicsTest, ContactListenersOfRemovedNodesAndGoneBodiesHearNothing) {
    Node* target = wall(Vec2(200, 300), Size(40, 40));
    target->getPhysicsBody()->setContactTestBitmask(0xFFFF);
    Node* player = ball(Vec2(100, 300), Vec2(300, 0));
    player->getPhysicsBody()->setContactTestBitmask(0xFFFF);
    Node* other = ball(Vec2(100, 500), Vec2(0, 0));
    int worldCalls = 0, pairCalls = 0;
    Node* listenerNode = Node::create();
    layer->addChild(listenerNode);
    listen(
        [&](PhysicsContact&) {
            ++worldCalls;
            return true;
        },
        listenerNode);
    // This listener hangs on the layer, which stays. It is silent because one body of its pair is
    // gone, whereas the other listener is silent because its node is gone.
    listenPair(target->getPhysicsBody(), other->getPhysicsBody(), [&](PhysicsContact&) {
        ++pairCalls;
        return true;
    });
    listenerNode->removeFromParentAndCleanup(true);
    other->removeFromParentAndCleanup(true);

    advance(1.0);

    // The ball still hits the target, and the world reports that without any listener to ask.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(worldCalls, 0);
    EXPECT_EQ(pairCalls, 0);
}

TEST_F(PhysicsTest, ChangesMadeInsideAHandlerTakeEffectAtTheEndOfTheStep) {
    Node* target = wall(Vec2(200, 300), Size(40, 40));
    PhysicsBody* targetBody = target->getPhysicsBody();
    targetBody->setContactTestBitmask(0xFFFF);
    Node* player = ball(Vec2(100, 300), Vec2(300, 0));
    PhysicsBody* playerBody = player->getPhysicsBody();
    playerBody->setContactTestBitmask(0xFFFF);
    Node* partner = ball(Vec2(100, 500), Vec2(0, 0));
    world->addJoint(PhysicsJointPin::construct(partner->getPhysicsBody(), targetBody, Vec2(150, 400)));
    Node* added = nullptr;
    unsigned int stepsInside = 0;
    listen([&](PhysicsContact&) {
        stepsInside = world->getStepCount();
        // A step inside a step would move the bodies whose contact is being handled. The call is
        // refused with a log line and does not count, which is why half a second gives exactly 30
        // steps.
        world->step(1.f / 60.f);  // refused
        targetBody->setDynamic(true);
        // Infinite mass keeps the target in place although it has just become dynamic.
        targetBody->setMass(PHYSICS_INFINITY);
        playerBody->setDynamic(false);
        // The circle being replaced is the very shape whose contact is being handled.
        playerBody->removeAllShapes();
        playerBody->addShape(PhysicsShapeBox::create(Size(10, 10)));
        world->removeAllJoints();
        // Created after removeAllJoints, so the waiting removal does not take it. Until the step
        // ends, both the old and the new joint are listed.
        world->addJoint(PhysicsJointPin::construct(partner->getPhysicsBody(), playerBody, Vec2(100, 400)));
        added = ball(Vec2(600, 600), Vec2(0, 0));
        EXPECT_TRUE(world->getAllJoints().size() == 2u);  // the removal waits
        return true;
    });

    advance(0.5);

    ASSERT_NE(added, nullptr);
    EXPECT_EQ(world->getStepCount(), 30u);
    EXPECT_TRUE(logContains("PhysicsWorld::step"));
    EXPECT_EQ(added->getPhysicsBody()->getWorld(), world);
    // Finding the shape by a point query shows that the new body takes part in the simulation and
    // is not merely listed.
    EXPECT_EQ(world->getShape(Vec2(600, 600)), added->getPhysicsBody()->getFirstShape());
    EXPECT_EQ(world->getAllJoints().size(), 1u);
    EXPECT_EQ(world->getAllJoints().front()->getBodyB(), playerBody);
    EXPECT_FALSE(playerBody->isDynamic());
    EXPECT_EQ(playerBody->getShapes().size(), 1u);
    EXPECT_EQ(playerBody->getFirstShape()->getType(), PhysicsShape::Type::BOX);
    EXPECT_EQ(target->getPosition(), Vec2(200, 300));  // dynamic now, but of infinite mass
    EXPECT_GT(stepsInside, 0u);
}

// --- Joints -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, PinJointDragsTheBodyFoundAtThePointAndLeavesWithItsAnchor) {
    stepByHand();
    PhysicsBody* radish = PhysicsBody::createCircle(30, PhysicsMaterial(1.f, 0.7f, 0.f));
    radish->setTag(0x80);
    radish->setLinearDamping(2.f);
    // The pin grips the body off its centre, at (5, 2), and pulling there would turn it. With
    // rotation off the angle stays exactly 0.
    radish->setRotationEnable(false);
    Node* radishNode = place(radish, Vec2(300, 300));
    radishNode->setScale(0.35f);
    wall(Vec2(300, 200), Size(400, 20));  // something else under the finger's path

    PhysicsBody* found = nullptr;
    // The point lies about 5.4 from the radish's centre, which is inside the circle both at its
    // full radius of 30 and at the 10.5 that scale 0.35 gives.
    for (PhysicsShape* shape : world->getShapes(Vec2(305, 302)))
        if (shape->getBody()->getTag() & 0x80) found = shape->getBody();
    ASSERT_EQ(found, radish);

    Node* anchor = Node::create();
    PhysicsBody* anchorBody = PhysicsBody::create(PHYSICS_INFINITY, PHYSICS_INFINITY);
    // The anchor is static and has no shape: it collides with nothing and goes where its node is
    // put.
    anchorBody->setDynamic(false);
    anchor->setPhysicsBody(anchorBody);
    anchor->setPosition(Vec2(305, 302));
    layer->addChild(anchor);
    PhysicsJointPin* pin = PhysicsJointPin::construct(anchorBody, found, Vec2(305, 302));
    ASSERT_NE(pin, nullptr);
    // The limit grows with the body's mass, so bodies of different mass are dragged with the same
    // greatest acceleration.
    pin->setMaxForce(found->getMass() * 20000.f);
    world->addJoint(pin);
    EXPECT_EQ(found->getJoints().size(), 1u);

    for (int i = 1; i <= 20; ++i) {
        // After twenty frames the anchor is at (405, 302). The pin keeps the grip's offset of (5,
        // 2), so the radish settles at (400, 300).
        anchor->setPosition(Vec2(305.f + 5.f * i, 302.f));
        step();
    }
    advance(1.0);  // the joint closes the gap over a fraction of a second
    EXPECT_NEAR(radishNode->getPositionX(), 400.f, 1.f);
    EXPECT_NEAR(radishNode->getPositionY(), 300.f, 1.f);
    EXPECT_EQ(radishNode->getRotation(), 0.f);

    anchorBody->retain();  // to look at it once its node is gone
    anchor->removeFromParentAndCleanup(true);
    // No step is running, so the joint leaves at once together with its anchor's body.
    EXPECT_TRUE(world->getAllJoints().empty());
    EXPECT_EQ(anchorBody->getWorld(), nullptr);
    anchorBody->release();
    // Let go while moving: damping slows it down.
    radish->setVelocity(Vec2(100, 0));
    // Thirty frames are 90 steps of 1/180 s. With damping 2 each divides the speed by 1 + 2/180,
    // which leaves about 37 of 100, well below the limit of 75.
    step(30);
    EXPECT_LT(radish->getVelocity().x, 100.f * 0.75f);
    EXPECT_GT(radish->getVelocity().x, 0.f);
}

TEST_F(PhysicsTest, RemovingAllJointsDestroysThemAndFreesTheBodies) {
    Node* a = ball(Vec2(100, 100), Vec2(0, 0));
    Node* b = ball(Vec2(200, 100), Vec2(0, 0));
    world->addJoint(PhysicsJointPin::construct(a->getPhysicsBody(), b->getPhysicsBody(), Vec2(150, 100)));
    world->addJoint(PhysicsJointPin::construct(a->getPhysicsBody(), b->getPhysicsBody(), Vec2(150, 120)));
    EXPECT_EQ(world->getAllJoints().size(), 2u);
    // Outside a step the removal takes effect immediately.
    world->removeAllJoints();
    EXPECT_TRUE(world->getAllJoints().empty());
    b->getPhysicsBody()->setVelocity(Vec2(60, 0));
    advance(1.0);
    // Without joints the second ball covers its full 60 points and the first is not dragged along.
    EXPECT_NEAR(b->getPositionX(), 260.f, 0.1f);
    EXPECT_EQ(a->getPosition(), Vec2(100, 100));
}

// --- Nodes and bodies -------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    float nodeScale;
    float parentScale;
    // The product of 30 and both scales, for instance 30 x 0.5 x 2 = 30.
    float radius;  // circle r30 as it stands in the world
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c) {
    return out << c.name;
}

class ShapeScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ShapeScaleTest, CircleTakesTheNodesWorldScaleBeforeEachStep) {
    const ScaleCase& c = GetParam();
    Node* parent = Node::create();
    parent->setScale(c.parentScale);
    layer->addChild(parent);
    PhysicsBody* body = PhysicsBody::createCircle(30);
    body->setDynamic(false);
    Node* node = place(body, Vec2(100, 100), parent);
    // Depends only on the parent, so scaling the node later does not move this point.
    const Vec2 centre = worldPosition(node);
    // The step at scale 5 also shows that scales do not pile up. If the second step started from
    // the enlarged circle, scale 0.35 would give a radius of 52.5 instead of 10.5.
    node->setScale(5.f);  // what counts is the scale when the world looks
    step();
    node->setScale(c.nodeScale);
    step();
    PhysicsShape* shape = body->getFirstShape();
    // A fixed 0.1 would be larger than the smallest circle, whose radius is 0.03. There the margin
    // shrinks to 5 percent, which is 0.0015.
    const float margin = std::min(0.1f, c.radius * 0.05f);
    EXPECT_TRUE(shape->containsPoint(centre + Vec2(c.radius - margin, 0)));
    EXPECT_FALSE(shape->containsPoint(centre + Vec2(c.radius + margin, 0)));
    EXPECT_EQ(world->getShape(centre + Vec2(0, c.radius - margin)), shape);
    EXPECT_EQ(world->getShape(centre + Vec2(0, c.radius + margin)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Physics, ShapeScaleTest,
                         ::testing::Values(ScaleCase{"RadishAtScaleThirtyFiveHundredths", 0.35f, 1.f, 10.5f},
                                           ScaleCase{"FoodGrownToFull", 1.f, 1.f, 30.f},
                                           ScaleCase{"ParentScaleCountsToo", 0.5f, 2.f, 30.f},
                                           ScaleCase{"FoodJustSprouting", 0.001f, 1.f, 0.03f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PhysicsTest, BoxOffsetScalesWithItsNode) {
    // A 400 x 190 box centred at (20, -15) on a node drawn at 0.3: x from -54 to 66, y from
    // -33 to 24 around the node.
    PhysicsBody* body = PhysicsBody::createBox(Size(400, 190), PHYSICSSHAPE_MATERIAL_DEFAULT, Vec2(20, -15));
    body->setRotationEnable(false);
    Node* node = place(body, Vec2(200, 300));
    node->setScale(0.3f);
    step();
    PhysicsShape* shape = body->getFirstShape();
    // The probes lie 0.1 inside and then 0.1 outside each side, so an offset left unscaled would
    // fail them.
    for (Vec2 inside : {Vec2(-53.9f, 0), Vec2(65.9f, 0), Vec2(0, -32.9f), Vec2(0, 23.9f)})
        EXPECT_TRUE(shape->containsPoint(Vec2(200, 300) + inside)) << inside.x << ", " << inside.y;
    for (Vec2 outside : {Vec2(-54.1f, 0), Vec2(66.1f, 0), Vec2(0, -33.1f), Vec2(0, 24.1f)})
        EXPECT_FALSE(shape->containsPoint(Vec2(200, 300) + outside)) << outside.x << ", " << outside.y;
}

TEST_F(PhysicsTest, StaticBodyFollowsItsNodeMovedByAnAction) {
    Node* carrier = Node::create();
    carrier->setPosition(Vec2(100, 50));
    layer->addChild(carrier);
    PhysicsBody* obstacle = PhysicsBody::createCircle(20);
    obstacle->setDynamic(false);
    Node* node = place(obstacle, Vec2(0, 250), carrier);
    // The carrier puts the node at (100, 300) in the world, and the action takes it to (400, 300),
    // through the ball waiting at x = 250.
    node->runAction(MoveBy::create(1.f, Vec2(300, 0)));
    obstacle->setContactTestBitmask(0xFFFF);
    Node* hit = ball(Vec2(250, 300), Vec2(0, 0));
    hit->getPhysicsBody()->setContactTestBitmask(0xFFFF);

    for (int frame = 0; frame < 60; ++frame) {
        step();
        // The step reads the node after the actions of the same frame.
        ASSERT_EQ(obstacle->getPosition(), worldPosition(node)) << "frame " << frame;
    }
    EXPECT_EQ(obstacle->getPosition(), Vec2(400, 300));
    ASSERT_EQ(reports.size(), 1u);  // it met the ball on its way
    // The static body is driven by its node, yet it still pushes a dynamic one out of its way.
    EXPECT_NE(hit->getPosition(), Vec2(250, 300));
}

TEST_F(PhysicsTest, DynamicBodyMovesItsNodeInTheParentsSpace) {
    Node* tileLayer = Node::create();
    tileLayer->setPosition(Vec2(100, 40));
    tileLayer->setScale(0.5f);
    layer->addChild(tileLayer);
    PhysicsBody* body = PhysicsBody::createCircle(10, kBouncy);
    body->setVelocity(Vec2(50, 0));
    Node* node = place(body, Vec2(200, 200), tileLayer);
    // A body's position is in world space: 100 + 0.5 x 200 = 200 and 40 + 0.5 x 200 = 140. It is
    // right as soon as the node is added, before any step.
    EXPECT_EQ(body->getPosition(), Vec2(200, 140));

    advance(1.0);
    EXPECT_NEAR(body->getPosition().x, 250.f, 0.01f);
    EXPECT_NEAR(node->getPositionX(), 300.f, 0.02f);  // 50 world points are 100 in the layer
    EXPECT_NEAR(node->getPositionY(), 200.f, 0.01f);
}

TEST_F(PhysicsTest, NodeMovedByTheGameCarriesItsDynamicBodyWithItsVelocity) {
    Node* node = ball(Vec2(100, 100), Vec2(60, 0));
    step();
    // The next step must take the node's new place over and not write the body's old one back. The
    // velocity survives, so one second later x is 600 + 60 = 660.
    node->setPosition(Vec2(600, 180));  // a teleporter
    advance(1.0);
    EXPECT_NEAR(node->getPositionX(), 660.f, 0.05f);
    EXPECT_EQ(node->getPositionY(), 180.f);
    EXPECT_NEAR(node->getPhysicsBody()->getVelocity().x, 60.f, 1e-4f);
}

TEST_F(PhysicsTest, InfiniteMassBodyStaysPutWhenHitAndUnderGravity) {
    world->setGravity(Vec2(0, -400));
    // The infinite density, not a static setting, is what holds this body; it stays dynamic.
    PhysicsBody* end = PhysicsBody::createCircle(10, PhysicsMaterial(PHYSICS_INFINITY, 0.7f, 0.f));
    end->setName("END");
    end->setContactTestBitmask(0xFFFF);
    Node* endNode = place(end, Vec2(300, 300));
    PhysicsBody* player = PhysicsBody::createCircle(10, kBouncy);
    // Without this the player would sink on its way and miss the straight hit at x = 280.
    player->setGravityEnable(false);
    player->setContactTestBitmask(0xFFFF);
    player->setVelocity(Vec2(300, 0));
    Node* playerNode = place(player, Vec2(200, 300));

    advance(1.0);

    EXPECT_TRUE(end->isDynamic());
    EXPECT_EQ(end->getMass(), PHYSICS_INFINITY);
    EXPECT_EQ(endNode->getPosition(), Vec2(300, 300));
    EXPECT_EQ(end->getVelocity(), Vec2(0, 0));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_LT(playerNode->getPositionX(), 200.f);  // bounced off
}

TEST_F(PhysicsTest, BodySwitchedToStaticHoldsStillAndFallsAgainWhenDynamic) {
    world->setGravity(Vec2(0, -400));
    Node* player = ball(Vec2(200, 500), Vec2(0, 100));
    PhysicsBody* body = player->getPhysicsBody();
    step(10);
    body->setDynamic(false);
    // Going static drops the velocity at once, without waiting for a step.
    EXPECT_EQ(body->getVelocity(), Vec2(0, 0));
    const Vec2 held = player->getPosition();
    advance(1.0);
    EXPECT_EQ(player->getPosition(), held);
    body->setDynamic(true);
    EXPECT_EQ(body->getVelocity(), Vec2(0, 0));  // starts at rest
    advance(0.5);
    // From rest, half a second under 400 gives a fall of about 50 points, so 40 leaves room for
    // the stepping.
    EXPECT_LT(player->getPositionY(), held.y - 40.f);
}

TEST_F(PhysicsTest, RemovingANodeTakesItsBodyAndJointsOutAndEnteringBringsThemBack) {
    Node* a = ball(Vec2(100, 100), Vec2(0, 0));
    Node* b = ball(Vec2(200, 100), Vec2(0, 0));
    PhysicsBody* body = a->getPhysicsBody();
    world->addJoint(PhysicsJointPin::construct(body, b->getPhysicsBody(), Vec2(150, 100)));
    // The layer holds the node, so removal alone could destroy it before it is added again. The
    // matching release waits until the layer holds it once more.
    a->retain();
    a->removeFromParentAndCleanup(true);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world->getAllJoints().empty());
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    layer->addChild(a);
    EXPECT_EQ(body->getWorld(), world);
    a->release();
    // Taking the body off its node also takes it out of the world, though the node stays in the
    // tree.
    a->setPhysicsBody(nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(body->getNode(), nullptr);
}

TEST_F(PhysicsTest, BodyOnAnotherNodeIsRefused) {
    Node* first = ball(Vec2(100, 100), Vec2(0, 0));
    Node* second = Node::create();
    // A body has one node at most. The second node ends up with no body, the first keeps its own,
    // and the refusal is logged.
    second->setPhysicsBody(first->getPhysicsBody());
    EXPECT_EQ(second->getPhysicsBody(), nullptr);
    EXPECT_EQ(first->getPhysicsBody()->getNode(), first);
    EXPECT_TRUE(logContains("already"));
}

TEST_F(PhysicsTest, BodiesAreFoundAndRemovedByTag) {
    for (int tag : {40001, 40002, 40001}) {
        // The tag's last digit sets the place: 40001 gives x = 150 and 40002 gives x = 200.
        Node* node = wall(Vec2(100.f + tag % 10 * 50.f, 100), Size(10, 10));
        node->getPhysicsBody()->setTag(tag);
    }
    PhysicsBody* first = world->getBody(40001);
    ASSERT_NE(first, nullptr);
    // Removing by tag takes out one body, the same that getBody returned, and leaves the other
    // with that tag. The removed body can still be read because its node holds it.
    world->removeBody(40001);
    EXPECT_EQ(first->getWorld(), nullptr);
    EXPECT_NE(world->getBody(40001), nullptr);  // the second of that tag
    EXPECT_EQ(world->getBody(40003), nullptr);
    world->removeAllBodies();
    EXPECT_TRUE(world->getAllBodies().empty());
}

// --- Motion settings --------------------------------------------------------------------------

TEST_F(PhysicsTest, VelocityLimitDampingAndGravityAreKeptPerBody) {
    world->setGravity(Vec2(750, -300));
    PhysicsBody* limited = ball(Vec2(100, 600), Vec2(0, 0))->getPhysicsBody();
    limited->setVelocityLimit(500);
    PhysicsBody* floating = ball(Vec2(300, 600), Vec2(20, 0))->getPhysicsBody();
    floating->setGravityEnable(false);
    world->setGravity(Vec2(0, 0));
    PhysicsBody* damped = ball(Vec2(500, 600), Vec2(100, 0))->getPhysicsBody();
    damped->setLinearDamping(1.f);
    // No step runs between these changes of gravity, so only this last value acts. It must not
    // disturb the settings already made on single bodies.
    world->setGravity(Vec2(750, -300));
    damped->setGravityEnable(false);

    advance(1.0);

    // This gravity has a length of about 808, so without the limit the speed would pass 500 after
    // some 0.62 s.
    EXPECT_NEAR(limited->getVelocity().length(), 500.f, 0.01f);
    EXPECT_EQ(floating->getVelocity(), Vec2(20, 0));
    // v / (1 + d dt) per step, sixty steps.
    EXPECT_NEAR(damped->getVelocity().x, 100.f * std::pow(1.f / (1.f + 1.f / 60.f), 60.f), 0.01f);
}

// --- Shapes -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, LongEdgeChainHoldsBallsAlongItsWholeLength) {
    world->setGravity(Vec2(0, -400));
    std::vector<Vec2> points;
    // 1201 points, 0.9 apart, run from x = 0 to 1080 in a zigzag half a point high.
    for (int i = 0; i <= 1200; ++i) points.push_back(Vec2(i * 0.9f, 100.f + (i % 2) * 0.5f));
    const PhysicsMaterial dead(1.f, 0.f, 0.5f);
    PhysicsBody* ground =
        PhysicsBody::createEdgeChain(points.data(), static_cast<int>(points.size()), dead, 2.f);
    ASSERT_NE(ground, nullptr);
    EXPECT_FALSE(ground->isDynamic());
    place(ground, Vec2(0, 0));
    std::vector<Node*> balls;
    // Near both ends and in the middle, so that a chain cut short or broken at a joint would drop
    // a ball.
    for (float x : {5.f, 540.f, 1075.f}) {
        PhysicsBody* body = PhysicsBody::createCircle(10, dead);
        balls.push_back(place(body, Vec2(x, 200)));
    }
    advance(3.0);
    for (Node* b : balls) {
        EXPECT_GT(b->getPositionY(), 100.f);
        // A resting centre is at most about 100.5 + 2 + 10 = 112.5 high: ground, border and
        // radius. A ball that fell through would be below 100.
        EXPECT_LT(b->getPositionY(), 115.f);
    }
}

TEST_F(PhysicsTest, PolygonTakesEitherWindingAndEdgeShapesKeepTheirPoints) {
    const Vec2 clockwise[] = {{-60, -60}, {-60, 60}, {60, -60}};
    const Vec2 counter[] = {{-60, -60}, {60, -60}, {-60, 60}};
    PhysicsShapePolygon* a = PhysicsShapePolygon::create(clockwise, 3);
    PhysicsShapePolygon* b = PhysicsShapePolygon::create(counter, 3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Half of 120 x 120 is 7200, positive for either winding. The default density of 0.1 then
    // makes the mass 720.
    EXPECT_FLOAT_EQ(a->getArea(), 7200.f);
    EXPECT_FLOAT_EQ(b->getArea(), 7200.f);
    EXPECT_FLOAT_EQ(a->getMass(), 720.f);

    PhysicsBody* tile = PhysicsBody::create();
    tile->addShape(a);
    tile->setDynamic(false);
    place(tile, Vec2(300, 300));
    // This point is (-30, -30) from the node, on the solid side of the slanted edge, where x + y =
    // 0. The next probe, at (30, 30), lies beyond that edge.
    EXPECT_EQ(world->getShape(Vec2(270, 270)), a);
    EXPECT_EQ(world->getShape(Vec2(330, 330)), nullptr);  // the empty half

    PhysicsShapeEdgeBox* box = PhysicsShapeEdgeBox::create(Size(100, 60), kWall, 4.f, Vec2(10, 0));
    ASSERT_NE(box, nullptr);
    // The offset moves the box by 10 to the right, so x runs from 10 - 50 = -40 to 10 + 50 = 60.
    EXPECT_EQ(box->getPoints(), (std::vector<Vec2>{{-40, -30}, {60, -30}, {60, 30}, {-40, 30}}));
    EXPECT_EQ(box->getMass(), PHYSICS_INFINITY);
}

TEST_F(PhysicsTest, EdgeBoxAndEdgePolygonKeepBodiesInside) {
    Node* frame = place(PhysicsBody::createEdgeBox(Size(400, 300), kWall, 50.f), Vec2(300, 300));
    // The body's node sits at the origin, so these corners are also world positions.
    const Vec2 corners[] = {{600, 100}, {900, 100}, {900, 400}, {600, 400}};
    place(PhysicsBody::createEdgePolygon(corners, 4, kWall, 4.f), Vec2(0, 0));
    Node* inBox = ball(Vec2(300, 300), Vec2(900, 700));
    Node* inPolygon = ball(Vec2(750, 250), Vec2(-800, 900));
    // The starting speed is about 1204. The limit of 1000 brings it down to roughly 17 points per
    // step.
    inPolygon->getPhysicsBody()->setVelocityLimit(1000);
    advance(3.0);
    // The border reaches 50 into the box: centres stay within 200 - 50 - 10 and 150 - 50 - 10.
    EXPECT_LE(std::fabs(inBox->getPositionX() - 300.f), 141.f);
    EXPECT_LE(std::fabs(inBox->getPositionY() - 300.f), 91.f);
    EXPECT_GT(inPolygon->getPositionX(), 600.f);
    EXPECT_LT(inPolygon->getPositionX(), 900.f);
    EXPECT_GT(inPolygon->getPositionY(), 100.f);
    EXPECT_LT(inPolygon->getPositionY(), 400.f);
    EXPECT_EQ(frame->getPosition(), Vec2(300, 300));
}

struct BadShapeCase {
    const char* name;
    // Returning the common base Ref lets shape and body factories share one table. The factory
    // runs inside the test, so its log lines land in that test's log.
    std::function<Ref*()> make;
};

std::ostream& operator<<(std::ostream& out, const BadShapeCase& c) {
    return out << c.name;
}

class BadShapeTest : public PhysicsTest, public ::testing::WithParamInterface<BadShapeCase> {};

TEST_P(BadShapeTest, GivesNullAndLogs) {
    EXPECT_EQ(GetParam().make(), nullptr);
    EXPECT_FALSE(logLines().empty());
}

const Vec2 kTwo[] = {{0, 0}, {10, 0}};
const Vec2 kInLine[] = {{0, 0}, {10, 0}, {20, 0}};
// Three points but no length: the chain is judged by its extent and not just by the number of
// points.
const Vec2 kRepeated[] = {{0, 0}, {0, 0}, {0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Physics, BadShapeTest,
    ::testing::Values(
        BadShapeCase{"PolygonOfTwoPoints", [] { return PhysicsShapePolygon::create(kTwo, 2); }},
        BadShapeCase{"PolygonOnOneLine", [] { return PhysicsShapePolygon::create(kInLine, 3); }},
        BadShapeCase{"NegativeRadius", [] { return PhysicsShapeCircle::create(-1); }},
        BadShapeCase{"RadiusNotANumber", [] { return PhysicsShapeCircle::create(std::nanf("")); }},
        BadShapeCase{"ChainOfOnePoint", [] { return PhysicsShapeEdgeChain::create(kTwo, 1); }},
        BadShapeCase{"ChainOfOneRepeatedPoint", [] { return PhysicsShapeEdgeChain::create(kRepeated, 3); }},
        BadShapeCase{"EdgePolygonOfTwoPoints", [] { return PhysicsShapeEdgePolygon::create(kTwo, 2); }},
        BadShapeCase{"NegativeBorder",
                     [] {
                         return PhysicsShapeEdgeSegment::create({0, 0}, {1, 1}, kWall, -2);
                     }},
        BadShapeCase{"NegativeDensity",
                     [] { return PhysicsShapeBox::create(Size(10, 10), PhysicsMaterial(-1, 0, 0)); }},
        BadShapeCase{"BodyOfNoPoints", [] { return PhysicsBody::createPolygon(nullptr, 0); }}),
    [](const ::testing::TestParamInfo<BadShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DefaultsMatchWhatTheGamesLeaveUnset) {
    // This scene is never run, so the values read below are the untouched defaults.
    Scene* other = Scene::createWithPhysics();
    PhysicsWorld* fresh = other->getPhysicsWorld();
    EXPECT_EQ(fresh->getGravity(), Vec2(0, -98));
    EXPECT_TRUE(fresh->isAutoStep());
    PhysicsBody* body = PhysicsBody::createCircle(5);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_TRUE(body->isEnabled());
    EXPECT_TRUE(body->isGravityEnabled());
    EXPECT_TRUE(body->isRotationEnabled());
    EXPECT_EQ(body->getCategoryBitmask(), kAllBits);
    EXPECT_EQ(body->getCollisionBitmask(), kAllBits);
    EXPECT_EQ(body->getContactTestBitmask(), 0);
    const PhysicsMaterial& m = body->getFirstShape()->getMaterial();
    EXPECT_EQ(m.density, 0.1f);
    EXPECT_EQ(m.restitution, 0.5f);
    EXPECT_EQ(m.friction, 0.5f);
    EXPECT_EQ(body->getFirstShape()->getBody(), body);
    // Only createWithPhysics gives a scene a world.
    EXPECT_EQ(Scene::create()->getPhysicsWorld(), nullptr);
}

TEST_F(PhysicsTest, AutoSteppingStaysWithTheWorldAndOnlyTheRunningSceneSteps) {
    world->setAutoStep(false);
    Node* game = Node::create();
    layer->addChild(game);
    // A node entering and leaving the scene must not switch automatic stepping back on.
    game->removeFromParentAndCleanup(true);
    EXPECT_FALSE(world->isAutoStep());
    world->setAutoStep(true);

    Node* mover = ball(Vec2(100, 100), Vec2(60, 0));
    Scene* over = Scene::create();
    Director::getInstance()->pushScene(over);
    step();  // the push happens here
    // Read after the push has taken effect, so that a last step of the covered scene is not
    // mistaken for one made while covered.
    const unsigned int steps = world->getStepCount();
    advance(1.0);
    EXPECT_EQ(world->getStepCount(), steps);
    Director::getInstance()->popScene();
    step();
    advance(1.0);
    // About sixty frames follow the return; 55 leaves slack for the change of scene. The ball
    // moves one point per step, which is where the bound of 155 comes from.
    EXPECT_GT(world->getStepCount(), steps + 55);
    EXPECT_GT(mover->getPositionX(), 155.f);
}

TEST_F(PhysicsTest, SceneCoveredByAPushedSceneKeepsItsBodiesAndJoints) {
    Node* a = ball(Vec2(100, 100), Vec2(0, 0));
    Node* b = ball(Vec2(200, 100), Vec2(0, 0));
    Node* gone = ball(Vec2(400, 400), Vec2(0, 0));
    world->addJoint(PhysicsJointPin::construct(a->getPhysicsBody(), b->getPhysicsBody(), Vec2(150, 100)));
    Director::getInstance()->pushScene(Scene::create());
    step();
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(world->getAllJoints().size(), 1u);
    // Being covered stops the scene but leaves its world intact, unlike removing a node, which
    // takes the body out.
    EXPECT_EQ(world->getAllBodies().size(), 3u);
    gone->retain();                          // kept out of the tree
    gone->removeFromParentAndCleanup(true);  // while the scene is covered

    Director::getInstance()->popScene();
    step(2);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(world->getAllJoints().size(), 1u);
    // The removal made while covered has to last: coming back must not bring in a body whose node
    // has left the tree.
    EXPECT_EQ(world->getAllBodies().size(), 2u);
    EXPECT_EQ(gone->getPhysicsBody()->getWorld(), nullptr);
    gone->release();
}

}  // namespace
