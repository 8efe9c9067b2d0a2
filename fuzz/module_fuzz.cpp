// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target for reference modules. Each input is the file FUZZ.DLL in
// a private folder and is read the way the references viewer reads a
// module: DosLoadModule by name, the title string through WinLoadString into
// a 60-byte field, the picture through GpiLoadBitmap scaled to 325 x 325 (Qt
// decodes the PNG or BMP bytes). The container reader is checked on its own
// as well: it accepts exactly what DosLoadModule loads, and what it accepts
// is written back and read again unchanged.
#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/resmod.h"
#include "pm/dos.h"
#include "pm/gpi.h"
#include "pm/win.h"
#include "win/internal.h"

namespace {

constexpr LONG TitleSize = 60;
constexpr LONG PictureSide = 325;

std::string PrivateFolder;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void RemovePrivateFolder() {
  unlink((PrivateFolder + "/FUZZ.DLL").c_str());
  rmdir(PrivateFolder.c_str());
}

void MakePrivateFolder() {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/qd-module-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) abort();
  PrivateFolder = pattern;
  atexit(RemovePrivateFolder);
}

bool WriteModule(const uint8_t* data, size_t size) {
  FILE* file = fopen((PrivateFolder + "/FUZZ.DLL").c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(data, 1, size, file) == size;
  return fclose(file) == 0 && written;
}

bool SameResources(const PmResourceModule& a, const PmResourceModule& b) {
  if (a.resources.size() != b.resources.size()) return false;
  for (size_t i = 0; i < a.resources.size(); ++i) {
    const PmResource& x = a.resources[i];
    const PmResource& y = b.resources[i];
    if (x.type != y.type || x.id != y.id || x.bytes != y.bytes) return false;
  }
  return true;
}

// What the container reader accepts survives being written and read again.
bool CheckContainer(std::string_view image) {
  PmResourceModule module;
  if (!PmParseResourceModule(image, module)) {
    Check(module.resources.empty());
    return false;
  }
  const std::string written = PmSerializeResourceModule(module);
  PmResourceModule again;
  Check(PmParseResourceModule(written, again) && SameResources(module, again));
  Check(PmSerializeResourceModule(again) == written);
  return true;
}

// A string copied into a field of size bytes: cut to fit, always ended by
// its NUL, and the length returned is the length copied. A string the
// module lacks leaves the field as it was.
void CheckString(HMODULE module, ULONG id, LONG size) {
  char field[TitleSize + 1];
  std::memset(field, 'x', sizeof field);
  const LONG copied = WinLoadString(0, module, id, size, field);
  Check(copied >= 0 && copied < size);
  Check(field[size] == 'x');  // nothing past the field
  if (copied == 0 && field[0] == 'x') return;
  Check(field[copied] == '\0' && LONG(strnlen(field, size_t(size))) == copied);
}

void ViewModule(HMODULE module) {
  CheckString(module, 1, TitleSize);
  CheckString(module, 1, 1);
  CheckString(module, 2, 8);
  const HBITMAP picture = GpiLoadBitmap(NULLHANDLE, module, 1, PictureSide, PictureSide);
  if (picture != NULLHANDLE) {
    Check(PmBitmapImage(picture).size() == QSize(PictureSide, PictureSide));
    Check(GpiDeleteBitmap(picture));
  }
}

// Loads the module from the private folder, which is the current directory
// only meanwhile: libFuzzer reads its corpus by relative paths.
APIRET LoadModule(char* failedName, ULONG failedNameSize, HMODULE* module) {
  const int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0 || chdir(PrivateFolder.c_str()) != 0) abort();
  const APIRET rc = DosLoadModule(failedName, failedNameSize, "fuzz", module);
  if (fchdir(home) != 0) abort();
  close(home);
  return rc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PrivateFolder.empty()) MakePrivateFolder();
  if (!WriteModule(data, size)) return 0;
  const bool sound = CheckContainer(std::string_view(reinterpret_cast<const char*>(data), size));

  char failedName[16] = "";
  HMODULE module = NULLHANDLE;
  const APIRET rc = LoadModule(failedName, sizeof failedName, &module);
  Check((rc == NO_ERROR) == sound);
  if (rc != NO_ERROR) {
    Check(rc == ERROR_BAD_FORMAT && std::strcmp(failedName, "fuzz") == 0);
    return 0;
  }
  ViewModule(module);
  Check(DosFreeModule(module) == NO_ERROR);
  return 0;
}
