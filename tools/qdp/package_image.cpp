// SPDX-License-Identifier: GPL-2.0-or-later
// A package file's bytes to the image and back, strictly: the layout is the
// one the program's reader goes by (packages/package_layout.h).
#include "package_image.h"

#include "format_message.h"

namespace {

// Converts between an image and a file's bytes. Both directions follow one order: fixed header,
// title records, marker, day table, slot records, description. The writer reserves the table and
// fills in offsets as it reaches each part; the parser reads the table first and then requires the
// records to meet those offsets exactly. One ByteReader carries the position through all the
// parsing steps, so they must run in file order.
void PutU32(std::string& out, size_t at, uint32_t value) {
  PutLittleEndian32(reinterpret_cast<unsigned char*>(out.data() + at), value);
}

void AppendRecord(std::string& out, const std::string& text) {
  // The length is one byte: a text of 255 bytes is the longest it can describe, and 256 would be
  // stored as 0.
  out += static_cast<char>(text.size());
  out += text;
}

// Bounded reading of the file's bytes: every Take checks the end first.
struct ByteReader {
  // Only a reference, so the string must outlive the reader.
  const std::string& bytes;
  size_t pos = 0;

  // Compares with what is left instead of adding to pos, so a large count cannot overflow. This
  // relies on pos never passing the end, which is why callers ask Has before they read.
  bool Has(size_t count) const { return count <= bytes.size() - pos; }
  unsigned char Byte() { return static_cast<unsigned char>(bytes[pos++]); }
  std::string Take(size_t count) {
    std::string part = bytes.substr(pos, count);
    pos += count;
    return part;
  }
  uint32_t U32() {
    const uint32_t value = LittleEndian32(reinterpret_cast<const unsigned char*>(bytes.data() + pos));
    pos += 4;
    return value;
  }
};

bool ParseHeader(ByteReader& in, PackageImage& image, std::string& error) {
  if (!in.Has(HeaderFixedSize)) {
    error = FormatMessage("the file is %zu bytes long, too short for a package header", in.bytes.size());
    return false;
  }
  image.format = in.Byte();
  if (!IsAcceptedFormat(image.format)) {
    error = FormatMessage("format byte %u is not one the program reads (0, 1, 2, 10-12, 20-22, 30-32)",
                          unsigned{image.format});
    return false;
  }
  image.reserved[0] = in.Byte();
  image.reserved[1] = in.Byte();
  // NOLINTNEXTLINE(bugprone-signed-char-misuse): the title count is stored as a signed byte; above 127 it is negative
  const int count = static_cast<signed char>(in.Byte());
  if (count < 1 || count > MaxTitles) {
    error = FormatMessage("the title count is %d; a package has 1 to 7 titles", count);
    return false;
  }
  // This one check covers the titles, the marker (the 1) and the day table, so the reads of them
  // further on, including the table in ParsePackage, need none of their own.
  if (!in.Has(count * TitleRecordSize + 1 + DayTableBytes)) {
    error = "the file ends inside the title table, the marker or the day table";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const size_t length = in.Byte();
    const std::string field = in.Take(TitleFieldSize);
    if (length > TitleFieldSize) {
      error = FormatMessage("title %d has length %zu; at most 40", i + 1, length);
      return false;
    }
    // The bytes behind the title are kept as fill, so that writing the image gives the same field
    // again.
    image.titles.push_back({field.substr(0, length), field.substr(length)});
  }
  image.marker = in.Byte();
  if (image.marker != 0 && image.marker < 32) {
    error = FormatMessage("the marker is the control byte %u, which the program removes before it looks for it",
                          unsigned{image.marker});
    return false;
  }
  return true;
}

// Reads one slot's records from its table entry up to the next entry; the
// records must end exactly where the next slot begins.
bool ParseSlot(ByteReader& in, size_t slot, uint32_t end, PackageImage& image, std::string& error) {
  // The body runs once even when the next entry is not beyond pos; a slot with no bytes of its own
  // thus fails the comparison after the loop.
  do {
    // The first test makes it valid to peek at the length byte; a length of 5 then needs 6 bytes
    // in all.
    if (!in.Has(1) || !in.Has(1 + static_cast<unsigned char>(in.bytes[in.pos]))) {
      error = FormatMessage("day %zu: the record at byte %zu runs past the end of the file", slot + 1, in.pos);
      return false;
    }
    const size_t length = in.Byte();
    image.slots[slot].push_back(in.Take(length));
  } while (in.pos < end);
  if (in.pos != end) {
    error = FormatMessage("day %zu: its records end at byte %zu, not at byte %u where the next day begins", slot + 1,
                          in.pos, end);
    return false;
  }
  return true;
}

bool ParseSlotsAndDescription(ByteReader& in, const uint32_t* table, PackageImage& image, std::string& error) {
  if (table[0] != in.pos) {
    error = FormatMessage("day 1 begins at byte %u, not right after the day table at byte %zu", table[0], in.pos);
    return false;
  }
  for (size_t slot = 0; slot < DaySlots; ++slot) {
    // The entry after a slot's own is its end. As the first entry was matched with pos and each
    // slot must end at the next one, no gap or overlap can pass.
    if (!ParseSlot(in, slot, table[slot + 1], image, error)) return false;
  }
  if (!in.Has(1) || !in.Has(1 + static_cast<unsigned char>(in.bytes[in.pos]))) {
    error = FormatMessage("the description record at byte %zu runs past the end of the file", in.pos);
    return false;
  }
  image.description = in.Take(in.Byte());
  if (in.pos != in.bytes.size()) {
    error = FormatMessage("%zu bytes follow the description", in.bytes.size() - in.pos);
    return false;
  }
  return true;
}

}  // namespace

bool IsReadingPlan(const PackageImage& image) {
  return !image.titles.empty() && IsReadingPlanTitle(image.titles[0].text);
}

std::string SerializePackage(const PackageImage& image) {
  std::string out;
  out += static_cast<char>(image.format);
  out += static_cast<char>(image.reserved[0]);
  out += static_cast<char>(image.reserved[1]);
  out += static_cast<char>(image.titles.size());
  for (const PackageTitle& title : image.titles) {
    // The length byte counts the text alone, while the field has a fixed size: a 10-byte title
    // without fill is followed by 30 zeros.
    std::string field = title.text + title.fill;
    field.resize(TitleFieldSize, '\0');
    out += static_cast<char>(title.text.size());
    out += field;
  }
  out += static_cast<char>(image.marker);
  const size_t table = out.size();
  out.append(DayTableBytes, '\0');
  for (size_t slot = 0; slot < DaySlots; ++slot) {
    // Taken before the slot's records are appended, so it is the offset of the first one.
    PutU32(out, table + 4 * slot, static_cast<uint32_t>(out.size()));
    for (const std::string& record : image.slots[slot]) AppendRecord(out, record);
  }
  PutU32(out, table + 4 * DescriptionEntry, static_cast<uint32_t>(out.size()));
  for (size_t i = 0; i < SpareTableEntries; ++i) {
    PutU32(out, table + 4 * (DescriptionEntry + 1 + i), image.spareEntries[i]);
  }
  AppendRecord(out, image.description);
  return out;
}

bool ParsePackage(const std::string& bytes, PackageImage& image, std::string& error) {
  // Starts from an empty image, since titles and records are appended to what is there.
  image = PackageImage();
  ByteReader in{bytes};
  if (!ParseHeader(in, image, error)) return false;
  uint32_t table[DayTableEntries];
  for (uint32_t& entry : table) entry = in.U32();
  for (size_t i = 0; i < SpareTableEntries; ++i) image.spareEntries[i] = table[DescriptionEntry + 1 + i];
  return ParseSlotsAndDescription(in, table, image, error);
}
