// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the check of a Bible module's data files. The first byte chooses
// the driver and block type, the next two how many verse entries of the Old
// Testament are checked from which one; the rest is cut into the module's
// files (each a 16-bit length, then its bytes): for RawText "ot.vss" and
// "ot", for zText the block index, the verse index and the packed blocks.
// Whatever the bytes, the check ends within its limits and names only
// entries it was asked about, each once, in order, with a reason.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/scripture/module_data.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/module-files-fuzz-XXXXXX";
    Check(mkdtemp(name) != nullptr);
    return std::string(name) + "/";
  }();
  return folder;
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(Folder() + name, std::ios::binary | std::ios::trunc).write(bytes.data(), long(bytes.size()));
}

// The next file's bytes: a 16-bit length, then up to that many bytes.
std::string_view NextFile(std::string_view& rest) {
  if (rest.size() < 2) return {};
  const size_t length = size_t(static_cast<unsigned char>(rest[0])) << 8 | static_cast<unsigned char>(rest[1]);
  rest.remove_prefix(2);
  const std::string_view file = rest.substr(0, length);
  rest.remove_prefix(file.size());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const char* const Drivers[] = {"RawText", "RawText4", "zText", "zText4"};
  static const char* const BlockTypes[] = {"BOOK", "CHAPTER", "VERSE", ""};
  ModuleFiles files;
  files.dataPath = Folder();
  files.driver = Drivers[data[0] & 3];
  files.blockType = BlockTypes[(data[0] >> 2) & 3];
  files.compression = data[0] & 16 ? "LZSS" : "ZIP";
  files.entries[0] = {size_t(data[1]), size_t(data[1]) + data[2]};
  std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const bool raw = files.driver.starts_with("Raw");
  const char letter = files.blockType == "BOOK" ? 'b' : files.blockType == "VERSE" ? 'v' : 'c';
  const std::string names[] = {raw ? "ot.vss" : std::string("ot.") + letter + "zs",
                               raw ? "ot" : std::string("ot.") + letter + "zv", std::string("ot.") + letter + "zz"};
  for (const std::string& name : names) unlink((Folder() + name).c_str());
  for (size_t file = 0; file < (raw ? 2 : 3); ++file) WriteFile(names[file], NextFile(rest));

  const ModuleDamage damage = CheckModuleFiles(files);
  Check(damage.checked && damage.anyData);
  Check(damage.testaments[1].reason.empty() && damage.testaments[1].entries.empty());
  const TestamentDamage& old = damage.testaments[0];
  Check(old.entries.empty() || !old.reason.empty());
  for (size_t i = 0; i < old.entries.size(); ++i) {
    Check(old.entries[i] >= files.entries[0].first && old.entries[i] < files.entries[0].end);
    Check(i == 0 || old.entries[i - 1] < old.entries[i]);
  }
  return 0;
}
