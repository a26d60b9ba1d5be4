// What each of the two links keeps while it runs: the host it was started for, its settings,
// the stop request of its threads, the threads themselves and the dispatchers' confirmation box.
#pragma once

#include "link/link_host.h"
#include "worker_threads.h"

class LinkRun {
 public:
  // Takes the host and the settings of a start and clears an earlier stop request.
  void Begin(LinkHost& host, const LinkSettings& settings);
  // Waits (through the host) for the threads and then for the confirmation box; the stop has
  // been requested and the threads woken.
  void JoinWorkers();

  // The host while the link runs, nullptr before the start and after the stop.
  LinkHost* Host = nullptr;
  LinkSettings Settings;
  StopRequest Stop;
  WorkerThreads Threads;
  ConfirmationBox Box;
};
