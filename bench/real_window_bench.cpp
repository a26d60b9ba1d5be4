// The main window in a real X window, as a person sees it: the program on a private Xvfb server
// (192 DPI, DPI class 4, unless VELTRA_XVFB_DPI says otherwise) against the simulated device
// over TCP, driven and watched by an X client of the benchmark's own (screen_watch.h). A time is
// wall-clock, from the input (or the exposure) to the program's last pixels on the screen, as
// that client sees them; "cpu_ms" is the CPU time of the program's UI thread. Without Xvfb every
// benchmark is skipped. The first connection is measured apart, in cold starts of their own.
#include "controls/curve_view.h"
#include "controls/newsliderctrl.h"
#include "platform/display.h"
#include "platform/x11_display.h"
#include "program_session.h"
#include "resources/resource_ids.h"
#include "screen_watch.h"
#include "test_support/test_seams.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// Xlib last: its macros would clash with the layer's names.
#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

POINT Middle(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

int ServerDpi() {
  const char* dpi = std::getenv("VELTRA_XVFB_DPI");
  return dpi ? std::atoi(dpi) : 192;
}

// The X server, the program's display and the watcher, made once; the program is started by
// the first benchmark that needs it and runs until the end.
struct Screen {
  XvfbServer Server;
  ScreenWatch Watch;
  ProgramSession Program;
  std::string Error;
  bool Ready = false;
  // The UI thread's CPU per second while nothing happens, and the areas it repaints meanwhile.
  double IdleCpuMsPerSecond = 0;
};

std::unique_ptr<Screen> OpenScreen() {
  auto s = std::make_unique<Screen>();
  if (!XvfbServer::Available()) {
    s->Error = "Xvfb is not available";
    return s;
  }
  if (!s->Server.Start(2600, 1800, ServerDpi())) {
    s->Error = "Xvfb did not start";
    return s;
  }
  std::unique_ptr<platform::DisplayBackend> x11 = platform::OpenX11Display(s->Server.Name().c_str());
  if (!x11) {
    s->Error = "cannot open the X display";
    return s;
  }
  platform::SetDisplay(std::move(x11));
  s->Ready = s->Watch.Open(s->Server.Name(), s->Error);
  return s;
}

std::unique_ptr<Screen> TheOne;

Screen& TheScreen() {
  if (!TheOne) TheOne = OpenScreen();
  return *TheOne;
}

// Ends the program, then the display, then the X server.
void EndScreen() {
  if (!TheOne) return;
  TheOne->Program.Stop();
  platform::SetDisplay(nullptr);
  TheOne.reset();
}

// Waits until the program has been quiet for a while, then learns what it repaints idle.
void LearnIdle(Screen& s) {
  s.Watch.Ignore({});
  s.Watch.WaitQuiet(Clock::now(), milliseconds(500), std::chrono::seconds(5));
  const auto cpu0 = s.Program.UiCpu();
  const Clock::time_point from = Clock::now();
  std::vector<RECT> idle;
  for (const ScreenWatch::Change& c : s.Watch.Record(std::chrono::seconds(2))) idle.push_back(c.Area);
  s.IdleCpuMsPerSecond = Ms(s.Program.UiCpu() - cpu0) / (Ms(Clock::now() - from) / 1000);
  s.Watch.Ignore(idle);
}

// The screen with the program running after its first read; nullptr (the benchmark skipped)
// when there is none.
Screen* Running(benchmark::State& state) {
  Screen& s = TheScreen();
  if (s.Ready && !s.Program.Running()) {
    std::string error;
    if (!s.Program.Start(error)) {
      s.Error = error;
      s.Ready = false;
    } else {
      LearnIdle(s);
    }
  }
  if (!s.Ready) {
    state.SkipWithError(s.Error.c_str());
    return nullptr;
  }
  return &s;
}

// The first connection of a program started cold: a process of its own, with nothing cached
// from an earlier start, on an X server of its own at dpi. Prints the time from the device's
// answer to the first poll until the program asks for the parameters, in microseconds, and the
// resident memory once the read is complete; fails with the reason on stderr.
int StartOnceCold(int dpi) {
  XvfbServer server;
  if (!server.Start(2600, 1800, dpi)) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  std::unique_ptr<platform::DisplayBackend> x11 = platform::OpenX11Display(server.Name().c_str());
  if (!x11) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  platform::SetDisplay(std::move(x11));
  int status = 0;
  {
    ProgramSession program;
    std::string error;
    if (program.Start(error)) {
      const auto interval = std::chrono::duration_cast<std::chrono::microseconds>(program.ReadRequested() -
                                                                                  program.Identified());
      std::printf("%lld %ld\n", static_cast<long long>(interval.count()), ResidentBytes());
    } else {
      std::fprintf(stderr, "%s\n", error.c_str());
      status = 1;
    }
  }
  platform::SetDisplay(nullptr);
  return status;
}

constexpr const char* kColdStartOption = "--start-once-cold";

struct ColdStart {
  double Seconds = 0;
  double ResidentBytes = 0;
  std::string Error;
};

// Runs StartOnceCold in a new process of this program and reads what it prints.
ColdStart StartCold(int dpi) {
  ColdStart start;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  int out[2];
  if (length <= 0 || pipe(out) != 0) {
    start.Error = "cannot start the benchmark again";
    return start;
  }
  self[length] = '\0';
  std::string dpiText = std::to_string(dpi);
  std::string option = kColdStartOption;
  char* argv[] = {self, option.data(), dpiText.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    start.Error = "the cold start failed (its reason is on stderr)";
    return start;
  }
  long long micros = 0;
  long resident = 0;
  if (std::sscanf(printed.c_str(), "%lld %ld", &micros, &resident) != 2) {
    start.Error = "the cold start printed no times";
    return start;
  }
  start.Seconds = static_cast<double>(micros) / 1e6;
  start.ResidentBytes = static_cast<double>(resident);
  return start;
}

// The first connection of a program started cold, at the server DPI given (96: DPI class 0, 192:
// class 4): from the device's answer to the first poll until the program asks for the
// parameters. Each repetition is a process of its own; "rss_mb" is its resident memory once the
// read is complete.
void BmFirstConnectionReadRequest(benchmark::State& state) {
  if (!XvfbServer::Available()) {
    state.SkipWithError("Xvfb is not available");
    return;
  }
  double resident = 0;
  for (auto _ : state) {
    const ColdStart start = StartCold(static_cast<int>(state.range(0)));
    if (!start.Error.empty()) {
      state.SkipWithError(start.Error.c_str());
      return;
    }
    state.SetIterationTime(start.Seconds);
    resident += start.ResidentBytes;
  }
  state.counters["rss_mb"] = benchmark::Counter(resident / (1024 * 1024), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BmFirstConnectionReadRequest)
    ->ArgName("dpi")
    ->Arg(96)
    ->Arg(192)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the window repaints while nobody uses it, with the link up.
void BmIdleRepaint(benchmark::State& state) {
  Screen* s = Running(state);
  if (!s) return;
  double changes = 0, pixels = 0, seconds = 0;
  for (auto _ : state) {
    const auto seen = s->Watch.Record(std::chrono::seconds(3));
    for (const ScreenWatch::Change& c : seen)
      pixels += static_cast<double>(c.Area.right - c.Area.left) * (c.Area.bottom - c.Area.top);
    changes += static_cast<double>(seen.size());
    seconds += 3;
    state.SetIterationTime(3);
  }
  state.counters["changes_per_s"] = changes / seconds;
  state.counters["kpixels_per_s"] = pixels / seconds / 1000;
  state.counters["ui_cpu_ms_per_s"] = s->IdleCpuMsPerSecond;
}
BENCHMARK(BmIdleRepaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole window exposed (a window above it taken away) until it is all on the screen again.
void BmExposeOnScreen(benchmark::State& state) {
  Screen* s = Running(state);
  if (!s) return;
  const RECT window = platform::test::WindowRect(s->Program.Window());
  for (auto _ : state) {
    s->Watch.Cover(window);
    s->Watch.WaitQuiet(Clock::now(), milliseconds(50), std::chrono::seconds(2));
    const Clock::time_point exposed = s->Watch.Uncover();
    const auto shown = s->Watch.WaitCovered(window, exposed, std::chrono::seconds(5));
    if (!shown) {
      state.SkipWithError("the exposed window was not presented again");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(*shown - exposed).count());
  }
}
BENCHMARK(BmExposeOnScreen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A click on the channel button of another output, until the window has shown that output.
void BmSelectOutputOnScreen(benchmark::State& state) {
  Screen* s = Running(state);
  if (!s) return;
  int next = 1;
  double cpu = 0;
  for (auto _ : state) {
    s->Watch.MoveTo(Middle(s->Program.ControlOnScreen(ChannelSelectIds[next])));
    s->Watch.WaitQuiet(Clock::now(), milliseconds(100), std::chrono::seconds(2));
    const auto cpu0 = s->Program.UiCpu();
    s->Watch.Button(true);
    const Clock::time_point released = s->Watch.Button(false);
    const auto last = s->Watch.WaitQuiet(released, milliseconds(250), std::chrono::seconds(5));
    if (!last) {
      state.SkipWithError("the window did not change");
      return;
    }
    const double spanMs = Ms(Clock::now() - released);
    cpu += Ms(s->Program.UiCpu() - cpu0) - s->IdleCpuMsPerSecond * spanMs / 1000;
    state.SetIterationTime(std::chrono::duration<double>(*last - released).count());
    next = 1 - next;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BmSelectOutputOnScreen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A drag from `from`, up and down by `step` pixels at a time, each step waiting until the
// screen has changed: the time of a step until its first pixels are on the screen, and the UI
// thread's CPU per step.
void Drag(benchmark::State& state, Screen& s, POINT from, int step) {
  constexpr int kSteps = 24;
  double cpu = 0;
  int steps = 0;
  for (auto _ : state) {
    s.Watch.MoveTo(from);
    s.Watch.WaitQuiet(Clock::now(), milliseconds(100), std::chrono::seconds(2));
    s.Watch.Button(true);
    s.Watch.WaitQuiet(Clock::now(), milliseconds(100), std::chrono::seconds(2));
    const auto cpu0 = s.Program.UiCpu();
    Clock::duration shown{};
    for (int i = 1; i <= kSteps; ++i) {
      const int offset = (i <= kSteps / 2 ? i : kSteps - i) * step;
      const Clock::time_point moved = s.Watch.MoveTo(POINT{from.x, from.y + offset});
      const auto changed = s.Watch.WaitChange(moved, std::chrono::seconds(2));
      if (!changed) {
        state.SkipWithError("a drag step changed nothing on the screen");
        s.Watch.Button(false);
        return;
      }
      shown += *changed - moved;
    }
    cpu += Ms(s.Program.UiCpu() - cpu0);
    steps += kSteps;
    s.Watch.Button(false);
    // Long enough that the next press on the same place is no double click.
    s.Watch.WaitQuiet(Clock::now(), milliseconds(GetDoubleClickTime() + 100), std::chrono::seconds(5));
    state.SetIterationTime(std::chrono::duration<double>(shown).count() / kSteps);
  }
  state.counters["cpu_ms"] = cpu / steps;
}

void BmDragCurvePoint(benchmark::State& state) {
  Screen* s = Running(state);
  if (!s) return;
  constexpr int kBand = 12;
  POINT point{};
  s->Program.OnUiThread([&] {
    auto* view = static_cast<CSpectrum*>(
        CWnd::FromHandlePermanent(platform::test::FindChild(s->Program.Window(), kCurveViewId)));
    point = view->Builder().m_BandPoints[7 * kBand + 3];
  });
  const RECT client =
      platform::test::ClientRectOnScreen(platform::test::FindChild(s->Program.Window(), kCurveViewId));
  Drag(state, *s, POINT{client.left + point.x, client.top + point.y}, 3);
}
BENCHMARK(BmDragCurvePoint)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The thumb of a slider of the main window.
POINT ThumbOf(const Screen& s, int sliderId) {
  POINT thumb{};
  s.Program.OnUiThread([&] {
    auto* slider = static_cast<CNewSliderCtrl*>(
        CWnd::FromHandlePermanent(platform::test::FindChild(s.Program.Window(), sliderId)));
    thumb = Middle(platform::test::WindowRect(slider->GetThumbWnd()->m_hWnd));
  });
  return thumb;
}

void BmDragEqSlider(benchmark::State& state) {
  Screen* s = Running(state);
  if (!s) return;
  Drag(state, *s, ThumbOf(*s, kBandSliderIds[12]), 3);
}
BENCHMARK(BmDragEqSlider)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BmDragFader(benchmark::State& state) {
  Screen* s = Running(state);
  if (!s) return;
  Drag(state, *s, ThumbOf(*s, LevelSliderIds[2]), 3);
}
BENCHMARK(BmDragFader)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A click on the input-mixing button until the whole dialog is on the screen; Esc closes it.
// "cpu_ms": the UI thread's CPU from the click until the dialog is on the screen.
void BmMixingDialogOnScreen(benchmark::State& state) {
  Screen* s = Running(state);
  if (!s) return;
  double cpu = 0;
  for (auto _ : state) {
    s->Watch.MoveTo(Middle(s->Program.ControlOnScreen(kInputVolButtonId)));
    s->Watch.WaitQuiet(Clock::now(), milliseconds(100), std::chrono::seconds(2));
    const auto cpu0 = s->Program.UiCpu();
    s->Watch.Button(true);
    const Clock::time_point released = s->Watch.Button(false);
    const auto dialog = s->Watch.WaitMapped(released, std::chrono::seconds(5));
    const auto shown =
        dialog ? s->Watch.WaitCovered(*dialog, released, std::chrono::seconds(5)) : std::nullopt;
    if (!shown) {
      state.SkipWithError("the mixing dialog did not show");
      return;
    }
    cpu += Ms(s->Program.UiCpu() - cpu0) - s->IdleCpuMsPerSecond * Ms(Clock::now() - released) / 1000;
    state.SetIterationTime(std::chrono::duration<double>(*shown - released).count());
    s->Watch.MoveTo(Middle(*dialog));
    const Clock::time_point escaped = s->Watch.Key("Escape");
    if (!s->Watch.WaitUnmapped(escaped, std::chrono::seconds(5))) {
      state.SkipWithError("Esc did not close the mixing dialog");
      return;
    }
    // Long enough that the next click on the button is no double click.
    s->Watch.WaitQuiet(Clock::now(), milliseconds(GetDoubleClickTime() + 100), std::chrono::seconds(5));
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BmMixingDialogOnScreen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The program's display and the watcher are two connections used from two threads.
  XInitThreads();
  if (argc == 3 && std::string(argv[1]) == kColdStartOption) return StartOnceCold(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EndScreen();
  return 0;
}
