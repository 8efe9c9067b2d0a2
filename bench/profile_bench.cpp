// The profile as the daily load uses it: for every package, open
// QUILLDAY.INI, read the package's font face and size, close it. Measured
// over profiles that hold the settings and the font keys of 10 and 1,000
// packages; and one write (a settings value) into each.
//
//   build/bench/profile_bench   (configured with -DQD_BENCH=ON)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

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

}  // namespace

BENCHMARK_MAIN();
