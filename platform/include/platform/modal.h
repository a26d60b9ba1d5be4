// Message loops and waits of the calling thread.
//
// Every loop of the layer (a dialog's DoModal, a message box, a file dialog, the
// program's own) pumps the same things: messages sent from other threads, posted
// messages in order, input, WM_PAINT, and the WM_TIMER of every timer of the thread's
// windows that is due. So a window's timers keep running, and a worker's SendMessage
// is answered, whatever modal loop the UI thread is in.
//
// Before a retrieved message is dispatched, it is offered to PreTranslateMessage of
// the C++ objects of msg.hwnd and its ancestors up to the top-level window (deepest
// first; CDialog's calls the dialog keyboard handling, IsDialogMessageW). Only when none
// eats it is it translated (WM_KEYDOWN -> WM_CHAR) and dispatched to msg.hwnd.
#pragma once

#include "platform/sync.h"
#include "platform/winuser.h"

#include <functional>

namespace platform {

// Retrieves one message (waiting for it) and handles it as above. Returns false when it
// retrieved WM_QUIT, which it posts again so that every enclosing loop ends as well.
bool PumpMessage();
// Handles everything that is ready now (sent, posted, input, paint, the timers due at the call)
// without waiting; returns how many messages it dispatched. A timer falls due again only after
// the call, however long its handling takes.
int PumpPending();
// Offers the message to PreTranslateMessage (see above); true when one ate it.
bool PreTranslate(MSG* msg);

// Runs the calling thread's loop while keepRunning() returns true (checked before
// every message). Returns false when the loop ended on WM_QUIT. This is the modal loop
// of dialogs; message boxes and file dialogs use it too.
bool RunModalLoop(const std::function<bool()>& keepRunning);

// The window a modal window opened with `parent` is owned by: parent's top-level
// window, or the main window when parent is NULL; and when that window is disabled
// (another modal window is open on it), the modal window that is active above it.
HWND GetSafeOwner(HWND parent);

// What a modal window does to its owner while it runs: BeginModal disables the owner
// (when it was enabled) and notes where the focus was; EndModal enables it again and
// gives it back the activation when the modal window had it.
struct ModalState {
  HWND Owner = nullptr;
  bool OwnerWasEnabled = false;
};
ModalState BeginModal(HWND owner);
void EndModal(const ModalState& state, HWND modalWindow);

// Observers of modal windows: called on the UI thread when a modal window's loop starts
// (entering = true, the window is created and shown) and when it has ended.
using ModalObserver = std::function<void(HWND window, bool entering)>;
int AddModalObserver(ModalObserver observer);
void RemoveModalObserver(int id);
// Called by every modal window of the layer (dialogs, message boxes, file dialogs).
void NotifyModal(HWND window, bool entering);

// Runs fn on the UI thread (the main window's thread) inside whichever loop or wait it
// is in, as a sent message is, and returns when it has run; on the UI thread it runs at
// once. A worker's message box is shown this way while the worker waits for its answer.
void CallOnUiThread(const std::function<void()>& fn);

// Waits until one of `handles` is signalled (returns WAIT_OBJECT_0 + its index) or
// timeoutMs of the layer clock have passed (WAIT_TIMEOUT; INFINITE: no limit), handling
// the messages other threads send to the calling thread meanwhile, and nothing else.
// With `answer` set, each such message is first shown to it: answer returns true and
// sets *result to reply at once without running the handler; false runs the handler.
DWORD WaitWhileHandlingSentMessages(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                    const std::function<bool(const MSG& msg, LRESULT* result)>& answer = {});

}  // namespace platform
