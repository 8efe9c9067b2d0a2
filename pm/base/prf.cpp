// SPDX-License-Identifier: GPL-2.0-or-later
// The profile calls. A private profile is loaded when it is opened (from the
// cache while the file is unchanged) and queried from memory. Writes through
// an opened handle are gathered and stored when a handle on the file is
// closed, in one replacement of the file, so the values of one open and
// close are stored together or not at all and a large profile is rewritten
// once; every handle on the file sees them meanwhile. Writes to the user
// profile, which is never opened or closed, are stored at once. Storing
// reads the file again and applies the changes to it, so a write never
// undoes another program's. The user and system profiles are located from
// the environment at each call.
#include "pm/prf.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>

#include "base/prf_store.h"
#include "pm/desktop.h"

namespace {

// A profile opened with PrfOpenProfile.
struct OpenProfile {
  HINI handle;
  std::string path;         // as given: a relative name is found from the current directory
  PrfSnapshotPtr snapshot;  // as read at opening or stored by the last write
};

std::vector<OpenProfile> OpenProfiles;
HINI LastHandle = 0x100;

// One change written through an open handle and not yet stored.
struct PendingEdit {
  enum Kind { SetValue, DeleteKey, DeleteApp } kind;
  std::string app;
  std::string key;
  std::string value;
};

// The changes waiting for a file, in the order they were written.
struct PendingFile {
  std::string path;
  std::vector<PendingEdit> edits;
};

std::vector<PendingFile> PendingFiles;

PendingFile* FindPending(const std::string& path) {
  for (PendingFile& pending : PendingFiles) {
    if (pending.path == path) return &pending;
  }
  return nullptr;
}

bool ApplyEdit(PrfData& data, const PendingEdit& edit) {
  switch (edit.kind) {
    case PendingEdit::SetValue: return PrfSetValue(data, edit.app, edit.key, edit.value);
    case PendingEdit::DeleteKey: return PrfDeleteKey(data, edit.app, edit.key);
    case PendingEdit::DeleteApp: return PrfDeleteApp(data, edit.app);
  }
  return false;
}

bool ApplyEdits(PrfData& data, const std::vector<PendingEdit>& edits) {
  bool changed = false;
  for (const PendingEdit& edit : edits) changed = ApplyEdit(data, edit) || changed;
  return changed;
}

// What the pending changes say of app/key: untouched (the file's value
// holds), deleted, or written (*value is the value written last).
enum class PendingAnswer { Untouched, Deleted, Written };

PendingAnswer LookUpPending(const PendingFile& pending, std::string_view app, std::string_view key,
                            const std::string** value) {
  for (auto edit = pending.edits.rbegin(); edit != pending.edits.rend(); ++edit) {
    if (edit->app != app) continue;
    if (edit->kind == PendingEdit::DeleteApp) return PendingAnswer::Deleted;
    if (edit->key != key) continue;
    if (edit->kind == PendingEdit::DeleteKey) return PendingAnswer::Deleted;
    *value = &edit->value;
    return PendingAnswer::Written;
  }
  return PendingAnswer::Untouched;
}

OpenProfile* FindOpenProfile(HINI hini) {
  for (OpenProfile& profile : OpenProfiles) {
    if (profile.handle == hini) return &profile;
  }
  return nullptr;
}

// A handle that is none of the predefined ones and not in use.
HINI NewHandle() {
  do {
    ++LastHandle;
  } while (LastHandle == HINI_PROFILE || LastHandle >= HINI_SYSTEMPROFILE || FindOpenProfile(LastHandle));
  return LastHandle;
}

// $USER_INI, else OS2.INI in the os2 folder of the user's configuration
// directory; empty when no such directory is known.
std::string UserProfilePath() {
  if (const char* ini = getenv("USER_INI"); ini && *ini) return ini;
  const std::string config = PmUserBaseDirectory("XDG_CONFIG_HOME", ".config");
  return config.empty() ? std::string() : config + "/os2/OS2.INI";
}

std::string SystemProfilePath() {
  if (const char* ini = getenv("SYSTEM_INI"); ini && *ini) return ini;
  return "/etc/xdg/os2/OS2SYS.INI";
}

// What a query keeps while its answer is read: the profiles it read (a
// value is seen where its profile holds it, so a query copies nothing) and
// the list of names it built.
struct Query {
  std::array<PrfSnapshotPtr, 2> profiles;  // in the order they are searched
  size_t profileCount = 0;
  const PendingFile* pending = nullptr;  // changes not yet stored in the first profile
  std::string list;
};

// The profiles a query on hini reads: an open profile, the user or the system
// profile, or for HINI_PROFILE the user profile and then the system profile.
// None for an unknown handle.
void ChooseProfiles(HINI hini, Query& query) {
  const auto add = [&query](PrfSnapshotPtr profile) { query.profiles[query.profileCount++] = std::move(profile); };
  if (const OpenProfile* profile = FindOpenProfile(hini)) {
    add(profile->snapshot);
    query.pending = FindPending(profile->path);
  } else if (hini == HINI_USERPROFILE) {
    add(PrfLoadSnapshot(UserProfilePath()));
  } else if (hini == HINI_SYSTEMPROFILE) {
    add(PrfLoadSnapshot(SystemProfilePath()));
  } else if (hini == HINI_PROFILE) {
    add(PrfLoadSnapshot(UserProfilePath()));
    add(PrfLoadSnapshot(SystemProfilePath()));
  }
}

bool KnownHandle(HINI hini) {
  return hini == HINI_PROFILE || hini == HINI_USERPROFILE || hini == HINI_SYSTEMPROFILE || FindOpenProfile(hini);
}

// What a query names: the value of app/key, or the list of key names of app
// (null key), or the list of application names (null app); none when absent.
// The answer lives as long as query.
std::optional<std::string_view> RunQuery(HINI hini, PCSZ app, PCSZ key, Query& query) {
  ChooseProfiles(hini, query);
  const auto profiles = std::span(query.profiles).first(query.profileCount);
  if (!app || !key) {
    PrfData merged;
    for (const PrfSnapshotPtr& profile : profiles) merged = PrfMerge(merged, profile->data);
    if (query.pending) ApplyEdits(merged, query.pending->edits);
    if (profiles.empty() || !PrfNameList(merged, app, query.list)) return std::nullopt;
    return query.list;
  }
  if (query.pending) {
    const std::string* value = nullptr;
    switch (LookUpPending(*query.pending, app, key, &value)) {
      case PendingAnswer::Written: return *value;
      case PendingAnswer::Deleted: return std::nullopt;
      case PendingAnswer::Untouched: break;
    }
  }
  for (const PrfSnapshotPtr& profile : profiles) {
    if (const std::string* value = PrfSnapshotValue(*profile, app, key)) return *value;
  }
  return std::nullopt;
}

bool NameFits(PCSZ name) { return strnlen(name, PrfMaxNameLength + 1) <= PrfMaxNameLength; }

// Stores edits in the file at path at once and refreshes every open handle
// on the same file.
bool StoreEdits(const std::string& path, const std::vector<PendingEdit>& edits) {
  PrfData stored;
  if (!PrfUpdateFile(
          path, [&edits](PrfData& data) { return ApplyEdits(data, edits); }, stored))
    return false;
  const PrfSnapshotPtr snapshot = PrfMakeSnapshot(std::move(stored));
  for (OpenProfile& profile : OpenProfiles) {
    if (profile.path == path) profile.snapshot = snapshot;
  }
  return true;
}

// A write through hini: kept for the close of an open handle when the file
// can be written, stored at once for the user profile.
BOOL WriteEdit(HINI hini, PendingEdit edit) {
  if (const OpenProfile* profile = FindOpenProfile(hini)) {
    if (!PrfMayWrite(profile->path)) return FALSE;
    PendingFile* pending = FindPending(profile->path);
    if (!pending) pending = &PendingFiles.emplace_back(PendingFile{profile->path, {}});
    pending->edits.push_back(std::move(edit));
    return TRUE;
  }
  if (hini != HINI_PROFILE && hini != HINI_USERPROFILE) {
    errno = EINVAL;
    return FALSE;
  }
  const std::string path = UserProfilePath();
  if (path.empty()) {
    errno = ENOENT;
    return FALSE;
  }
  // The user profile's folder is made on its first write.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return StoreEdits(path, {std::move(edit)});
}

// Stores the changes waiting for path, if any; they are dropped either way,
// so a failed store is reported once and leaves the file as it was.
bool StorePending(const std::string& path) {
  PendingFile* pending = FindPending(path);
  if (!pending) return true;
  const std::vector<PendingEdit> edits = std::move(pending->edits);
  std::erase_if(PendingFiles, [&path](const PendingFile& entry) { return entry.path == path; });
  return StoreEdits(path, edits);
}

}  // namespace

HINI PrfOpenProfile(HAB, PCSZ pszFileName) {
  if (!pszFileName || !*pszFileName) return NULLHANDLE;
  OpenProfile profile{NewHandle(), pszFileName, nullptr};
  profile.snapshot = PrfLoadSnapshot(profile.path);
  OpenProfiles.push_back(std::move(profile));
  return OpenProfiles.back().handle;
}

BOOL PrfCloseProfile(HINI hini) {
  const OpenProfile* profile = FindOpenProfile(hini);
  if (!profile) return FALSE;
  const bool stored = StorePending(profile->path);
  const int reason = errno;
  std::erase_if(OpenProfiles, [hini](const OpenProfile& open) { return open.handle == hini; });
  errno = reason;
  return stored;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax) {
  if (!pulBufferMax || (!pBuffer && *pulBufferMax != 0)) return FALSE;
  Query query;
  const std::optional<std::string_view> value = RunQuery(hini, pszApp, pszKey, query);
  if (!value) return FALSE;
  const size_t copied = std::min<size_t>(*pulBufferMax, value->size());
  if (copied) std::memcpy(pBuffer, value->data(), copied);
  *pulBufferMax = ULONG(copied);
  return TRUE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer, ULONG ulBufferMax) {
  if (!pBuffer || ulBufferMax == 0 || !pszApp || !pszKey || !KnownHandle(hini)) return 0;
  Query query;
  const std::optional<std::string_view> value = RunQuery(hini, pszApp, pszKey, query);
  if (!value && !pszDefault) return 0;
  // A stored value ends at its first NUL, or at its last byte when it has none.
  std::string_view text = value ? std::string_view(*value) : std::string_view(pszDefault);
  text = text.substr(0, text.find('\0'));
  const size_t copied = std::min<size_t>(text.size(), ulBufferMax - 1);
  std::memmove(pBuffer, text.data(), copied);
  static_cast<char*>(pBuffer)[copied] = '\0';
  return ULONG(copied + 1);
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
  if (!pulReqLen) return FALSE;
  Query query;
  const std::optional<std::string_view> value = RunQuery(hini, pszApp, pszKey, query);
  if (!value) return FALSE;
  *pulReqLen = ULONG(value->size());
  return TRUE;
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG ulDataLen) {
  if (!pszApp || !NameFits(pszApp)) return FALSE;
  if (!pszKey) return WriteEdit(hini, {PendingEdit::DeleteApp, pszApp, {}, {}});
  if (!NameFits(pszKey)) return FALSE;
  if (!pData || ulDataLen == 0) return WriteEdit(hini, {PendingEdit::DeleteKey, pszApp, pszKey, {}});
  if (ulDataLen > PrfMaxValueLength) return FALSE;
  return WriteEdit(hini,
                   {PendingEdit::SetValue, pszApp, pszKey, std::string(static_cast<const char*>(pData), ulDataLen)});
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
  // The string is stored with its NUL; one that does not fit is refused.
  const size_t length = pszData ? strnlen(pszData, PrfMaxValueLength) + 1 : 0;
  if (length > PrfMaxValueLength) return FALSE;
  return PrfWriteProfileData(hini, pszApp, pszKey, pszData, ULONG(length));
}
