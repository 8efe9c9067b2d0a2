// SPDX-License-Identifier: GPL-2.0-or-later
// Directory search. A search takes a snapshot of the matching names when it
// starts, sorted by name with letter case ignored (ties in byte order), and
// hands them out in FILEFINDBUF3 entries, as many per call as asked and as
// fit. Letter case is ignored in patterns, as on the platform's file systems.
//
// Attributes: a name starting with "." is hidden; sockets, fifos and devices
// are system files (so a FILE_NORMAL search never offers one that would block
// or misbehave when opened); a file without its owner's write permission is
// read-only. A search returns an entry only when every one of its hidden,
// system and directory attributes was asked for. An entry is left out on its
// name and the kind the folder listing gives before any status call; a
// FIL_NAMESONLY search makes status calls only for links and entries of
// unknown kind, to learn what they are.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pm/dos.h"

namespace {

// Searches created with HDIR_CREATE that may be open at once. When all are
// taken, the oldest search that has handed out all its names is dropped, so
// forgotten DosFindClose calls cannot pile up without bound.
constexpr size_t MaxCreatedSearches = 1024;
constexpr size_t MaxNameLength = 255;
constexpr ULONG OptionalAttributes = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;

// What an entry tells of a file besides its name, kept small: a search sorts
// and copies these, a thousand of them for the daily load.
struct FileDetails {
  FDATE creationDate, accessDate, writeDate;
  FTIME creationTime, accessTime, writeTime;
  ULONG size, allocated, attributes;
};

struct FoundFile {
  std::string name;
  FileDetails details;
};

struct Search {
  std::vector<FoundFile> files;
  size_t next = 0;  // the first file not handed out yet
};

std::map<HDIR, Search> Searches;
HDIR LastCreatedHandle = HDIR_SYSTEM;

unsigned char FoldCase(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// True when name matches pattern: "*" stands for any run of characters, "?"
// for exactly one, letters match without regard to case. A pattern ending in
// ".*" also matches names without a dot ("*.*" finds every name).
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern.ends_with(".*") && name.find('.') == std::string_view::npos) pattern.remove_suffix(2);
  size_t p = 0, n = 0;
  size_t starAt = std::string_view::npos, resumeAt = 0;  // the last "*" and where its run ends now
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;  // let the last "*" take one more character
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Orders names without regard to letter case, then by their bytes.
bool NameBefore(const FoundFile& a, const FoundFile& b) {
  const auto folded = [](unsigned char x, unsigned char y) { return FoldCase(x) < FoldCase(y); };
  if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), folded)) return true;
  if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), folded)) return false;
  return a.name < b.name;
}

// The hidden, system and directory attributes, from the name and the kind of
// file (the S_IFMT bits of a mode).
ULONG KindAttributes(std::string_view name, mode_t kind) {
  ULONG attributes = FILE_NORMAL;
  if (name.front() == '.') attributes |= FILE_HIDDEN;
  if (S_ISDIR(kind)) {
    attributes |= FILE_DIRECTORY;
  } else if (!S_ISREG(kind)) {
    attributes |= FILE_SYSTEM;
  }
  return attributes;
}

ULONG AttributesOf(std::string_view name, const struct stat& info) {
  ULONG attributes = KindAttributes(name, info.st_mode & S_IFMT);
  if (!(info.st_mode & S_IWUSR)) attributes |= FILE_READONLY;
  return attributes;
}

// The kind of an entry as the folder listing gives it; 0 for a link (whose
// target decides) or when the file system does not say.
mode_t ListedKind(const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG: return S_IFREG;
    case DT_DIR: return S_IFDIR;
    case DT_FIFO: return S_IFIFO;
    case DT_SOCK: return S_IFSOCK;
    case DT_CHR: return S_IFCHR;
    case DT_BLK: return S_IFBLK;
    default: return 0;
  }
}

bool Excluded(ULONG entryAttributes, ULONG asked) { return (entryAttributes & OptionalAttributes & ~asked) != 0; }

// The local date and time in the platform's packed form; a time outside the
// years it can hold (1980 to 2107) becomes the first or last moment it can.
void PackDateTime(time_t when, FDATE& date, FTIME& time) {
  tm local{};
  localtime_r(&when, &local);
  const int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) {
    const bool late = year > 2107;
    date = FDATE{USHORT(late ? 31 : 1), USHORT(late ? 12 : 1), USHORT(late ? 127 : 0)};
    time = FTIME{USHORT(late ? 29 : 0), USHORT(late ? 59 : 0), USHORT(late ? 23 : 0)};
    return;
  }
  date = FDATE{USHORT(local.tm_mday), USHORT(local.tm_mon + 1), USHORT(year - 1980)};
  time = FTIME{USHORT(local.tm_sec / 2), USHORT(local.tm_min), USHORT(local.tm_hour)};
}

FileDetails DetailsOf(const struct stat& info, ULONG attributes) {
  FileDetails details{};
  // The system keeps no creation time; the last change of the contents stands in.
  PackDateTime(info.st_mtime, details.creationDate, details.creationTime);
  PackDateTime(info.st_atime, details.accessDate, details.accessTime);
  PackDateTime(info.st_mtime, details.writeDate, details.writeTime);
  details.size = ULONG(std::min<uint64_t>(uint64_t(info.st_size), 0xFFFFFFFFu));
  details.allocated = ULONG(std::min<uint64_t>(uint64_t(info.st_blocks) * 512, 0xFFFFFFFFu));
  details.attributes = attributes;
  return details;
}

// The entry of a file that passed the pattern, or false when its attributes
// were not asked for or it cannot be examined (a dangling link).
bool Examine(DIR* dir, const dirent& found, ULONG attributes, ULONG level, FoundFile& file) {
  const std::string_view name = found.d_name;
  const mode_t listed = ListedKind(found);
  if (Excluded(KindAttributes(name, listed ? listed : S_IFREG), attributes)) return false;
  file.name = name;
  file.details = FileDetails{};
  if (listed && level == FIL_NAMESONLY) return true;
  struct stat info;
  if (fstatat(dirfd(dir), found.d_name, &info, 0) != 0) return false;
  const ULONG fileAttributes = AttributesOf(name, info);
  if (Excluded(fileAttributes, attributes)) return false;
  if (level == FIL_STANDARD) file.details = DetailsOf(info, fileAttributes);
  return true;
}

// Collects the sorted entries of the directory part of spec whose names match
// its last part and whose attributes were asked for.
APIRET CollectMatches(std::string_view spec, ULONG attributes, ULONG level, std::vector<FoundFile>& files) {
  const size_t slash = spec.rfind('/');
  const std::string directory = slash == std::string_view::npos ? "."
                                : slash == 0                    ? "/"
                                                                : std::string(spec.substr(0, slash));
  const std::string_view pattern = slash == std::string_view::npos ? spec : spec.substr(slash + 1);
  DIR* dir = opendir(directory.c_str());
  if (!dir) return ERROR_PATH_NOT_FOUND;
  while (const dirent* found = readdir(dir)) {
    const std::string_view name = found->d_name;
    if (name == "." || name == ".." || name.size() > MaxNameLength || !MatchesPattern(pattern, name)) continue;
    FoundFile file;
    if (Examine(dir, *found, attributes, level, file)) files.push_back(std::move(file));
  }
  closedir(dir);
  std::sort(files.begin(), files.end(), NameBefore);
  return NO_ERROR;
}

size_t EntrySize(const FoundFile& file) { return offsetof(FILEFINDBUF3, achName) + file.name.size() + 1; }

// Entries start on boundaries where the caller may read them in place.
size_t Aligned(size_t size) {
  return (size + alignof(FILEFINDBUF3) - 1) / alignof(FILEFINDBUF3) * alignof(FILEFINDBUF3);
}

// Writes the entry of file at out, with no next entry yet.
void WriteEntry(char* out, const FoundFile& file) {
  const FileDetails& details = file.details;
  FILEFINDBUF3 entry;  // its name is copied to out directly
  entry.oNextEntryOffset = 0;
  entry.fdateCreation = details.creationDate;
  entry.ftimeCreation = details.creationTime;
  entry.fdateLastAccess = details.accessDate;
  entry.ftimeLastAccess = details.accessTime;
  entry.fdateLastWrite = details.writeDate;
  entry.ftimeLastWrite = details.writeTime;
  entry.cbFile = details.size;
  entry.cbFileAlloc = details.allocated;
  entry.attrFile = details.attributes;
  entry.cchName = UCHAR(file.name.size());
  std::memcpy(out, &entry, offsetof(FILEFINDBUF3, achName));
  std::memcpy(out + offsetof(FILEFINDBUF3, achName), file.name.c_str(), file.name.size() + 1);
}

// Hands out up to *count entries of the search into the buffer, as many as
// fit, and sets *count to the number written.
APIRET FillBuffer(Search& search, PVOID buffer, ULONG bufferSize, PULONG count) {
  const ULONG wanted = *count;
  *count = 0;
  if (search.next >= search.files.size()) return ERROR_NO_MORE_FILES;
  char* out = static_cast<char*>(buffer);
  size_t at = 0, previous = 0;
  while (*count < wanted && search.next < search.files.size()) {
    const FoundFile& file = search.files[search.next];
    if (at + EntrySize(file) > bufferSize) break;
    if (*count > 0) {
      const ULONG link = ULONG(at - previous);
      std::memcpy(out + previous + offsetof(FILEFINDBUF3, oNextEntryOffset), &link, sizeof link);
    }
    WriteEntry(out + at, file);
    previous = at;
    at += Aligned(EntrySize(file));
    ++search.next;
    ++*count;
  }
  if (*count == 0) return ERROR_BUFFER_OVERFLOW;
  if (search.next >= search.files.size()) search = Search();  // done: keep the handle, not the names
  return NO_ERROR;
}

size_t CreatedSearchCount() { return Searches.size() - Searches.count(HDIR_SYSTEM); }

// Makes room for one more created search by dropping the oldest finished one.
bool MakeRoomForSearch() {
  if (CreatedSearchCount() < MaxCreatedSearches) return true;
  for (auto it = Searches.begin(); it != Searches.end(); ++it) {
    if (it->first != HDIR_SYSTEM && it->second.files.empty()) {
      Searches.erase(it);
      return true;
    }
  }
  return false;
}

// The handle a new search uses, from what the caller passed in *phdir:
// HDIR_CREATE for a new one, HDIR_SYSTEM, or a handle of an open search,
// which is then reused.
APIRET ClaimHandle(HDIR requested, HDIR& handle) {
  if (requested == HDIR_SYSTEM || (requested != HDIR_CREATE && Searches.count(requested))) {
    handle = requested;
    return NO_ERROR;
  }
  if (requested != HDIR_CREATE) return ERROR_INVALID_HANDLE;
  if (!MakeRoomForSearch()) return ERROR_NO_MORE_SEARCH_HANDLES;
  do {
    ++LastCreatedHandle;
  } while (LastCreatedHandle <= HDIR_SYSTEM || LastCreatedHandle == HDIR_CREATE || Searches.count(LastCreatedHandle));
  handle = LastCreatedHandle;
  return NO_ERROR;
}

}  // namespace

APIRET DosFindFirst(PCSZ pszFileSpec, HDIR* phdir, ULONG ulAttribute, PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames,
                    ULONG ulInfoLevel) {
  if (!pszFileSpec || !phdir || !pfindbuf || !pcFileNames || *pcFileNames == 0 ||
      (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_NAMESONLY)) {
    return ERROR_INVALID_PARAMETER;
  }
  HDIR handle = 0;
  Search search;
  APIRET rc = ClaimHandle(*phdir, handle);
  if (rc == NO_ERROR) {
    Searches.erase(handle);  // a reused handle ends its old search
    rc = CollectMatches(pszFileSpec, ulAttribute, ulInfoLevel, search.files);
  }
  if (rc == NO_ERROR) rc = FillBuffer(search, pfindbuf, cbBuf, pcFileNames);
  if (rc != NO_ERROR) {
    *pcFileNames = 0;
    return rc;
  }
  Searches[handle] = std::move(search);
  *phdir = handle;
  return NO_ERROR;
}

APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames) {
  if (!pfindbuf || !pcFilenames || *pcFilenames == 0) return ERROR_INVALID_PARAMETER;
  const auto found = Searches.find(hDir);
  if (found == Searches.end()) return ERROR_INVALID_HANDLE;
  return FillBuffer(found->second, pfindbuf, cbfindbuf, pcFilenames);
}

APIRET DosFindClose(HDIR hDir) { return Searches.erase(hDir) ? NO_ERROR : ERROR_INVALID_HANDLE; }
