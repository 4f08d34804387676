/*
 * These tests check TNeedValues, which decides which value names a reply writes, read from a
 * query's "needvalues" and "skipvalues" parameters. A needvalues key, even an empty one, makes its
 * list exact and the skip list is ignored. Skipvalues alone keeps the default names minus those
 * listed. With neither key the mode is Default, where Has returns its second argument. A prefix
 * keeps only the names under it, with the prefix removed, and ToString's description is what Hash
 * is taken from.
 */
#include "unNeedValues.h"

#include <gtest/gtest.h>

#include "cuText.h"
#include "unCustomWebQuery.h"

namespace nuvra {
namespace {

using TNames = std::vector<std::string>;

// An empty APrefix selects no part, so every name is kept as written.
TNeedValues FromQuery(const TNames& AParams, std::string_view APrefix = {}) {
  const TCustomWebQuery query(AParams);
  return TNeedValues::CreateFromCommandLine(query, APrefix);
}

TEST(NeedValues, DefaultWritesTheDefaultValuesOnly) {
  const TNeedValues values = FromQuery({"command=X"});
  // In Default mode Has returns its second argument: true here, false on the next line.
  EXPECT_TRUE(values.Has("Name", true));
  EXPECT_FALSE(values.Has("Name", false));
  EXPECT_EQ(values.ToString(), "Default");
}

TEST(NeedValues, ANeedListWritesExactlyTheListedNames) {
  // The need list wins: Name is written although it is also skipped, and the skip list does not
  // appear in ToString.
  const TNeedValues values = FromQuery({"needvalues=Name,Phone", "skipvalues=Name"});
  EXPECT_TRUE(values.Has("Name", false));
  EXPECT_TRUE(values.Has("Phone", true));
  EXPECT_FALSE(values.Has("Email", true));
  // Names are compared case-sensitively, so "name" does not match "Name".
  EXPECT_FALSE(values.Has("name", true));
  EXPECT_EQ(values.ToString(), "NeedValues:Name,Phone");
}

TEST(NeedValues, AnEmptyNeedListWritesNothingAndIgnoresTheSkipList) {
  // "needvalues=" differs from an absent key: FHasNeedValues is set with an empty list, so no name
  // is written, not even "".
  const TNeedValues values = FromQuery({"needvalues=", "skipvalues=Name"});
  EXPECT_TRUE(values.FHasNeedValues);
  EXPECT_FALSE(values.Has("Name", true));
  EXPECT_FALSE(values.Has("Phone", true));
  EXPECT_FALSE(values.Has("", true));
}

TEST(NeedValues, ASkipListLeavesOutListedDefaults) {
  const TNeedValues values = FromQuery({"skipvalues=Name"});
  // The skip list removes Name. Phone is still written only as a default, so Has("Phone", false)
  // is false.
  EXPECT_FALSE(values.Has("Name", true));
  EXPECT_TRUE(values.Has("Phone", true));
  EXPECT_FALSE(values.Has("Phone", false));
  EXPECT_EQ(values.ToString(), "SkipValues:Name");
}

TEST(NeedValues, APrefixSelectsTheNamesOfANestedPart) {
  // With "Order." only Order.Client and Order.Sum are kept, stripped to Client and Sum in their
  // given order; Task.Body and the bare Name are dropped.
  const TNeedValues order = FromQuery({"needvalues=Order.Client,Task.Body,Order.Sum,Name"}, "Order.");
  EXPECT_EQ(order.FNeedValues, (TNames{"Client", "Sum"}));
  EXPECT_TRUE(order.Has("Client", false));
  EXPECT_FALSE(order.Has("Body", true));
  // CreateFromNeedValues narrows an existing object the same way, so the bare "Sum" is dropped.
  const TNeedValues client = TNeedValues::CreateFromNeedValues(
      TNeedValues::CreateNeedValues({"Client.Name", "Client.Phone", "Sum"}, {}), "Client.");
  EXPECT_EQ(client.FNeedValues, (TNames{"Name", "Phone"}));
  // Skip lists are narrowed alike: "a.x" becomes "x" and "b" is dropped, while FHasSkipValues
  // stays set.
  const TNeedValues skipped = TNeedValues::CreateFromNeedValues(TNeedValues::CreateSkipValues({"a.x", "b"}, {}), "a.");
  EXPECT_TRUE(skipped.FHasSkipValues);
  EXPECT_EQ(skipped.FSkipValues, TNames{"x"});
  // A Default object stays Default under any prefix.
  EXPECT_EQ(TNeedValues::CreateFromNeedValues(TNeedValues::CreateDefaultValues(), "a.").ToString(), "Default");
}

TEST(NeedValues, HashIsTheTextHashOfTheDescription) {
  const TNeedValues values = TNeedValues::CreateNeedValues({"A", "B"}, {});
  // Hash is the decimal text of TextHash("NeedValues:A,B", 0). A skip list with the same names has
  // a different description, so its hash differs.
  EXPECT_EQ(values.Hash(), std::to_string(TextHash("NeedValues:A,B", 0)));
  EXPECT_NE(values.Hash(), TNeedValues::CreateSkipValues({"A", "B"}, {}).Hash());
}

}  // namespace
}  // namespace nuvra
