/*
 * Starts and joins a link's worker threads and runs its save confirmation on a separate thread.
 * Threads begin suspended with automatic deletion off, so their objects outlive the thread and are
 * deleted by the join, or by the next Show.
 */
#include "worker_threads.h"

#include "platform/thread_language.h"

void StopRequest::Clear() {
  IsRequested = false;
  Wake.Reset();
}

void StopRequest::Request() {
  // The flag goes first, so a sleeper woken by the event finds it set at its second check.
  IsRequested = true;
  Wake.Set();
}

bool StopRequest::Sleep(DWORD ms) {
  if (Requested()) return true;
  Wake.Wait(ms);
  return Requested();
}

void WorkerThreads::Start(AFX_THREADPROC proc, LinkHost& host, int priority) {
  CWinThread* thread = AfxBeginThread(proc, &host, priority, 0, CREATE_SUSPENDED);
  if (thread == nullptr) return;
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  Threads.push_back(thread);
}

void WorkerThreads::JoinAll(LinkHost& host) {
  for (CWinThread* thread : Threads) {
    host.WaitForThreadEnd(thread);
    delete thread;
  }
  Threads.clear();
}

void TakeLinkLanguage(const LinkSettings& settings) {
  if (settings.UiLanguage == 0) return;
  if (settings.LegacyWindows)
    SetThreadLocale(settings.UiLanguage);
  else
    SetThreadUILanguage(settings.UiLanguage);
}

void ConfirmationBox::Show(LinkHost& host, const LinkSettings& settings) {
  std::lock_guard lock(Mutex);
  if (Open.load()) return;
  if (Thread != nullptr) {
    // The previous box has been closed; its thread is ending or has ended.
    WaitForSingleObject(Thread, INFINITE);
    delete Thread;
    Thread = nullptr;
  }
  Host = &host;
  Settings = &settings;
  // Set before the thread resumes, because Run clears it; setting it afterwards could undo that
  // clear and turn away later confirmations.
  Open = true;
  Thread = AfxBeginThread(&ConfirmationBox::Run, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (Thread == nullptr) {
    Open = false;
    return;
  }
  Thread->m_bAutoDelete = FALSE;
  Thread->ResumeThread();
}

void ConfirmationBox::Join(LinkHost& host) {
  std::lock_guard lock(Mutex);
  if (Thread == nullptr) return;
  host.WaitForThreadEnd(Thread);
  delete Thread;
  Thread = nullptr;
}

UINT ConfirmationBox::Run(LPVOID parameter) {
  auto* box = static_cast<ConfirmationBox*>(parameter);
  TakeLinkLanguage(*box->Settings);
  box->Host->SaveConfirmed();
  // The thread is still running here, hence the wait in Show before the old object is deleted.
  box->Open = false;
  return 0;
}
