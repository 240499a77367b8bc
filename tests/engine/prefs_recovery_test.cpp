// The preference store facing bad files, unusable folders and failing writes: the damaged file is
// kept aside, the player is told once, the game goes on, and nothing saved before is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/prefs/PrefStore.h"
#include "prefs_helpers.h"

namespace rb {
namespace {

using test::AsideFiles;
using test::ErrorLinesWith;
using test::RawDb;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The members are public because the spoil lambdas of the bad-file cases work on the fixture from
// outside the class. Open passes notes.fn(), so what the store tells the player is counted in
// notes, while MakeStoreWithValues opens without it and leaves the count untouched.
class PrefRecovery : public ::testing::Test {
 public:
  // The log history outlives a single test, and the exact counts from ErrorLinesWith would include
  // lines of earlier tests if it were not cleared.
  void SetUp() override { Log::ClearHistory(); }
  std::filesystem::path file() const { return dir / "prefs.sqlite"; }
  PrefStore Open() { return PrefStore::OpenFile(file(), notes.fn()); }
  // Leaves 301 entries: key0 to key299, each 40 times one letter (key7 holds 'h', since 7 % 26 is
  // 7), and Coins at 900. The store closes on return, so callers can edit the file's bytes
  // directly.
  void MakeStoreWithValues() {
    auto store = PrefStore::OpenFile(file());
    for (int i = 0; i < 300; ++i)
      store.SetString(Concat("key", i), std::string(40, static_cast<char>('a' + i % 26)));
    store.SetInt("Coins", 900);
  }
  // The header's write-version byte above 2: SQLite reads such a file but refuses every write to it.
  void ForbidWritingInTheHeader() {
    std::string b = ReadBytes(file());
    // The SQLite header is 100 bytes long; a shorter file has no complete header to alter, and the
    // check also keeps the index 18 in range.
    ASSERT_GT(b.size(), 100u);
    b[18] = 3;
    WriteBytes(file(), b);
  }

  TempDir dir;
  test::Notes notes;
};

// One way to ruin the save before it is opened. keepsBytes is false where the path holds a folder,
// a pipe or a link to a device, which have no file contents to compare.
struct BadFileCase {
  const char* name;
  std::function<void(PrefRecovery&)> spoil;
  bool keepsBytes;  // the moved-aside file holds exactly what was there
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadFile : public PrefRecovery, public ::testing::WithParamInterface<BadFileCase> {};

// Runs the same expectations for each kind of damage: an empty but persistent store, one notice,
// one error line and one file set aside. The inner block closes the store, so the later reopening
// reads what really reached the disk.
TEST_P(BadFile, IsMovedAsideReportedOnceAndAFreshStoreStarts) {
  GetParam().spoil(*this);
  // Taken before Open, which moves the file away. The regular-file test matters: reading a named
  // pipe here would block the test itself, and a folder has no bytes to read.
  const std::string before = std::filesystem::is_regular_file(file()) ? ReadBytes(file()) : "";
  {
    auto store = Open();
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(store.GetInt("Coins"), 0);
    store.SetInt("Coins", 10);
  }
  EXPECT_EQ(notes.count(), 1u);
  EXPECT_EQ(ErrorLinesWith(file().string()), 1);
  EXPECT_TRUE(Log::Contains("moved it aside"));

  const auto aside = AsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  if (GetParam().keepsBytes) {
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing kilobytes of binary data, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadBytes(aside[0]) == before) << "the moved-aside file differs from the original";
  }

  // The fresh store is a sound one: it keeps its values and reopens without complaint.
  auto again = Open();
  EXPECT_EQ(again.GetInt("Coins"), 10);
  // Still the one notice from the first opening; a second would mean that the fresh store was
  // itself taken for a bad one.
  EXPECT_EQ(notes.count(), 1u);
}

// The last lambda turns each case's name into part of the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Prefs, BadFile,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](PrefRecovery& fx) {
                      std::string junk;
                      // A fixed pattern, so each run sees the same bytes: i = 0 gives 7, i = 1
                      // gives 138, and i = 2 gives 269 & 0xff = 13.
                      for (int i = 0; i < 8192; ++i) junk.push_back(static_cast<char>((i * 131 + 7) & 0xff));
                      WriteBytes(fx.file(), junk);
                    },
                    true},
        BadFileCase{"Truncated",
                    [](PrefRecovery& fx) {
                      fx.MakeStoreWithValues();
                      // The extra 100 bytes make the cut fall inside a page: a file of 16384 bytes
                      // would shrink to 8292. The header at the front survives, so the damage is
                      // not visible from the first bytes.
                      std::filesystem::resize_file(fx.file(),
                                                   std::filesystem::file_size(fx.file()) / 2 + 100);
                    },
                    true},
        BadFileCase{"DamagedPage",
                    [](PrefRecovery& fx) {
                      fx.MakeStoreWithValues();
                      std::string b = ReadBytes(fx.file());
                      // Overwrites up to 592 bytes from offset 4104 on. The 100-byte file header
                      // stays intact, so the file still looks like a database until its pages are
                      // checked.
                      for (size_t i = 4096 + 8; i < 4096 + 600 && i < b.size(); ++i) b[i] = '\x5a';
                      WriteBytes(fx.file(), b);
                    },
                    true},
        BadFileCase{"FutureSchemaVersion",
                    [](PrefRecovery& fx) {
                      fx.MakeStoreWithValues();
                      // The temporary RawDb is destroyed at the end of the statement, so its
                      // connection is gone before the test reads the bytes and opens the store.
                      RawDb(fx.file()).Exec("PRAGMA user_version = 99");
                    },
                    true},
        BadFileCase{"ForeignLayout",
                    [](PrefRecovery& fx) {
                      RawDb raw(fx.file());
                      // The table has the expected name and the file carries a version number, but
                      // there are no key and value columns; neither the name nor the version is
                      // enough to accept a file.
                      raw.Exec("CREATE TABLE prefs(x); PRAGMA user_version = 1;");
                    },
                    true},
        // Two keys traded places in the file: the table is out of key order, which
        // the quick check misses; a write then went beside the old row and was lost.
        BadFileCase{"KeysOutOfOrder",
                    [](PrefRecovery& fx) {
                      fx.MakeStoreWithValues();
                      std::string b = ReadBytes(fx.file());
                      // "key99" matches a single key: key199 and key299 do not contain that text.
                      const size_t coins = b.find("Coins"), other = b.find("key99");
                      ASSERT_NE(coins, std::string::npos);
                      ASSERT_NE(other, std::string::npos);
                      // Both names are five bytes long, so the swap moves no other byte and the
                      // lengths recorded in the rows stay right.
                      b.replace(coins, 5, "key99");
                      b.replace(other, 5, "Coins");
                      WriteBytes(fx.file(), b);
                      // Guards the case's premise: if the quick check began to catch this damage,
                      // the case would no longer show that the store looks further than that
                      // check.
                      ASSERT_EQ(RawDb(fx.file()).Text("PRAGMA quick_check"), "ok")
                          << "the quick check passes such a file";
                    },
                    true},
        BadFileCase{"HeaderForbidsWritingAnOldLayout",
                    [](PrefRecovery& fx) {
                      fx.MakeStoreWithValues();
                      // The version has to be set first, because SQLite refuses this write once
                      // the header byte is changed. With version 0 the entries are not carried
                      // over, unlike in HeaderForbidsWriting_EntriesAreCarriedIntoAFreshFile,
                      // where the version is left alone.
                      RawDb(fx.file()).Exec("PRAGMA user_version = 0");
                      fx.ForbidWritingInTheHeader();
                    },
                    true},
        BadFileCase{"FolderInPlaceOfTheFile",
                    [](PrefRecovery& fx) { std::filesystem::create_directory(fx.file()); }, false},
        // Opening a pipe for reading waits for a writer that never comes.
        BadFileCase{"NamedPipeInPlaceOfTheFile",
                    [](PrefRecovery& fx) { ASSERT_EQ(mkfifo(fx.file().c_str(), 0600), 0); }, false},
        // A device reads as an empty store and swallows every write.
        BadFileCase{"LinkToADevice",
                    [](PrefRecovery& fx) { std::filesystem::create_symlink("/dev/null", fx.file()); },
                    false}),
    [](const auto& p) { return std::string(p.param.name); });

// A journal that is not a file holds nothing of the save: it goes aside and the save stays.
TEST_F(PrefRecovery, PipeInPlaceOfTheJournal_IsMovedAsideAndTheSaveKept) {
  MakeStoreWithValues();
  const auto journal = dir / "prefs.sqlite-wal";
  // The clean close has removed the journal; if the name were still taken, mkfifo would fail.
  ASSERT_FALSE(std::filesystem::exists(journal));
  ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
  {
    auto store = Open();
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Coins"), 900);
    store.SetInt("Coins", 901);
  }
  EXPECT_EQ(ErrorLinesWith(journal.string()), 1);
  EXPECT_EQ(notes.count(), 0u);
  EXPECT_TRUE(AsideFiles(dir.path()).empty());
  // The journal goes aside under its own name plus ".corrupt-", which is why AsideFiles, asked
  // just before, finds no save set aside.
  EXPECT_EQ(test::FilesStartingWith(dir.path(), "prefs.sqlite-wal.corrupt-").size(), 1u);
  EXPECT_EQ(Open().GetInt("Coins"), 901);
}

// The save is personal: its file and journals are for the user alone, whatever the umask.
TEST_F(PrefRecovery, NewFileAndItsJournals_AreReadableByTheUserAlone) {
  // Under this umask, default creation modes would give 0644 files and 0755 folders, so the
  // owner-only modes checked below must come from the store. The umask belongs to the whole
  // process, so the old one is put back afterwards.
  const mode_t old = umask(022);
  const auto nested = dir / "a" / "b";
  {
    auto store = PrefStore::OpenFile(nested / "prefs.sqlite");
    store.SetInt("Coins", 1);
    // Checked while the store is open, since a clean close removes the -wal and -shm files.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(std::filesystem::exists(nested / name));
      EXPECT_EQ(std::filesystem::status(nested / name).permissions(),
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
  }
  umask(old);
  // Both levels of the path were missing, so the parent created on the way must be private too,
  // not just the innermost folder.
  for (const auto& folder : {dir / "a", nested})
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
}

// A damaged header byte left the file readable but every write failed, in every session after: the
// player was told each time and never saved again. The file goes aside and its entries live on.
TEST_F(PrefRecovery, HeaderForbidsWriting_EntriesAreCarriedIntoAFreshFile) {
  MakeStoreWithValues();
  {
    auto store = Open();
    store.SetDocument("garage", "{\"cars\":[0]}");
  }
  // Done between two openings: the first store has closed, so its entries are all in the main file
  // and no connection holds the old header.
  ForbidWritingInTheHeader();
  {
    auto store = Open();
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Coins"), 900);
    EXPECT_EQ(store.GetString("key7"), std::string(40, 'h'));
    EXPECT_EQ(store.GetDocument("garage"), std::optional<std::string>("{\"cars\":[0]}"));
    // Zero before any new write shows that the carried entries are already in the fresh file, not
    // just in memory.
    EXPECT_EQ(store.unsavedCount(), 0u);
    store.SetInt("Coins", 950);
    EXPECT_EQ(store.unsavedCount(), 0u);
  }
  EXPECT_EQ(notes.count(), 0u) << "nothing was lost, so nothing to tell the player";
  EXPECT_EQ(ErrorLinesWith("entries it held"), 1);
  ASSERT_EQ(AsideFiles(dir.path()).size(), 1u);

  RawDb raw(file());
  // Keys are stored as blobs, and in SQLite a text value never equals a blob, so without the CAST
  // the query would find no row.
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 950);
  // The 300 string keys and Coins. Setting Coins to 950 replaced its row, and the garage document
  // is not in this table.
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), 301);
  auto again = Open();
  EXPECT_EQ(again.GetInt("Coins"), 950);
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(PrefRecovery, FutureVersion_IsNeverWrittenInPlace) {
  MakeStoreWithValues();
  RawDb(file()).Exec("PRAGMA user_version = 7");
  { auto store = Open(); }
  const auto aside = AsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  RawDb old(aside[0]);
  // The version is still 7 and Coins still 900, so opening neither converted the newer file nor
  // emptied it before moving it.
  EXPECT_EQ(old.Scalar("PRAGMA user_version"), 7);
  EXPECT_EQ(old.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 900);
  EXPECT_TRUE(Log::Contains("newer version"));
}

TEST_F(PrefRecovery, JournalOfABadFile_IsMovedWithIt) {
  WriteBytes(file(), std::string(4096, '\x11'));
  WriteBytes(dir / "prefs.sqlite-wal", "stale journal");
  {
    auto store = Open();
    store.SetInt("Fresh", 1);
  }
  const auto aside = AsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  // The journal went with it, under the same new name, as it was.
  auto wal = aside[0];
  // += appends to the file name itself; the / operator would look for "-wal" inside a folder.
  wal += "-wal";
  EXPECT_EQ(ReadBytes(wal), "stale journal");
  // The fresh store may use a journal of the same name, so its presence alone is no failure, only
  // the old contents would be. The && also avoids reading a file that does not exist.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite-wal") &&
               ReadBytes(dir / "prefs.sqlite-wal") == "stale journal");
  EXPECT_EQ(Open().GetInt("Fresh"), 1);
}

TEST_F(PrefRecovery, SecondBadFileInTheSameSecond_GetsItsOwnName) {
  WriteBytes(file(), std::string(4096, '\x22'));
  { auto store = Open(); }
  // A different fill byte from the first file, so that the comparison below can tell whether one
  // set-aside file replaced the other.
  WriteBytes(file(), std::string(4096, '\x33'));
  { auto store = Open(); }
  const auto aside = AsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_TRUE(ReadBytes(aside[0]) != ReadBytes(aside[1]));
  // Once per store, not once per process: each Open makes a new store that reports its own bad
  // file.
  EXPECT_EQ(notes.count(), 2u);
}

// A data folder that cannot be used. Both cases block it with a plain file instead of permissions,
// so they also hold when the tests run as root.
struct BadDirCase {
  const char* name;
  // Returns the data directory to use, spoiled.
  std::function<std::filesystem::path(const TempDir&)> make;
};

void PrintTo(const BadDirCase& c, std::ostream* os) { *os << c.name; }

class BadDataDir : public PrefRecovery, public ::testing::WithParamInterface<BadDirCase> {};

TEST_P(BadDataDir, FallsBackToMemoryWithOneMessage) {
  const auto dataDir = GetParam().make(dir);
  auto store = PrefStore::OpenFile(dataDir / "prefs.sqlite", notes.fn());
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(ErrorLinesWith(dataDir.string()), 1);
  EXPECT_TRUE(Log::Contains("progress will not be saved"));
  // ASSERT rather than EXPECT, because the next line reads the first text and there must be one.
  ASSERT_EQ(notes.count(), 1u);
  EXPECT_NE((*notes.texts)[0].find("will not be saved"), std::string::npos);

  // The game goes on with its values in memory.
  store.SetInt("Coins", 5);
  store.SetDocument("garage", "x");
  EXPECT_EQ(store.GetInt("Coins"), 5);
  EXPECT_EQ(store.GetDocument("garage"), std::optional<std::string>("x"));
  EXPECT_EQ(notes.count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, BadDataDir,
                         ::testing::Values(BadDirCase{"ParentIsAFile",
                                                      [](const TempDir& tmp) {
                                                        WriteBytes(tmp / "plain", "x");
                                                        return tmp / "plain" / "rambash";
                                                      }},
                                           BadDirCase{"DirectoryIsAFile",
                                                      [](const TempDir& tmp) {
                                                        WriteBytes(tmp / "plain", "x");
                                                        return tmp / "plain";
                                                      }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefRecovery, ReadOnlyFolder_FallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere; covered by the cases above";
  const auto locked = dir / "locked";
  std::filesystem::create_directory(locked);
  // Read and execute let the folder be entered and listed, but without write no file can be
  // created in it.
  std::filesystem::permissions(locked,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto store = PrefStore::OpenFile(locked / "prefs.sqlite", notes.fn());
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(notes.count(), 1u);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A full disk, reproduced by capping the file's size: SQLite fails the write with SQLITE_FULL.
TEST_F(PrefRecovery, FailedWrites_AreReportedOnceKeptInMemoryAndStoredOnRecovery) {
  const std::string big(200000, 'g');
  {
    auto store = Open();
    store.SetInt("Coins", 100);
    store.SetString("UserName", "Ayla");
    store.SetString("Drop", "me");
    // SQLite does not lower the page limit below the database's current size, so 1 means "no
    // larger than now" and leaves the stored pages valid.
    store.SetMaxPageCountForTesting(1);  // no room to grow beyond the pages in use

    store.SetString("Big", big);
    EXPECT_EQ(store.GetString("Big"), big);
    EXPECT_EQ(notes.count(), 1u);
    EXPECT_EQ(ErrorLinesWith(file().string()), 1);

    // More writes while failing: kept in memory, no second message.
    store.SetInt("Coins", 150);
    store.DeleteKey("Drop");
    {
      auto batch = store.BeginBatch();
      store.SetInt("Coins", 160);
      store.SetDocument("garage", "car2");
    }
    EXPECT_EQ(store.GetInt("Coins"), 160);
    // Big, Coins, garage and the removal of Drop. A deletion has to be remembered like a write, or
    // Drop would come back at the next opening.
    EXPECT_GE(store.unsavedCount(), 4u);
    EXPECT_EQ(notes.count(), 1u);
    EXPECT_EQ(ErrorLinesWith(file().string()), 1);

    // What was saved before is untouched in the file.
    {
      // A separate connection sees only what was committed: Coins is still 100, not 150 or 160,
      // and Drop is still there.
      RawDb raw(file());
      EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 100);
      EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs WHERE key = CAST('Drop' AS BLOB)"), 1);
      EXPECT_EQ(raw.Text("PRAGMA quick_check"), "ok");
    }

    // Room again: the next write stores everything still unsaved with it.
    store.SetMaxPageCountForTesting(0);
    store.SetInt("Gems", 3);
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_TRUE(Log::Contains("saved again"));
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("Coins"), 160);
  EXPECT_EQ(store.GetString("Big"), big);
  EXPECT_EQ(store.GetString("UserName"), "Ayla");
  EXPECT_FALSE(store.HasKey("Drop"));
  EXPECT_EQ(store.GetInt("Gems"), 3);
  EXPECT_EQ(store.GetDocument("garage"), std::optional<std::string>("car2"));
  // The recovery and the reopening add no notice; the single one dates from the first failed
  // write.
  EXPECT_EQ(notes.count(), 1u);
}

TEST_F(PrefRecovery, FailedBatch_StoresNoneOfItsWritesUntilAllFit) {
  auto store = Open();
  store.SetInt("Coins", 1000);
  store.SetMaxPageCountForTesting(1);
  {
    auto batch = store.BeginBatch();
    store.SetInt("Coins", 400);                          // small: would fit alone
    store.SetString("Car_3", std::string(100000, 'c'));  // does not fit
    // The batch stands or falls as a whole. If Coins were stored alone, the file would show 400
    // coins spent down from 1000 without the car that goes with them.
    EXPECT_FALSE(batch.Commit());
  }
  RawDb raw(file());
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 1000);
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), 1);
  store.SetMaxPageCountForTesting(0);
  // No new write is needed for the retry: Flush stores both held values, taking the file from one
  // row to two.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = CAST('Coins' AS BLOB)"), 400);
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), 2);
}

TEST_F(PrefRecovery, NewFailureAfterRecovery_IsReportedAgain) {
  auto store = Open();
  store.SetMaxPageCountForTesting(1);
  store.SetString("A", std::string(100000, 'a'));
  store.SetMaxPageCountForTesting(0);
  // This write succeeds and takes the held "A" with it, which ends the first run of failures;
  // without it, the failure of "C" would belong to the same run and stay silent.
  store.SetInt("B", 1);
  store.SetMaxPageCountForTesting(1);
  store.SetString("C", std::string(100000, 'c'));
  EXPECT_EQ(notes.count(), 2u);
}

TEST_F(PrefRecovery, ReadOnlyFile_KeepsItsValuesAndReportsOnce) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes any file";
  { PrefStore::OpenFile(file()).SetInt("Coins", 70); }
  // The store in the block above has already closed, so the file is complete when it loses its
  // write permission.
  std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
  auto store = Open();
  EXPECT_EQ(store.GetInt("Coins"), 70);
  store.SetInt("Coins", 80);
  EXPECT_EQ(store.GetInt("Coins"), 80);
  // One notice covers the opening and the failed change together, whichever of the two raised it.
  EXPECT_EQ(notes.count(), 1u);
  std::filesystem::permissions(file(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace rb
