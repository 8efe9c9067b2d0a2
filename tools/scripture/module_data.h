// SPDX-License-Identifier: GPL-2.0-or-later
// A Bible module's data files checked against each other before SWORD reads
// them. SWORD trusts its index files: a data file cut short gives verses
// empty or taken from the block it read before (with a message on standard
// error and nothing the caller can see), a junk block index makes it
// allocate gigabytes for every verse, and a huge verse costs many times its
// size in every step that renders it. So the index files are read whole
// and every verse entry is checked to lie in its data file or block; the
// blocks of a zlib-compressed module are unpacked once (into a small buffer
// that is thrown away) to learn their real lengths. No SWORD is needed, so
// the check can be tried on any bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a module may cost: one verse, one block unpacked, all its blocks
// unpacked, and the unpacking a walk over every verse in order makes SWORD
// do (a real module unpacks each block once; entries that jump between
// blocks make it unpack them again and again).
constexpr uint64_t MaxVerseBytes = 1 << 20;
constexpr uint64_t MaxBlockBytes = 32 << 20;
constexpr uint64_t MaxModuleBytes = 256 << 20;
constexpr uint64_t MaxWalkBytes = 2 * MaxModuleBytes;

// Where and how a module keeps its verses (entries of its configuration).
struct ModuleFiles {
  std::string dataPath;     // the folder of its data files
  std::string driver;       // "zText", "zText4", "RawText" or "RawText4"
  std::string blockType;    // zText's "BOOK", "CHAPTER" (the default) or "VERSE"
  std::string compression;  // zText's "ZIP" (the default), "LZSS", "BZIP2", "XZ"
  bool ciphered = false;    // the blocks are enciphered, so not unpacked here
  // The verse entries to check in each testament (the Old first): all that
  // SWORD reads, from the versification, or those of one passage.
  struct Entries {
    size_t first = 0;
    size_t end = 0;  // past the last
  } entries[2];
};

struct TestamentDamage {
  std::string reason;             // the first fault found ("ot.bzz is cut short"); empty when none
  std::vector<uint32_t> entries;  // the verse entries that cannot be read, ascending
};

struct ModuleDamage {
  bool checked = false;  // false for a driver whose files are not known here
  bool anyData = false;  // the files of at least one testament are there
  TestamentDamage testaments[2];
};

ModuleDamage CheckModuleFiles(const ModuleFiles& files);
