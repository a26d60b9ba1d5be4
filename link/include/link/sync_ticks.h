// The link's share of the main window's poll and read-watchdog timers: what one tick does to
// the link state and which commands it sends. The caller does the window's part (its timers,
// the progress dialog, the failure box) as each result asks.
#pragma once

// TIMER_POLL ticks since the last device-info request, 0..29. UI thread.
extern int HeartbeatTicks;

enum class PollResult { kNothing, kReadStarted };

// One poll tick. A link that is up gets a device-info request every 30th tick (over TCP each one
// counts towards the device's silence, TcpClient::NotePollSent); a link that is
// down, or that came up since the last tick (LinkConnections), clears the identification,
// syncState and a preset store still waiting to be sent (SaveModeRequest). When the device has identified
// itself and no read was made in this connection, the read starts (syncState 8): the caller then starts the
// read watchdog and runs the progress dialog. A read whose link goes down ends its progress,
// so its progress dialog closes.
PollResult RunPollTick(bool linkUp, int& syncState);

// The read's start of a poll tick on its own: when the device has identified itself and no read
// was made in this connection, asks for the parameters (syncState 8) and returns true. The caller
// knows the link to be up. A window that has just seen the device identify itself asks at once,
// before it lays itself out for the device, so the request does not wait for the next tick.
bool StartConnectRead(int& syncState);

// Asks the device for its current parameters again within the connection, as a read of its own
// that the read watchdog then watches (the caller starts it) with its whole patience.
void RequestReadAgain();

enum class WatchdogResult { kWaiting, kRequestedAgain, kGaveUp };

// One read-watchdog tick, from the start of a read until it is complete (its system block
// decoded). Each packet of the read starts the count again. The read is requested again after
// 1, 2 and 3 s without a packet, three times in all, and abandoned after more than 4 s without
// one, so a device that answers every request incompletely is given up too. On kGaveUp the
// progress is 1000; the caller stops the watchdog, shows "Import failed" and lets the next poll
// start a new read.
WatchdogResult RunReadWatchdogTick();

// The tick counters at program load.
void ResetSyncTicks();
