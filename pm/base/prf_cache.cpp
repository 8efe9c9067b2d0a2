// SPDX-License-Identifier: GPL-2.0-or-later
// Profiles shared between handles and kept between opens. The daily load
// opens the program's profile once per package; reading and parsing a
// profile that holds the fonts of a thousand packages at each of those opens
// would cost more than the rest of the load.
//
// A cached file is reused without reading it while its identity (device,
// inode, size, modification and change times) is unchanged and it was
// settled when read: its change time lay some seconds in the past,
// more than the timestamp granularity of any file system, so no later change
// can leave the same change time behind. A file changed more recently is
// read again at each open and compared with the cached bytes, which still
// spares the parsing when it is the same.
#include <algorithm>
#include <ctime>

#include "base/prf_store.h"

namespace {

constexpr size_t MaxCachedFiles = 8;
constexpr time_t SettleSeconds = 3;

struct CachedFile {
  std::string path;
  PrfFileIdentity identity;
  bool settled;  // its change time was old enough when it was read
  std::string bytes;
  PrfSnapshotPtr snapshot;
};

std::vector<CachedFile> Cache;  // the most recently loaded last

CachedFile* FindCached(const std::string& path) {
  for (CachedFile& cached : Cache) {
    if (cached.path == path) return &cached;
  }
  return nullptr;
}

const PrfSnapshotPtr& EmptySnapshot() {
  static const PrfSnapshotPtr empty = PrfMakeSnapshot(PrfData());
  return empty;
}

// Reads the file and keeps it in the cache, reusing the cached snapshot when
// the bytes are the same.
PrfSnapshotPtr ReadAndCache(const std::string& path) {
  const time_t readAt = time(nullptr);
  PrfFile file = PrfReadFile(path);
  CachedFile* cached = FindCached(path);
  PrfSnapshotPtr snapshot = cached && cached->bytes == file.bytes ? cached->snapshot : nullptr;
  std::erase_if(Cache, [&](const CachedFile& entry) { return entry.path == path; });
  if (file.state != PrfFileState::Loaded) return EmptySnapshot();
  if (!snapshot) snapshot = PrfMakeSnapshot(std::move(file.data));
  const bool settled = readAt - file.identity.changed.tv_sec >= SettleSeconds;
  if (Cache.size() >= MaxCachedFiles) Cache.erase(Cache.begin());
  Cache.push_back(CachedFile{path, file.identity, settled, std::move(file.bytes), snapshot});
  return snapshot;
}

}  // namespace

PrfSnapshotPtr PrfMakeSnapshot(PrfData data) {
  auto snapshot = std::make_shared<PrfSnapshot>();
  snapshot->data = std::move(data);
  for (const PrfApp& app : snapshot->data.apps) {
    auto& keys = snapshot->values[app.name];
    for (const PrfKey& key : app.keys) keys.emplace(key.name, &key.value);
  }
  return snapshot;
}

const std::string* PrfSnapshotValue(const PrfSnapshot& snapshot, std::string_view app, std::string_view key) {
  const auto keys = snapshot.values.find(app);
  if (keys == snapshot.values.end()) return nullptr;
  const auto found = keys->second.find(key);
  return found == keys->second.end() ? nullptr : found->second;
}

PrfSnapshotPtr PrfLoadSnapshot(const std::string& path) {
  PrfFileIdentity identity;
  const CachedFile* cached = FindCached(path);
  if (cached && cached->settled && PrfCurrentIdentity(path, identity) && identity == cached->identity) {
    return cached->snapshot;
  }
  return ReadAndCache(path);
}
