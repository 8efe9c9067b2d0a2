// SPDX-License-Identifier: GPL-2.0-or-later
// Starting at login through an XDG autostart entry. The entry is written
// whole through the layer's file replacement, so a crash leaves the old
// entry or the new one; the check of the menu item compares the entry with
// the one this program would write, so an entry for another folder or
// another copy of the program counts as off.
#include "shell/autostart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "pm/desktop.h"
#include "pm/msgbox.h"
#include "pm/replace_file.h"
#include "pm/utf8.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* EntryFileName = "quillday.desktop";
constexpr const char* FailureCaption = "Start at login";

// True when text is well-formed UTF-8 without control characters other
// than line end, tab and carriage return (which the string escapes carry).
bool IsEntryText(const std::string& text) {
  if (PmFindInvalidUtf8(text) != std::string_view::npos) return false;
  for (const unsigned char c : text) {
    if ((c < 0x20 && c != '\n' && c != '\t' && c != '\r') || c == 0x7F) return false;
  }
  return true;
}

std::string ProgramPath() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.string();
}

std::string CurrentFolder() {
  std::error_code error;
  const fs::path folder = fs::current_path(error);
  return error ? std::string() : folder.string();
}

// The entry as this program in this folder would write it.
std::string OwnEntry() { return MakeAutostartEntry(ProgramPath(), CurrentFolder()); }

// The file's contents, at most a little more than any entry of ours, so a
// huge file put in its place is not read whole; nothing for what is not a
// regular file. O_NONBLOCK: a fifo in its place must not hold the menu until
// a writer comes.
std::string ReadEntryFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::string();
  std::string text(16384, '\0');
  size_t size = 0;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    ssize_t got;
    while (size < text.size() && (got = read(fd, text.data() + size, text.size() - size)) > 0) size += size_t(got);
  }
  close(fd);
  text.resize(size);
  return text;
}

void TellFailure(const char* text) {
  WinMessageBox(HWND_DESKTOP, ClientWindow, text, FailureCaption, 0, MB_OK | MB_WARNING);
}

void WriteEntry(const std::string& path) {
  const std::string entry = OwnEntry();
  if (entry.empty()) {
    TellFailure("The name of this folder or of the program cannot be written in a login entry.");
    return;
  }
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  if (error || !PmReplaceFile(path, entry, PmNewFileMode())) TellFailure("The login entry could not be written.");
}

void RemoveEntry(const std::string& path) {
  std::error_code error;
  fs::remove(path, error);
  if (error) TellFailure("The login entry could not be removed.");
}

}  // namespace

std::string AutostartEntryPath() {
  const std::string config = PmUserBaseDirectory("XDG_CONFIG_HOME", ".config");
  return config.empty() ? std::string() : config + "/autostart/" + EntryFileName;
}

std::string EscapeStringValue(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  return EscapeStringValue(quoted);
}

std::string MakeAutostartEntry(const std::string& program, const std::string& folder) {
  if (program.empty() || folder.empty() || !IsEntryText(program) || !IsEntryText(folder)) return std::string();
  std::ostringstream entry;
  entry << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Quillday\n"
        << "Comment=The day's readings\n"
        << "TryExec=" << EscapeStringValue(program) << "\n"
        << "Exec=" << QuoteExecArgument(program) << " --dir " << QuoteExecArgument(folder) << "\n"
        << "Terminal=false\n";
  return entry.str();
}

BOOL StartsAtLogin() {
  const std::string path = AutostartEntryPath();
  if (path.empty()) return FALSE;
  const std::string entry = OwnEntry();
  return !entry.empty() && ReadEntryFile(path) == entry;
}

void ToggleStartAtLogin() {
  const std::string path = AutostartEntryPath();
  if (path.empty()) {
    TellFailure("No home folder is known, so there is no place for a login entry.");
    return;
  }
  if (StartsAtLogin()) {
    RemoveEntry(path);
  } else {
    WriteEntry(path);
  }
}
