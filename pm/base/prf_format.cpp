// SPDX-License-Identifier: GPL-2.0-or-later
// The binary profile format: a 20-byte header, then a chain of application
// records, each with a chain of key records; names and values are found
// through offsets from the start of the file. Every number is little-endian.
// The reader trusts nothing: each offset and length is checked against the
// size of the image before use, and each record is visited at most once.
#include <cstdint>
#include <unordered_set>

#include "base/prf_store.h"

namespace {

constexpr uint32_t Signature = 0xFFFFFFFFu;
constexpr size_t HeaderSize = 20;
constexpr size_t AppRecordSize = 20;
constexpr size_t KeyRecordSize = 24;

// Field offsets inside the records.
constexpr size_t HeaderFirstApp = 4;
constexpr size_t HeaderFileLength = 8;
constexpr size_t AppNext = 0;
constexpr size_t AppFirstKey = 4;
constexpr size_t AppNameLengths = 12;
constexpr size_t AppNameOffset = 16;
constexpr size_t KeyNext = 0;
constexpr size_t KeyNameLengths = 8;
constexpr size_t KeyNameOffset = 12;
constexpr size_t KeyValueLengths = 16;
constexpr size_t KeyValueOffset = 20;

// Reads a little-endian number; the caller has checked that it lies inside.
uint32_t Get32(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Get16(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return uint16_t(p[0] | p[1] << 8);
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

void Put16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = char(value);
  bytes[at + 1] = char(value >> 8);
}

// True when length bytes from offset lie inside an image of size bytes.
bool Inside(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

// The state of one reading: the image, the records already visited (so a
// loop in the links ends the reading instead of running forever), the
// application names read so far, and the bytes that records, names and
// values take up. In a sound image nothing overlaps, so that count never
// exceeds the image's size; an image whose records share bytes could
// otherwise make a few kilobytes read as gigabytes of values.
struct ProfileReader {
  const std::string& bytes;
  std::unordered_set<uint32_t> visited;
  std::unordered_set<std::string> appNames;
  size_t used = HeaderSize;
};

// Counts length more bytes as taken up; false when that exceeds the image.
bool Use(ProfileReader& reader, size_t length) {
  reader.used += length;
  return reader.used <= reader.bytes.size();
}

// Accepts a record at offset: it lies after the header, inside the image,
// and has not been visited before.
bool EnterRecord(ProfileReader& reader, uint32_t offset, size_t recordSize) {
  return offset >= HeaderSize && Inside(reader.bytes.size(), offset, recordSize) &&
         reader.visited.insert(offset).second;
}

// Reads a name given by two equal lengths (counting the NUL) and an offset.
// False when the lengths differ, the name runs past the image, or its only
// NUL is not its last byte.
bool ReadName(const std::string& bytes, size_t lengthsAt, size_t offsetAt, std::string& name) {
  const uint16_t length = Get16(bytes, lengthsAt);
  const uint32_t offset = Get32(bytes, offsetAt);
  if (length == 0 || length != Get16(bytes, lengthsAt + 2) || !Inside(bytes.size(), offset, length)) return false;
  const std::string_view text(bytes.data() + offset, length - 1u);
  if (bytes[offset + length - 1] != '\0' || text.find('\0') != std::string_view::npos) return false;
  name.assign(text);
  return true;
}

// Reads the value of the key record at `at`. False when its two lengths
// differ or it runs past the image.
bool ReadValue(const std::string& bytes, size_t at, std::string& value) {
  const uint16_t length = Get16(bytes, at + KeyValueLengths);
  const uint32_t offset = Get32(bytes, at + KeyValueOffset);
  if (length != Get16(bytes, at + KeyValueLengths + 2)) return false;
  if (length == 0) return true;
  if (!Inside(bytes.size(), offset, length)) return false;
  value.assign(bytes, offset, length);
  return true;
}

// Reads the chain of keys from `first` into app; stops at the first unsound
// record and returns false then, keeping the keys read before it.
bool ReadKeys(ProfileReader& reader, uint32_t first, PrfApp& app) {
  const std::string& bytes = reader.bytes;
  std::unordered_set<std::string> names;
  for (uint32_t at = first; at != 0; at = Get32(bytes, at + KeyNext)) {
    PrfKey key;
    if (!EnterRecord(reader, at, KeyRecordSize) ||
        !ReadName(bytes, at + KeyNameLengths, at + KeyNameOffset, key.name) || !ReadValue(bytes, at, key.value) ||
        !names.insert(key.name).second || !Use(reader, KeyRecordSize + key.name.size() + 1 + key.value.size())) {
      return false;
    }
    app.keys.push_back(std::move(key));
  }
  return true;
}

// Appends a name with its NUL and points the record's name fields at it:
// the length (counting the NUL) twice at lengthsAt, the offset at offsetAt.
void AppendName(std::string& out, size_t lengthsAt, size_t offsetAt, const std::string& name) {
  const uint16_t length = uint16_t(name.size() + 1);
  Put16(out, lengthsAt, length);
  Put16(out, lengthsAt + 2, length);
  Put32(out, offsetAt, uint32_t(out.size()));
  out += name;
  out += '\0';
}

// Appends a key record with its name and value, and returns its offset.
uint32_t AppendKey(std::string& out, const PrfKey& key) {
  const size_t at = out.size();
  out.append(KeyRecordSize, '\0');
  AppendName(out, at + KeyNameLengths, at + KeyNameOffset, key.name);
  Put16(out, at + KeyValueLengths, uint16_t(key.value.size()));
  Put16(out, at + KeyValueLengths + 2, uint16_t(key.value.size()));
  Put32(out, at + KeyValueOffset, uint32_t(out.size()));
  out += key.value;
  return uint32_t(at);
}

// Appends an application record with its name and all its keys, and returns
// its offset.
uint32_t AppendApp(std::string& out, const PrfApp& app) {
  const size_t at = out.size();
  out.append(AppRecordSize, '\0');
  AppendName(out, at + AppNameLengths, at + AppNameOffset, app.name);
  size_t link = at + AppFirstKey;  // the field that points at the next key
  for (const PrfKey& key : app.keys) {
    const uint32_t keyAt = AppendKey(out, key);
    Put32(out, link, keyAt);
    link = keyAt + KeyNext;
  }
  return uint32_t(at);
}

}  // namespace

bool PrfParse(const std::string& bytes, PrfData& data) {
  data = PrfData();
  if (bytes.empty()) return true;
  if (bytes.size() < HeaderSize || Get32(bytes, 0) != Signature) return false;
  ProfileReader reader{bytes, {}, {}};
  for (uint32_t at = Get32(bytes, HeaderFirstApp); at != 0; at = Get32(bytes, at + AppNext)) {
    PrfApp app;
    if (!EnterRecord(reader, at, AppRecordSize) ||
        !ReadName(bytes, at + AppNameLengths, at + AppNameOffset, app.name) ||
        !reader.appNames.insert(app.name).second || !Use(reader, AppRecordSize + app.name.size() + 1)) {
      return false;
    }
    const bool keysSound = ReadKeys(reader, Get32(bytes, at + AppFirstKey), app);
    // An application without keys holds nothing; the writer never stores one.
    if (!app.keys.empty()) data.apps.push_back(std::move(app));
    if (!keysSound) return false;
  }
  return Get32(bytes, HeaderFileLength) == bytes.size();
}

std::string PrfSerialize(const PrfData& data) {
  std::string out(HeaderSize, '\0');
  Put32(out, 0, Signature);
  size_t link = HeaderFirstApp;  // the field that points at the next application
  for (const PrfApp& app : data.apps) {
    const uint32_t appAt = AppendApp(out, app);
    Put32(out, link, appAt);
    link = appAt + AppNext;
  }
  Put32(out, HeaderFileLength, uint32_t(out.size()));
  return out;
}
