/*
 * Checks how the shared NotificationCenter delivers posts: who is called, in what order, and what
 * adding or removing observers does between posts and in the middle of one. The observers are
 * lambdas that append a label to the fixture's calls vector, so one comparison with an expected
 * list covers presence, order and number of calls. The addresses of three fixture integers stand
 * in for observer targets, so no real target objects are needed. Since the centre is a shared
 * instance, TearDown destroys it after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/NotificationCenter.h"

using namespace engine;

namespace {

struct Payload : Ref {
    bool init() { return true; }
};

class Notifications : public ::testing::Test {
protected:
    // The lambdas refer to the fixture's members and to test locals, so a centre kept for the next
    // test would carry callbacks into dead memory. Clearing the pool afterwards lets go of the
    // objects that createWithInit left there.
    void TearDown() override {
        NotificationCenter::destroyInstance();
        AutoreleasePool::instance().clear();
    }
    static NotificationCenter* centre() { return NotificationCenter::getInstance(); }

    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // their addresses are the observers' targets
};

TEST_F(Notifications, PostReachesObserversOfTheNameInOrderOfAdding) {
    Ref* object = createWithInit<Payload>();
    Ref* seen = nullptr;
    centre()->addObserver(&a, [&](Ref* o) { calls.push_back("a"); seen = o; }, "applicationDidEnterBackground");
    centre()->addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "applicationDidEnterBackground");
    centre()->addObserver(&c, [&](Ref*) { calls.push_back("c"); }, "applicationWillEnterForeground");

    centre()->postNotification("applicationDidEnterBackground", object);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, object);

    // No observer has this name, so nobody is called and the two earlier entries stay as they are.
    centre()->postNotification("nobody");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Notifications, SecondAddOfTheSameObserverIsIgnored) {
    centre()->addObserver(&a, [&](Ref*) { calls.push_back("first"); }, "n");
    // Target and name match the first entry, so a different callback does not make this a new
    // observer. The first callback stays and runs once.
    centre()->addObserver(&a, [&](Ref*) { calls.push_back("second"); }, "n");
    centre()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(centre()->getObserverCount(), 1u);
}

TEST_F(Notifications, SenderFilterLetsThroughOnlyItsObjectOrNone) {
    Ref* mine = createWithInit<Payload>();
    Ref* other = createWithInit<Payload>();
    // Of the three posts below, the one with the other object is held back, while the one with
    // this object and the one with no object get through, hence two entries.
    centre()->addObserver(&a, [&](Ref*) { calls.push_back("filtered"); }, "n", mine);
    centre()->postNotification("n", other);
    centre()->postNotification("n", mine);
    centre()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"filtered", "filtered"}));
}

TEST_F(Notifications, RemoveObserverAndRemoveAllOfATarget) {
    centre()->addObserver(&a, [&](Ref*) { calls.push_back("a:x"); }, "x");
    centre()->addObserver(&a, [&](Ref*) { calls.push_back("a:y"); }, "y");
    centre()->addObserver(&b, [&](Ref*) { calls.push_back("b:x"); }, "x");

    centre()->removeObserver(&a, "x");
    EXPECT_FALSE(centre()->hasObserver(&a, "x"));
    EXPECT_TRUE(centre()->hasObserver(&a, "y"));
    // The result is the number of entries removed. The "x" entry is already gone, so only "y" is
    // counted, and a second call finds nothing.
    EXPECT_EQ(centre()->removeAllObservers(&a), 1);
    EXPECT_EQ(centre()->removeAllObservers(&a), 0);

    centre()->postNotification("x");
    centre()->postNotification("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b:x"}));
}

// Who removes whom during a post, and who is still called in that post.
struct RemovalCase {
    const char* what;
    std::function<void(NotificationCenter*, int*, int*, int*)> removeDuringA;
    std::vector<std::string> firstPost;
    std::vector<std::string> secondPost;
};
// GoogleTest picks up this overload when it prints the parameter, so a failure shows the label
// instead of raw bytes.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.what; }

class NotificationRemoval : public Notifications, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(NotificationRemoval, ObserversMayRemoveObserversDuringAPost) {
    const auto& p = GetParam();
    bool removed = false;
    centre()->addObserver(&a, [&](Ref*) {
        calls.push_back("a");
        // In the "a later one" case this observer also runs in the second post; the flag keeps the
        // removal to the first.
        if (!removed) {
            removed = true;
            p.removeDuringA(centre(), &a, &b, &c);
        }
    }, "n");
    centre()->addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "n");
    centre()->addObserver(&c, [&](Ref*) { calls.push_back("c"); }, "n");

    centre()->postNotification("n");
    EXPECT_EQ(calls, p.firstPost) << p.what;
    calls.clear();
    centre()->postNotification("n");
    EXPECT_EQ(calls, p.secondPost) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationRemoval,
    ::testing::Values(
        RemovalCase{"itself", [](NotificationCenter* n, int* a, int*, int*) { n->removeObserver(a, "n"); },
                    {"a", "b", "c"}, {"b", "c"}},
        RemovalCase{"a later one", [](NotificationCenter* n, int*, int* b, int*) { n->removeAllObservers(b); },
                    {"a", "c"}, {"a", "c"}},
        RemovalCase{"everyone",
                    [](NotificationCenter* n, int* a, int* b, int* c) {
                        // The first target is removed while its own callback is still running, the
                        // other two before their turn. The first post therefore records only "a"
                        // and the second nothing.
                        n->removeAllObservers(a);
                        n->removeAllObservers(b);
                        n->removeAllObservers(c);
                    },
                    {"a"}, {}}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) {
        std::string name = info.param.what;
        // GoogleTest does not accept spaces in test names, so "a later one" becomes "a_later_one".
        for (char& ch : name) if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(Notifications, ObserverAddedDuringAPostWaitsForTheNextOne) {
    centre()->addObserver(&a, [&](Ref*) {
        calls.push_back("a");
        // The second post runs this add again, but the same target and name are already there. It
        // is ignored, so "b" appears once and not twice.
        centre()->addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "n");
    }, "n");
    centre()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    centre()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(Notifications, ObserverRemovedFromItsTargetsDestructor) {
    struct Screen : Ref {
        std::vector<std::string>* calls = nullptr;
        bool init(std::vector<std::string>* c) {
            calls = c;
            NotificationCenter::getInstance()->addObserver(this, [this](Ref*) { calls->push_back("screen"); },
                                                           "applicationWillEnterForeground");
            return true;
        }
        // Being registered does not keep the screen alive, so the destructor has to take the entry
        // out. Otherwise the next post would run a callback whose captured pointer is dangling.
        ~Screen() override { NotificationCenter::getInstance()->removeAllObservers(this); }
    };
    ASSERT_NE(createWithInit<Screen>(&calls), nullptr);
    centre()->postNotification("applicationWillEnterForeground");
    AutoreleasePool::instance().clear();  // the screen goes away
    centre()->postNotification("applicationWillEnterForeground");
    EXPECT_EQ(calls, (std::vector<std::string>{"screen"}));
    EXPECT_EQ(centre()->getObserverCount(), 0u);
}

}  // namespace
