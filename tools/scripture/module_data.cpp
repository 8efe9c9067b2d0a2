// SPDX-License-Identifier: GPL-2.0-or-later
// The layouts read here are SWORD's. RawText: NAME.vss holds for each verse
// its start in NAME and its size (4 and 2 bytes; RawText4: 4 and 4). zText:
// NAME.Xzs holds for each block its start and size in NAME.Xzz and its
// unpacked size (4 bytes each); NAME.Xzv holds for each verse its block,
// its start in the unpacked block and its size (4, 4 and 2 bytes; zText4:
// 4, 4 and 4). NAME is "ot" or "nt", X the block type's letter. Numbers are
// little-endian.
#include "tools/scripture/module_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// No index of a real module comes near this: the largest versification has
// fewer than 40,000 entries a testament.
constexpr uint64_t MaxIndexBytes = 16 << 20;

struct DataFile {
  int fd = -1;
  uint64_t size = 0;
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile() {
    if (fd >= 0) close(fd);
  }
};

// Opens a data file; false when there is none. Anything but a regular file
// (a fifo, a device, a folder) is a fault, and is never waited on. A
// testament whose files are all missing or empty is one the module does not
// have (a New Testament alone), not damage.
bool OpenData(const std::string& folder, const std::string& name, DataFile& file, std::string& fault) {
  file.fd = open((folder + name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) {
    if (errno != ENOENT) fault = name + " cannot be read: " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    fault = name + " is not a file";
    return false;
  }
  file.size = uint64_t(status.st_size);
  return true;
}

bool ReadAt(const DataFile& file, uint64_t offset, size_t count, std::string& bytes) {
  bytes.assign(count, '\0');
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(file.fd, bytes.data() + done, count - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

uint32_t Number(const std::string& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The whole index file, when it is a file of whole entries of a sane size.
bool ReadIndex(const DataFile& file, const std::string& name, size_t entryBytes, std::string& bytes,
               std::string& fault) {
  if (file.size > MaxIndexBytes) {
    fault = name + " is larger than any index of a Bible";
  } else if (file.size % entryBytes != 0 || !ReadAt(file, 0, size_t(file.size), bytes)) {
    fault = name + " is damaged";
  }
  return fault.empty();
}

using Entries = ModuleFiles::Entries;

void MarkAll(TestamentDamage& damage, const Entries& entries, const std::string& fault) {
  damage.reason = fault;
  damage.entries.clear();
  for (size_t entry = entries.first; entry < entries.end; ++entry) damage.entries.push_back(uint32_t(entry));
}

void MarkEntry(TestamentDamage& damage, size_t entry, const std::string& fault) {
  if (damage.reason.empty()) damage.reason = fault;
  damage.entries.push_back(uint32_t(entry));
}

// Entries the index does not reach are read as empty: a cut index.
void MarkUnreached(TestamentDamage& damage, size_t reached, const Entries& entries, const std::string& name) {
  for (size_t entry = std::max(reached, entries.first); entry < entries.end; ++entry)
    MarkEntry(damage, entry, name + " is cut short");
}

std::string TooLarge(uint64_t bytes) {
  return "a verse holds " + std::to_string(bytes) + " bytes, more than the " + std::to_string(MaxVerseBytes) +
         " a verse may hold";
}

// RawText and RawText4: each verse lies in the text file. False when the
// testament has no files.
bool CheckRawTestament(const ModuleFiles& files, const std::string& name, const Entries& entries,
                       TestamentDamage& damage) {
  const size_t sizeBytes = files.driver == "RawText4" ? 4 : 2;
  std::string fault;
  DataFile index, text;
  const bool hasIndex = OpenData(files.dataPath, name + ".vss", index, fault);
  const bool hasText = fault.empty() && OpenData(files.dataPath, name, text, fault);
  if (fault.empty() && index.size == 0 && text.size == 0) return false;
  if (fault.empty() && hasIndex != hasText) fault = (hasIndex ? name : name + ".vss") + " is missing";
  std::string bytes;
  if (!fault.empty() || !ReadIndex(index, name + ".vss", 4 + sizeBytes, bytes, fault)) {
    MarkAll(damage, entries, fault);
    return true;
  }
  const size_t reached = std::min(entries.end, bytes.size() / (4 + sizeBytes));
  for (size_t entry = entries.first; entry < reached; ++entry) {
    const uint64_t start = Number(bytes, entry * (4 + sizeBytes), 4);
    const uint64_t size = Number(bytes, entry * (4 + sizeBytes) + 4, sizeBytes);
    if (size > MaxVerseBytes) {
      MarkEntry(damage, entry, TooLarge(size));
    } else if (size > 0 && start + size > text.size) {
      MarkEntry(damage, entry, name + " is cut short");
    }
  }
  MarkUnreached(damage, reached, entries, name + ".vss");
  return true;
}

struct Block {
  uint64_t start = 0;
  uint64_t size = 0;
  uint64_t unpacked = 0;  // its real length once unpacked
  std::string fault;      // why it cannot be read; empty when it can
};

// The length of a zlib stream once unpacked, into a scratch buffer; false
// when the stream is damaged or unpacks to more than a block may hold.
bool UnpackedLength(const std::string& packed, uint64_t& length) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  auto scratch = std::make_unique<unsigned char[]>(1 << 16);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = uInt(packed.size());
  int status = Z_OK;
  while (status == Z_OK && stream.total_out <= MaxBlockBytes) {
    stream.next_out = scratch.get();
    stream.avail_out = 1 << 16;
    status = inflate(&stream, Z_NO_FLUSH);
  }
  length = stream.total_out;
  inflateEnd(&stream);
  return status == Z_STREAM_END && length <= MaxBlockBytes;
}

// Reads the block index and learns the length of each needed block,
// unpacking the blocks of a zlib-compressed module. False (with the fault)
// when the testament cannot be read at all.
bool ReadBlocks(const ModuleFiles& files, const std::string& indexName, const DataFile& index,
                const std::string& packName, const DataFile& pack, const std::vector<bool>& needed,
                std::vector<Block>& blocks, std::string& fault) {
  std::string bytes;
  if (!ReadIndex(index, indexName, 12, bytes, fault)) return false;
  const bool unpack = !files.ciphered && (files.compression.empty() || files.compression == "ZIP");
  uint64_t total = 0;
  std::string packed;
  for (size_t at = 0; at < bytes.size(); at += 12) {
    Block block{Number(bytes, at, 4), Number(bytes, at + 4, 4), Number(bytes, at + 8, 4), {}};
    if (at / 12 >= needed.size() || !needed[at / 12]) {
      blocks.push_back(std::move(block));
      continue;
    }
    if (block.start + block.size > pack.size) {
      block.fault = packName + " is cut short";
    } else if (block.size > MaxBlockBytes) {
      block.fault = "a block of " + packName + " is larger than " + std::to_string(MaxBlockBytes) + " bytes";
    } else if (unpack &&
               (!ReadAt(pack, block.start, size_t(block.size), packed) || !UnpackedLength(packed, block.unpacked))) {
      block.fault = "a block of " + packName + " is damaged";
    } else if (block.unpacked > MaxBlockBytes) {
      block.fault = "a block of " + packName + " unpacks to more than " + std::to_string(MaxBlockBytes) + " bytes";
    }
    total += block.fault.empty() ? block.unpacked : 0;
    if (total > MaxModuleBytes) {
      fault = packName + " unpacks to more than " + std::to_string(MaxModuleBytes) + " bytes";
      return false;
    }
    blocks.push_back(std::move(block));
  }
  return true;
}

struct VerseEntry {
  size_t block;
  uint64_t start;
  uint64_t size;
};

VerseEntry EntryAt(const std::string& bytes, size_t entryBytes, size_t entry) {
  return {Number(bytes, entry * entryBytes, 4), Number(bytes, entry * entryBytes + 4, 4),
          Number(bytes, entry * entryBytes + 8, entryBytes - 8)};
}

// The blocks the entries read.
std::vector<bool> NeededBlocks(const std::string& bytes, size_t entryBytes, const Entries& entries) {
  std::vector<bool> needed;
  for (size_t entry = entries.first; entry < std::min(entries.end, bytes.size() / entryBytes); ++entry) {
    const VerseEntry verse = EntryAt(bytes, entryBytes, entry);
    if (verse.size == 0 || verse.block >= MaxIndexBytes / 12) continue;
    if (verse.block >= needed.size()) needed.resize(verse.block + 1);
    needed[verse.block] = true;
  }
  return needed;
}

// Checks each verse entry against its block, and what a walk over the
// verses in order costs; false (with the fault) when that is too much.
bool CheckVerseEntries(const std::string& bytes, size_t entryBytes, const Entries& entries,
                       const std::vector<Block>& blocks, const std::string& name, TestamentDamage& damage,
                       std::string& fault) {
  const size_t reached = std::min(entries.end, bytes.size() / entryBytes);
  uint64_t walk = 0;
  size_t previous = SIZE_MAX;
  for (size_t entry = entries.first; entry < reached; ++entry) {
    const VerseEntry verse = EntryAt(bytes, entryBytes, entry);
    if (verse.size == 0) continue;
    if (verse.block >= blocks.size()) {
      MarkEntry(damage, entry, name + " names a block that is not there");
    } else if (!blocks[verse.block].fault.empty()) {
      MarkEntry(damage, entry, blocks[verse.block].fault);
    } else if (verse.size > MaxVerseBytes) {
      MarkEntry(damage, entry, TooLarge(verse.size));
    } else if (verse.start + verse.size > blocks[verse.block].unpacked) {
      MarkEntry(damage, entry, name + " points past the end of a block");
    } else if (verse.block != previous) {
      walk += blocks[verse.block].unpacked + blocks[verse.block].size;
      previous = verse.block;
    }
  }
  if (walk > MaxWalkBytes) {
    fault = name + " jumps between blocks more than a Bible does";
    return false;
  }
  MarkUnreached(damage, reached, entries, name);
  return true;
}

// zText and zText4: each verse lies in a block, each block in the packed
// file. False when the testament has no files.
bool CheckZTestament(const ModuleFiles& files, const std::string& name, const Entries& entries,
                     TestamentDamage& damage) {
  const char letter = files.blockType == "BOOK" ? 'b' : files.blockType == "VERSE" ? 'v' : 'c';
  const std::string indexName = name + "." + letter + "zs";
  const std::string versesName = name + "." + letter + "zv";
  const std::string packName = name + "." + letter + "zz";
  std::string fault;
  DataFile index, verses, pack;
  const bool hasIndex = OpenData(files.dataPath, indexName, index, fault);
  const bool hasVerses = fault.empty() && OpenData(files.dataPath, versesName, verses, fault);
  const bool hasPack = fault.empty() && OpenData(files.dataPath, packName, pack, fault);
  if (fault.empty() && index.size == 0 && verses.size == 0 && pack.size == 0) return false;
  if (fault.empty() && !(hasIndex && hasVerses && hasPack)) {
    fault = (!hasIndex ? indexName : !hasVerses ? versesName : packName) + " is missing";
  }
  const size_t entryBytes = files.driver == "zText4" ? 12 : 10;
  std::vector<Block> blocks;
  std::string bytes;
  if (!fault.empty() || !ReadIndex(verses, versesName, entryBytes, bytes, fault) ||
      !ReadBlocks(files, indexName, index, packName, pack, NeededBlocks(bytes, entryBytes, entries), blocks, fault) ||
      !CheckVerseEntries(bytes, entryBytes, entries, blocks, versesName, damage, fault)) {
    MarkAll(damage, entries, fault);
  }
  return true;
}

}  // namespace

ModuleDamage CheckModuleFiles(const ModuleFiles& files) {
  ModuleDamage damage;
  const bool raw = files.driver == "RawText" || files.driver == "RawText4";
  const bool packed = files.driver == "zText" || files.driver == "zText4";
  damage.checked = raw || packed;
  if (!damage.checked) return damage;
  const std::string folder = files.dataPath.ends_with('/') ? files.dataPath : files.dataPath + "/";
  ModuleFiles in = files;
  in.dataPath = folder;
  for (int testament = 0; testament < 2; ++testament) {
    const std::string name = testament == 0 ? "ot" : "nt";
    TestamentDamage& found = damage.testaments[testament];
    const bool there = raw ? CheckRawTestament(in, name, files.entries[testament], found)
                           : CheckZTestament(in, name, files.entries[testament], found);
    damage.anyData = damage.anyData || there;
  }
  return damage;
}
