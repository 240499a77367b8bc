// After a commit the platform may still refuse to keep the file (the browser's storage, which takes
// the file system after each commit): the store reports that as it reports a full disk, once for a
// run of refusals, and says when saving works again. The same words as a write the disk refused.
#include <gtest/gtest.h>

#include "prefs_helpers.h"

namespace rb::test {
namespace {

class PrefsPersist : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearHistory(); }
  TempDir dir;
  Notes notes;
};

TEST_F(PrefsPersist, ARefusalIsReportedOnceAsAFullDiskAndTheReturnIsLogged) {
  PrefStore store = PrefStore::OpenFile(dir / "prefs.sqlite", notes.fn());
  store.SetInt("Coins", 10);
  store.NotePersistResult(true);
  EXPECT_EQ(ErrorLinesWith("Cannot save preferences"), 0);
  EXPECT_EQ(notes.count(), 0u);

  store.NotePersistResult(false);
  store.SetInt("Coins", 20);
  store.NotePersistResult(false);
  EXPECT_EQ(ErrorLinesWith("Cannot save preferences to " + (dir / "prefs.sqlite").string() +
                           ": database or disk is full; changes are kept in memory"),
            1);
  ASSERT_EQ(notes.count(), 1u);

  store.NotePersistResult(true);
  int savedAgain = 0;
  for (const auto& line : Log::History())
    if (line.text.find("Preferences are saved again to") != std::string::npos) ++savedAgain;
  EXPECT_EQ(savedAgain, 1);
  EXPECT_EQ(store.GetInt("Coins"), 20) << "what the game holds is untouched";

  // A refusal after the return is news again.
  store.NotePersistResult(false);
  EXPECT_EQ(notes.count(), 2u);
}

TEST_F(PrefsPersist, TheRefusalNoticeIsTheFullDiskNotice) {
  PrefStore full = PrefStore::OpenFile(dir / "full.sqlite", notes.fn());
  full.SetInt("Pad", 1);
  full.SetMaxPageCountForTesting(1);
  full.SetString("Big", std::string(64 * 1024, 'x'));  // needs pages the cap does not give
  PrefStore refused = PrefStore::OpenFile(dir / "refused.sqlite", notes.fn());
  refused.NotePersistResult(false);
  ASSERT_EQ(notes.count(), 2u);
  EXPECT_EQ((*notes.texts)[0], (*notes.texts)[1]);
}

}  // namespace
}  // namespace rb::test
