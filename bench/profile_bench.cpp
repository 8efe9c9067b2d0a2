// SPDX-License-Identifier: GPL-2.0-or-later
// The profile as the daily load uses it: for every package, open
// QUILLDAY.INI, read the package's font face and size, close it. Measured
// over profiles that hold the settings and the font keys of 10 and 1,000
// packages; and one write (a settings value) into each. Also the five
// writes of the end of a run into a profile of 62 MB.
//
//   build/bench/profile_bench   (configured with -DQD_BENCH=ON)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/prf_store.h"
#include "pm/prf.h"

namespace {

// Makes, once per size, a folder whose QUILLDAY.INI holds the settings and
// a face and size for each of n packages, and changes into it.
// The folders are removed when the program ends.
struct BenchFolders {
  std::map<int, std::filesystem::path> bySize;
  ~BenchFolders() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    for (const auto& [size, folder] : bySize) std::filesystem::remove_all(folder, ignored);
  }
};

void EnterProfileFolder(int packages) {
  static BenchFolders folders;
  auto found = folders.bySize.find(packages);
  if (found == folders.bySize.end()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qd-profile-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    found = folders.bySize.emplace(packages, pattern).first;
    std::filesystem::current_path(found->second);
    HINI hini = PrfOpenProfile(0, "QUILLDAY.INI");
    const int32_t method = 3;
    PrfWriteProfileData(hini, "Quillday", "QuoteMethod", &method, sizeof method);
    for (int i = 0; i < packages; ++i) {
      const std::string name = "PACKAGE" + std::to_string(i) + ".QDP";
      const int16_t size = 14;
      PrfWriteProfileString(hini, "Quillday", (name + "_fontname").c_str(), "Times New Roman");
      PrfWriteProfileData(hini, "Quillday", (name + "_fontsize").c_str(), &size, sizeof size);
    }
    PrfCloseProfile(hini);
    // A file changed within the last few seconds is read again at every
    // open (its time stamps cannot yet tell a later change apart); let it
    // age past that, so the benchmark measures the usual, settled case.
    sleep(4);
  }
  std::filesystem::current_path(found->second);
}

// One package's font lookup, as the daily load makes it.
void ReadFontKeys(const std::string& name) {
  char face[62];
  int16_t size = 18;
  ULONG length = sizeof size;
  HINI hini = PrfOpenProfile(0, "QUILLDAY.INI");
  PrfQueryProfileString(hini, "Quillday", (name + "_fontname").c_str(), "WarpSans", face, sizeof face);
  PrfQueryProfileData(hini, "Quillday", (name + "_fontsize").c_str(), &size, &length);
  PrfCloseProfile(hini);
  benchmark::DoNotOptimize(face);
  benchmark::DoNotOptimize(size);
}

// The font lookups of a whole load: one per package.
void BM_FontKeysOfEveryPackage(benchmark::State& state) {
  const int packages = int(state.range(0));
  EnterProfileFolder(packages);
  for (auto _ : state) {
    for (int i = 0; i < packages; ++i) ReadFontKeys("PACKAGE" + std::to_string(i) + ".QDP");
  }
  state.SetItemsProcessed(state.iterations() * packages);
}
BENCHMARK(BM_FontKeysOfEveryPackage)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// One settings write, as the settings dialog or the end of a run makes it.
void BM_WriteOneSetting(benchmark::State& state) {
  EnterProfileFolder(int(state.range(0)));
  int16_t flag = 0;
  for (auto _ : state) {
    flag ^= 1;
    HINI hini = PrfOpenProfile(0, "QUILLDAY.INI");
    PrfWriteProfileData(hini, "Quillday", "JustifyText", &flag, sizeof flag);
    PrfCloseProfile(hini);
  }
}
BENCHMARK(BM_WriteOneSetting)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// A profile of about 62 MB: the settings and 226,000 further keys of 240
// bytes. Its image is made directly, as writing it key by key would take
// longer than the measurement.
void EnterLargeProfileFolder() {
  static std::filesystem::path folder;
  if (folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qd-profile-bench-large-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    PrfData data;
    PrfSetValue(data, "Quillday", "QuoteMethod", std::string("\3\0\0\0", 4));
    for (int i = 0; i < 226000; ++i) {
      PrfSetValue(data, "Bulk", "key" + std::to_string(i), std::string(240, char('a' + i % 26)));
    }
    const std::string image = PrfSerialize(data);
    FILE* file = std::fopen((folder / "QUILLDAY.INI").c_str(), "wb");
    if (!file || std::fwrite(image.data(), 1, image.size(), file) != image.size() || std::fclose(file) != 0) {
      std::abort();
    }
    sleep(4);  // settled, as in EnterProfileFolder
  }
  std::filesystem::current_path(folder);
}

// The end of a run: open QUILLDAY.INI, write x, y, cx, cy and HideMenu,
// close it.
void BM_SaveSettingsIntoA62MBProfile(benchmark::State& state) {
  EnterLargeProfileFolder();
  int32_t x = 0;
  for (auto _ : state) {
    ++x;
    const int32_t y = 20, cx = 400, cy = 400;
    const int16_t hideMenu = int16_t(x & 1);
    HINI hini = PrfOpenProfile(0, "QUILLDAY.INI");
    PrfWriteProfileData(hini, "Quillday", "x", &x, sizeof x);
    PrfWriteProfileData(hini, "Quillday", "y", &y, sizeof y);
    PrfWriteProfileData(hini, "Quillday", "cx", &cx, sizeof cx);
    PrfWriteProfileData(hini, "Quillday", "cy", &cy, sizeof cy);
    PrfWriteProfileData(hini, "Quillday", "HideMenu", &hideMenu, sizeof hideMenu);
    if (!PrfCloseProfile(hini)) state.SkipWithError("the settings were not stored");
  }
  std::error_code ignored;
  state.counters["bytes"] = double(std::filesystem::file_size("QUILLDAY.INI", ignored));
}
BENCHMARK(BM_SaveSettingsIntoA62MBProfile)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
