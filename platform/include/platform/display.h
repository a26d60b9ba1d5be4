// The display backend: where top-level windows become something a person (or a test)
// can see, and where input comes from.
//
// The core module owns the window tree and draws every top-level window into a backing
// image of its own (32-bit premultiplied ARGB, as Cairo's CAIRO_FORMAT_ARGB32). A
// backend only shows those images and reports input; it knows nothing of child
// windows, messages or controls. One backend is in use per process, chosen in one
// place (SetDisplay, before the first window is made); the default is the headless
// backend.
//
// Threads: every call except Wake() comes from the UI thread (the thread that owns the
// top-level windows). Wake() may be called from any thread.
#pragma once

#include "platform/resource_images.h"
#include "platform/windef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using NativeWindowId = std::uint64_t;  // 0 = none

// One input event in screen coordinates (pixels), as the backend saw it.
struct InputEvent {
  enum class Kind {
    kMouseMove,
    kButtonDown,  // button: 1 left, 2 middle, 3 right
    kButtonUp,
    kWheel,    // wheelDelta: a signed multiple of 120 per notch (WHEEL_DELTA), + away from the user
    kKeyDown,  // vk, scanCode, repeat (auto-repeat of a held key), ch: the character it types (0: none)
    kKeyUp,
    kChar,         // ch: text from an input method, delivered as WM_CHAR without a key
    kClose,        // the window system's close button or menu for `window`
    kExpose,       // the backend lost the shown pixels of `window` and wants them presented again
    kActivate,     // the window system gave `window` the activation
    kMoved,        // the window system moved `window`: its outer rectangle's corner is now `screen`
    kPointerLeft,  // the pointer left `window` and is over none of the program's windows
    // The connection to the window system has gone (the server died, the session ended): nothing
    // is shown any more and no input comes; the backend's calls still return, showing nothing.
    kDisplayLost,
    kMinimized,  // the window system minimised (iconified) `window`
    kRestored,   // the window system showed the minimised `window` again
  };
  Kind Type = Kind::kMouseMove;
  NativeWindowId Window = 0;  // the top-level window the event arrived in (0: unknown)
  POINT Screen{0, 0};         // pointer position for mouse events
  int Button = 0;
  int WheelDelta = 0;
  UINT Vk = 0;
  UINT ScanCode = 0;
  bool Repeat = false;
  wchar_t Ch = 0;
  UINT KeyState = 0;  // MK_SHIFT | MK_CONTROL held during the event
  // When the input happened, on the layer's clock (0: when the queue takes it). A double click is
  // told by the times of its clicks, not by how soon the thread got to them.
  std::uint64_t Time = 0;
};

// What a top-level window is to the window system, which frames, places and lists it by that.
enum class NativeWindowKind {
  kNormal,  // a main window: listed in the task bar and the switcher
  kDialog,  // a dialog or message box, kept with its owner
  kMenu,    // a drop list or a menu
};

// A rectangle of a backing image, for Present.
struct ImageView {
  const std::uint32_t* Pixels;  // first pixel of the whole image
  int Width;
  int Height;
  int StrideBytes;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // A native window for a top-level window whose outer rectangle (non-client area
  // included) is `screenRect`; not shown until Show. `owner`: the native window of the
  // owner (modal dialogs, message boxes) or 0. `decorated`: the window wants a title bar
  // drawn by the window system (WS_CAPTION); the layer draws none of its own. `title` names the
  // window to the window system (its title bar, task bar and switcher).
  virtual NativeWindowId CreateWindow(const RECT& screenRect, const std::wstring& title, NativeWindowId owner,
                                      bool decorated, NativeWindowKind kind) = 0;
  virtual void DestroyWindow(NativeWindowId window) = 0;
  virtual void SetWindowRect(NativeWindowId window, const RECT& screenRect) = 0;
  virtual void ShowWindow(NativeWindowId window, bool visible) = 0;
  // Asks the window system to minimise the window, or to show the minimised window again. True:
  // done at once, and the layer marks the window so; false: the window system reports the change
  // with kMinimized or kRestored when it makes it, and makes none where nothing iconifies windows.
  virtual bool MinimizeWindow(NativeWindowId window, bool minimized) = 0;
  virtual void SetTitle(NativeWindowId window, const std::wstring& title) = 0;
  // Copies the rectangles `rects` (window coordinates) of the window's backing image to the
  // screen.
  virtual void Present(NativeWindowId window, const ImageView& image, const std::vector<RECT>& rects) = 0;

  // Waits until an event is available, Wake() is called, or timeoutMs (real time) has
  // passed (-1: no limit). A Wake() that came before the call makes it return at once.
  virtual void WaitForEvents(int timeoutMs) = 0;
  // Takes the next event without waiting; false when there is none.
  virtual bool NextEvent(InputEvent* event) = 0;
  // Ends a WaitForEvents of the UI thread (or the next one). Any thread.
  virtual void Wake() = 0;

  // Pixels per inch of the screen (96 = 100 %).
  virtual int Dpi() = 0;
  // The screen's rectangle in pixels.
  virtual RECT ScreenRect() = 0;
  // A press on a caption (HTCAPTION) at `screen`: true when the window system moves the
  // window itself (it then reports the new place with the next events); false lets the
  // layer move the window by the mouse deltas until the button is released.
  virtual bool BeginMoveDrag(NativeWindowId /*window*/, POINT /*screen*/) { return false; }
  // Pointer grab for mouse capture: while set, the backend reports every mouse event,
  // also outside the window.
  virtual void SetPointerGrab(NativeWindowId /*window*/, bool /*grabbed*/) {}
  // The window's icons for the window system (its task bar, switcher and minimised
  // window), the big one first; empty: none.
  virtual void SetIcons(NativeWindowId /*window*/, const std::vector<const ImageData*>& /*icons*/) {}
};

// The backend in use (the headless one unless SetDisplay chose another).
DisplayBackend& GetDisplay();
// Chooses the backend; call before the first window is created.
void SetDisplay(std::unique_ptr<DisplayBackend> backend);

// The headless backend: windows are only their backing images; input comes only from
// the test seams; Dpi() is a setting (default 96), the screen 1920 x 1080.
class HeadlessDisplay : public DisplayBackend {
 public:
  HeadlessDisplay();
  ~HeadlessDisplay() override;
  NativeWindowId CreateWindow(const RECT& screenRect, const std::wstring& title, NativeWindowId owner,
                              bool decorated, NativeWindowKind kind) override;
  void DestroyWindow(NativeWindowId window) override;
  void SetWindowRect(NativeWindowId window, const RECT& screenRect) override;
  void ShowWindow(NativeWindowId window, bool visible) override;
  bool MinimizeWindow(NativeWindowId window, bool minimized) override;
  void SetTitle(NativeWindowId window, const std::wstring& title) override;
  void Present(NativeWindowId window, const ImageView& image, const std::vector<RECT>& rects) override;
  void WaitForEvents(int timeoutMs) override;
  bool NextEvent(InputEvent* event) override;
  void Wake() override;
  int Dpi() override;
  RECT ScreenRect() override;

  void SetDpi(int dpi);
  // Queues an event as if the screen had produced it (any thread).
  void Push(const InputEvent& event);
  // How many Present calls reached the backend (a test can see that painting happened).
  int PresentCount() const;
  // The rectangles the last Present sent.
  std::vector<RECT> LastPresentedRects() const;

 private:
  struct State;
  std::unique_ptr<State> Shared;
};

// A filter that every pointer event (MouseMove, ButtonDown/Up, Wheel) passes on the UI
// thread before the window layer makes messages of it, whether it came from the backend
// or from the test seams: the place for the low-level mouse hooks. Returning true
// swallows the event. One filter per process (nullptr: none).
using PointerFilter = bool (*)(const InputEvent& event, DWORD time);
void SetPointerFilter(PointerFilter filter);

// The pixels of an icon (straight alpha), or nullptr; installed by the module that makes
// icons, so that a window's icons (WM_SETICON) reach SetIcons.
using IconImageReader = const ImageData* (*)(HICON icon);
void SetIconImageReader(IconImageReader reader);

// The program's name on the desktop: what the window system shows for a top-level window whose
// text is empty (the main window of a template without a caption). Empty until the program sets it;
// then such a window is named after the program's file.
void SetDesktopName(const std::wstring& name);
std::wstring DesktopName();

// The DPI the layer uses: the display's, unless a setting overrides it (0: none).
int GetDpi();
void SetDpiSetting(int dpi);

}  // namespace platform
