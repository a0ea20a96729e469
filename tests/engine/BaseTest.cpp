#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/Geometry.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Value.h"
#include "engine/Vector.h"

using namespace engine;

namespace {
struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
int Counted::alive = 0;
}  // namespace

TEST(Base, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    Counted* kept = createWithInit<Counted>();
    Counted* dropped = createWithInit<Counted>();
    kept->retain();
    WeakRef<Counted> weakDropped(dropped);
    EXPECT_EQ(Counted::alive, 2);
    AutoreleasePool::instance().clear();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_TRUE(weakDropped.expired());
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Base, VectorHoldsOneReferencePerElement) {
    auto* a = createWithInit<Counted>();
    {
        Vector<Counted*> list;
        list.pushBack(a);
        list.pushBack(a);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        list.eraseObject(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    AutoreleasePool::instance().clear();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Base, ValueConversionsFollowTextRules) {
    struct Case {
        Value value;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {Value("  -42abc"), -42, -42.f, "  -42abc"}, {Value("3.75"), 3, 3.75f, "3.75"},
        {Value("abc"), 0, 0.f, "abc"},               {Value(7), 7, 7.f, "7"},
        {Value(0.1), 0, 0.1f, "0.1"},                {Value(true), 1, 1.f, "true"},
        {Value(), 0, 0.f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.value.getDescription();
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat) << c.value.getDescription();
        EXPECT_EQ(c.value.asString(), c.asString) << c.value.getDescription();
    }
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(5).asValueMap().empty());
}

// Numbers past the range asked for are held at its ends, never cast.
TEST(Base, ValueIntegersAreClampedToTheirRange) {
    const long long big = std::numeric_limits<long long>::max();
    const long long small = std::numeric_limits<long long>::min();
    const struct {
        Value value;
        int asInt;
        long long asInt64;
    } rows[] = {
        {Value(1e300), INT_MAX, big},
        {Value(-1e300), INT_MIN, small},
        {Value(std::nan("")), 0, 0},
        {Value(9.3e18), INT_MAX, big},
        {Value(-3.9), -3, -3},
        {Value(8589934592LL), INT_MAX, 8589934592LL},
        {Value(-8589934592LL), INT_MIN, -8589934592LL},
        {Value("99999999999"), INT_MAX, 99999999999LL},
        {Value("-99999999999999999999999"), INT_MIN, small},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.value.asInt(), row.asInt) << row.value.getDescription();
        EXPECT_EQ(row.value.asInt64(), row.asInt64) << row.value.getDescription();
    }
}

TEST(Base, RectContainsIsInclusiveOnEveryEdge) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_EQ(Vec2().getNormalized(), Vec2());
}

TEST(Base, Rand48FollowsTheStandardRecurrence) {
    RandomSource source;
    source.seed48(12345);
    srand48(12345);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(source.next48(), lrand48());
    for (int i = 0; i < 1000; ++i) {
        float f = source.float01();
        EXPECT_GE(f, 0.f);
        EXPECT_LT(f, 1.f);
    }
}
