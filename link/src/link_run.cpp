/*
 * Prepares a link's run and waits for its end.
 */
#include "link_run.h"

void LinkRun::Begin(LinkHost& host, const LinkSettings& settings) {
  Host = &host;
  Settings = settings;
  Stop.Clear();
}

void LinkRun::JoinWorkers() {
  Threads.JoinAll(*Host);
  Box.Join(*Host);
}
