/*
 * Tests the quicksort family in ba::SortMethods on integers, reals and objects with a GetValue()
 * key. Most tests sort a copy and compare it with std::sort, or check order and completeness
 * separately where elements cannot be compared directly. Ranges are given as inclusive first and
 * last indices, and a range outside the sequence or a null object must log an error and leave the
 * data as it was. The rest aims at the sort's inner paths: small and large sizes, presorted
 * shapes, NaN, an adversary that picks the worst values during the sort, and keys that change
 * between calls. Random inputs use fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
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

// The key decides the order, while the tag plays no part in it and lets a test recognise each
// object after sorting, even among equal keys.
struct Item : ba::IQuickSortCompatible {
    int key = 0;
    int tag = 0;
    explicit Item(int k = 0, int t = 0) : key(k), tag(t) {}
    std::int32_t GetValue() const override { return key; }
};

// Takes a copy, so callers keep their input. An empty vector turns into the range 0 to -1, which
// the sort treats as nothing to do.
std::vector<int> Sorted(std::vector<int> v) {
    sm::Quick_Sort(v, 0, static_cast<int>(v.size()) - 1);
    return v;
}

TEST(QuickSort, TableOfIntegerInputs) {
    struct Case {
        const char* what;
        std::vector<int> in;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one element", {7}},
        {"distinct", {5, 3, 1, 4, 2}},
        {"a tie that once left 1,3,5,3", {3, 5, 1, 3}},
        {"all equal", std::vector<int>(100, 4)},
        {"two values", {2, 1, 2, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1}},
        {"ascending",
         [] {
             // The lambda is called on the spot, which lets a computed vector stand in the table
             // beside the literal ones.
             std::vector<int> v(300);
             for (int i = 0; i < 300; ++i) v[i] = i;
             return v;
         }()},
        {"descending",
         [] {
             std::vector<int> v(300);
             for (int i = 0; i < 300; ++i) v[i] = 300 - i;
             return v;
         }()},
        {"extremes",
         {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, -1, std::numeric_limits<int>::max(),
          std::numeric_limits<int>::min()}},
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
        // A length of 0 is within the drawn range and goes through Sorted() like the others.
        std::vector<int> v(static_cast<std::size_t>(n));
        for (int& x : v) x = eng::Random::Range(0, distinct);
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(Sorted(v), expected) << "round " << round;
    }
}

TEST(QuickSort, SortsOnlyTheGivenRange) {
    std::vector<int> v{9, 8, 7, 6, 5, 4, 3};
    // Both ends are included: indices 2 to 4 hold 7, 6, 5 and become 5, 6, 7, while the larger
    // values before them and the smaller ones after them stay put.
    sm::Quick_Sort(v, 2, 4);
    EXPECT_EQ(v, (std::vector<int>{9, 8, 5, 6, 7, 4, 3}));
    // Besides vectors, the sort accepts std::array and plain arrays.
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
    // The last valid index is 2, so 3 is one too far; the next call fails on its left end instead.
    // Neither may sort the part that would fit.
    sm::Quick_Sort(v, 0, 3);
    sm::Quick_Sort(v, -1, 2);
    // The callback holds a reference to the local errors vector, so it has to be removed before
    // that vector goes away.
    eng::Log::Unsubscribe(id);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("outside"), std::string::npos);
}

TEST(QuickSortReal, ValuesWithinToleranceComeOutAscending) {
    // Zero, moderate, huge and negative tolerances must all end in the same fully ascending order.
    // With 0.5, values such as 2.999, 3.0 and 3.001 count as close, yet they may not be left
    // unordered.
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
    // NaN is unequal to itself, so the usual comparison with an expected vector would fail even on
    // a correct result. Counting NaNs before and after takes its place.
    auto nans = [&] { return std::count_if(f.begin(), f.end(), [](float x) { return std::isnan(x); }); };
    const auto before = nans();
    sm::Quick_Sort32(f, 0, 199, 0.0f);
    EXPECT_EQ(nans(), before) << "every element is still there";
    // With 200 elements and the NaNs last, the numbers fill the first 200 - before places, and
    // this iterator marks the boundary.
    const auto numbers = f.begin() + (200 - before);
    EXPECT_TRUE(std::all_of(numbers, f.end(), [](float x) { return std::isnan(x); })) << "NaN goes last";
    EXPECT_TRUE(std::is_sorted(f.begin(), numbers)) << "the numbers before it ascend";
}

TEST(QuickSortObjects, OrdersByGetValueHeldByPointerOrDirectly) {
    eng::Engine engine;
    // Owns the objects while the sort rearranges only the raw pointers in items, so the pointers
    // stay valid throughout.
    std::vector<std::unique_ptr<Item>> owned;
    std::vector<Item*> items;
    eng::Random::Seed(77);
    for (int i = 0; i < 150; ++i) {
        // Few distinct keys force many ties, and the unique tag i shows afterwards whether an
        // object was lost or doubled.
        owned.push_back(std::make_unique<Item>(eng::Random::Range(0, 6), i));
        items.push_back(owned.back().get());
    }
    sm::Quick_Sort(items, 0, 149);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](Item* a, Item* b) { return a->key < b->key; }));
    std::vector<int> tags;
    for (Item* it : items) tags.push_back(it->tag);
    std::sort(tags.begin(), tags.end());
    for (int i = 0; i < 150; ++i) ASSERT_EQ(tags[static_cast<std::size_t>(i)], i) << "every object kept once";

    // Held directly, the objects themselves change places instead of pointers to them.
    std::vector<Item> values{Item(3), Item(5), Item(1), Item(3)};
    sm::Quick_Sort(values, 0, 3);
    EXPECT_EQ(values[0].key, 1);
    EXPECT_EQ(values[1].key, 3);
    EXPECT_EQ(values[2].key, 3);
    EXPECT_EQ(values[3].key, 5);
}

TEST(QuickSortObjects, AnAbsentObjectLogsAndLeavesTheListAlone) {
    Item a(2), b(1);
    // The null sits between two objects that are out of order. Finding them still in place shows
    // that the absent object stops the sort before anything moves, with one error for the whole
    // call.
    std::vector<Item*> items{&a, nullptr, &b};
    int errors = 0;
    auto id = eng::Log::Subscribe(
        [&](const std::string&, const std::string&, eng::LogType t) { errors += t == eng::LogType::Error; });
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
        // Rises to the middle and then falls, so each half is a run but the whole is not.
        organ[static_cast<std::size_t>(i)] = i < n / 2 ? i : n - i;
    }
    for (std::vector<int>* v : {&up, &down, &same, &organ}) {
        sm::Quick_Sort(*v, 0, n - 1);
        EXPECT_TRUE(std::is_sorted(v->begin(), v->end()));
    }
}

// Shapes around every path: insertion sort below 24 elements, the ninther
// above 128, block edges of the branchless partition, sorted and reversed
// runs, runs broken at one end, nearly sorted input, few distinct values.
TEST(QuickSort, ShapesAndSizesAroundEveryPath) {
    eng::Engine engine;  // the generator is an engine's
    struct Shape {
        const char* what;
        // Gives the element at index i of an input of n elements, so one shape serves every size.
        std::function<int(int i, int n)> at;
    };
    // In the shape with every 50th element displaced, index 57 holds 17 instead of 57. Dividing by
    // 3 makes groups of equal neighbours, and since 7919 is odd the two-value shape simply
    // alternates 0 and 1.
    const Shape shapes[] = {
        {"ascending", [](int i, int) { return i; }},
        {"descending", [](int i, int n) { return n - i; }},
        {"descending with ties", [](int i, int n) { return (n - i) / 3; }},
        {"ascending, last smallest", [](int i, int n) { return i == n - 1 ? -1 : i; }},
        {"descending, first smallest", [](int i, int n) { return i == 0 ? -1 : n - i; }},
        {"ascending, every 50th out of place", [](int i, int) { return i % 50 == 7 ? i - 40 : i; }},
        {"organ pipe", [](int i, int n) { return i < n / 2 ? i : n - i; }},
        {"sawtooth", [](int i, int) { return i % 37; }},
        {"two values", [](int i, int) { return (i * 7919) % 2; }},
        {"sixteen values", [](int, int) { return eng::Random::Range(0, 16); }},
        {"random", [](int, int) { return eng::Random::Range(-1000000, 1000000); }},
        {"all equal", [](int, int) { return 5; }},
    };
    // The sizes sit on both sides of the limits: 23 still takes insertion sort while 24 does not,
    // and 129 is the first size here to use the ninther.
    const int sizes[] = {2, 3, 23, 24, 25, 127, 128, 129, 130, 200, 257, 1000, 4099};
    eng::Random::Seed(99);
    for (const Shape& shape : shapes)
        for (int n : sizes) {
            std::vector<int> v(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = shape.at(i, n);
            std::vector<int> expected = v;
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(Sorted(v), expected) << shape.what << ", " << n << " elements";
        }
}

TEST(QuickSortReal, LargeRangesOfRealsWithNaNAndTiesSortAscending) {
    eng::Engine engine;  // the generator is an engine's
    eng::Random::Seed(5);
    std::vector<double> d(5000);
    // About half the values are small whole numbers and so repeat often; the others spread between
    // -1 and 1. The tolerance of 0.1 then covers many neighbours that still have to come out in
    // exact order.
    for (double& x : d) x = eng::Random::Value() < 0.5f ? eng::Random::Range(0, 8) : eng::Random::Range(-1.0f, 1.0f);
    std::vector<double> expected = d;
    std::sort(expected.begin(), expected.end());
    sm::Quick_Sort64(d, 0, 4999, 0.1);
    EXPECT_EQ(d, expected);

    std::vector<float> f(3000);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] =
            i % 97 == 0 ? std::numeric_limits<float>::quiet_NaN() : (i % 2 ? -0.0f : 0.0f) + static_cast<float>(i % 13);
    sm::Quick_Sort32(f, 0, 2999, 0.0f);
    const auto firstNaN = std::find_if(f.begin(), f.end(), [](float x) { return std::isnan(x); });
    // The multiples of 97 below 3000 run from 0 to 2910, which makes 31 NaNs.
    EXPECT_EQ(f.end() - firstNaN, 31);
    EXPECT_TRUE(std::all_of(firstNaN, f.end(), [](float x) { return std::isnan(x); }));
    EXPECT_TRUE(std::is_sorted(f.begin(), firstNaN));
}

// McIlroy's killer adversary: every element starts as "gas", above every
// value given so far; when two gas elements meet, the likely pivot freezes
// to the next value. Any quicksort meets it with its worst pivots, so only
// the heap-sort fall-back keeps the comparison count n log n. The values it
// hands out form an ordinary input that drives the number sort down the same
// path.
struct Adversary {
    std::vector<int> value;
    // gas is n - 1, and solid is the next value to hand out, counting up from below it. No element
    // has the id -1, so at the first meeting of two gas elements the right-hand one is frozen.
    int gas = 0, solid = 0, candidate = -1;
    long long comparisons = 0;
    // operator< takes just its two operands, so the adversary has to be reached through a static
    // pointer.
    static Adversary* current;

    // The second element starts as the smallest value, so that the input is
    // no sorted run (which the adversary, left alone, would make of it).
    explicit Adversary(int n) : value(static_cast<std::size_t>(n), n - 1), gas(n - 1) { value[1] = solid++; }
    int& At(int id) { return value[static_cast<std::size_t>(id)]; }
    // Answers a comparison and fixes values as late as possible. With n = 4, value[1] is 0 and the
    // rest are gas at 3. Less(2, 3) freezes element 3 to 1, remembers 2 as candidate and answers
    // false. Less(0, 2) then freezes the candidate 2 to the value 2 and answers false again.
    bool Less(int x, int y) {
        ++comparisons;
        // Freezing one of the two keeps all earlier answers true: the new value is above every
        // frozen one and still below gas.
        if (At(x) == gas && At(y) == gas) At(x == candidate ? x : y) = solid++;
        // The element that is still gas after a comparison is probably the pivot, as a partition
        // compares it again and again. It is remembered so that it freezes at its next meeting
        // with gas.
        if (At(x) == gas) candidate = x;
        else if (At(y) == gas) candidate = y;
        return At(x) < At(y);
    }
};
Adversary* Adversary::current = nullptr;

// Carries just an id, since the value lives in the adversary and may change while the sort runs.
// Comparing two of them requires Adversary::current to be set.
struct Gas {
    int id;
    friend bool operator<(Gas a, Gas b) { return Adversary::current->Less(a.id, b.id); }
};

}  // namespace

// Gas elements are their own keys, like numbers, so they take the number path.
template <>
struct ba::SortMethods::detail::KeyOf<Gas> {
    // The specialisation must come before Sort is first used with Gas, and it cannot stand inside
    // the unnamed namespace, which is why that is closed and reopened around it.
    static constexpr bool kPlain = true;
    // Returns the element itself, so comparing keys ends up in Gas's operator< and each comparison
    // is counted.
    static Gas Get(Gas g) { return g; }
    static bool Present(Gas) { return true; }
};

namespace {

TEST(QuickSort, KillerAdversaryMeetsTheHeapSortFallBack) {
    const int n = 20000;
    Adversary adversary(n);
    Adversary::current = &adversary;
    std::vector<Gas> items(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) items[static_cast<std::size_t>(i)].id = i;
    // Takes a begin and an end pointer, with the end not included, unlike Quick_Sort and its
    // inclusive indices.
    ba::SortMethods::detail::Sort(items.data(), items.data() + n);
    Adversary::current = nullptr;
    // Strictly less, because each value is handed out once and sorting leaves no two neighbours
    // that are both still gas.
    for (int i = 1; i < n; ++i)
        ASSERT_LT(adversary.At(items[static_cast<std::size_t>(i - 1)].id),
                  adversary.At(items[static_cast<std::size_t>(i)].id));
    // Without the fall-back the adversary forces about n^2 / 12 = 3e7
    // comparisons; with it about 2 n log2 n = 6e5.
    const double nLogN = n * std::log2(static_cast<double>(n));
    // With n = 20000, n log2 n is about 286000, so the limit is near 2.3 million: room above the
    // expected 6e5, yet far below the 3e7 of the quadratic case.
    EXPECT_LT(static_cast<double>(adversary.comparisons), 8 * nLogN);

    // The values it handed out, as plain input, and the same keys on objects.
    std::vector<int> killer = adversary.value;
    std::vector<int> expected = killer;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Sorted(killer), expected);
    std::vector<Item> objects;
    for (int v : adversary.value) objects.emplace_back(v);
    // Objects are sorted through GetValue(), so the same hard input also tests the path for keyed
    // elements.
    sm::Quick_Sort(objects, 0, n - 1);
    EXPECT_TRUE(
        std::is_sorted(objects.begin(), objects.end(), [](const Item& a, const Item& b) { return a.key < b.key; }));
}

// A GetValue() that answers at random breaks every assumption of the order:
// the sort must still end, stay inside the range and keep every object.
TEST(QuickSortObjects, KeysThatChangeBetweenCallsNeverEscapeTheRange) {
    eng::Engine engine;  // the generator is an engine's
    struct Fickle : ba::IQuickSortCompatible {
        int tag = 0;
        std::int32_t GetValue() const override { return eng::Random::Range(0, 10); }
    };
    eng::Random::Seed(3);
    // The sizes reach beyond the insertion sort limit, then beyond the ninther limit, and then
    // well into larger partitions.
    for (int n : {30, 200, 3000}) {
        // The two extra objects stand guard at positions 0 and n + 1, just outside the sorted
        // range 1 to n. The vector is never resized, so the pointers taken from it stay valid.
        std::vector<Fickle> owned(static_cast<std::size_t>(n) + 2);
        std::vector<Fickle*> items;
        for (int i = 0; i < n + 2; ++i) {
            owned[static_cast<std::size_t>(i)].tag = i;
            items.push_back(&owned[static_cast<std::size_t>(i)]);
        }
        sm::Quick_Sort(items, 1, n);
        EXPECT_EQ(items.front()->tag, 0) << "outside the range: untouched";
        EXPECT_EQ(items.back()->tag, n + 1);
        std::vector<int> tags;
        // Random keys leave no order to check, so the test looks at the tags: sorted, they must be
        // exactly 0 to n + 1.
        for (Fickle* f : items) tags.push_back(f->tag);
        std::sort(tags.begin(), tags.end());
        for (int i = 0; i < n + 2; ++i) ASSERT_EQ(tags[static_cast<std::size_t>(i)], i) << "every object kept once";
    }
}

}  // namespace
