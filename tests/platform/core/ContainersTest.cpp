/*
 * Checks the index and key rules of Array1, Array2 and KeyedCollection. Valid accesses at both
 * ends of a range are paired with the first ones outside it, and each refusal is compared by the
 * error number that ErrorOf returns.
 */
#include <gtest/gtest.h>

#include "AppError.h"
#include "Array1.h"
#include "KeyedCollection.h"
#include "TestSupport.h"

using namespace mivo;
using mivo::test::ErrorOf;

namespace {}  // namespace

TEST(Array1Test, IndexesFromItsLowerBoundAndChecksEveryAccess) {
    Array1<float> a(200, -1.0f);
    EXPECT_EQ(a.LBound(), 1);
    EXPECT_EQ(a.UBound(), 200);
    a(1) = 2.0f;
    a(200) = 3.0f;
    EXPECT_EQ(a(1), 2.0f);
    EXPECT_EQ(a(200), 3.0f);
    EXPECT_EQ(ErrorOf([&] { a(0); }), rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { a(201); }), rt::SubscriptOutOfRange);

    // The first argument is the upper bound, not a count, so a lower bound of 0 gives four
    // elements.
    Array1<int> z(3, 0, 0);  // 0..3
    EXPECT_EQ(z.Count(), 4);
    EXPECT_NO_THROW(z(0));
    EXPECT_EQ(ErrorOf([&] { z(4); }), rt::SubscriptOutOfRange);

    // Without elements even the usual first index, 1, is out of range.
    Array1<int> empty;
    EXPECT_EQ(ErrorOf([&] { empty(1); }), rt::SubscriptOutOfRange);
}

TEST(Array2Test, ChecksBothDimensions) {
    Array2<double> bs(8, 1000, 0.0);
    bs(8, 1000) = 1.5;
    EXPECT_EQ(bs(8, 1000), 1.5);
    EXPECT_EQ(bs(1, 1), 0.0);
    EXPECT_EQ(ErrorOf([&] { bs(9, 1); }), rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { bs(1, 1001); }), rt::SubscriptOutOfRange);
    // Column 5 is valid, so the row alone must cause the refusal.
    EXPECT_EQ(ErrorOf([&] { bs(0, 5); }), rt::SubscriptOutOfRange);
    // Rows are distinct: (1, 2) and (2, 1) are different cells.
    bs(1, 2) = 7.0;
    EXPECT_EQ(bs(2, 1), 0.0);
}

TEST(KeyedCollectionTest, KeepsOrderComparesKeysWithoutCaseAndRefusesDuplicates) {
    KeyedCollection<int> c;
    c.Add(10, "Alpha");
    c.Add(20, "beta");
    c.Add(30);  // no key
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(1), 10);
    EXPECT_EQ(c.Item(3), 30);
    EXPECT_EQ(c.Item("ALPHA"), 10);
    EXPECT_EQ(c.Item("Beta"), 20);
    EXPECT_TRUE(c.Exists("alpha"));
    EXPECT_FALSE(c.Exists("gamma"));
    EXPECT_EQ(ErrorOf([&] { c.Add(40, "BETA"); }), rt::KeyAlreadyAssociated);
    EXPECT_EQ(c.Count(), 3);  // the refused item was not added
    EXPECT_EQ(ErrorOf([&] { c.Item("gamma"); }), rt::InvalidCall);
    EXPECT_EQ(ErrorOf([&] { c.Item(4); }), rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { c.Item(0); }), rt::SubscriptOutOfRange);

    // Removal closes the gap: 20 moves to position 1 and 30 to position 2, which is why the item
    // added next is found at 3.
    c.Remove("alpha");
    EXPECT_EQ(c.Item(1), 20);
    EXPECT_EQ(c.IndexOf("BETA"), 1);
    c.Add(50, "Alpha");  // a removed key can be used again
    EXPECT_EQ(c.Item(3), 50);
}
