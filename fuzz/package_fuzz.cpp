// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target for the package readers. Each input is written as a
// package file in a private folder (in /dev/shm when there is one) and read
// by ReadPackageDay for three day choices, with a text file, and by
// ReadPackageDescription. The readers look at the bytes at offsets 1 and 2
// only for whether the first is the layout byte 1, so the day choices are
// taken from them: the fuzzer steers the slot, the plan offset and the
// method, and the layout codes on and off, with the same two bytes. Every
// reading must come out as the reader promises: no control byte left in the
// text but the layout codes of a package that keeps them, none at all in
// the reference.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "days/day_index.h"
#include "packages/package_layout.h"
#include "packages/package_reader.h"
#include "packages/settings_record.h"

namespace {

std::string PrivateFolder;
std::string PackagePath;
FILE* TextFile = nullptr;

void RemovePrivateFolder() {
  if (TextFile) fclose(TextFile);
  unlink(PackagePath.c_str());
  rmdir(PrivateFolder.c_str());
}

void MakePrivateFolder() {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/qd-package-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) abort();
  PrivateFolder = pattern;
  PackagePath = PrivateFolder + "/FUZZ.QDP";
  TextFile = fopen("/dev/null", "w");
  atexit(RemovePrivateFolder);
}

bool WritePackage(const uint8_t* data, size_t size) {
  FILE* file = fopen(PackagePath.c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(data, 1, size, file) == size;
  return fclose(file) == 0 && written;
}

bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 32; }

// Stops the run at a reading that keeps a byte the reader removes.
void CheckReading(const PackageEntry& entry) {
  for (const TextPiece* piece = &entry.FirstPiece; piece; piece = piece->Next) {
    for (const char* c = piece->Text; *c; ++c) {
      if (IsControlByte(*c) && !(entry.LayoutCodes && IsLayoutCode(*c))) abort();
    }
  }
  for (const char* c = entry.Reference; *c; ++c) {
    if (IsControlByte(*c)) abort();
  }
}

void ReadDay(SHORT dayIndex, LONG quoteMethod, SHORT planOffset) {
  DayIndex = dayIndex;
  Settings.QuoteMethod = quoteMethod;
  Settings.PlanOffset = planOffset;
  PackageEntry entry{};
  ReadPackageDay(PackagePath.c_str(), &entry, TextFile);
  CheckReading(entry);
  FreeTextPieces(entry.FirstPiece.Next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PrivateFolder.empty()) MakePrivateFolder();
  if (!WritePackage(data, size)) return 0;
  unsigned steer = size >= 3 ? data[1] | data[2] << 8 : 0;
  SHORT day = static_cast<SHORT>(steer % 366);
  ReadDay(day, QuoteMethodDate, static_cast<SHORT>(steer / 366 % 366));
  ReadDay(day, static_cast<LONG>(steer % 4), 0);
  ReadDay(365, QuoteMethodDate, 0);
  ReadPackageDescription(PackagePath.c_str());
  return 0;
}
