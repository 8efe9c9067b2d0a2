// SPDX-License-Identifier: GPL-2.0-or-later
// The user's D-Bus session bus, shared by DDE between processes
// (dde_dbus.cpp) and the one window per folder (folder_instance.cpp).
// Internal to pm/win.
#pragma once

// A session bus is configured when its address is given or the user's
// runtime directory holds one; otherwise nothing is tried (libdbus would
// start a bus of its own).
bool PmSessionBusConfigured();
