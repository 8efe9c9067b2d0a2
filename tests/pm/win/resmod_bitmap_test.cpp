// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of reference modules: GpiLoadBitmap with a module handle decodes
// the module's bitmap 1 at the size asked for, and gives no bitmap for a
// module without one, for a damaged picture and after the module is freed.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "base/resmod.h"
#include "pm/dos.h"
#include "pm/gpi.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "win/internal.h"

namespace {

// Returns the bytes of a picture in one flat colour. Scaling leaves such a colour unchanged, and
// PNG and BMP keep it exactly, so a test can compare a pixel after loading.
std::string Encoded(int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(200, 40, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// Writes the module to the current directory and loads it by its bare name, so the loader has to
// add ".DLL". A failed load is reported and gives 0.
HMODULE Load(const char* name, const PmResourceModule& module) {
  WriteFileBytes(std::string(name) + ".DLL", PmSerializeResourceModule(module));
  HMODULE hmod = 0;
  EXPECT_EQ(DosLoadModule(nullptr, 0, name, &hmod), NO_ERROR) << name;
  return hmod;
}

class ModuleBitmaps : public TempDirTest {};

TEST_F(ModuleBitmaps, BitmapOneIsScaledToTheAskedSize) {
  struct Row {
    const char* name;
    std::string picture;
    LONG width, height;
    int expectedWidth, expectedHeight;
  };
  // The size asked for is met exactly even if the proportions change, as when 100 by 80 becomes
  // 325 by 325. A width and height of 0 keep the picture's own size.
  const Row rows[] = {
      {"PNG larger than shown", Encoded(650, 650, "PNG"), 325, 325, 325, 325},
      {"PNG smaller than shown", Encoded(100, 80, "PNG"), 325, 325, 325, 325},
      {"BMP", Encoded(40, 30, "BMP"), 325, 325, 325, 325},
      {"PNG at its own size", Encoded(64, 48, "PNG"), 0, 0, 64, 48},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row writes and loads the same module name, so the module has to be freed before the
    // next round for the new picture to be read.
    const HMODULE hmod = Load("PICTURE", PmResourceModule{{{PmResourceBitmap, 1, row.picture}}});
    const HBITMAP hbm = GpiLoadBitmap(NULLHANDLE, hmod, 1, row.width, row.height);
    ASSERT_NE(hbm, NULLHANDLE);
    const QImage image = PmBitmapImage(hbm);
    EXPECT_EQ(image.width(), row.expectedWidth);
    EXPECT_EQ(image.height(), row.expectedHeight);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), qRgb(200, 40, 40));
    // The picture outlives the module: the viewer frees the module only
    // after the control shows the new picture.
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
    EXPECT_FALSE(PmBitmapImage(hbm).isNull());
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
  }
}

TEST_F(ModuleBitmaps, NoPictureGivesNoBitmap) {
  std::string damaged = Encoded(50, 50, "PNG");
  // Half of the file still starts like a PNG but breaks off early, so decoding fails rather than
  // recognition of the format.
  damaged.resize(damaged.size() / 2);
  const HMODULE titleOnly = Load("TITLE", PmResourceModule{{{PmResourceString, 1, "Only a title"}}});
  const HMODULE otherId = Load("OTHER", PmResourceModule{{{PmResourceBitmap, 2, Encoded(10, 10, "PNG")}}});
  const HMODULE broken = Load("BROKEN", PmResourceModule{{{PmResourceBitmap, 1, damaged}}});
  struct Row {
    const char* name;
    HMODULE hmod;
    ULONG id;
  };
  // The low 16 bits of 0x10002 are 2, and that module does have a bitmap 2, so an id cut down to
  // 16 bits would wrongly find it.
  const Row rows[] = {
      {"a module without bitmaps", titleOnly, 1}, {"a module without bitmap 1", otherId, 1},
      {"an id beyond 16 bits", otherId, 0x10002}, {"a damaged picture", broken, 1},
      {"a handle that is no module", 0x7777, 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(GpiLoadBitmap(NULLHANDLE, row.hmod, row.id, 325, 325), NULLHANDLE) << row.name;
  }
  // Shows that this module's picture loads under its own id, so the refusals above come from the
  // ids. The same call after the free must fail.
  const HBITMAP second = GpiLoadBitmap(NULLHANDLE, otherId, 2, 0, 0);
  EXPECT_NE(second, NULLHANDLE);
  GpiDeleteBitmap(second);
  DosFreeModule(otherId);
  EXPECT_EQ(GpiLoadBitmap(NULLHANDLE, otherId, 2, 0, 0), NULLHANDLE);
  DosFreeModule(titleOnly);
  DosFreeModule(broken);
}

}  // namespace
