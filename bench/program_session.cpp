/*
 * Runs the main window against a simulated device in the same process, so that a benchmark can
 * start, watch and close it. Start sets up the device, its log stream and its TCP server, then
 * queues a job whose DoModal holds the UI thread until the window closes; the caller's thread
 * meanwhile polls atomic flags. Each frame the device logs comes back through a custom FILE into
 * Parts, which notes when the link's first steps happened. Stop takes this down in the reverse
 * direction, window first and shared state last. The UI thread outlives the sessions and serves
 * the next one.
 */
#include "program_session.h"

#include <pthread.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/veltradlg.h"
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "link/link_reset.h"
#include "platform/hid_backend.h"
#include "platform/paths.h"
#include "platform/thread_language.h"
#include "test_support/test_seams.h"
#include "ui/program_globals.h"
#include "ui/window_messages.h"

namespace {

// The main window, telling when the system block of the first read has been decoded.
class SessionWindow : public CVeltraDlg {
 public:
  std::atomic<bool> ReadDone{false};

 protected:
  // Decodes first and sets the flag after, so a thread that sees ReadDone true finds the block
  // already unpacked.
  afx_msg LRESULT OnBlockRead(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = UnpackSystemBlock(wParam, lParam);
    ReadDone = true;
    return result;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SessionWindow, CVeltraDlg)
ON_MESSAGE(WM_SYSTEM_BLOCK_READ, &SessionWindow::OnBlockRead)
END_MESSAGE_MAP()

// One UI thread for the whole run: the layer's UI thread is the first that made a window.
class UiThread {
 public:
  static UiThread& Get() {
    static UiThread thread;
    return thread;
  }
  ~UiThread() {
    {
      std::lock_guard hold(Lock);
      Ending = true;
      Wake.notify_one();
    }
    Worker.join();
  }
  // Only queues the job and returns; jobs run one at a time in the order they came.
  void Run(std::function<void()> job) {
    std::lock_guard hold(Lock);
    Jobs.push_back(std::move(job));
    Wake.notify_one();
  }
  // Counts the worker's CPU time, not the caller's, so any thread may ask. It is a running total:
  // take the difference of two calls. Zero if the clock cannot be read.
  std::chrono::nanoseconds Cpu() const {
    timespec t{};
    if (clock_gettime(CpuClock, &t) != 0) return {};
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }

 private:
  UiThread() : Worker([this] { Loop(); }) { pthread_getcpuclockid(Worker.native_handle(), &CpuClock); }
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock hold(Lock);
        Wake.wait(hold, [this] { return Ending || !Jobs.empty(); });
        // Ending alone does not stop the loop: jobs still queued run first, and the destructor's
        // join waits for them.
        if (Jobs.empty()) return;
        job = std::move(Jobs.front());
        Jobs.erase(Jobs.begin());
      }
      // Runs with Lock released, since a job can last as long as a window is open and Run must not
      // block meanwhile.
      job();
    }
  }
  std::mutex Lock;
  std::condition_variable Wake;
  std::vector<std::function<void()>> Jobs;
  bool Ending = false;
  clockid_t CpuClock{};
  // Declared last so that the lock, the condition and the queue exist before the thread starts
  // using them.
  std::thread Worker;
};

}  // namespace

// Stays at one heap address for the whole session, because the log's cookie and the UI job both
// hold a plain pointer to it.
struct ProgramSession::Parts {
  dspsim::Simulator Device{dspsim::FactoryState("VD2-DSP12", "V1.00")};
  std::unique_ptr<dspsim::TcpServer> Server;
  SessionWindow Window;
  std::atomic<HWND> Handle{nullptr};
  std::atomic<bool> Ended{false};
  FILE* Log = nullptr;
  std::string Pending;
  std::mutex TimesLock;
  Clock::time_point IdentifiedAt{}, ReadRequestedAt{};

  // A line of the device's frame log: "<time> tcp <in|out> 5A <length> <payload...> <sum>".
  void Line(const std::string& line) {
    std::istringstream words(line);
    std::string time, link, what, start, length, command, tag;
    words >> time >> link >> what >> start >> length >> command >> tag;
    std::lock_guard hold(TimesLock);
    if (what == "out" && command == "01" && tag == "8A" && IdentifiedAt == Clock::time_point{})
      IdentifiedAt = Clock::now();
    // Counts only after the identification, and only once: a later request leaves the first time
    // standing, so the interval between the two times is never negative.
    if (what == "in" && command == "0F" && tag == "4B" && IdentifiedAt != Clock::time_point{} &&
        ReadRequestedAt == Clock::time_point{})
      ReadRequestedAt = Clock::now();
  }
  static ssize_t Write(void* cookie, const char* bytes, size_t size) {
    auto* parts = static_cast<Parts*>(cookie);
    parts->Pending.append(bytes, size);
    // One write may carry part of a line or several lines. Complete ones are handed on and the
    // tail waits in Pending: "ab\ncd" passes on "ab" and keeps "cd".
    for (std::size_t end; (end = parts->Pending.find('\n')) != std::string::npos;) {
      parts->Line(parts->Pending.substr(0, end));
      parts->Pending.erase(0, end + 1);
    }
    return static_cast<ssize_t>(size);
  }
};

ProgramSession::ProgramSession() = default;

ProgramSession::~ProgramSession() {
  Stop();
}

bool ProgramSession::Start(std::string& error) {
  Stop();
  P = std::make_unique<Parts>();
  P->Log = fopencookie(P.get(), "w", cookie_io_functions_t{nullptr, &Parts::Write, nullptr, nullptr});
  // Line buffering hands each line over as it ends; with full buffering the times taken in Line
  // would be those of a later flush.
  setvbuf(P->Log, nullptr, _IOLBF, 0);
  P->Device.Log().SetStream(P->Log);
  dspsim::TcpServerOptions options;
  // Port 0 lets the system pick a free port, which is read back once the server has started.
  options.Port = 0;
  P->Server = std::make_unique<dspsim::TcpServer>(P->Device, options);
  if (!P->Server->Start(error)) return false;
  LinkSettings settings;
  settings.TcpAddress = "127.0.0.1";
  settings.TcpPort = P->Server->Port();
  Parts* parts = P.get();
  UiThread::Get().Run([parts, settings] {
    ResetLinkToLoadState();
    platform::hid::UseLoopbackBackend();
    platform::test::SetUiThread();
    platform::SetDriveFolder(L'C', std::nullopt);
    platform::SetDriveFolder(L'D', std::nullopt);
    UiLanguageId = 1033;
    SetThreadUILanguage(1033);
    parts->Window.UseLinkSettings(settings);
    platform::SetMainWnd(&parts->Window);
    parts->Window.DoModal();
    platform::SetMainWnd(nullptr);
    parts->Handle = nullptr;
    parts->Ended = true;
  });
  const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1);
  while (Clock::now() < deadline) {
    HWND window = P->Window.GetSafeHwnd();
    if (window && !P->Handle) P->Handle = window;
    // The read alone is not enough: the start-up dialog may still be on top, and the window would
    // not yet take input.
    if (P->Window.ReadDone && platform::test::TopModalWindow() == window) return true;
    if (P->Ended) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  error = P->Ended ? "the main window closed during the start" : "the first read did not complete";
  return false;
}

void ProgramSession::Stop() {
  if (!P) return;
  if (HWND window = P->Handle) PostMessage(window, WM_CLOSE, 0, 0);
  while (P->Handle && !P->Ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  P->Server->Stop();
  // The device lets go of the stream before it is closed, and the close comes before the reset
  // because flushing may still call Write on Parts.
  P->Device.Log().SetStream(nullptr);
  fclose(P->Log);
  P.reset();
}

bool ProgramSession::Running() const {
  return P && P->Handle && !P->Ended;
}

HWND ProgramSession::Window() const {
  return P ? P->Handle.load() : nullptr;
}

RECT ProgramSession::ControlOnScreen(int id) const {
  return platform::test::WindowRect(platform::test::FindChild(Window(), id));
}

void ProgramSession::OnUiThread(const std::function<void()>& fn) const {
  // Does not use UiThread::Run: a job queued there would wait until DoModal returns, that is,
  // until the window has closed.
  platform::test::RunOnUiThread(fn);
}

std::chrono::nanoseconds ProgramSession::UiCpu() const {
  return UiThread::Get().Cpu();
}

ProgramSession::Clock::time_point ProgramSession::Identified() const {
  // Needs a session that Start has created. A default time_point means the frame has not been seen
  // yet.
  std::lock_guard hold(P->TimesLock);
  return P->IdentifiedAt;
}

ProgramSession::Clock::time_point ProgramSession::ReadRequested() const {
  std::lock_guard hold(P->TimesLock);
  return P->ReadRequestedAt;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The second field is the resident size in pages: 1000 pages of 4096 bytes give 4096000.
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}
