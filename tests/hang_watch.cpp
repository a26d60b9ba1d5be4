// Linked into every test program: a test that runs far longer than any test should is taken as
// hung. The stacks of all its threads are printed (through gdb, where the machine has it) and the
// program ends, so that the failure shows where the test waited instead of the bare time-out of
// the test runner, whose log keeps only its last lines.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The watching thread and what it watches. It lives as long as the program and is never
// destroyed: the thread waits on it to the end.
class Watch {
 public:
  explicit Watch(std::chrono::seconds patience) : Patience(patience) {
    std::thread([this] { Run(); }).detach();
  }

  void Started(const ::testing::TestInfo& test) {
    std::lock_guard lock(Mutex);
    Name = std::string(test.test_suite_name()) + "." + test.name();
    Deadline = std::chrono::steady_clock::now() + Patience;
    Running = true;
    Changed.notify_all();
  }
  void Ended() {
    std::lock_guard lock(Mutex);
    Running = false;
    Changed.notify_all();
  }

 private:
  void Run() {
    std::unique_lock lock(Mutex);
    for (;;) {
      Changed.wait(lock, [this] { return Running; });
      if (Changed.wait_until(lock, Deadline, [this] { return !Running; })) continue;
      if (std::chrono::steady_clock::now() < Deadline) continue;  // a new test started meanwhile
      ShowStacksAndEnd();
    }
  }

  void ShowStacksAndEnd() {
    std::fprintf(stderr, "\n%s has run for %lld s: taken as hung; the stacks of its threads:\n", Name.c_str(),
                 static_cast<long long>(Patience.count()));
    std::fflush(stderr);
    // The debugger may attach to this process also where ptrace is kept to a process's own
    // descendants.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const std::string command = "command -v gdb >/dev/null && gdb -p " + std::to_string(getpid()) +
                                " -batch -nx -ex 'thread apply all bt 40' 1>&2 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "(no debugger could show them)\n");
    std::fprintf(stderr, "%s hung\n", Name.c_str());
    std::fflush(stderr);
    std::_Exit(3);
  }

  const std::chrono::seconds Patience;
  std::mutex Mutex;
  std::condition_variable Changed;
  std::string Name;
  std::chrono::steady_clock::time_point Deadline;
  bool Running = false;
};

// Tells the watch when each test starts and ends; GoogleTest owns and deletes it.
class WatchListener : public ::testing::EmptyTestEventListener {
 public:
  explicit WatchListener(Watch& watch) : Watching(watch) {}
  void OnTestStart(const ::testing::TestInfo& test) override { Watching.Started(test); }
  void OnTestEnd(const ::testing::TestInfo&) override { Watching.Ended(); }

 private:
  Watch& Watching;
};

Watch* const kWatch = [] {
  auto* watch = new Watch(std::chrono::seconds(VELTRA_HANG_SECONDS));
  ::testing::UnitTest::GetInstance()->listeners().Append(new WatchListener(*watch));
  return watch;
}();

}  // namespace
