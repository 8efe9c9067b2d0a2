// SPDX-License-Identifier: GPL-2.0-or-later
// LoadDay over folders of 1, 100 and 1,000 realistic packages (366 slots,
// seven titles, texts of two or three records with a reference), with a
// QUILLDAY.INI that holds the settings and a font for every package, and
// with the text file on and off. Goal: 1,000 packages in at most 10 ms.
//
// BM_SystemCallFloor makes the system calls a load cannot do without, bare:
// the folder listing, then per package an open, a read of the header, a read
// of the slot and a close. LoadDay can come near it but not under it; on a
// virtual machine where each call is dear it is most of the load. Compare
// the two from one run: other work on the machine moves both, so take the
// median of several repetitions.
//
//   <build>/bench/loadday_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/support/package_writer.h"
#include "days/day_index.h"
#include "packages/entry_list.h"
#include "packages/settings_record.h"
#include "pm/prf.h"

namespace {

namespace pw = package_writer;

pw::Package RealisticPackage(int number) {
  pw::Package package;
  package.Titles.clear();
  for (int i = 0; i < 7; ++i)
    package.Titles.push_back({"Package " + std::to_string(number) + " title " + std::to_string(i)});
  package.Marker = '~';
  const std::string verse =
      "In the beginning was the Word, and the Word was with God, and the Word was God. The same was in the "
      "beginning with God. All things were made by him; and without him was not any thing made that was made. ";
  for (int slot = 0; slot < pw::SlotCount; ++slot) {
    std::string text = verse + verse.substr(0, static_cast<size_t>(slot % 200)) +
                       "~John 1:" + std::to_string(slot % 51 + 1);
    for (size_t at = 0; at < text.size(); at += 255) package.Slots[slot].push_back(text.substr(at, 255));
  }
  package.Description = "A realistic package for measuring the daily load.";
  return package;
}

void WriteProfile(int packages) {
  HINI profile = PrfOpenProfile(hab, ProfileFileName);
  LONG method = QuoteMethodDate;
  PrfWriteProfileData(profile, ProfileAppName, "QuoteMethod", &method, sizeof method);
  for (int i = 0; i < packages; ++i) {
    std::string name = "P" + std::to_string(i) + ".QDP";
    SHORT size = 14;
    PrfWriteProfileString(profile, ProfileAppName, (name + "_fontname").c_str(), "Times New Roman");
    PrfWriteProfileData(profile, ProfileAppName, (name + "_fontsize").c_str(), &size, sizeof size);
  }
  PrfCloseProfile(profile);
}

// Makes the folder of n packages once and returns it.
const std::filesystem::path& PackageFolder(int packages) {
  static std::map<int, std::filesystem::path> folders;
  auto found = folders.find(packages);
  if (found != folders.end()) return found->second;
  std::string pattern = (std::filesystem::temp_directory_path() / "quillday-bench-XXXXXX").string();
  std::filesystem::path folder = mkdtemp(pattern.data());
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  for (int i = 0; i < packages; ++i) {
    pw::WriteFile("P" + std::to_string(i) + ".QDP", pw::Build(RealisticPackage(i)));
  }
  WriteProfile(packages);
  std::filesystem::current_path(previous);
  return folders.emplace(packages, folder).first->second;
}

void RemoveFolders() {
  for (int packages : {1, 100, 1000}) std::filesystem::remove_all(PackageFolder(packages));
}

void BM_LoadDay(benchmark::State& state) {
  int packages = static_cast<int>(state.range(0));
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(PackageFolder(packages));
  setenv("USER_INI", "OS2.INI", 1);
  setenv("SYSTEM_INI", "OS2SYS.INI", 1);
  Settings = InitialSettings;
  Settings.QuoteMethod = QuoteMethodDate;
  Settings.SaveFile = static_cast<USHORT>(state.range(1));
  CopyField(DefaultFace, DefaultFaceSize, "WarpSans");
  RefreshCurrentDate();
  for (auto _ : state) {
    LoadDay();
    benchmark::DoNotOptimize(EntryList);
  }
  int entries = 0;
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) ++entries;
  if (entries != packages) state.SkipWithError("not every package gave a reading");
  FreeEntryList();
  std::filesystem::current_path(previous);
}

// The header of a seven-title package and a slot of typical length, read
// from where LoadDay reads them on the benchmark's day.
void ReadLikeTheLoad(const char* name) {
  constexpr size_t HeaderSize = 1772;
  constexpr size_t SlotSize = 600;
  constexpr size_t DayTableOffset = 292;
  char header[HeaderSize];
  char slot[SlotSize];
  int file = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return;
  if (pread(file, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
    uint32_t offset;
    memcpy(&offset, header + DayTableOffset + 4 * static_cast<size_t>(DayIndex), sizeof offset);
    benchmark::DoNotOptimize(pread(file, slot, sizeof slot, offset));
  }
  close(file);
}

void BM_SystemCallFloor(benchmark::State& state) {
  int packages = static_cast<int>(state.range(0));
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(PackageFolder(packages));
  RefreshCurrentDate();
  DayIndex = DateDayIndex();
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* folder = opendir(".");
    while (const dirent* found = readdir(folder)) {
      std::string_view name = found->d_name;
      if (name.ends_with(".QDP")) names.emplace_back(name);
    }
    closedir(folder);
    for (const std::string& name : names) ReadLikeTheLoad(name.c_str());
  }
  std::filesystem::current_path(previous);
}

BENCHMARK(BM_SystemCallFloor)->ArgName("packages")->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LoadDay)
    ->ArgNames({"packages", "savefile"})
    ->ArgsProduct({{1, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveFolders();
  return 0;
}
