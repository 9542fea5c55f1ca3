#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/tools/sort_methods.h"

namespace {

namespace sm = ba::SortMethods;

struct Item : ba::IQuickSortCompatible {
    int key = 0;
    int tag = 0;
    explicit Item(int k = 0, int t = 0) : key(k), tag(t) {}
    std::int32_t GetValue() const override { return key; }
};

std::vector<int> Sorted(std::vector<int> v) {
    sm::Quick_Sort(v, 0, static_cast<int>(v.size()) - 1);
    return v;
}

TEST(QuickSort, TableOfIntegerInputs) {
    struct Case { const char* what; std::vector<int> in; };
    const Case cases[] = {
        {"empty", {}},
        {"one element", {7}},
        {"distinct", {5, 3, 1, 4, 2}},
        {"a tie that once left 1,3,5,3", {3, 5, 1, 3}},
        {"all equal", std::vector<int>(100, 4)},
        {"two values", {2, 1, 2, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1}},
        {"ascending", [] { std::vector<int> v(300); for (int i = 0; i < 300; ++i) v[i] = i; return v; }()},
        {"descending", [] { std::vector<int> v(300); for (int i = 0; i < 300; ++i) v[i] = 300 - i; return v; }()},
        {"extremes", {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, -1,
                      std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}},
    };
    for (const Case& c : cases) {
        std::vector<int> expected = c.in;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Sorted(c.in), expected) << c.what;
    }
}

TEST(QuickSort, ManySmallInputsWithRepeatedValues) {
    eng::Engine engine;
    // Few distinct keys over many lengths: where a tie-handling fault shows.
    eng::Random::Seed(1234);
    for (int round = 0; round < 2000; ++round) {
        const int n = eng::Random::Range(0, 70);
        const int distinct = eng::Random::Range(1, 5);
        std::vector<int> v(static_cast<std::size_t>(n));
        for (int& x : v) x = eng::Random::Range(0, distinct);
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(Sorted(v), expected) << "round " << round;
    }
}

TEST(QuickSort, SortsOnlyTheGivenRange) {
    std::vector<int> v{9, 8, 7, 6, 5, 4, 3};
    sm::Quick_Sort(v, 2, 4);
    EXPECT_EQ(v, (std::vector<int>{9, 8, 5, 6, 7, 4, 3}));
    std::array<int, 4> a{4, 3, 2, 1};
    sm::Quick_Sort(a, 0, 3);
    EXPECT_EQ(a, (std::array<int, 4>{1, 2, 3, 4}));
    int c[3] = {3, 1, 2};
    sm::Quick_Sort(c, 1, 1);
    EXPECT_EQ(c[1], 1) << "a range of one element is untouched";
    sm::Quick_Sort(c, 2, 0);
    EXPECT_EQ(c[0], 3) << "left beyond right stops at once";
}

TEST(QuickSort, RangeOutsideTheSequenceLogsAndLeavesItAlone) {
    std::vector<std::string> errors;
    auto id = eng::Log::Subscribe([&](const std::string& m, const std::string&, eng::LogType t) {
        if (t == eng::LogType::Error) errors.push_back(m);
    });
    std::vector<int> v{3, 2, 1};
    sm::Quick_Sort(v, 0, 3);
    sm::Quick_Sort(v, -1, 2);
    eng::Log::Unsubscribe(id);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("outside"), std::string::npos);
}

TEST(QuickSortReal, ValuesWithinToleranceComeOutAscending) {
    const double tolerances[] = {0.0, 0.5, 10.0, -1.0, -1e300};
    for (double tol : tolerances) {
        std::vector<double> v{3.0, 5.0, 1.0, 3.0, 3.1, 2.95, 3.05, 1.0, 5.0, 3.0, 2.999, 3.001, 0.0, -2.5, 3.0};
        std::vector<double> expected = v;
        std::sort(expected.begin(), expected.end());
        sm::Quick_Sort64(v, 0, static_cast<int>(v.size()) - 1, tol);
        EXPECT_EQ(v, expected) << "tolerance " << tol;
    }
    std::vector<float> f{1.0f, 1.00001f, 0.99999f, 1.0f, 5.0f, -1.0f, 1.0f, 0.5f, 1.0f};
    std::vector<float> fexpected = f;
    std::sort(fexpected.begin(), fexpected.end());
    sm::Quick_Sort32(f, 0, static_cast<int>(f.size()) - 1, -0.5f);
    EXPECT_EQ(f, fexpected);
}

TEST(QuickSortReal, NotANumberNeitherHangsNorEscapesTheRange) {
    eng::Engine engine;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> f(200);
    eng::Random::Seed(2);
    for (float& x : f) x = eng::Random::Value() < 0.3f ? nan : eng::Random::Range(0.0f, 10.0f);
    auto nans = [&] { return std::count_if(f.begin(), f.end(), [](float x) { return std::isnan(x); }); };
    const auto before = nans();
    sm::Quick_Sort32(f, 0, 199, 0.0f);
    EXPECT_EQ(nans(), before) << "every element is still there";
}

TEST(QuickSortObjects, OrdersByGetValueHeldByPointerOrDirectly) {
    eng::Engine engine;
    std::vector<std::unique_ptr<Item>> owned;
    std::vector<Item*> items;
    eng::Random::Seed(77);
    for (int i = 0; i < 150; ++i) {
        owned.push_back(std::make_unique<Item>(eng::Random::Range(0, 6), i));
        items.push_back(owned.back().get());
    }
    sm::Quick_Sort(items, 0, 149);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](Item* a, Item* b) { return a->key < b->key; }));
    std::vector<int> tags;
    for (Item* it : items) tags.push_back(it->tag);
    std::sort(tags.begin(), tags.end());
    for (int i = 0; i < 150; ++i) ASSERT_EQ(tags[static_cast<std::size_t>(i)], i) << "every object kept once";

    std::vector<Item> values{Item(3), Item(5), Item(1), Item(3)};
    sm::Quick_Sort(values, 0, 3);
    EXPECT_EQ(values[0].key, 1);
    EXPECT_EQ(values[1].key, 3);
    EXPECT_EQ(values[2].key, 3);
    EXPECT_EQ(values[3].key, 5);
}

TEST(QuickSortObjects, AnAbsentObjectLogsAndLeavesTheListAlone) {
    Item a(2), b(1);
    std::vector<Item*> items{&a, nullptr, &b};
    int errors = 0;
    auto id = eng::Log::Subscribe([&](const std::string&, const std::string&, eng::LogType t) {
        errors += t == eng::LogType::Error;
    });
    sm::Quick_Sort(items, 0, 2);
    eng::Log::Unsubscribe(id);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(items[0], &a);
    EXPECT_EQ(items[2], &b);
}

TEST(QuickSort, LargeAdversarialInputsStayFast) {
    // Presorted, reversed and constant inputs of a million would take hours
    // with a plain first-element pivot; these finish in a blink.
    const int n = 200000;
    std::vector<int> up(n), down(n), same(n, 9), organ(n);
    for (int i = 0; i < n; ++i) {
        up[static_cast<std::size_t>(i)] = i;
        down[static_cast<std::size_t>(i)] = n - i;
        organ[static_cast<std::size_t>(i)] = i < n / 2 ? i : n - i;
    }
    for (std::vector<int>* v : {&up, &down, &same, &organ}) {
        sm::Quick_Sort(*v, 0, n - 1);
        EXPECT_TRUE(std::is_sorted(v->begin(), v->end()));
    }
}

}  // namespace
