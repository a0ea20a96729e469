/*
 * Checks how touches, custom events and acceleration samples travel from the input router through
 * the event dispatcher to listeners on nodes of a running scene. Handlers built by the fixture
 * append strings such as "top:began:1" to a shared list, so a test drives fingers down, along and
 * up and then compares the list with the expected sequence. Cases that differ only in setup sit in
 * tables of a description plus a callable or flags, run by parameterized fixtures derived from the
 * common one. The tests cover offering order, claiming and swallowing, nodes out of sight, changes
 * made from inside handlers, lost claims, several fingers and listener bookkeeping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouch.h"
#include "engine/EventTouch.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchInput.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// A running scene, a recorder of handler calls and helpers to build listeners on named nodes.
class TouchDispatch : public testsupport::EngineTest {
public:  // the case tables build trees through these
    void SetUp() override {
        // The base set-up goes first, then the scene. The check that the scene is running matters
        // because nodes of a scene that isn't running get no touches, and without it the tests
        // expecting silence would pass for the wrong reason.
        EngineTest::SetUp();
        scene = runEmptyScene();
        ASSERT_TRUE(scene->isRunning());
    }

    // These accessors are static so that handlers which don't capture the fixture, and the case
    // tables outside the class, can use them too.
    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static InputRouter* input() { return InputRouter::getInstance(); }

    // A null parent leaves the node outside any tree, which the tests of unreachable or
    // late-entering nodes rely on. Children with the same z are told apart by the order in which
    // they were added.
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        if (parent) parent->addChild(node, z);
        return node;
    }

    // A one-by-one listener recording "name:phase:id"; began claims when `claim` says so.
    EventListenerTouchOneByOne* oneByOne(Node* node, const std::string& name, bool claim, bool swallow = false) {
        return oneByOneWith(node, name, [claim](Touch*) { return claim; }, swallow);
    }

    // With a null node the listener is built but not registered. The caller then registers it,
    // with a fixed priority or on a node later in the test.
    EventListenerTouchOneByOne* oneByOneWith(Node* node, const std::string& name, std::function<bool(Touch*)> claim,
                                             bool swallow = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The call is recorded before the claim is decided, so a refusing listener also leaves a
        // "began" entry. The order tests depend on this. The name and the claim function are
        // captured by value because the handler runs after this helper has returned.
        listener->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            record(name, "began", t);
            return claim(t);
        };
        listener->onTouchMoved = [this, name](Touch* t, Event*) { record(name, "moved", t); };
        listener->onTouchEnded = [this, name](Touch* t, Event*) { record(name, "ended", t); };
        listener->onTouchCancelled = [this, name](Touch* t, Event*) { record(name, "cancelled", t); };
        if (node) dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // An all-at-once listener recording "name:phase:id,id".
    EventListenerTouchAllAtOnce* allAtOnce(Node* node, const std::string& name) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds one handler per phase. The inner lambda keeps the phase as a bare pointer, so a
        // string literal, or something else that outlives the listener, must be passed.
        auto rec = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>& touches, Event*) {
                std::string ids;
                // Joins the ids in the order delivered, with a comma before each one but the
                // first: touches 7 and 8 give "7,8". One call adds one entry however many touches
                // it carries, so entries also show how touches were grouped.
                for (Touch* t : touches) ids += (ids.empty() ? "" : ",") + std::to_string(t->getId());
                calls.push_back(name + ":" + phase + ":" + ids);
            };
        };
        listener->onTouchesBegan = rec("began");
        listener->onTouchesMoved = rec("moved");
        listener->onTouchesEnded = rec("ended");
        listener->onTouchesCancelled = rec("cancelled");
        if (node) dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    void record(const std::string& name, const char* phase, Touch* t) {
        calls.push_back(name + ":" + phase + ":" + std::to_string(t->getId()));
    }

    // Only the calls of one phase, names only ("A", "B", ...).
    Names whoGot(const std::string& phase) const {
        Names names;
        for (const auto& call : calls) {
            // Splits at the first two colons. In "left:began:7" they are at 4 and 10, so the phase
            // is the 5 characters from position 5 and the name the first 4. A listener name must
            // therefore contain no colon.
            auto first = call.find(':');
            auto second = call.find(':', first + 1);
            if (call.substr(first + 1, second - first - 1) == phase) names.push_back(call.substr(0, first));
        }
        return names;
    }

    // The default points put the finger at (10, 10) when it goes down and at (20, 20) afterwards.
    // Listeners from these helpers don't test whether the point lies within their node, so the
    // position matters only where a test reads it.
    void down(int id, Vec2 p = {10, 10}) { touchBegin(id, p); }
    void move(int id, Vec2 p = {20, 20}) { touchMove(id, p); }
    void up(int id, Vec2 p = {20, 20}) { touchEnd(id, p); }
    void cancel(int id, Vec2 p = {20, 20}) { touchCancel(id, p); }
    // One whole touch from start to finish. Tests use it to show that a listener which got no
    // began stays silent in the later phases too.
    void drag(int id) {
        down(id);
        move(id);
        up(id);
    }

    Scene* scene = nullptr;
    // Entries in the order the handlers ran, across all listeners. Tests that check a second stage
    // clear it in between.
    Names calls;
};

// --- Order ------------------------------------------------------------------------------------

struct OrderCase {
    // Serves as failure text and, through caseName, as the test's name, so its letters and digits
    // must differ from those of the other cases in the same suite.
    const char* what;
    // Runs inside the test with the fixture and its running scene, adding the nodes and listeners
    // before the touch is sent.
    std::function<void(TouchDispatch&, Scene*)> build;
    Names expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the description instead
// of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class TouchOrder : public TouchDispatch, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrder, TouchGoesToWhatIsDrawnOnTopFirst) {
    GetParam().build(*this, scene);
    down(1);
    EXPECT_EQ(whoGot("began"), GetParam().expected) << GetParam().what;
}

// Test names from the cases' descriptions.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only letters, digits and underscores here, so other characters are
    // dropped and the next letter or digit is upper-cased: "equal z: later added first" becomes
    // "EqualZLaterAddedFirst".
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
        // The cast to unsigned char is required, since the character functions have undefined
        // behaviour for negative values other than EOF, and plain char may be signed.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

// Every listener refuses, so each is offered the touch and the order of offers shows.
const OrderCase orderCases[] = {
    {"higher z first",
     [](TouchDispatch& t, Scene* s) {
         // Added as low, high, mid, so neither the order of adding nor its reverse matches the
         // expected result. Only sorting by z gives it.
         t.oneByOne(t.addNode(s, "low", 1), "low", false);
         t.oneByOne(t.addNode(s, "high", 5), "high", false);
         t.oneByOne(t.addNode(s, "mid", 3), "mid", false);
     },
     {"high", "mid", "low"}},
    {"equal z: later added first",
     [](TouchDispatch& t, Scene* s) {
         // Both nodes have z 0. The later sibling is drawn over the earlier one and so is asked
         // first.
         t.oneByOne(t.addNode(s, "first"), "first", false);
         t.oneByOne(t.addNode(s, "second"), "second", false);
     },
     {"second", "first"}},
    {"a child is above its parent, a negative-z child below it",
     [](TouchDispatch& t, Scene* s) {
         Node* parent = t.addNode(s, "parent");
         t.oneByOne(parent, "parent", false);
         // The child at z -1 is drawn before its parent and is therefore asked after it, while the
         // child at z 0 counts as above the parent.
         t.oneByOne(t.addNode(parent, "under", -1), "under", false);
         t.oneByOne(t.addNode(parent, "over", 0), "over", false);
     },
     {"over", "parent", "under"}},
    {"a higher sibling and its subtree go before the children of a lower one",
     [](TouchDispatch& t, Scene* s) {
         Node* lower = t.addNode(s, "lower", 0);
         Node* upper = t.addNode(s, "upper", 1);
         // The z of 100 ranks this node only among the children of its own parent. Between the
         // branches, 1 against 0 decides, so "upper" is still asked before "lowerChild".
         t.oneByOne(t.addNode(lower, "lowerChild", 100), "lowerChild", false);
         t.oneByOne(upper, "upper", false);
         t.oneByOne(lower, "lower", false);
     },
     {"upper", "lowerChild", "lower"}},
    {"z changed at run time",
     [](TouchDispatch& t, Scene* s) {
         Node* a = t.addNode(s, "a", 2);
         Node* b = t.addNode(s, "b", 1);
         t.oneByOne(a, "a", false);
         t.oneByOne(b, "b", false);
         // The change from 1 to 3 comes after both listeners are registered, so an order worked
         // out at registration would be stale. The dispatcher has to take the new z into account
         // by the next touch.
         b->setLocalZOrder(3);
     },
     {"b", "a"}},
    {"fixed priorities: negative before the scene graph, positive after",
     [](TouchDispatch& t, Scene* s) {
         // Made without a node so that they can be given a fixed priority below. They are
         // registered as 2, -1, 1, which shows that the number and not the registration order
         // sorts them.
         auto* late = t.oneByOne(nullptr, "fixed+2", false);
         auto* early = t.oneByOne(nullptr, "fixed-1", false);
         auto* later = t.oneByOne(nullptr, "fixed+1", false);
         TouchDispatch::dispatcher()->addEventListenerWithFixedPriority(late, 2);
         TouchDispatch::dispatcher()->addEventListenerWithFixedPriority(early, -1);
         TouchDispatch::dispatcher()->addEventListenerWithFixedPriority(later, 1);
         t.oneByOne(t.addNode(s, "node"), "node", false);
     },
     {"fixed-1", "node", "fixed+1", "fixed+2"}},
    {"listeners of one node in order of registration",
     [](TouchDispatch& t, Scene* s) {
         // Within one node the earlier registration goes first, the reverse of the rule for
         // sibling nodes with equal z.
         Node* node = t.addNode(s, "node");
         t.oneByOne(node, "one", false);
         t.oneByOne(node, "two", false);
     },
     {"one", "two"}},
    {"one order for one-by-one and all-at-once listeners",
     [](TouchDispatch& t, Scene* s) {
         // The kinds alternate by depth. A dispatcher that served all listeners of one kind before
         // the other would put "middle" first or last instead of between the two.
         t.allAtOnce(t.addNode(s, "bottom", 0), "bottom");
         t.oneByOne(t.addNode(s, "middle", 1), "middle", false);
         t.allAtOnce(t.addNode(s, "top", 2), "top");
     },
     {"top", "middle", "bottom"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TouchOrder, ::testing::ValuesIn(orderCases), caseName<OrderCase>);

// --- Claims and swallowing --------------------------------------------------------------------

TEST_F(TouchDispatch, ClaimOnBeganAloneBringsMovedEndedAndCancelled) {
    // No listener here swallows, so each touch is offered to all three. The refuser gets a began
    // for both touches and nothing else, while the two claimers share the later phases in the same
    // top-down order.
    oneByOne(addNode(scene, "refuser", 3), "refuser", false);
    oneByOne(addNode(scene, "claimer", 2), "claimer", true);
    oneByOne(addNode(scene, "also", 1), "also", true);

    drag(1);
    down(2);
    cancel(2);

    EXPECT_EQ(calls, (Names{"refuser:began:1", "claimer:began:1", "also:began:1", "claimer:moved:1", "also:moved:1",
                            "claimer:ended:1", "also:ended:1", "refuser:began:2", "claimer:began:2", "also:began:2",
                            "claimer:cancelled:2", "also:cancelled:2"}));
}

// The flags describe the topmost listener: whether it claims, whether it is set to swallow, and
// whether the listeners beneath should then see the touch. The last is false only when the first
// two are both true.
struct SwallowCase {
    const char* what;
    bool claims;
    bool swallows;
    bool lowerSees;
};
void PrintTo(const SwallowCase& c, std::ostream* os) { *os << c.what; }

class TouchSwallow : public TouchDispatch, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(TouchSwallow, OnlyASwallowingClaimHidesTheTouchFromEverythingBelow) {
    const auto& c = GetParam();
    oneByOne(addNode(scene, "top", 3), "top", c.claims, c.swallows);
    // One lower listener of each kind, since swallowing has to hide the touch from both.
    oneByOne(addNode(scene, "single", 2), "single", true);
    allAtOnce(addNode(scene, "all", 1), "all");

    drag(1);

    const Names lower = c.lowerSees ? Names{"single", "all"} : Names{};
    for (const char* phase : {"moved", "ended"}) {
        Names got = whoGot(phase);
        // The top listener also gets moved and ended when it claims, and it isn't what this loop
        // checks, so its entries are taken out before the comparison.
        got.erase(std::remove(got.begin(), got.end(), "top"), got.end());
        EXPECT_EQ(got, lower) << phase;
    }
    Names began = whoGot("began");
    // The extra one is the top listener's own began, recorded whether or not it claims. The total
    // is 1 for the swallowing claim and 3 in the other cases.
    EXPECT_EQ(began.size(), lower.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchSwallow,
                         ::testing::Values(SwallowCase{"swallowing claim", true, true, false},
                                           SwallowCase{"claim without swallowing", true, false, true},
                                           SwallowCase{"swallowing listener that refuses", false, true, true},
                                           SwallowCase{"plain refusal", false, false, true}),
                         caseName<SwallowCase>);

TEST_F(TouchDispatch, ClaimerStillGetsLaterPhasesOfItsSwallowedTouch) {
    oneByOne(addNode(scene, "top", 3), "top", true, true);
    allAtOnce(addNode(scene, "all", 1), "all");
    drag(1);
    // The all-at-once listener is missing from every phase: having had no began for this touch, it
    // gets no moved or ended either.
    EXPECT_EQ(calls, (Names{"top:began:1", "top:moved:1", "top:ended:1"}));
}

// The observer hears who took a touch as it began: claimers, a listener that went away in its
// own began (a game switching its touches off at the tap it waited for), all-at-once
// listeners; not the listeners that refused, and nothing of the later phases.
TEST_F(TouchDispatch, TheTouchTakenObserverHearsEveryListenerThatTookABegan) {
    Node* leaver = addNode(scene, "leaver", 4);
    auto* leaving = EventListenerTouchOneByOne::create();
    // Swallowing is on, yet the listeners below still take the touch, because this one is no
    // longer registered when its began returns.
    leaving->setSwallowTouches(true);
    // It says no, as a game that switches its touches off at the tap it waited for may.
    leaving->onTouchBegan = [leaving](Touch*, Event*) {
        dispatcher()->removeEventListener(leaving);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(leaving, leaver);
    Node* top = addNode(scene, "top", 3);
    Node* refuser = addNode(scene, "refuser", 2);
    Node* all = addNode(scene, "all", 1);
    oneByOne(top, "top", true);
    oneByOne(refuser, "refuser", false);
    allAtOnce(all, "all");
    // Has no node, so the observer is told of it with a null node. Priority 1 puts it after the
    // scene graph and so last among the takers.
    auto* fixed = oneByOne(nullptr, "fixed", true);
    dispatcher()->addEventListenerWithFixedPriority(fixed, 1);
    std::vector<Node*> takers;
    dispatcher()->setTouchTakenObserver([&](Touch*, Node* node) { takers.push_back(node); });
    drag(1);
    // The leaver counts as a taker although it returned false, and the refuser is left out. The
    // drag also sent a move and an end, but each taker appears once.
    EXPECT_EQ(takers, (std::vector<Node*>{leaver, top, all, nullptr}));
    // The observer holds a reference to the local vector, so it must be taken off before the
    // vector goes out of scope. The second drag still finds willing claimers, and the size staying
    // at 4 shows that nobody is being told any more.
    dispatcher()->setTouchTakenObserver(nullptr);
    drag(2);
    EXPECT_EQ(takers.size(), 4u);
}

// A button that goes away, hides or switches off in its own began: the touch goes on downwards.
struct SelfRemovalCase {
    const char* what;
    // Receives both the listener and its node, and each case uses the one it needs. It runs inside
    // the listener's own began handler.
    std::function<void(EventListener*, Node*)> remove;
};
void PrintTo(const SelfRemovalCase& c, std::ostream* os) { *os << c.what; }

class TouchSelfRemoval : public TouchDispatch, public ::testing::WithParamInterface<SelfRemovalCase> {};

TEST_P(TouchSelfRemoval, ListenerRemovedInItsOwnBeganDoesNotSwallow) {
    // The holder gives the button a parent other than the scene, so the case that hides the parent
    // doesn't hide the lower listeners along with it.
    Node* button = addNode(addNode(scene, "holder", 5), "button");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, listener, button](Touch* t, Event*) {
        record("button", "began", t);
        GetParam().remove(listener, button);
        // Claiming with swallowing on would normally end the touch here. Since the listener or its
        // node has just become unable to receive touches, the claim must not count and the touch
        // must carry on to the listeners below.
        return true;
    };
    listener->onTouchMoved = [this](Touch* t, Event*) { record("button", "moved", t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { record("button", "ended", t); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    oneByOne(addNode(scene, "single", 2), "single", true);
    allAtOnce(addNode(scene, "layer", 1), "layer");

    drag(1);

    EXPECT_EQ(calls, (Names{"button:began:1", "single:began:1", "layer:began:1", "single:moved:1", "layer:moved:1",
                            "single:ended:1", "layer:ended:1"}))
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchSelfRemoval,
    ::testing::Values(
        SelfRemovalCase{"listener removed",
                        [](EventListener* l, Node*) { Director::getInstance()->getEventDispatcher()->removeEventListener(l); }},
        SelfRemovalCase{"node removed with clean-up", [](EventListener*, Node* n) { n->removeFromParent(); }},
        SelfRemovalCase{"all listeners of the node removed",
                        [](EventListener*, Node* n) {
                            Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(n);
                        }},
        SelfRemovalCase{"node removed without clean-up",
                        [](EventListener*, Node* n) {
                            // Removal gives up the parent's reference while the node's handler is
                            // still running. The extra reference keeps the node alive through it,
                            // and autorelease hands that reference back later instead of at once.
                            n->retain();
                            n->removeFromParentAndCleanup(false);
                            n->autorelease();
                        }},
        SelfRemovalCase{"node hidden", [](EventListener*, Node* n) { n->setVisible(false); }},
        SelfRemovalCase{"parent hidden", [](EventListener*, Node* n) { n->getParent()->setVisible(false); }},
        SelfRemovalCase{"listener disabled", [](EventListener* l, Node*) { l->setEnabled(false); }}),
    caseName<SelfRemovalCase>);

TEST_F(TouchDispatch, StopPropagationKeepsTheEventFromLowerListeners) {
    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->onTouchBegan = [this](Touch* t, Event* e) {
        record("blocker", "began", t);
        // Stops this dispatch for both kinds of listener, even though the blocker neither claims
        // nor swallows. The lower listeners then have no began for touch 1, so the rest of the
        // drag passes them by as well.
        e->stopPropagation();
        return false;  // blocks without claiming
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(blocker, addNode(scene, "blocker", 3));
    oneByOne(addNode(scene, "single", 2), "single", true);
    allAtOnce(addNode(scene, "all", 1), "all");

    drag(1);
    EXPECT_EQ(calls, (Names{"blocker:began:1"}));

    // The next touch starts afresh: stopping is per dispatch.
    dispatcher()->removeEventListener(blocker);
    calls.clear();
    down(2);
    EXPECT_EQ(whoGot("began"), (Names{"single", "all"}));
}

TEST_F(TouchDispatch, CurrentTargetIsTheListenersNode) {
    Node* node = addNode(scene, "node");
    std::vector<Node*> targets;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event* e) {
        targets.push_back(e->getCurrentTarget());
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    auto* fixed = EventListenerTouchOneByOne::create();
    fixed->onTouchBegan = [&](Touch*, Event* e) {
        targets.push_back(e->getCurrentTarget());
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(fixed, 1);
    down(1);
    // A listener with a fixed priority belongs to no node, so its current target is null. It comes
    // second because priority 1 runs after the scene graph.
    EXPECT_EQ(targets, (std::vector<Node*>{node, nullptr}));
}

// --- Who gets nothing -------------------------------------------------------------------------

struct DeafCase {
    const char* what;
    // Returns the node to listen on, placed so that it must get nothing.
    std::function<Node*(TouchDispatch&, Scene*)> place;
};
void PrintTo(const DeafCase& c, std::ostream* os) { *os << c.what; }

class TouchDeaf : public TouchDispatch, public ::testing::WithParamInterface<DeafCase> {};

TEST_P(TouchDeaf, ListenersOfNodesOutOfSightGetNoTouches) {
    Node* node = GetParam().place(*this, scene);
    oneByOne(node, "one", true);
    allAtOnce(node, "all");
    // A control that lies beneath everything else. Its single entry proves that the touch was
    // dispatched at all, so the silence of the tested node means something. It refuses, which is
    // why there are no later entries.
    auto* below = addNode(scene, "below", -10);
    oneByOne(below, "below", false);

    drag(1);
    EXPECT_EQ(calls, (Names{"below:began:1"})) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchDeaf,
    ::testing::Values(
        DeafCase{"hidden node",
                 [](TouchDispatch& t, Scene* s) {
                     Node* n = t.addNode(s, "n");
                     n->setVisible(false);
                     return n;
                 }},
        DeafCase{"hidden ancestor",
                 [](TouchDispatch& t, Scene* s) {
                     Node* parent = t.addNode(s, "parent");
                     parent->setVisible(false);
                     // The hidden node is two levels up. Neither "middle" nor "n" is hidden
                     // itself, so the whole chain of ancestors has to be considered.
                     return t.addNode(t.addNode(parent, "middle"), "n");
                 }},
        DeafCase{"node never added to the scene", [](TouchDispatch& t, Scene*) { return t.addNode(nullptr, "n"); }},
        DeafCase{"node of a scene that is not running",
                 [](TouchDispatch& t, Scene*) {
                     Scene* other = Scene::create();
                     return t.addNode(other, "n");
                 }},
        DeafCase{"node removed without clean-up and kept",
                 [](TouchDispatch& t, Scene* s) {
                     Node* n = t.addNode(s, "n");
                     // Keeps the node alive once the scene lets go of it, because the test goes on
                     // to register listeners on the returned pointer. The autorelease balances
                     // this retain.
                     n->retain();
                     n->removeFromParentAndCleanup(false);
                     n->autorelease();
                     return n;
                 }}),
    caseName<DeafCase>);

TEST_F(TouchDispatch, ListenerWaitsForItsNodeToEnterAndToBeShown) {
    Node* node = addNode(nullptr, "n");
    // Registering on a node that has no parent yet is allowed. The listener stays registered but
    // silent until the node is both in the running scene and visible, and touches that began
    // earlier aren't delivered afterwards.
    oneByOne(node, "n", false);
    down(1);
    EXPECT_TRUE(calls.empty());

    scene->addChild(node);
    node->setVisible(false);
    down(2);
    EXPECT_TRUE(calls.empty());

    node->setVisible(true);
    down(3);
    EXPECT_EQ(calls, (Names{"n:began:3"}));
}

TEST_F(TouchDispatch, NodeMovedAwayWithoutCleanupGetsItsListenersBackWhenAddedElsewhere) {
    Node* a = addNode(scene, "a");
    Node* b = addNode(scene, "b");
    Node* n = addNode(a, "n");
    oneByOne(n, "n", false);
    // The node would otherwise lose its parent's reference before the new parent takes one. Once
    // it has been added to the second parent, this reference can be released.
    n->retain();
    // Passing false keeps the node's listeners registered. Removal with clean-up would drop them,
    // and the node would come back deaf.
    n->removeFromParentAndCleanup(false);
    b->addChild(n);
    n->release();
    down(1);
    EXPECT_EQ(calls, (Names{"n:began:1"}));
}

TEST_F(TouchDispatch, PausedDirectorStillDispatchesTouches) {
    oneByOne(addNode(scene, "button"), "button", true, true);
    director()->pause();
    drag(1);
    // Resumed before the check, so the shared director isn't left paused whatever the outcome.
    director()->resume();
    EXPECT_EQ(calls, (Names{"button:began:1", "button:moved:1", "button:ended:1"}));
}

TEST_F(TouchDispatch, PausedNodeKeepsItsListeners) {
    Node* node = addNode(scene, "n");
    oneByOne(node, "n", false);
    // Pausing a node doesn't silence its touch listeners, unlike hiding it or taking it out of the
    // scene.
    node->pause();
    down(1);
    EXPECT_EQ(calls, (Names{"n:began:1"}));
}

TEST_F(TouchDispatch, DisabledListenerGetsNothingUntilEnabled) {
    auto* listener = oneByOne(addNode(scene, "n"), "n", false);
    listener->setEnabled(false);
    // This touch is lost to the disabled listener and not kept for later: after enabling, only
    // touch 2 shows up.
    down(1);
    listener->setEnabled(true);
    down(2);
    EXPECT_EQ(calls, (Names{"n:began:2"}));
}

// --- Changes during a dispatch ----------------------------------------------------------------

TEST_F(TouchDispatch, ListenerAddedDuringADispatchSeesOnlyLaterTouches) {
    Node* top = addNode(scene, "top", 5);
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](Touch* t, Event*) {
        record("adder", "began", t);
        // Only the first touch adds listeners. Without this condition the second one would add
        // another pair. Both new listeners sit above the adder, at z 5 and z 10.
        if (t->getId() == 1) {
            oneByOne(top, "added", true);
            allAtOnce(addNode(scene, "newAll", 10), "newAll");
        }
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, addNode(scene, "adderNode", 1));

    drag(1);
    down(2);
    // During touch 1 the newcomers get nothing, not even its move and end. Touch 2 then finds them
    // in their proper places by z: 10, 5, 1.
    EXPECT_EQ(calls, (Names{"adder:began:1", "newAll:began:2", "added:began:2", "adder:began:2"}));
}

TEST_F(TouchDispatch, ListenerRemovedByAnotherDuringADispatchGetsNothingMore) {
    auto* lower = oneByOne(addNode(scene, "lower", 1), "lower", false);
    auto* upper = EventListenerTouchOneByOne::create();
    upper->onTouchBegan = [&](Touch* t, Event*) {
        record("upper", "began", t);
        // A removal takes effect within the current dispatch, unlike an addition. The lower
        // listener was already due to be asked, and must be dropped before its turn comes.
        dispatcher()->removeEventListener(lower);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(upper, addNode(scene, "upper", 2));
    down(1);
    EXPECT_EQ(calls, (Names{"upper:began:1"}));
}

TEST_F(TouchDispatch, NodeHiddenByAHigherHandlerIsSkippedInTheSameDispatch) {
    Node* lower = addNode(scene, "lower", 1);
    oneByOne(lower, "lower", false);
    auto* upper = EventListenerTouchOneByOne::create();
    upper->onTouchBegan = [&](Touch* t, Event*) {
        record("upper", "began", t);
        // Visibility has to be judged when a listener's turn comes. A list of visible nodes drawn
        // up at the start of the dispatch would still include this one.
        lower->setVisible(false);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(upper, addNode(scene, "upper", 2));
    down(1);
    EXPECT_EQ(calls, (Names{"upper:began:1"}));
}

TEST_F(TouchDispatch, HandlerMayRemoveItsNodeAndDropTheLastReference) {
    Node* piece = addNode(scene, "piece");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this, piece](Touch* t, Event*) {
        piece->removeFromParent();  // the scene held the only reference
        // Destroys what was released by the removal while its handler is still on the stack. The
        // next line reads the captured fixture pointer and the touch, so the dispatcher has to
        // hold on to both the listener and the touch until the handler returns.
        AutoreleasePool::instance().clear();
        record("piece", "ended", t);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, piece);
    // Drops the references that the create calls left in the pool, so that the scene is the node's
    // only owner when the drag starts.
    AutoreleasePool::instance().clear();
    drag(1);
    EXPECT_EQ(calls, (Names{"piece:ended:1"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchDispatch, HandlersMayDispatchFurtherEvents) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event*) {
        record("outer", "began", t);
        // The nested touch runs through the whole dispatch before touch 1 has been claimed. The id
        // check keeps the handler from nesting without end.
        if (t->getId() == 1) down(2);  // a nested touch from inside a handler
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene, "n"));
    down(1);
    up(1);
    up(2);
    EXPECT_EQ(calls, (Names{"outer:began:1", "outer:began:2"}));
    // Both claims were kept apart despite the nesting, and each end released its own. If the inner
    // dispatch had disturbed the outer one, a claim would be left over here.
    EXPECT_TRUE(listener->getClaimedTouches().empty());
}

// --- Claims lost --------------------------------------------------------------------------------

struct ClaimLostCase {
    const char* what;
    // Called between two moves of a touch that the listener has already claimed, and outside any
    // dispatch.
    std::function<void(EventListener*, Node*)> takeAway;
};
void PrintTo(const ClaimLostCase& c, std::ostream* os) { *os << c.what; }

class TouchClaimLost : public TouchDispatch, public ::testing::WithParamInterface<ClaimLostCase> {};

TEST_P(TouchClaimLost, ClaimedTouchWhoseListenerGoesAwayReachesNoOneElse) {
    Node* piece = addNode(scene, "piece", 2);
    auto* claimer = oneByOne(piece, "piece", true, true);
    oneByOne(addNode(scene, "under", 1), "under", true);
    allAtOnce(scene, "scene");

    down(1);
    move(1);
    // The claim was a swallowing one, so the listeners below never had a began for this touch.
    // After the claimer goes, its remaining phases are delivered to nobody and aren't passed down
    // halfway through.
    GetParam().takeAway(claimer, piece);
    move(1);
    up(1);

    EXPECT_EQ(calls, (Names{"piece:began:1", "piece:moved:1"})) << GetParam().what;
    // The claimer is read here after its removal, so nothing before this line may clear the
    // autorelease pool, which could destroy it. The end of the touch must release the claim even
    // though no handler was called.
    EXPECT_TRUE(claimer->getClaimedTouches().empty()) << "the finished touch is let go";

    // Later touches go to what is left.
    calls.clear();
    down(2);
    EXPECT_EQ(whoGot("began"), (Names{"under", "scene"})) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchClaimLost,
    ::testing::Values(
        ClaimLostCase{"listener removed",
                      [](EventListener* l, Node*) { Director::getInstance()->getEventDispatcher()->removeEventListener(l); }},
        ClaimLostCase{"node removed with clean-up", [](EventListener*, Node* n) { n->removeFromParent(); }},
        ClaimLostCase{"node removed without clean-up",
                      [](EventListener*, Node* n) { n->removeFromParentAndCleanup(false); }}),
    caseName<ClaimLostCase>);

TEST_F(TouchDispatch, AllAtOnceListenerGetsLaterPhasesOnlyOfTouchesWhoseBeganItGot) {
    // Left unregistered on purpose, so that finger 1 goes down before the listener can hear it.
    auto* all = allAtOnce(nullptr, "all");
    down(1);
    dispatcher()->addEventListenerWithSceneGraphPriority(all, addNode(scene, "n"));
    move(1);
    down(2);
    // The event carries both fingers, but the listener is handed only finger 2, the one whose
    // began it received. The entry reads "all:moved:2" and not "all:moved:1,2".
    input()->touchesMoved({1, 2}, {{1, 1}, {2, 2}});
    input()->touchesEnded({1, 2}, {{1, 1}, {2, 2}});
    EXPECT_EQ(calls, (Names{"all:began:2", "all:moved:2", "all:ended:2"}));
}

// --- Several fingers ----------------------------------------------------------------------------

TEST_F(TouchDispatch, TwoFingersAtOnceAreClaimedPerFinger) {
    // The left half claims fingers that start left of x = 100, one at a time; the right half
    // claims the others.
    bool leftHeld = false;
    auto* left = oneByOneWith(
        addNode(scene, "left", 2), "left",
        [&](Touch* t) {
            if (leftHeld || t->getLocation().x >= 100) return false;  // a second finger is refused
            leftHeld = true;
            return true;
        },
        true);
    // Replaces the helper's handler, so it has to make the record itself. Clearing the flag lets
    // the left half accept a finger again.
    left->onTouchEnded = [&](Touch* t, Event*) {
        record("left", "ended", t);
        leftHeld = false;
    };
    oneByOneWith(addNode(scene, "right", 1), "right", [](Touch* t) { return t->getLocation().x >= 100; }, true);
    allAtOnce(scene, "scene");

    // Finger 7 at x = 10 is taken by the left half, finger 8 at x = 150 is on the wrong side, and
    // finger 9 at x = 20 finds the left half busy. A listener is offered all fingers of the event
    // before the next listener gets any, hence the three left entries in a row.
    input()->touchesBegan({7, 8, 9}, {{10, 10}, {150, 10}, {20, 10}});
    input()->touchesMoved({7, 8, 9}, {{11, 10}, {151, 10}, {21, 10}});
    input()->touchesEnded({7}, {{12, 10}});
    input()->touchesEnded({8, 9}, {{152, 10}, {22, 10}});

    EXPECT_EQ(calls, (Names{// began: left takes 7, refuses 8 (right side) and 9 (second finger)
                            "left:began:7", "left:began:8", "left:began:9", "right:began:8", "right:began:9",
                            "scene:began:9",
                            // moved: each finger to its claimer; the unclaimed one to the layer
                            "left:moved:7", "right:moved:8", "scene:moved:9",
                            "left:ended:7", "right:ended:8", "scene:ended:9"}));
}

TEST_F(TouchDispatch, ListenerRemovedWhileHandlingOneFingerIsNotOfferedTheNext) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        record("once", "began", t);
        // The listener is gone after finger 1, so it isn't asked about finger 2 of the same event.
        // Its claim doesn't count either, and the scene's listener still gets both fingers in one
        // call.
        dispatcher()->removeEventListener(listener);
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene, "n", 1));
    allAtOnce(scene, "scene");
    input()->touchesBegan({1, 2}, {{0, 0}, {5, 5}});
    EXPECT_EQ(calls, (Names{"once:began:1", "scene:began:1,2"}));
}

TEST_F(TouchDispatch, AllAtOnceGetsTheTouchesOfOneEventInOneCallInOrder) {
    allAtOnce(scene, "scene");
    // The ids are deliberately not ascending, and the move lists them the other way round. Each
    // entry must follow the order of its own event, not a sorted one or the order in which the
    // fingers went down.
    input()->touchesBegan({3, 1}, {{0, 0}, {5, 5}});
    input()->touchesMoved({1, 3}, {{6, 6}, {1, 1}});
    input()->touchesCancelled({3, 1}, {{0, 0}, {5, 5}});
    EXPECT_EQ(calls, (Names{"scene:began:3,1", "scene:moved:1,3", "scene:cancelled:3,1"}));
    EXPECT_TRUE(input()->getLiveTouchIds().empty());
}

// --- Touch object and locations -----------------------------------------------------------------

TEST_F(TouchDispatch, TouchKeepsStartPreviousAndDeltaThroughItsPhases) {
    // The points are stored as copies because the same touch object serves all phases and its
    // values change with each one. Reading them after the drag would show only the final state.
    struct Seen {
        Touch* touch;
        Vec2 location, previous, start, delta;
    };
    std::vector<Seen> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    auto note = [&](Touch* t, Event*) {
        seen.push_back({t, t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()});
    };
    // The began handler must return true, or the touch wouldn't be claimed and no further phases
    // would arrive to be noted.
    listener->onTouchBegan = [note](Touch* t, Event* e) {
        note(t, e);
        return true;
    };
    listener->onTouchMoved = note;
    listener->onTouchEnded = note;
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene, "n"));

    down(4, {100, 200});
    move(4, {110, 190});
    move(4, {130, 150});
    up(4, {131, 150});

    ASSERT_EQ(seen.size(), 4u);
    // The null touch pointers are fillers and aren't compared. Each delta is the location minus
    // the previous one: from (100, 200) to (110, 190) is (10, -10), and from there to (130, 150)
    // is (20, -40). The start never changes.
    const Seen expected[] = {
        {nullptr, {100, 200}, {100, 200}, {100, 200}, {0, 0}},
        {nullptr, {110, 190}, {100, 200}, {100, 200}, {10, -10}},
        {nullptr, {130, 150}, {110, 190}, {100, 200}, {20, -40}},
        {nullptr, {131, 150}, {130, 150}, {100, 200}, {1, 0}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].touch, seen[0].touch) << "same object in every phase";
        EXPECT_EQ(seen[i].location, expected[i].location) << i;
        EXPECT_EQ(seen[i].previous, expected[i].previous) << i;
        EXPECT_EQ(seen[i].start, expected[i].start) << i;
        EXPECT_EQ(seen[i].delta, expected[i].delta) << i;
    }
}

TEST_F(TouchDispatch, ViewPointsAreConvertedToWorldPoints) {
    Vec2 world, view;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        world = t->getLocation();
        view = t->getLocationInView();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene, "n"));
    const Vec2 viewPoint(40, 30);
    input()->touchesBeganInView({1}, {viewPoint});
    // The world point must equal the director's own conversion exactly, while the view point read
    // back from the touch is allowed a tolerance of 0.001.
    EXPECT_EQ(world, director()->convertToGL(viewPoint));
    EXPECT_TRUE(view.fuzzyEquals(viewPoint, 1e-3f));
}

TEST_F(TouchDispatch, InputRouterIgnoresUnknownFingersAndClosesAFingerThatBeganTwice) {
    oneByOne(addNode(scene, "n"), "n", true);
    // Finger 5 never went down, so its move and end are dropped before any listener hears of them.
    move(5);
    up(5);
    EXPECT_TRUE(calls.empty());

    down(1);
    // A second down of a live finger first cancels the old touch and then begins a new one. The
    // claimer thus sees a properly closed touch, and the id is listed as live only once.
    down(1);
    EXPECT_EQ(calls, (Names{"n:began:1", "n:cancelled:1", "n:began:1"}));
    EXPECT_EQ(input()->getLiveTouchIds(), (std::vector<int>{1}));

    input()->cancelAllTouches();
    EXPECT_EQ(calls.back(), "n:cancelled:1");
    EXPECT_TRUE(input()->getLiveTouchIds().empty());
}

TEST_F(TouchDispatch, MismatchedIdsAndPointsUseTheCommonPart) {
    allAtOnce(scene, "scene");
    // Three ids come with one point, so only the first id has a partner and becomes a touch. The
    // other two are left out and the mismatch is logged.
    input()->touchesBegan({1, 2, 3}, {{0, 0}});
    EXPECT_EQ(calls, (Names{"scene:began:1"}));
    EXPECT_TRUE(logContains("3 touch ids but 1 points"));
}

// --- Bookkeeping --------------------------------------------------------------------------------

TEST_F(TouchDispatch, RemovingANodeWithCleanupRemovesTheListenersOfItsSubtree) {
    Node* parent = addNode(scene, "parent");
    Node* child = addNode(parent, "child");
    oneByOne(parent, "parent", false);
    oneByOne(child, "child", false);
    allAtOnce(child, "childAll");
    // Counts just the listeners on the child itself. The total of 3 on the next line also includes
    // the parent's, and removing the parent must bring it down to 0.
    EXPECT_EQ(dispatcher()->getListenersForTarget(child).size(), 2u);
    EXPECT_EQ(dispatcher()->getListenerCount(), 3u);
    parent->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchDispatch, RegistrationRules) {
    auto* listener = oneByOne(addNode(scene, "n"), "n", false);
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode()->getName(), "n");
    // Refused with a log message, and the first registration stays as it was: the count remains 1
    // and the touch below is recorded once.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);  // already registered
    auto* fixed = oneByOne(nullptr, "fixed", false);
    dispatcher()->addEventListenerWithFixedPriority(fixed, 0);  // 0 is the scene graph's
    EXPECT_FALSE(fixed->isRegistered());
    EXPECT_TRUE(logContains("listener is already registered"));
    EXPECT_TRUE(logContains("fixed priority 0"));
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    down(1);
    EXPECT_EQ(calls, (Names{"n:began:1"}));

    dispatcher()->removeEventListener(listener);
    dispatcher()->removeEventListener(listener);  // a second removal is harmless
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchDispatch, ListenerWithoutHandlersIsHarmless) {
    // Its handlers are empty, and calling an empty std::function throws std::bad_function_call.
    // The dispatcher therefore has to test a handler before it calls it.
    auto* bare = EventListenerTouchOneByOne::create();
    bare->setSwallowTouches(true);
    dispatcher()->addEventListenerWithSceneGraphPriority(bare, addNode(scene, "bare", 2));
    auto* noCancel = EventListenerTouchOneByOne::create();
    noCancel->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(noCancel, addNode(scene, "noCancel", 1));
    dispatcher()->addEventListenerWithSceneGraphPriority(EventListenerTouchAllAtOnce::create(), scene);
    down(1);
    cancel(1);
    // The claim must be released on cancel although there is no cancel handler to call.
    EXPECT_TRUE(noCancel->getClaimedTouches().empty());
}

// --- Custom events and acceleration -------------------------------------------------------------

TEST_F(TouchDispatch, CustomEventsReachListenersOfTheirNameWithTheUserData) {
    std::vector<std::string> got;
    // Passed by address and read inside the dispatch, which runs the handlers before it returns,
    // so a local variable lives long enough.
    int payload = 5;
    dispatcher()->addCustomEventListener("score", [&](EventCustom* e) {
        got.push_back("score:" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    // This form of handler also receives the listener. The general event can be cast down because
    // the listener hears only custom events of its name.
    dispatcher()->addCustomEventListener("other", [&](EventListenerCustom* l, Event* e) {
        got.push_back("other:" + l->getEventName() + ":" + static_cast<EventCustom*>(e)->getEventName());
    });
    auto* onNode = EventListenerCustom::create("score", [&](EventCustom*) { got.push_back("node"); });
    dispatcher()->addEventListenerWithSceneGraphPriority(onNode, addNode(scene, "n"));

    dispatcher()->dispatchCustomEvent("score", &payload);
    dispatcher()->dispatchCustomEvent("other");
    // Nobody listens to this name, so nothing happens. The user data is merely a number in the
    // shape of a pointer and is never dereferenced.
    dispatcher()->dispatchCustomEvent("nobody listens", reinterpret_cast<void*>(static_cast<intptr_t>(12306)));
    // The listener on the node was registered last but is called first, since the scene graph goes
    // before the listeners added by name alone.
    EXPECT_EQ(got, (std::vector<std::string>{"node", "score:5", "other:other:other"}));

    got.clear();
    // Removes by name whatever the kind of registration: both the plain listener and the one on
    // the node fall silent, while "other" keeps working.
    dispatcher()->removeCustomEventListeners("score");
    dispatcher()->dispatchCustomEvent("score", &payload);
    dispatcher()->dispatchCustomEvent("other");
    EXPECT_EQ(got, (std::vector<std::string>{"other:other:other"}));
}

TEST_F(TouchDispatch, CustomListenerMayRemoveItselfAndCarriesAnyPointerValue) {
    std::vector<intptr_t> got;
    EventListenerCustom* self = nullptr;
    // The variable is captured by reference because it is assigned only when this call returns. A
    // capture by value would hold the null pointer from before.
    self = dispatcher()->addCustomEventListener("PROGESS", [&](EventCustom* e) {
        got.push_back(reinterpret_cast<intptr_t>(e->getUserData()));
        dispatcher()->removeEventListener(self);
    });
    dispatcher()->dispatchCustomEvent("PROGESS", reinterpret_cast<void*>(static_cast<intptr_t>(12306)));
    dispatcher()->dispatchCustomEvent("PROGESS", nullptr);
    // Only the value of the first dispatch is there. The listener removed itself while handling
    // it, so the second found no one, and the number came through the pointer unchanged.
    EXPECT_EQ(got, (std::vector<intptr_t>{12306}));
}

TEST_F(TouchDispatch, AccelerationReachesListenersOnlyWhileTheAccelerometerIsOn) {
    std::vector<Acceleration> samples;
    auto* listener =
        EventListenerAcceleration::create([&](Acceleration* a, Event*) { samples.push_back(*a); });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene, "game"));

    input()->acceleration(0.5, -0.25, -1.0);
    // Samples sent while the accelerometer is off are dropped and not queued: after it is switched
    // on, the size is 2 and not 3.
    EXPECT_TRUE(samples.empty());

    Device::setAccelerometerEnabled(true);
    input()->acceleration(0.5, -0.25, -1.0);
    input()->acceleration(-0.1, 0.2, 0.0);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_DOUBLE_EQ(samples[0].x, 0.5);
    EXPECT_DOUBLE_EQ(samples[0].y, -0.25);
    EXPECT_DOUBLE_EQ(samples[0].z, -1.0);
    EXPECT_DOUBLE_EQ(samples[1].x, -0.1);

    director()->pause();
    // A paused director doesn't hold samples back, just as it doesn't hold back touches, so the
    // count rises to 3.
    input()->acceleration(1, 1, 1);
    director()->resume();
    EXPECT_EQ(samples.size(), 3u);
}

}  // namespace
