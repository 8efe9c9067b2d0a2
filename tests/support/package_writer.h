// SPDX-License-Identifier: GPL-2.0-or-later
// Lays out package files byte by byte for tests and benchmarks: header,
// title records, marker, DayTable, day slots and description, as
// docs/package-format.md describes them. Damaged packages are made by
// overriding a field or patching the bytes afterwards.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace package_writer {

constexpr int SlotCount = 366;
constexpr int DayTableEntries = 370;
constexpr int DescriptionEntry = 366;

struct Title {
  std::string Text;     // the bytes of the 40-byte field (cut or padded with zeros)
  int LengthByte = -1;  // the stored length byte; -1: the length of Text
};

struct Package {
  uint8_t Format = 0;
  uint8_t LayoutByte = 0;  // the byte after the format byte: 1 keeps the layout codes
  std::vector<Title> Titles = {{"Daily Reading"}};
  int TitleCount = -1;  // the stored count byte; -1: the number of Titles
  char Marker = '~';
  // Each slot's piece records; a slot with no records is stored as one
  // empty record. SlotCount slots are always written.
  std::vector<std::vector<std::string>> Slots = std::vector<std::vector<std::string>>(SlotCount);
  std::string Description = "A reading for every day.";
};

// Offsets of the fields for a package with n title records.
inline size_t MarkerOffset(int titleCount) { return 4 + 41 * static_cast<size_t>(titleCount); }
inline size_t DayTableOffset(int titleCount) { return MarkerOffset(titleCount) + 1; }
inline size_t FirstSlotOffset(int titleCount) { return DayTableOffset(titleCount) + 4 * DayTableEntries; }

inline void PutLong(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline uint32_t GetLong(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Appends a piece record; text longer than 255 bytes is the caller's mistake.
inline void PutRecord(std::string& bytes, const std::string& text) {
  bytes += static_cast<char>(text.size());
  bytes += text;
}

inline std::string Build(const Package& package) {
  int count = package.TitleCount >= 0 ? package.TitleCount : static_cast<int>(package.Titles.size());
  std::string bytes;
  bytes += static_cast<char>(package.Format);
  bytes += static_cast<char>(package.LayoutByte);
  bytes += '\0';
  bytes += static_cast<char>(static_cast<int8_t>(count));
  for (const Title& title : package.Titles) {
    int length = title.LengthByte >= 0 ? title.LengthByte : static_cast<int>(title.Text.size());
    std::string field = title.Text.substr(0, 40);
    field.resize(40, '\0');
    bytes += static_cast<char>(length);
    bytes += field;
  }
  int stored = static_cast<int>(package.Titles.size());
  bytes += package.Marker;
  size_t table = DayTableOffset(stored);
  bytes += std::string(4 * DayTableEntries, '\0');
  for (int slot = 0; slot < SlotCount; ++slot) {
    PutLong(bytes, table + 4 * slot, static_cast<uint32_t>(bytes.size()));
    const std::vector<std::string>& records = package.Slots[slot];
    if (records.empty()) PutRecord(bytes, "");
    for (const std::string& record : records) PutRecord(bytes, record);
  }
  PutLong(bytes, table + 4 * DescriptionEntry, static_cast<uint32_t>(bytes.size()));
  PutRecord(bytes, package.Description);
  return bytes;
}

// Sets DayTable entry of a package built with titleCount title records.
inline void PatchDayTable(std::string& bytes, int titleCount, int entry, uint32_t value) {
  PutLong(bytes, DayTableOffset(titleCount) + 4 * static_cast<size_t>(entry), value);
}

inline uint32_t DayTableEntry(const std::string& bytes, int titleCount, int entry) {
  return GetLong(bytes, DayTableOffset(titleCount) + 4 * static_cast<size_t>(entry));
}

// Every slot k holds one record "Text of day k <marker>Ref k" (without the
// reference when the marker is 0).
inline void FillEverySlot(Package& package) {
  for (int slot = 0; slot < SlotCount; ++slot) {
    std::string text = "Text of day " + std::to_string(slot);
    if (package.Marker != 0) text += std::string(" ") + package.Marker + "Ref " + std::to_string(slot);
    package.Slots[slot] = {text};
  }
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace package_writer
