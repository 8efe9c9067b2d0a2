// SPDX-License-Identifier: GPL-2.0-or-later
// The installed data folder, the user's folders and the reachability of
// the window system, found from the program's own location, the
// environment and the password database alone.
#include "pm/desktop.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* DataFolder = "share/quillday";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// Whether the Qt platform plugin named by one entry of QT_QPA_PLATFORM can
// start: X11 needs DISPLAY, Wayland its socket; every other plugin
// (offscreen, minimal, vnc, linuxfb, eglfs) draws without a display server.
bool PlatformReachable(std::string_view entry) {
  const std::string_view name = entry.substr(0, entry.find(':'));
  if (name == "xcb") return IsSet("DISPLAY");
  if (name.starts_with("wayland")) return IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET");
  return !name.empty();
}

}  // namespace

std::string PmDataDirectoryBeside(const std::string& executable) {
  std::error_code error;
  const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
  const std::filesystem::path data = bin.parent_path() / DataFolder;
  if (bin.empty() || !std::filesystem::is_directory(data, error)) return std::string();
  return data.lexically_normal().string();
}

std::string PmInstalledDataDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : PmDataDirectoryBeside(self.string());
}

std::string PmHomeDirectory() {
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
  const passwd* user = getpwuid(getuid());
  return user && IsAbsolute(user->pw_dir) ? user->pw_dir : std::string();
}

std::string PmUserBaseDirectory(const char* variable, const char* underHome) {
  if (const char* base = std::getenv(variable); IsAbsolute(base)) return base;
  const std::string home = PmHomeDirectory();
  return home.empty() ? std::string() : home + "/" + underHome;
}

bool PmWindowSystemReachable() {
  const char* platforms = std::getenv("QT_QPA_PLATFORM");
  if (!platforms || !*platforms) return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET");
  // Qt tries the entries of a ';'-separated list in order.
  std::string_view rest = platforms;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    if (PlatformReachable(rest.substr(0, end))) return true;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return false;
}
