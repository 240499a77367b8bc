// The garage records survive the game being killed (kill -9) right after a purchase: a child process
// plays the purchase the way the garage does it (coins and ownership in one batch), tells the parent,
// and is killed; the next "run" opens the same data folder and finds the car and its parts owned and
// fitted. A purchase killed before its batch committed leaves neither the coins spent nor the car owned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/garage/CarsData.h"
#include "game/state/GameConfiguration.h"
#include "support/TempDir.h"

namespace rb::game {
namespace {

using GC = GameConfiguration;

struct Child {
  pid_t pid = -1;
  int acks = -1;
};

// Runs `body` in a child that then waits to be killed; the child writes one byte when done.
template <class Body>
Child forkAndWait(Body body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body();
    const char done = 1;
    if (write(fds[1], &done, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(fds[1]);
  return {pid, fds[0]};
}

bool waitForChild(const Child& c) {
  char b = 0;
  return read(c.acks, &b, 1) == 1;
}

void killNine(const Child& c) {
  kill(c.pid, SIGKILL);
  int status = 0;
  waitpid(c.pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  close(c.acks);
}

class GarageKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child must not inherit an open store or a loaded list.
    PlayerPrefs::UseInMemory();
    DataAssets::Clear();
  }
  void TearDown() override {
    DataAssets::Clear();
    PlayerPrefs::Close();
  }
  // A new run of the game on the same data folder.
  std::shared_ptr<GarageCarsList> NextRun() {
    DataAssets::Clear();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    return GarageCarsList::Get();
  }
  test::TempDir dir;
};

// What the garage does when car 2 is bought for 1500 of 2000 coins, then its engine 2 for 300.
void BuyCarTwoAndItsEngine() {
  PlayerPrefs::Open(std::filesystem::path(getenv("CARS_KILL_DIR")));
  auto garage = GarageCarsList::Get();
  GC::SetIntegerKeyValue(GC::CoinsKey, 2000);
  garage->SelectCarFromGarage(2);
  const std::string name = garage->SelectedCar->vehicleName;
  {
    auto batch = PlayerPrefs::BeginBatch();
    garage->SelectedCar->CarPurchased();
    GC::SetIntegerKeyValue(GC::CoinsKey, 500);
    GC::SetIntegerKeyValue(name, 1);
    GC::SetIntegerKeyValue(GC::SelectedItemKey, 2);
  }
  auto batch = PlayerPrefs::BeginBatch();
  garage->SelectedCar->PurchaseIndividualItem(ItemType::Engine, 2, 1);
  GC::SetIntegerKeyValue(GC::CoinsKey, 200);
  garage->SelectedCar->SelectIndividualItem(ItemType::Engine, 2);
}

TEST_F(GarageKillTest, ABoughtCarAndItsFittedPartSurviveAKillRightAfter) {
  setenv("CARS_KILL_DIR", dir.path().c_str(), 1);
  Child child = forkAndWait([] { BuyCarTwoAndItsEngine(); });
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(waitForChild(child));
  killNine(child);

  auto garage = NextRun();
  ASSERT_GE(garage->carsDatas.size(), 3u);
  const CarsData& car = *garage->carsDatas[2];
  EXPECT_EQ(car.isCarPurchased, 1);
  EXPECT_EQ(car.GetIndividualItemVal(ItemType::Engine, 2), 1);
  EXPECT_EQ(car._selectedEngine, 2);
  EXPECT_EQ(garage->selectedCarIndex, 2);
  EXPECT_EQ(garage->SelectedCar, garage->carsDatas[2]);
  EXPECT_EQ(GC::GetIntegerKeyValue(GC::CoinsKey), 200);
  EXPECT_EQ(GC::GetIntegerKeyValue(car.vehicleName), 1);
  EXPECT_EQ(garage->carsDatas[1]->isCarPurchased, 0);
}

TEST_F(GarageKillTest, APurchaseKilledBeforeItsBatchCommittedChangesNothing) {
  setenv("CARS_KILL_DIR", dir.path().c_str(), 1);
  Child child = forkAndWait([] {
    // The batch of the car's purchase is still open when the child reports and waits.
    PlayerPrefs::Open(std::filesystem::path(getenv("CARS_KILL_DIR")));
    auto garage = GarageCarsList::Get();
    GC::SetIntegerKeyValue(GC::CoinsKey, 2000);
    garage->SelectCarFromGarage(2);
    static std::optional<PrefStore::Batch> open;
    open.emplace(PlayerPrefs::BeginBatch());
    garage->SelectedCar->CarPurchased();
    GC::SetIntegerKeyValue(GC::CoinsKey, 500);
  });
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(waitForChild(child));
  killNine(child);

  auto garage = NextRun();
  EXPECT_EQ(GC::GetIntegerKeyValue(GC::CoinsKey), 2000);
  ASSERT_GE(garage->carsDatas.size(), 3u);
  EXPECT_EQ(garage->carsDatas[2]->isCarPurchased, 0);
  EXPECT_EQ(garage->selectedCarIndex, 2) << "the selection before the purchase was stored";
}

}  // namespace
}  // namespace rb::game
