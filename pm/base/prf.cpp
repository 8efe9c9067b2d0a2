// The profile calls. A private profile is loaded when it is opened (from the
// cache while the file is unchanged) and queried from memory; every write
// reads the file again, applies the change and replaces the file, so a write
// never undoes another program's. The user and system profiles are located
// from the environment at each call.
#include "pm/prf.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>

#include "base/prf_store.h"

namespace {

// A profile opened with PrfOpenProfile.
struct OpenProfile {
  HINI handle;
  std::string path;         // as given: a relative name is found from the current directory
  PrfSnapshotPtr snapshot;  // as read at opening or stored by the last write
};

std::vector<OpenProfile> OpenProfiles;
HINI LastHandle = 0x100;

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

std::string HomeDirectory() {
  if (const char* home = getenv("HOME"); home && *home) return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

// $USER_INI, else OS2.INI in the os2 folder of the user's configuration
// directory; empty when no home directory is known.
std::string UserProfilePath() {
  if (const char* ini = getenv("USER_INI"); ini && *ini) return ini;
  if (const char* config = getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
    return std::string(config) + "/os2/OS2.INI";
  }
  const std::string home = HomeDirectory();
  return home.empty() ? std::string() : home + "/.config/os2/OS2.INI";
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
  std::string list;
};

// The profiles a query on hini reads: an open profile, the user or the system
// profile, or for HINI_PROFILE the user profile and then the system profile.
// None for an unknown handle.
void ChooseProfiles(HINI hini, Query& query) {
  const auto add = [&query](PrfSnapshotPtr profile) { query.profiles[query.profileCount++] = std::move(profile); };
  if (const OpenProfile* profile = FindOpenProfile(hini)) {
    add(profile->snapshot);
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
    if (profiles.empty() || !PrfNameList(merged, app, query.list)) return std::nullopt;
    return query.list;
  }
  for (const PrfSnapshotPtr& profile : profiles) {
    if (const std::string* value = PrfSnapshotValue(*profile, app, key)) return *value;
  }
  return std::nullopt;
}

// The file a write through hini goes to; empty when hini cannot be written.
std::string WrittenPath(HINI hini) {
  if (const OpenProfile* profile = FindOpenProfile(hini)) return profile->path;
  if (hini == HINI_PROFILE || hini == HINI_USERPROFILE) return UserProfilePath();
  return std::string();
}

bool NameFits(PCSZ name) { return strnlen(name, PrfMaxNameLength + 1) <= PrfMaxNameLength; }

// Applies edit to the profile behind hini and refreshes every open handle on
// the same file.
BOOL UpdateProfile(HINI hini, const PrfEdit& edit) {
  const std::string path = WrittenPath(hini);
  if (path.empty()) return FALSE;
  if (!FindOpenProfile(hini)) {
    // The user profile's folder is made on its first write.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  }
  PrfData stored;
  if (!PrfUpdateFile(path, edit, stored)) return FALSE;
  const PrfSnapshotPtr snapshot = PrfMakeSnapshot(std::move(stored));
  for (OpenProfile& profile : OpenProfiles) {
    if (profile.path == path) profile.snapshot = snapshot;
  }
  return TRUE;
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
  return std::erase_if(OpenProfiles, [hini](const OpenProfile& profile) { return profile.handle == hini; }) != 0;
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

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG ulBufferMax) {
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
  const std::string app = pszApp;
  if (!pszKey) return UpdateProfile(hini, [&](PrfData& data) { return PrfDeleteApp(data, app); });
  if (!NameFits(pszKey)) return FALSE;
  const std::string key = pszKey;
  if (!pData || ulDataLen == 0) return UpdateProfile(hini, [&](PrfData& data) { return PrfDeleteKey(data, app, key); });
  if (ulDataLen > PrfMaxValueLength) return FALSE;
  const std::string_view value(static_cast<const char*>(pData), ulDataLen);
  return UpdateProfile(hini, [&](PrfData& data) { return PrfSetValue(data, app, key, value); });
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
  // The string is stored with its NUL; one that does not fit is refused.
  const size_t length = pszData ? strnlen(pszData, PrfMaxValueLength) + 1 : 0;
  if (length > PrfMaxValueLength) return FALSE;
  return PrfWriteProfileData(hini, pszApp, pszKey, pszData, ULONG(length));
}
