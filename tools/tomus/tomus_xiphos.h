// SPDX-License-Identifier: GPL-2.0-or-later
// The bridge to Xiphos (--forward-xiphos): each reference Tomus shows from a
// link is also sent to a running Xiphos through its D-Bus remote interface
// (bus name org.xiphos.remote, object /org/xiphos/remote/ipc, method
// org.xiphos.remote.setCurrentReference with "sword://REFERENCE"). The call
// is made by dbus-send in a child process that Tomus does not wait for, so
// an absent or stuck Xiphos never holds Tomus up.
#pragma once

#include <string>

// Starts the call; false when it could not be started or too many earlier
// calls are still running.
bool ForwardToXiphos(const std::string& reference);
