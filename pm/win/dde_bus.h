// SPDX-License-Identifier: GPL-2.0-or-later
// The seams between DDE inside the process (dde.cpp), the windows of other
// processes (dde_peers.cpp) and the D-Bus transport (dde_dbus.cpp).
// Internal to pm/win.
#pragma once

#include <cstdint>
#include <string>

#include "pm/dde.h"

// Longest application, topic or item name and largest data a DDE message
// carries, here and from other processes.
constexpr size_t PmDdeMaxName = 255;
constexpr size_t PmDdeMaxData = 64 * 1024;

// ---- Inside the process (dde.cpp) ----------------------------------------------------
// Sends WM_DDE_INITIATE from hwndClient (a window of ours or a proxy) to
// every top-level window of ours except the one that holds hwndClient; a
// frame is answered by its client window.
void PmDdeBroadcastInitiate(HWND hwndClient, const std::string& app, const std::string& topic);
// Sends WM_DDE_INITIATEACK to a window of ours from hwndServer.
MRESULT PmDdeSendInitiateAck(HWND hwndClient, HWND hwndServer, const std::string& app, const std::string& topic);
// The item name and data of a DDESTRUCT as laid out by its offsets.
std::string PmDdeItemName(const DDESTRUCT* dde);
std::string PmDdeData(const DDESTRUCT* dde);

// The giveable block that a posted DDE message (WM_DDE_FIRST..WM_DDE_LAST)
// carries in mp2 passes to the receiving window. Its procedure may free it
// or pass it on (WinDdePostMsg); whatever is still there when the procedure
// returns is released by the dispatcher, so no block outlives its message.
// The block is noted by its serial number, so one freed by the procedure
// is never freed again, even when a new block took its address.
struct PmDdeReceivedBlock {
  PVOID block = nullptr;
  uint64_t serial = 0;  // 0: the message carries no block of ours
};
PmDdeReceivedBlock PmDdeNoteReceived(ULONG msg, MPARAM mp2);
void PmDdeReleaseReceived(const PmDdeReceivedBlock& received);

// ---- Between processes (dde_dbus.cpp) --------------------------------------------------
// Whether hwnd stands for a window of another process.
bool PmDdeIsRemote(HWND hwnd);
// Asks every other process on the bus; each server's answer reaches
// hwndClient as WM_DDE_INITIATEACK from a proxy handle before this returns.
void PmDdeInitiateRemote(HWND hwndClient, const std::string& app, const std::string& topic);
// A server's WinDdeRespond to a client of another process: added to the
// answer of the Initiate call being handled for that client. False when no
// such call is being handled.
bool PmDdeRespondRemote(HWND hwndClient, HWND hwndServer, const std::string& app, const std::string& topic);
// Posts msg to the window behind a proxy, from our hwndFrom, with dde (or
// none); dde is freed here. False when it could not be sent.
bool PmDdePostRemote(HWND hwndTo, HWND hwndFrom, ULONG msg, PDDESTRUCT dde);

// ---- Windows of other processes (dde_peers.cpp) ------------------------------------------
// A window of another process: that process's bus name and its own handle.
struct PmDdeRemoteWindow {
  std::string bus;
  ULONG hwnd = 0;
};
// The local proxy handle of a remote window, made on first use; 0 when
// none can be made. Proxies are object windows that handle nothing.
HWND PmDdeProxyFor(const std::string& bus, ULONG remoteHwnd);
// The remote window behind a proxy; false for every other handle.
bool PmDdeRemoteOf(HWND proxy, PmDdeRemoteWindow* remote);
// Our window local took part in a conversation with the process on bus:
// only then may that process post to it.
void PmDdeAddPartner(const std::string& bus, HWND local);
bool PmDdeIsPartner(const std::string& bus, HWND local);
// Forgets the proxies and partners of a process that left the bus, or of all.
void PmDdeForgetPeer(const std::string& bus);
void PmDdeForgetAllPeers();
