// SPDX-License-Identifier: GPL-2.0-or-later
// The writes of one run of the program, done by the program's own code, for
// scripts/crash-writes, which kills this driver at random moments and then
// checks what it left with the same program's readers.
//
//   crash_writes_driver setup KILOBYTES [program]
//                                         a QUILLDAY.INI and a user profile
//                                         padded with that much filler; with
//                                         "program", QUILLDAY.INI also asks the
//                                         program itself for the Incremental
//                                         method and Save to File
//   crash_writes_driver write G           one run, generation G: the load of
//                                         the day (Incremental counter in the
//                                         user profile, QUILLDAY.TXT), Assign
//                                         of a font (two keys) and the five
//                                         keys of the exit. Status 0 only when
//                                         everything was stored.
//   crash_writes_driver check G STATE KILOBYTES
//                                         checks the files after run G against
//                                         the last checked state (folder
//                                         STATE) and records the new one
//   crash_writes_driver check-program STATE KILOBYTES
//                                         the same after a run of the program
//                                         itself, whose exit stores the same
//                                         placement again: the five keys of
//                                         the exit must be all there or none
//
// Run in the package folder, with $USER_INI naming the user profile.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "base/prf_store.h"
#include "days/day_index.h"
#include "dialogs/package_fonts.h"
#include "packages/load_day.h"
#include "packages/settings_record.h"
#include "pm/prf.h"

namespace {

constexpr const char* FontPackage = "PROVERBS.QDP";
constexpr const char* FillerApp = "Filler";
constexpr size_t FillerValueSize = 250;

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FillerValue(int i) { return std::string(FillerValueSize, char('a' + i % 26)); }

int FillerKeys(int kilobytes) { return kilobytes * 1024 / int(FillerValueSize + 24 + 8); }

std::string UserProfile() {
  const char* path = getenv("USER_INI");
  return path ? path : "";
}

// ---- setup ----------------------------------------------------------------------------

bool WriteFiller(HINI hini, int keys) {
  for (int i = 0; i < keys; ++i) {
    const std::string value = FillerValue(i);
    if (!PrfWriteProfileData(hini, FillerApp, ("k" + std::to_string(i)).c_str(), value.data(), ULONG(value.size()))) {
      return false;
    }
  }
  return true;
}

int Setup(int kilobytes, bool forProgram) {
  const int keys = FillerKeys(kilobytes);
  HINI ini = PrfOpenProfile(0, ProfileFileName);
  if (forProgram) {
    const LONG method = QuoteMethodIncremental;
    const SHORT on = 1;
    PrfWriteProfileData(ini, ProfileAppName, "QuoteMethod", &method, 4);
    PrfWriteProfileData(ini, ProfileAppName, "SaveFile", &on, 2);
  }
  const bool program = WriteFiller(ini, keys) && PrfCloseProfile(ini);
  // The user profile has no close: write its filler into the file through
  // a handle, then it is the user profile.
  HINI user = PrfOpenProfile(0, UserProfile().c_str());
  const bool userDone = WriteFiller(user, keys) && PrfCloseProfile(user);
  std::printf("%d filler keys in each profile\n", keys);
  return program && userDone ? 0 : 1;
}

// ---- write ----------------------------------------------------------------------------

std::string FaceOf(int generation) { return "Face" + std::to_string(generation); }
SHORT SizeOf(int generation) { return SHORT(6 + generation % 85); }

int Write(int generation) {
  Settings = InitialSettings;
  Settings.QuoteMethod = QuoteMethodIncremental;
  Settings.SaveFile = 1;
  std::snprintf(DefaultFace, sizeof DefaultFace, "%s", "WarpSans");
  LoadDay();
  FreeEntryList();

  StorePackageFont(FontPackage, FaceOf(generation).c_str(), SizeOf(generation));

  // The exit: the five keys of the placement, in one open and close.
  const LONG value = generation;
  const SHORT hideMenu = SHORT(generation % 2);
  HINI ini = PrfOpenProfile(hab, ProfileFileName);
  for (const char* key : {"x", "y", "cx", "cy"}) PrfWriteProfileData(ini, ProfileAppName, key, &value, 4);
  PrfWriteProfileData(ini, ProfileAppName, "HideMenu", &hideMenu, 2);
  const bool saved = PrfCloseProfile(ini);
  std::printf(saved ? "saved\n" : "NOT saved\n");
  return saved ? 0 : 1;
}

// ---- check ----------------------------------------------------------------------------

struct State {
  int counter = 0;  // IncrementNum as last checked
  int fontGeneration = 0;
  int saveGeneration = 0;
};

const std::string* Value(const PrfData& data, const std::string& app, const std::string& key) {
  for (const PrfApp& candidate : data.apps) {
    if (candidate.name != app) continue;
    for (const PrfKey& entry : candidate.keys) {
      if (entry.name == key) return &entry.value;
    }
  }
  return nullptr;
}

bool Fail(const std::string& what) {
  std::printf("FAILED: %s\n", what.c_str());
  return false;
}

// The profile at path is sound and its filler whole.
bool ReadSoundProfile(const std::string& path, int fillerKeys, PrfData& data) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return Fail(path + " is missing");
  if (!PrfParse(*bytes, data)) return Fail(path + " does not read as a sound profile");
  // The filler keys stand in the order they were written.
  const PrfApp* filler = nullptr;
  for (const PrfApp& app : data.apps) {
    if (app.name == FillerApp) filler = &app;
  }
  if (!filler || filler->keys.size() != size_t(fillerKeys)) return Fail(path + ": filler keys lost");
  for (int i = 0; i < fillerKeys; ++i) {
    const PrfKey& key = filler->keys[size_t(i)];
    if (key.name != "k" + std::to_string(i) || key.value != FillerValue(i)) {
      return Fail(path + ": filler key " + std::to_string(i) + " changed");
    }
  }
  return true;
}

LONG Number(const std::string* value, size_t width) {
  if (!value || value->size() != width) return -1;
  LONG number = 0;
  std::memcpy(&number, value->data(), width);
  return number;
}

// The generation whose placement the profile holds (0: none yet); -1 when
// the five keys are not all of one generation.
int SaveGeneration(const PrfData& data) {
  const LONG x = Number(Value(data, ProfileAppName, "x"), 4);
  if (x == -1 && !Value(data, ProfileAppName, "HideMenu")) return 0;
  for (const char* key : {"y", "cx", "cy"}) {
    if (Number(Value(data, ProfileAppName, key), 4) != x) return -1;
  }
  return Number(Value(data, ProfileAppName, "HideMenu"), 2) == x % 2 ? int(x) : -1;
}

int FontGeneration(const PrfData& data) {
  const std::string* face = Value(data, ProfileAppName, std::string(FontPackage) + FontNameSuffix);
  const std::string* size = Value(data, ProfileAppName, std::string(FontPackage) + FontSizeSuffix);
  if (!face && !size) return 0;
  if (!face || face->size() < 6 || face->compare(0, 4, "Face") != 0 || face->back() != '\0') return -1;
  const int generation = std::atoi(face->c_str() + 4);
  return Number(size, 2) == SizeOf(generation) ? generation : -1;
}

// What a load with the given counter writes to QUILLDAY.TXT.
std::string DayText(int counter) {
  Settings = InitialSettings;
  Settings.QuoteMethod = QuoteMethodIncremental;
  DayIndex = SHORT(counter);
  char* buffer = nullptr;
  size_t size = 0;
  FILE* lines = open_memstream(&buffer, &size);
  PackageSearch search;
  if (StartPackageSearch(&search)) ReadFoundPackages(&search, lines);
  fclose(lines);
  FreeEntryList();
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    if (buffer[i] == '\n') text += '\r';
    text += buffer[i];
  }
  free(buffer);
  return text;
}

// The five keys of the exit, all there or none, after a run of the program
// itself; and its settings kept.
bool CheckProgramRun(const PrfData& program) {
  if (Number(Value(program, ProfileAppName, "QuoteMethod"), 4) != QuoteMethodIncremental ||
      Number(Value(program, ProfileAppName, "SaveFile"), 2) != 1) {
    return Fail("the settings in QUILLDAY.INI changed");
  }
  int present = 0;
  for (const char* key : {"x", "y", "cx", "cy"}) present += Number(Value(program, ProfileAppName, key), 4) != -1;
  present += Number(Value(program, ProfileAppName, "HideMenu"), 2) != -1;
  if (present != 0 && present != 5) return Fail(std::to_string(present) + " of the five keys of the exit stored");
  return true;
}

// generation < 0: a run of the program itself (CheckProgramRun).
bool Check(int generation, const std::string& stateFolder, int fillerKeys) {
  State last;
  if (std::FILE* file = std::fopen((stateFolder + "/state").c_str(), "r")) {
    if (std::fscanf(file, "%d %d %d", &last.counter, &last.fontGeneration, &last.saveGeneration) != 3) {
      std::fclose(file);
      return Fail("state file damaged");
    }
    std::fclose(file);
  }
  PrfData program;
  PrfData user;
  if (!ReadSoundProfile(ProfileFileName, fillerKeys, program) || !ReadSoundProfile(UserProfile(), fillerKeys, user)) {
    return false;
  }
  State now;
  const bool programRun = generation < 0;
  if (programRun && !CheckProgramRun(program)) return false;
  now.fontGeneration = programRun ? 0 : FontGeneration(program);
  now.saveGeneration = programRun ? 0 : SaveGeneration(program);
  if (now.fontGeneration < 0) return Fail("the two font keys are of different runs");
  if (now.saveGeneration < 0) return Fail("the five keys of the exit are of different runs");
  const bool old = now.fontGeneration == last.fontGeneration && now.saveGeneration == last.saveGeneration;
  const bool fontOnly = now.fontGeneration == generation && now.saveGeneration == last.saveGeneration;
  const bool all = now.fontGeneration == generation && now.saveGeneration == generation;
  if (!programRun && !old && !fontOnly && !all) {
    return Fail("QUILLDAY.INI holds font " + std::to_string(now.fontGeneration) + " and placement " +
                std::to_string(now.saveGeneration) + " after run " + std::to_string(generation));
  }
  const LONG counter = Number(Value(user, ProfileAppName, IncrementNumKey), 2);
  now.counter = counter < 0 ? 0 : int(counter);
  const bool advanced = now.counter == (last.counter + 1) % 366;
  if (now.counter != last.counter && !advanced) {
    return Fail("IncrementNum went from " + std::to_string(last.counter) + " to " + std::to_string(now.counter));
  }
  const std::optional<std::string> text = ReadFile(DayTextFileName);
  const std::optional<std::string> lastText = ReadFile(stateFolder + "/last.txt");
  const bool textOld = text == lastText;
  const bool textNew = advanced && text && *text == DayText(last.counter);
  if (!textOld && !textNew) return Fail("QUILLDAY.TXT is neither the old day nor the new one");
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bak") == 0)
      return Fail("a damaged profile was kept: " + name);
  }
  std::FILE* file = std::fopen((stateFolder + "/state").c_str(), "w");
  if (!file) return Fail("cannot record the state in " + stateFolder);
  std::fprintf(file, "%d %d %d\n", now.counter, now.fontGeneration, now.saveGeneration);
  std::fclose(file);
  std::error_code ignored;
  if (text) {
    std::filesystem::copy_file(DayTextFileName, stateFolder + "/last.txt",
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  // One word for the script's figures: which state the run left.
  std::printf("%s %s %s\n",
              programRun ? "ini:sound"
              : all      ? "ini:new"
              : fontOnly ? "ini:font-only"
                         : "ini:old",
              advanced ? "counter:new" : "counter:old", textOld ? "txt:old" : "txt:new");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "setup" && (argc == 3 || argc == 4)) return Setup(std::atoi(argv[2]), argc == 4);
  if (mode == "write" && argc == 3) return Write(std::atoi(argv[2]));
  if (mode == "check" && argc == 5) {
    return Check(std::atoi(argv[2]), argv[3], FillerKeys(std::atoi(argv[4]))) ? 0 : 1;
  }
  if (mode == "check-program" && argc == 4) return Check(-1, argv[2], FillerKeys(std::atoi(argv[3]))) ? 0 : 1;
  std::fprintf(stderr,
               "usage: crash_writes_driver setup KB [program] | write G | check G STATE KB | "
               "check-program STATE KB\n");
  return 2;
}
