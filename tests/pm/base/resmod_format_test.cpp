// SPDX-License-Identifier: GPL-2.0-or-later
// The reference-module container: what is written reads back the same, and
// every kind of damage is refused without reading outside the image.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/resmod.h"

namespace {

// Text follows the eight signature bytes because the signature alone does not count as a picture.
// The whole is 25 bytes long, which the offsets in the tests below build on.
const std::string Png = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR and the rest";
const std::string Bmp = "BM" + std::string(40, '\0');

// Both resources may have id 1 because their types differ. The title comes first, so its entry is
// at byte 16 and the picture's at byte 32; the damage tests rely on that order.
PmResourceModule Reference(const std::string& title, const std::string& picture) {
  return PmResourceModule{{{PmResourceString, 1, title}, {PmResourceBitmap, 1, picture}}};
}

// Overwrites four bytes in place, lowest byte first, and leaves the image's length alone: 0x20
// becomes 20 00 00 00. The caller must keep at + 3 inside the image.
void PutLong(std::string& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The 16-bit counterpart, also lowest byte first: 257 is stored as 01 01.
void PutShort(std::string& image, size_t at, uint16_t value) {
  image[at] = char(value & 0xFF);
  image[at + 1] = char(value >> 8);
}

// Order counts too: the same resources in another order are not equal. The sizes are compared
// first because the loop uses a's index on b.
bool SameResources(const PmResourceModule& a, const PmResourceModule& b) {
  if (a.resources.size() != b.resources.size()) return false;
  for (size_t i = 0; i < a.resources.size(); ++i) {
    const PmResource &x = a.resources[i], &y = b.resources[i];
    if (x.type != y.type || x.id != y.id || x.bytes != y.bytes) return false;
  }
  return true;
}

TEST(ResourceModuleFormat, WhatIsWrittenReadsBack) {
  struct Row {
    const char* name;
    PmResourceModule module;
  };
  // The rows include the limits of the format: a module with no resources, an empty title, the
  // largest 16-bit id, and bytes above 0x7F that must return unchanged.
  const Row rows[] = {
      {"title and PNG picture", Reference("Books of the Bible", Png)},
      {"title and BMP picture", Reference("Plan", Bmp)},
      {"title only", PmResourceModule{{{PmResourceString, 1, "Only a title"}}}},
      {"picture only", PmResourceModule{{{PmResourceBitmap, 1, Png}}}},
      {"nothing", PmResourceModule{}},
      {"empty title and other ids",
       PmResourceModule{{{PmResourceString, 1, ""}, {PmResourceString, 65535, "last id"}, {PmResourceBitmap, 7, Bmp}}}},
      {"code page 850 bytes", PmResourceModule{{{PmResourceString, 1, "\x82\x8A\xE1 \xFF"}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts with a resource that is in none of the rows, so a parser that appended to old content
    // would fail the comparison.
    PmResourceModule read{{{PmResourceString, 9, "left over"}}};
    ASSERT_TRUE(PmParseResourceModule(PmSerializeResourceModule(row.module), read));
    EXPECT_TRUE(SameResources(read, row.module));
  }
}

TEST(ResourceModuleFormat, TheHeaderIsAsDocumented) {
  // The image has 16 + 2 * 16 + 1 + 25 = 74 bytes. That fits in the lowest byte of the size field,
  // so the check below can build the field from one character and three zeros.
  const std::string image = PmSerializeResourceModule(Reference("T", Png));
  EXPECT_EQ(image.substr(0, 8), std::string("\x89QRM\r\n\x1A\n", 8));
  EXPECT_EQ(image.substr(8, 8),
            std::string("\x01\x00\x02\x00", 4) + std::string(1, char(image.size())) + std::string(3, '\0'));
  // First entry: string 1 right after the two 16-byte entries.
  EXPECT_EQ(image.substr(16, 16),
            std::string("\x01\x00\x01\x00\x30\x00\x00\x00\x01\x00\x00\x00", 12) + std::string(4, '\0'));
  // The one-byte title is at 48, the offset 0x30 of its entry, and the picture follows at 49 with
  // no padding between them.
  EXPECT_EQ(image.substr(48, 1), "T");
  EXPECT_EQ(image.substr(49), Png);
}

TEST(ResourceModuleFormat, ResourcesOfUnknownTypesAreSkipped) {
  std::string image = PmSerializeResourceModule(
      PmResourceModule{{{PmResourceString, 1, "T"}, {PmResourceString, 2, "icon bytes"}}});
  // Byte 32 is the type field of the second entry: 16 for the header and 16 for the first entry.
  // The resource is skipped and the module is still accepted.
  PutShort(image, 32, 14);  // the second entry becomes a type this layer does not know
  PmResourceModule read;
  ASSERT_TRUE(PmParseResourceModule(image, read));
  ASSERT_EQ(read.resources.size(), 1u);
  EXPECT_EQ(read.resources[0].bytes, "T");
}

TEST(ResourceModuleFormat, DamageIsRefused) {
  const std::string good = PmSerializeResourceModule(Reference("Title", Png));
  // This is 48, so the five letters of "Title" fill bytes 48 to 52 and the picture starts at 53,
  // written as data + 5 below.
  const size_t data = 16 + 2 * 16;  // where the resources' bytes start
  struct Row {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  // Header fields changed here are the version at 8, the count at 10 and the size at 12. In an
  // entry the offset is 4 bytes in and the length 8, so 20 belongs to the title and 36 and 40 to
  // the picture.
  const Row rows[] = {
      {"empty file", [](std::string& image) { image.clear(); }},
      {"shorter than the header", [](std::string& image) { image.resize(15); }},
      {"other magic", [](std::string& image) { image[1] = 'X'; }},
      {"line ends changed by a text-mode copy", [](std::string& image) { image.erase(4, 1); }},
      {"version 2", [](std::string& image) { PutShort(image, 8, 2); }},
      {"more entries than the table holds", [](std::string& image) { PutShort(image, 10, 3); }},
      {"more entries than allowed", [](std::string& image) { PutShort(image, 10, 257); }},
      {"cut short", [](std::string& image) { image.pop_back(); }},
      {"bytes added", [](std::string& image) { image.push_back('x'); }},
      {"size field says more", [](std::string& image) { PutLong(image, 12, uint32_t(image.size() + 1)); }},
      {"offset inside the table", [](std::string& image) { PutLong(image, 20, 16); }},
      {"offset past the end", [](std::string& image) { PutLong(image, 36, uint32_t(image.size() + 1)); }},
      {"length past the end", [](std::string& image) { PutLong(image, 40, 0xFFFFFFFFu); }},
      {"offset and length wrap around",
       [](std::string& image) {
         // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which is below the image's 78 bytes. A
         // check that only compared such a sum with the size would let this entry through.
         PutLong(image, 36, 0xFFFFFFF0u);
         PutLong(image, 40, 0x20u);
       }},
      {"the same resource twice", [](std::string& image) { PutShort(image, 32, PmResourceString); }},
      {"a NUL inside the title", [data](std::string& image) { image[data + 2] = '\0'; }},
      {"a picture that is neither PNG nor BMP", [data](std::string& image) { image[data + 5 + 1] = 'J'; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row damages a fresh copy, so its refusal cannot come from an earlier row's change.
    std::string image = good;
    row.damage(image);
    // A refused image must also clear what the caller's module held before.
    PmResourceModule read{{{PmResourceString, 9, "left over"}}};
    EXPECT_FALSE(PmParseResourceModule(image, read));
    EXPECT_TRUE(read.resources.empty());
  }
}

TEST(ResourceModuleFormat, NoChangedByteLeadsOutsideTheImage) {
  const std::string good = PmSerializeResourceModule(Reference("Title", Png));
  for (size_t at = 0; at < good.size(); ++at) {
    for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::string image = good;
      image[at] = char(value);
      PmResourceModule read;
      // Refusal is a fine outcome for a changed byte; only images that are still accepted need the
      // check below.
      if (!PmParseResourceModule(image, read)) continue;
      for (const PmResource& resource : read.resources) {
        // Bytes taken from within the image can be found in it again, whichever offset and length
        // the changed entry names.
        EXPECT_NE(image.find(resource.bytes), std::string::npos) << "byte " << at << " = " << int(value);
      }
    }
  }
}

TEST(ResourceModuleFormat, PicturesAreKnownByTheirSignature) {
  struct Row {
    const char* name;
    std::string bytes;
    const char* format;
  };
  const Row rows[] = {
      {"PNG", Png, "PNG"},
      {"BMP", Bmp, "BMP"},
      {"PNG signature alone", Png.substr(0, 8), nullptr},
      {"BMP header cut short", Bmp.substr(0, 10), nullptr},
      {"JPEG", "\xFF\xD8\xFF\xE0 JFIF and more bytes", nullptr},
      {"ELF",
       "\x7F"
       "ELF and more bytes here",
       nullptr},
      {"empty", "", nullptr},
  };
  for (const Row& row : rows) {
    const char* format = PmBitmapFormat(row.bytes);
    // EXPECT_STREQ takes null pointers: two nulls are equal, and null differs from every string,
    // so the rows can use nullptr for "no known format".
    EXPECT_STREQ(format, row.format) << row.name;
  }
}

TEST(ResourceModuleFormat, ModuleNamesAreBareShortNames) {
  struct Row {
    const char* name;
    std::string module;
    bool accepted;
  };
  // A name has one to eight ASCII letters, digits, underscores or dashes. Dots and slashes are
  // refused, so a name cannot lead into another folder. The row with a NUL gives its length, 5,
  // because the literal would otherwise end at "MA" and be accepted.
  const Row rows[] = {
      {"upper case", "MAPS", true},
      {"mixed case", "Maps", true},
      {"one character", "A", true},
      {"eight characters", "ABCDEFGH", true},
      {"digits, underscore and dash", "PLAN_1-2", true},
      {"nine characters", "ABCDEFGHI", false},
      {"empty", "", false},
      {"with its extension", "MAPS.DLL", false},
      {"parent directory", "..", false},
      {"path up", "../MAPS", false},
      {"path down", "sub/MAPS", false},
      {"absolute path", "/tmp/M", false},
      {"backslash", "A\\B", false},
      {"wildcard", "MA*", false},
      {"space", "MY MAPS", false},
      {"NUL inside", std::string("MA\0PS", 5), false},
      {"letter outside ASCII", "K\xC3\x84RT", false},
  };
  for (const Row& row : rows) EXPECT_EQ(PmIsModuleName(row.module), row.accepted) << row.name;
}

}  // namespace
