// SPDX-License-Identifier: GPL-2.0-or-later
// The profile store behind the Prf* calls: the in-memory form of a profile,
// the binary file format (prf_format.cpp), edits of the in-memory form
// (prf_data.cpp) and the safe replacement of profile files (prf_file.cpp).
// Internal to the layer.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ---- The in-memory form ---------------------------------------------------------
// Names hold no NUL; values are raw bytes. Applications and keys keep the order
// in which they were first written.
struct PrfKey {
  std::string name;
  std::string value;
};

struct PrfApp {
  std::string name;
  std::vector<PrfKey> keys;
};

struct PrfData {
  std::vector<PrfApp> apps;
};

// A value's length is a 16-bit field; a name's length counts its NUL in 16 bits.
constexpr size_t PrfMaxValueLength = 65535;
constexpr size_t PrfMaxNameLength = 65534;
// Larger files are neither read nor written: a real profile is a few
// kilobytes, and this bound keeps a stray huge file from being loaded whole.
constexpr size_t PrfMaxFileSize = 64u << 20;

// ---- The file format (prf_format.cpp) ---------------------------------------------
// Reads a profile image into data. Returns false when the image is damaged;
// data then holds what was read soundly before the damage. An empty image is
// a sound, empty profile.
bool PrfParse(const std::string& bytes, PrfData& data);
// The image of data in the order of its applications and keys.
std::string PrfSerialize(const PrfData& data);

// ---- Edits (prf_data.cpp) ------------------------------------------------------------
// Each edit returns true when it changed data.
bool PrfSetValue(PrfData& data, std::string_view app, std::string_view key, std::string_view value);
bool PrfDeleteKey(PrfData& data, std::string_view app, std::string_view key);
bool PrfDeleteApp(PrfData& data, std::string_view app);
// first, followed by the applications and keys of second that first lacks.
PrfData PrfMerge(const PrfData& first, const PrfData& second);
// The application names (null app) or the key names of app: each name with
// its NUL, the list closed by one more NUL; empty when there are no names.
// False when app names an absent application.
bool PrfNameList(const PrfData& data, const char* app, std::string& list);

// ---- Files (prf_file.cpp) ------------------------------------------------------------
enum class PrfFileState {
  Absent,      // no such file: an empty profile
  Loaded,      // read (soundly or not, see damaged)
  Unreadable,  // exists but cannot be read: never written over
};

// What tells one version of a file from another without reading it.
struct PrfFileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};  // the inode's change time: set by the system at every change
  bool operator==(const PrfFileIdentity& other) const;
};

struct PrfFile {
  PrfFileState state = PrfFileState::Absent;
  bool damaged = false;      // the bytes were not wholly a sound profile
  mode_t mode = 0;           // permission bits of the file when it exists
  PrfFileIdentity identity;  // of the file as read, taken before reading
  std::string bytes;         // the file as read
  PrfData data;              // what was read soundly
};

PrfFile PrfReadFile(const std::string& path);
// The identity of the file at path as it is now; false when it cannot be had.
bool PrfCurrentIdentity(const std::string& path, PrfFileIdentity& identity);

// The file a write to path replaces: the file a symbolic link leads to when
// every link on the way and that file belong to the user running the
// program; else path itself, and replacesLink tells that path is a link
// replaced without being followed.
struct PrfWriteTarget {
  std::string path;
  bool replacesLink = false;
};
PrfWriteTarget PrfFindWriteTarget(const std::string& path);

// True when a write to path can be tried: its file is the user's to change
// (it belongs to the user and its owner may write it) and is a plain file,
// or it does not exist yet and its folder does. False with errno set to why.
bool PrfMayWrite(const std::string& path);

// Changes a profile data structure; returns true when it changed something.
using PrfEdit = std::function<bool(PrfData&)>;

// Reads the profile file at path afresh, applies edit and, when that changed
// something, replaces the file atomically; a damaged file is first kept as
// path + ".bak". On success result holds the profile as now stored. Fails,
// leaving every file as it was, when the file cannot be read or written or
// is not the user's to change (PrfMayWrite); errno then says why.
bool PrfUpdateFile(const std::string& path, const PrfEdit& edit, PrfData& result);

// ---- Shared, cached profiles (prf_cache.cpp) --------------------------------------
// Finds names by std::string or std::string_view alike, so that a lookup
// builds no string (the daily load makes two per package).
struct PrfNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
template <typename Value>
using PrfNameMap = std::unordered_map<std::string, Value, PrfNameHash, std::equal_to<>>;

// A profile as read, with an index for lookups. Immutable once made, so every
// handle on an unchanged file shares one.
struct PrfSnapshot {
  PrfData data;
  PrfNameMap<PrfNameMap<const std::string*>> values;  // app -> key -> value in data
};
using PrfSnapshotPtr = std::shared_ptr<const PrfSnapshot>;

PrfSnapshotPtr PrfMakeSnapshot(PrfData data);
// The stored value, or null when the application or key is absent.
const std::string* PrfSnapshotValue(const PrfSnapshot& snapshot, std::string_view app, std::string_view key);
// The profile in the file at path (empty when it is absent or unreadable).
// An unchanged file is not parsed again: the last snapshot of it is reused.
PrfSnapshotPtr PrfLoadSnapshot(const std::string& path);
