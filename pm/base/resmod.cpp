// SPDX-License-Identifier: GPL-2.0-or-later
// The reference-module container: a 16-byte header (magic, version, resource
// count, image size), a table of 16-byte entries (type, id, offset, length,
// reserved) and the resources' bytes. Every number is little-endian, and
// every count, offset and length is checked against the image before use.
#include "base/resmod.h"

#include <algorithm>
#include <cstring>

namespace {

// Like PNG's signature: a high byte first, then CR LF, EOF and LF, so that a
// text-mode copy that changed line ends is caught.
constexpr char Magic[8] = {'\x89', 'Q', 'R', 'M', '\r', '\n', '\x1A', '\n'};
constexpr USHORT Version = 1;
constexpr size_t HeaderSize = 16;
constexpr size_t EntrySize = 16;

constexpr char PngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
// A BMP file header is 14 bytes and starts with "BM".
constexpr size_t BmpHeaderSize = 14;

uint32_t ReadNumber(std::string_view image, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint32_t(uint8_t(image[at + i])) << (8 * i);
  return value;
}

void PutNumber(std::string& image, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) image.push_back(char((value >> (8 * i)) & 0xFF));
}

struct Entry {
  USHORT type;
  USHORT id;
  uint32_t offset;
  uint32_t length;
};

Entry ReadEntry(std::string_view image, size_t index) {
  const size_t at = HeaderSize + index * EntrySize;
  return Entry{USHORT(ReadNumber(image, at, 2)), USHORT(ReadNumber(image, at + 2, 2)), ReadNumber(image, at + 4, 4),
               ReadNumber(image, at + 8, 4)};
}

// The header names this format, and its count and size fit the image.
bool SoundHeader(std::string_view image, size_t& count) {
  if (image.size() < HeaderSize || image.size() > PmMaxModuleSize) return false;
  if (std::memcmp(image.data(), Magic, sizeof Magic) != 0 || ReadNumber(image, 8, 2) != Version) return false;
  count = ReadNumber(image, 10, 2);
  return count <= PmMaxModuleResources && ReadNumber(image, 12, 4) == image.size() &&
         HeaderSize + count * EntrySize <= image.size();
}

// The entry's bytes lie after the table and inside the image, and hold what
// their type promises.
bool SoundEntry(std::string_view image, size_t tableEnd, const Entry& entry) {
  if (entry.offset < tableEnd || uint64_t(entry.offset) + entry.length > image.size()) return false;
  const std::string_view bytes = image.substr(entry.offset, entry.length);
  if (entry.type == PmResourceString) return bytes.find('\0') == std::string_view::npos;
  if (entry.type == PmResourceBitmap) return PmBitmapFormat(bytes) != nullptr;
  return true;
}

}  // namespace

bool PmParseResourceModule(std::string_view image, PmResourceModule& module) {
  module.resources.clear();
  size_t count = 0;
  if (!SoundHeader(image, count)) return false;
  const size_t tableEnd = HeaderSize + count * EntrySize;
  PmResourceModule read;
  for (size_t i = 0; i < count; ++i) {
    const Entry entry = ReadEntry(image, i);
    if (!SoundEntry(image, tableEnd, entry) || PmFindResource(read, entry.type, entry.id)) return false;
    if (entry.type != PmResourceString && entry.type != PmResourceBitmap) continue;
    read.resources.push_back(PmResource{entry.type, entry.id, std::string(image.substr(entry.offset, entry.length))});
  }
  module = std::move(read);
  return true;
}

std::string PmSerializeResourceModule(const PmResourceModule& module) {
  const size_t tableEnd = HeaderSize + module.resources.size() * EntrySize;
  size_t total = tableEnd;
  for (const PmResource& resource : module.resources) total += resource.bytes.size();
  std::string image(Magic, sizeof Magic);
  PutNumber(image, Version, 2);
  PutNumber(image, uint32_t(module.resources.size()), 2);
  PutNumber(image, uint32_t(total), 4);
  size_t offset = tableEnd;
  for (const PmResource& resource : module.resources) {
    PutNumber(image, resource.type, 2);
    PutNumber(image, resource.id, 2);
    PutNumber(image, uint32_t(offset), 4);
    PutNumber(image, uint32_t(resource.bytes.size()), 4);
    PutNumber(image, 0, 4);
    offset += resource.bytes.size();
  }
  for (const PmResource& resource : module.resources) image += resource.bytes;
  return image;
}

const PmResource* PmFindResource(const PmResourceModule& module, USHORT type, USHORT id) {
  const auto found = std::find_if(module.resources.begin(), module.resources.end(), [&](const PmResource& resource) {
    return resource.type == type && resource.id == id;
  });
  return found == module.resources.end() ? nullptr : &*found;
}

const char* PmBitmapFormat(std::string_view bytes) {
  if (bytes.size() > sizeof PngSignature && bytes.starts_with(std::string_view(PngSignature, sizeof PngSignature))) {
    return "PNG";
  }
  if (bytes.size() > BmpHeaderSize && bytes.starts_with("BM")) return "BMP";
  return nullptr;
}
