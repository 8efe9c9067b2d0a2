// SPDX-License-Identifier: GPL-2.0-or-later
// LoadDay: the shown day's readings from every enabled package of the
// current directory, and the text file QUILLDAY.TXT.
#include "packages/load_day.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "days/day_index.h"
#include "days/days_read.h"
#include "packages/package_reader.h"
#include "packages/settings_record.h"
#include "pm/msgbox.h"
#include "pm/prf.h"
#include "pm/replace_file.h"

namespace {

constexpr const char* NoPackagesText = "No package files were found in the current directory.";
constexpr const char* NoPackagesCaption = "Uh oh...";

// The package's face and size from QUILLDAY.INI, defaults DefaultFace and
// 18. The keys are formed from the whole file name as found; a name too long
// for a key gets the defaults. The profile is opened at the first reading of
// a load and kept open for the others (*profile), so that it is read once
// per load and not once per package.
void ReadEntryFont(PackageEntry* entry, const char* fileName, HINI* profile) {
  CopyField(entry->FaceName, FaceNameSize, DefaultFace);
  entry->FontSize = DefaultFontSize;
  char faceKey[ProfileKeySize];
  char sizeKey[ProfileKeySize];
  if (!FormFontKey(faceKey, fileName, FontNameSuffix) || !FormFontKey(sizeKey, fileName, FontSizeSuffix)) {
    return;
  }
  if (*profile == NULLHANDLE) *profile = PrfOpenProfile(hab, ProfileFileName);
  if (*profile == NULLHANDLE) return;  // 0 would name the user profile
  PrfQueryProfileString(*profile, ProfileAppName, faceKey, DefaultFace, entry->FaceName, FaceNameSize);
  entry->FaceName[FaceNameSize - 1] = '\0';
  ULONG size = sizeof entry->FontSize;
  PrfQueryProfileData(*profile, ProfileAppName, sizeKey, &entry->FontSize, &size);
}

// Whether a reading plan's shown day is marked read, from the profile the
// font lookup opened.
void ReadEntryDayRead(PackageEntry* entry, HINI profile) {
  entry->DayRead = 0;
  if (entry->PlanDay < 0 || profile == NULLHANDLE) return;
  DAYSREAD marks;
  LoadDaysRead(profile, entry->WholeFileName, &marks);
  entry->DayRead = IsDayRead(marks, entry->PlanDay) ? 1 : 0;
}

// Reads one package's day into a new entry and appends it behind *tail when
// it has a reading; returns the tail to append the next entry to. When the
// entry cannot be allocated the package is skipped whole, lines included.
PackageEntry** ReadOnePackage(const char* fileName, FILE* textFile, HINI* fontProfile, PackageEntry** tail) {
  PackageEntry* entry = new (std::nothrow) PackageEntry{};
  if (!entry) return tail;
  ReadPackageDay(fileName, entry, textFile);
  if (entry->FirstPiece.Text[0] == '\0') {
    FreeTextPieces(entry->FirstPiece.Next);
    delete entry;
    return tail;
  }
  ReadEntryFont(entry, fileName, fontProfile);
  CopyField(entry->FileName, FileNameSize, fileName);  // a longer name is cut to 12
  CopyField(entry->WholeFileName, WholeFileNameSize, fileName);
  ReadEntryDayRead(entry, *fontProfile);
  *tail = entry;
  return &entry->Next;
}

// QUILLDAY.TXT while a load writes it: a temporary file beside it that
// replaces it at the close only when every line was written, so a full disk
// or a kill leaves the old file whole, and a link in its place is replaced,
// never followed. One load writes at a time.
struct DayTextFile {
  PmReplacement replacement;
  bool failed = false;
};
DayTextFile DayText;

// Writes the buffered lines with each LF as CR LF, so the reader's "\n"
// lines get the text file's line ends. Returns 0 on a failure, as a stream
// cookie must.
ssize_t WriteWithCrLf(void* cookie, const char* data, size_t size) {
  DayTextFile* file = static_cast<DayTextFile*>(cookie);
  std::string converted;
  converted.reserve(size + size / 8);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') converted += '\r';
    converted += data[i];
  }
  if (file->failed || !PmWriteAll(file->replacement.fd, converted)) {
    file->failed = true;
    return 0;
  }
  return static_cast<ssize_t>(size);
}

int CloseDayText(void* cookie) {
  DayTextFile* file = static_cast<DayTextFile*>(cookie);
  if (file->failed) {
    PmAbandonReplacement(file->replacement);
    return EOF;
  }
  return PmFinishReplacement(file->replacement) ? 0 : EOF;
}

// The text file's buffer: the lines of a thousand packages go out in a few
// large writes instead of hundreds of small ones.
char DayTextBuffer[1 << 16];

// The permission bits the new text file gets: those of the old one, or
// those of a new file. False when the old one is a plain file that is not
// the user's to change (another user's, or read-only for its owner), which
// is left alone like a profile is.
bool DayTextMode(mode_t* mode) {
  struct stat info;
  if (lstat(DayTextFileName, &info) != 0 || !S_ISREG(info.st_mode)) {
    *mode = PmNewFileMode();
    return true;
  }
  *mode = info.st_mode & 07777;
  return info.st_uid == geteuid() && (info.st_mode & S_IWUSR) != 0;
}

// Starts the new QUILLDAY.TXT, as a stream that ends lines with CR LF. Null
// when it cannot be made: the day is loaded without it.
FILE* OpenDayTextFile() {
  mode_t mode;
  if (!DayTextMode(&mode)) return nullptr;
  DayText = DayTextFile();
  if (!PmStartReplacement(DayText.replacement, DayTextFileName, mode)) return nullptr;
  cookie_io_functions_t functions = {nullptr, WriteWithCrLf, nullptr, CloseDayText};
  FILE* stream = fopencookie(&DayText, "w", functions);
  if (!stream) {
    PmAbandonReplacement(DayText.replacement);
    return nullptr;
  }
  setvbuf(stream, DayTextBuffer, _IOFBF, sizeof DayTextBuffer);
  return stream;
}

}  // namespace

bool FormFontKey(char* key, const char* fileName, const char* suffix) {
  const size_t nameLength = strnlen(fileName, ProfileKeySize);
  const size_t suffixLength = strlen(suffix);
  if (nameLength + suffixLength >= ProfileKeySize) {
    key[0] = '\0';
    return false;
  }
  memcpy(key, fileName, nameLength);
  memcpy(key + nameLength, suffix, suffixLength + 1);
  return true;
}

// The load needs only the names (each package is opened anyway), so the
// search asks the file system for no file's details: with a thousand
// packages that is a thousand status calls fewer.
bool StartPackageSearch(PackageSearch* search) {
  search->Dir = HDIR_CREATE;
  ULONG count = 1;
  APIRET rc = DosFindFirst(EnabledPackagePattern, &search->Dir, FILE_NORMAL, &search->Found, sizeof search->Found,
                           &count, FIL_NAMESONLY);
  if (rc == NO_ERROR && count > 0) return true;
  if (rc == NO_ERROR) DosFindClose(search->Dir);
  return false;
}

void ReadFoundPackages(PackageSearch* search, FILE* textFile) {
  PackageEntry** tail = &EntryList;
  while (*tail) tail = &(*tail)->Next;
  HINI fontProfile = NULLHANDLE;
  ULONG count = 1;
  do {
    tail = ReadOnePackage(search->Found.achName, textFile, &fontProfile, tail);
    count = 1;
  } while (DosFindNext(search->Dir, &search->Found, sizeof search->Found, &count) == NO_ERROR && count > 0);
  if (fontProfile != NULLHANDLE) PrfCloseProfile(fontProfile);
  DosFindClose(search->Dir);
}

void LoadDay() {
  ShowAnswers = 0;
  AnswersPresent = 0;
  FreeEntryList();
  PackageSearch search;
  if (!StartPackageSearch(&search)) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, NoPackagesText, NoPackagesCaption, 0, MB_OK | MB_INFORMATION);
    return;
  }
  ChooseDayIndex();
  FILE* textFile = Settings.SaveFile ? OpenDayTextFile() : nullptr;
  ReadFoundPackages(&search, textFile);
  if (textFile) fclose(textFile);
}
