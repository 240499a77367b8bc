// A write that has returned is in the file even when the game is killed right after it (kill -9):
// a child process writes and tells the parent over a pipe, the parent kills it and reopens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "prefs_helpers.h"

namespace rb {
namespace {

using test::RawDb;
using test::TempDir;

// Runs body in a child process that never returns; gives back the child's pid and the read end of
// the pipe the child reports on.
struct Child {
  pid_t pid = -1;
  int acks = -1;
};

template <class Body>
Child forkWriter(Body body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    for (;;) pause();  // wait to be killed
  }
  close(fds[1]);
  return {pid, fds[0]};
}

void sendAck(int fd, int32_t n) {
  if (write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
}

// Reads acknowledgements until `wanted` arrived (or the pipe closed); returns the count read.
std::vector<int32_t> readAcks(int fd, size_t wanted) {
  std::vector<int32_t> acks;
  std::vector<char> pending;
  char buf[256];
  while (acks.size() < wanted) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    pending.insert(pending.end(), buf, buf + n);
    while (pending.size() >= sizeof(int32_t)) {
      int32_t v;
      std::memcpy(&v, pending.data(), sizeof v);
      acks.push_back(v);
      pending.erase(pending.begin(), pending.begin() + sizeof v);
    }
  }
  return acks;
}

void killAndReap(const Child& c) {
  kill(c.pid, SIGKILL);
  int status = 0;
  waitpid(c.pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

class PrefDurability : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearHistory();
    PlayerPrefs::UseInMemory();  // the child must not inherit an open file
  }
  TempDir dir;
};

TEST_F(PrefDurability, ValueWrittenThroughPlayerPrefs_SurvivesKill9RightAfter) {
  Child child = forkWriter([&](int ack) {
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetInt("Coins", 1234);
    PlayerPrefs::SetString("UserName", "Kill Nine");
    PlayerPrefs::SetDocument("garage", "car1:owned");
    sendAck(ack, 1);
  });
  ASSERT_GT(child.pid, 0);
  ASSERT_EQ(readAcks(child.acks, 1).size(), 1u);
  killAndReap(child);
  close(child.acks);

  test::Notes notes;
  auto store = PrefStore::OpenFile(dir / PlayerPrefs::kFileName, notes.fn());
  EXPECT_EQ(store.GetInt("Coins"), 1234);
  EXPECT_EQ(store.GetString("UserName"), "Kill Nine");
  EXPECT_EQ(store.GetDocument("garage"), std::optional<std::string>("car1:owned"));
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(PrefDurability, KillDuringAStreamOfWrites_KeepsEveryAcknowledgedOne) {
  const auto file = dir / "prefs.sqlite";
  Child child = forkWriter([&](int ack) {
    auto store = PrefStore::OpenFile(file);
    for (int32_t i = 1; i < 1000000; ++i) {
      store.SetInt("Counter", i);
      if (i % 7 == 0) store.SetString(Concat("k", i), std::string(static_cast<size_t>(i % 300), 'v'));
      sendAck(ack, i);
    }
  });
  ASSERT_GT(child.pid, 0);
  auto acks = readAcks(child.acks, 300);
  ASSERT_GE(acks.size(), 300u);  // one read may bring more than asked for
  killAndReap(child);
  // Acknowledgements already in the pipe when the child died count too.
  for (int32_t v : readAcks(child.acks, SIZE_MAX)) acks.push_back(v);
  close(child.acks);
  const int32_t lastAck = acks.back();

  {
    RawDb raw(file);
    EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
  }
  test::Notes notes;
  auto store = PrefStore::OpenFile(file, notes.fn());
  EXPECT_GE(store.GetInt("Counter"), lastAck);
  for (int32_t i = 7; i <= lastAck; i += 7) {
    ASSERT_EQ(store.GetString(Concat("k", i), "missing"), std::string(static_cast<size_t>(i % 300), 'v'))
        << i;
  }
  EXPECT_EQ(notes.count(), 0u);
}

}  // namespace
}  // namespace rb
