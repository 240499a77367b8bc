// The preference store's everyday behaviour on real SQLite files: defaults, persistence across
// reopening, exact round trips of odd keys and values, batches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/prefs/PrefStore.h"
#include "prefs_helpers.h"

namespace rb {
namespace {

using test::RawDb;
using test::TempDir;

// Writes through one PrefStore and then checks the result from a second point of view. Tests of
// persistence let the first store go out of scope and open another on the same path, so the values
// can only come from the file. Tests of commit timing keep the store open and look at the file
// through a separate raw connection. The fixture supplies the path and a collector for the store's
// notes, which several tests expect to stay empty.
class PrefStoreFile : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearHistory(); }
  PrefStore Open() { return PrefStore::OpenFile(file(), notes.fn()); }
  std::filesystem::path file() const { return dir / "prefs.sqlite"; }

  // Stores and raw connections are locals of the test bodies, so they are closed before the
  // fixture destroys this directory.
  TempDir dir;
  test::Notes notes;
};

TEST_F(PrefStoreFile, EmptyStore_ReadsDefaults) {
  std::vector<PrefStore> stores;
  stores.push_back(Open());
  stores.push_back(PrefStore::InMemory());
  for (const auto& store : stores) {
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetInt("Coins", 7), 7);
    EXPECT_EQ(store.GetFloat("Volume"), 0.0f);
    EXPECT_EQ(store.GetString("UserName"), "");
    EXPECT_EQ(store.GetString("UserName", "You"), "You");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(store.GetDocument("garage"), std::nullopt);
  }
  // Only the file store was given the collector, so this count says nothing about the in-memory
  // one.
  EXPECT_EQ(notes.count(), 0u);
  // Nothing was written, so opening alone must have created the file.
  EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(PrefStoreFile, Values_SurviveClosingAndReopening) {
  {
    auto store = Open();
    ASSERT_TRUE(store.persistent());
    store.SetInt("Coins", 250);
    store.SetFloat("Speed", 1.25f);
    store.SetString("UserName", "Ayla");
    store.SetInt("Gone", 3);
    // Deleted before closing, so the reopened store shows whether a removal persists as well as a
    // write.
    store.DeleteKey("Gone");
    store.SetDocument("garage", R"({"cars":[1,0,0]})");
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("Coins"), 250);
  EXPECT_EQ(store.GetFloat("Speed"), 1.25f);
  EXPECT_EQ(store.GetString("UserName"), "Ayla");
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetDocument("garage"), std::optional<std::string>(R"({"cars":[1,0,0]})"));
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(PrefStoreFile, Write_IsInTheFileWhenItReturns) {
  auto store = Open();
  store.SetInt("Coins", 42);
  // Another connection, as a later run of the game would see it, without closing the store.
  RawDb raw(file());
  // Keys are stored as BLOBs, and SQLite never treats a BLOB and a TEXT value as equal; without
  // the cast the query would find no row.
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 42);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

TEST_F(PrefStoreFile, WriteOfAnotherType_ReplacesTheValue) {
  {
    auto store = Open();
    store.SetInt("Mixed", 5);
    store.SetString("Mixed", "five");
    // A getter of the wrong type returns the caller's default and converts nothing; -1 can't be
    // confused with the old 5.
    EXPECT_EQ(store.GetInt("Mixed", -1), -1);
    EXPECT_EQ(store.GetString("Mixed"), "five");
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("Mixed", -1), -1);
  EXPECT_EQ(store.GetFloat("Mixed", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("Mixed"), "five");
  ASSERT_EQ(store.All().size(), 1u);
  EXPECT_EQ(store.All()[0].type(), PrefType::String);
}

// Takes ints because a braced 0xff would be a narrowing error where char is signed.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

TEST_F(PrefStoreFile, StrangeKeysAndValues_RoundTripExactly) {
  // The strings with NUL bytes need explicit lengths, since construction from a bare literal stops
  // at the first NUL: "nul", the NUL and "inside" make 3 + 1 + 6 = 10 bytes.
  const std::vector<std::string> texts = {
      "",
      "plain",
      std::string("nul\0inside", 10),
      std::string("\0", 1),
      bytes({0xff, 0xfe, 0xc3, 0x28, 0x80}),   // invalid UTF-8
      "\xc3\xa4\xe2\x82\xac\xf0\x9f\x9a\x97",  // ä€ and a car
      "'; DROP TABLE prefs; --",
      "?1 ?2 :name @x $y",
      std::string(100000, 'k'),
      "line\nbreak\ttab\r",
  };
  {
    auto store = Open();
    for (size_t i = 0; i < texts.size(); ++i) {
      // Each text serves as key and as value. With ten texts, key 9 gets text 0 (empty) as its
      // string and text 1 ("plain") as its document; the different offsets expose any mix-up
      // between the two kinds.
      store.SetString(texts[i], texts[(i + 1) % texts.size()]);
      store.SetDocument(texts[i], texts[(i + 2) % texts.size()]);
    }
  }
  auto store = Open();
  ASSERT_EQ(store.All().size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    // The default "absent" tells a missing key from a stored empty string, which key 9 holds.
    EXPECT_EQ(store.GetString(texts[i], "absent"), texts[(i + 1) % texts.size()]);
    EXPECT_EQ(store.GetDocument(texts[i]), std::optional<std::string>(texts[(i + 2) % texts.size()]));
  }
  // Keys that differ only after a NUL byte stay apart.
  EXPECT_FALSE(store.HasKey("nul"));
}

TEST_F(PrefStoreFile, NumbersAtTheirLimits_RoundTrip) {
  const std::vector<int32_t> ints = {0, 1, -1, std::numeric_limits<int32_t>::max(),
                                     std::numeric_limits<int32_t>::min()};
  const std::vector<float> floats = {0.1f,
                                     -0.0f,
                                     1e-45f,  // the smallest denormal
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  {
    auto store = Open();
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt(Concat("i", i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat(Concat("f", i), floats[i]);
    // Kept out of the list because NaN is unequal to itself and would fail the equality check
    // there.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto store = Open();
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt(Concat("i", i)), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    // 99 is not among the values, so a missing key can't pass; with a default of 0 it would equal
    // the stored -0.0f.
    const float got = store.GetFloat(Concat("f", i), 99.0f);
    EXPECT_EQ(got, floats[i]) << i;
    // -0.0f == 0.0f holds, so only the sign bit shows that the minus survived.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
}

TEST_F(PrefStoreFile, All_ListsEveryKeyWithItsTypeInKeyOrder) {
  auto store = Open();
  store.SetString("b", "x");
  store.SetInt("c", 3);
  store.SetFloat("a", 0.5f);
  // Documents are kept apart from prefs, so the list below has three entries, not four.
  store.SetDocument("doc", "not a pref");
  const auto all = store.All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "a");
  EXPECT_EQ(all[0].type(), PrefType::Float);
  EXPECT_EQ(std::get<float>(all[0].value), 0.5f);
  EXPECT_EQ(all[1].key, "b");
  EXPECT_EQ(all[1].type(), PrefType::String);
  EXPECT_EQ(all[2].key, "c");
  EXPECT_EQ(std::get<int32_t>(all[2].value), 3);
}

TEST_F(PrefStoreFile, Batch_ReachesTheFileInOneCommitWhenItEnds) {
  auto store = Open();
  // Committed before the batch, so the raw connection has an old value, 500, to show while 200 is
  // pending.
  store.SetInt("Coins", 500);
  RawDb raw(file());
  {
    auto batch = store.BeginBatch();
    store.SetInt("Coins", 200);
    store.SetInt("Car_2", 1);
    store.SetDocument("garage", "owned:2");
    // Readers see the new values at once; the file does not have them yet.
    EXPECT_EQ(store.GetInt("Coins"), 200);
    EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 500);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), 1);
  }
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 200);
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Car_2' AS BLOB)"), 1);
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM documents"), 1);
  EXPECT_EQ(store.unsavedCount(), 0u);
}

TEST_F(PrefStoreFile, NestedBatches_CommitWithTheOutermost) {
  auto store = Open();
  RawDb raw(file());
  {
    auto outer = store.BeginBatch();
    {
      auto inner = store.BeginBatch();
      store.SetInt("A", 1);
    }
    // The inner batch has ended, but the outer one still holds its write back.
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), 0);
    store.SetInt("B", 2);
    EXPECT_TRUE(outer.Commit());
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), 2);
  }
  store.SetInt("C", 3);  // after the batch, writes go straight through again
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), 3);
}

TEST_F(PrefStoreFile, CommitObserver_HearsEachCommitWithWhatItStored) {
  auto store = Open();
  std::vector<PrefStore::Commit> commits;
  store.SetCommitObserver([&](const PrefStore::Commit& c) { commits.push_back(c); });
  store.SetInt("Coins", 1);
  store.SetDocument("garage", "{}");
  {
    auto batch = store.BeginBatch();
    store.SetInt("FirstTimePlayed", 1);
    store.SetInt("Coins", 201);
    store.DeleteDocument("garage");
  }
  ASSERT_EQ(commits.size(), 3u);
  EXPECT_EQ(commits[0].keys, std::vector<std::string>{"Coins"});
  EXPECT_TRUE(commits[0].documents.empty());
  EXPECT_EQ(commits[1].documents, std::vector<std::string>{"garage"});
  // Written as FirstTimePlayed, then Coins, but reported in key order.
  EXPECT_EQ(commits[2].keys, (std::vector<std::string>{"Coins", "FirstTimePlayed"}));
  // A deleted document is named just like a stored one.
  EXPECT_EQ(commits[2].documents, std::vector<std::string>{"garage"});

  // A commit that fails is not heard; the one that later stores its values is.
  store.SetMaxPageCountForTesting(1);
  // The value can't fit under the page limit, so it stays pending in the store.
  store.SetString("Big", std::string(100000, 'b'));
  EXPECT_EQ(commits.size(), 3u);
  store.SetMaxPageCountForTesting(0);
  store.SetInt("Gems", 2);
  ASSERT_EQ(commits.size(), 4u);
  // Once the limit is lifted, the next write's commit also carries the pending Big.
  EXPECT_EQ(commits[3].keys, (std::vector<std::string>{"Big", "Gems"}));
}

TEST_F(PrefStoreFile, SchemaVersion_IsStoredInTheFile) {
  { auto store = Open(); }
  RawDb raw(file());
  // Opening and closing without any write is enough to stamp the version.
  EXPECT_EQ(raw.Scalar("PRAGMA user_version"), PrefStore::kSchemaVersion);
}

}  // namespace
}  // namespace rb
