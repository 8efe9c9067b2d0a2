// SPDX-License-Identifier: GPL-2.0-or-later
// Windows of other processes as this process sees them: a proxy handle per
// remote window, and the record of which of our windows converse with
// which process (a process may post only to those). Both tables are
// bounded, so a peer that invents windows without end cannot make us grow
// without end: the oldest proxy goes first.
#include <algorithm>
#include <deque>
#include <set>
#include <utility>

#include "win/core.h"
#include "win/dde_bus.h"

namespace {

constexpr size_t MaxProxies = 1024;
constexpr size_t MaxPartners = 4096;
constexpr const char* ProxyClass = "PmDdeProxy";

struct Proxy {
  HWND hwnd;
  PmDdeRemoteWindow remote;
};

struct Peers {
  std::deque<Proxy> proxies;  // oldest first
  std::set<std::pair<std::string, HWND>> partners;
};

Peers& ThePeers() {
  static Peers peers;
  return peers;
}

MRESULT ProxyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefWindowProc(hwnd, msg, mp1, mp2); }

HWND CreateProxyWindow() {
  PmClassInfo info;
  info.proc = ProxyProc;
  info.factory = PmNoWidget;
  PmRegisterWindowClass(ProxyClass, info);
  return WinCreateWindow(HWND_OBJECT, ProxyClass, nullptr, 0, 0, 0, 0, 0, 0, HWND_BOTTOM, 0, nullptr, nullptr);
}

// Drops proxies whose window is gone (WinTerminate destroys them all).
void DropDeadProxies() {
  std::deque<Proxy>& proxies = ThePeers().proxies;
  proxies.erase(std::remove_if(proxies.begin(), proxies.end(), [](const Proxy& p) { return !PmFindWindow(p.hwnd); }),
                proxies.end());
}

void DropOldestProxy() {
  std::deque<Proxy>& proxies = ThePeers().proxies;
  const HWND oldest = proxies.front().hwnd;
  proxies.pop_front();
  WinDestroyWindow(oldest);
}

const Proxy* FindProxy(HWND hwnd) {
  for (const Proxy& proxy : ThePeers().proxies) {
    if (proxy.hwnd == hwnd) return PmFindWindow(hwnd) ? &proxy : nullptr;
  }
  return nullptr;
}

}  // namespace

HWND PmDdeProxyFor(const std::string& bus, ULONG remoteHwnd) {
  DropDeadProxies();
  for (const Proxy& proxy : ThePeers().proxies) {
    if (proxy.remote.bus == bus && proxy.remote.hwnd == remoteHwnd) return proxy.hwnd;
  }
  if (ThePeers().proxies.size() >= MaxProxies) DropOldestProxy();
  const HWND hwnd = CreateProxyWindow();
  if (hwnd) ThePeers().proxies.push_back(Proxy{hwnd, PmDdeRemoteWindow{bus, remoteHwnd}});
  return hwnd;
}

bool PmDdeRemoteOf(HWND proxy, PmDdeRemoteWindow* remote) {
  const Proxy* found = FindProxy(proxy);
  if (found && remote) *remote = found->remote;
  return found != nullptr;
}

bool PmDdeIsRemote(HWND hwnd) { return PmDdeRemoteOf(hwnd, nullptr); }

void PmDdeAddPartner(const std::string& bus, HWND local) {
  auto& partners = ThePeers().partners;
  if (partners.size() >= MaxPartners) {
    std::erase_if(partners, [](const auto& partner) { return !PmFindWindow(partner.second); });
  }
  if (partners.size() < MaxPartners) partners.emplace(bus, local);
}

bool PmDdeIsPartner(const std::string& bus, HWND local) {
  return PmFindWindow(local) && !PmDdeIsRemote(local) && ThePeers().partners.count({bus, local});
}

void PmDdeForgetPeer(const std::string& bus) {
  std::erase_if(ThePeers().partners, [&bus](const auto& partner) { return partner.first == bus; });
  std::deque<Proxy> kept;
  for (const Proxy& proxy : ThePeers().proxies) {
    if (proxy.remote.bus == bus) {
      WinDestroyWindow(proxy.hwnd);
    } else {
      kept.push_back(proxy);
    }
  }
  ThePeers().proxies = std::move(kept);
}

void PmDdeForgetAllPeers() {
  for (const Proxy& proxy : ThePeers().proxies) WinDestroyWindow(proxy.hwnd);
  ThePeers() = Peers();
}
