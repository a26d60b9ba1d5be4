#include "worker_threads.h"

#include "platform/thread_language.h"

void StopRequest::Clear() {
  requested_ = false;
  wake_.Reset();
}

void StopRequest::Request() {
  requested_ = true;
  wake_.Set();
}

bool StopRequest::Sleep(DWORD ms) {
  if (Requested()) return true;
  wake_.Wait(ms);
  return Requested();
}

void WorkerThreads::Start(AFX_THREADPROC proc, LinkHost& host, int priority) {
  CWinThread* thread = AfxBeginThread(proc, &host, priority, 0, CREATE_SUSPENDED);
  if (thread == nullptr) return;
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  threads_.push_back(thread);
}

void WorkerThreads::JoinAll(LinkHost& host) {
  for (CWinThread* thread : threads_) {
    host.WaitForThreadEnd(thread);
    delete thread;
  }
  threads_.clear();
}

void TakeLinkLanguage(const LinkSettings& settings) {
  if (settings.uiLanguage == 0) return;
  if (settings.legacyWindows)
    SetThreadLocale(settings.uiLanguage);
  else
    SetThreadUILanguage(settings.uiLanguage);
}

void ConfirmationBox::Show(LinkHost& host, const LinkSettings& settings) {
  std::lock_guard lock(mutex_);
  if (open_.load()) return;
  if (thread_ != nullptr) {
    // The previous box has been closed; its thread is ending or has ended.
    WaitForSingleObject(thread_, INFINITE);
    delete thread_;
    thread_ = nullptr;
  }
  host_ = &host;
  settings_ = &settings;
  open_ = true;
  thread_ = AfxBeginThread(&ConfirmationBox::Run, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (thread_ == nullptr) {
    open_ = false;
    return;
  }
  thread_->m_bAutoDelete = FALSE;
  thread_->ResumeThread();
}

void ConfirmationBox::Join(LinkHost& host) {
  std::lock_guard lock(mutex_);
  if (thread_ == nullptr) return;
  host.WaitForThreadEnd(thread_);
  delete thread_;
  thread_ = nullptr;
}

UINT ConfirmationBox::Run(LPVOID parameter) {
  auto* box = static_cast<ConfirmationBox*>(parameter);
  TakeLinkLanguage(*box->settings_);
  box->host_->SaveConfirmed();
  box->open_ = false;
  return 0;
}
