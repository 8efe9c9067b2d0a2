// SPDX-License-Identifier: GPL-2.0-or-later
// Bitmaps of the program's resources: PNG and BMP bytes, scaling, damaged
// bytes and deleting.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "pm/gpi.h"
#include "pm/resource.h"
#include "win/internal.h"

namespace {

// QBuffer writes straight into bytes, so the array holds the complete encoded file once save
// returns. The format name picks the encoder, PNG or BMP here.
QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// One solid colour means scaling cannot change a pixel, so the tests can check the centre pixel at
// whatever size comes back.
QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 128));
  return image;
}

class Bitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    png = Encoded(Picture(40, 40), "PNG");
    bmp = Encoded(Picture(20, 10), "BMP");
    // The first third keeps the beginning of a real PNG but loses its end, so the bytes start out
    // plausible and then run out.
    damaged = png.left(png.size() / 3);
    // The entries point into the storage of png, bmp and damaged without copying it, so those
    // arrays must stay unchanged while the table is bound. The ids 1, 3 and 99 leave 2 free as the
    // id that is missing.
    bitmaps[0] = {1, reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size())};
    bitmaps[1] = {3, reinterpret_cast<const unsigned char*>(bmp.constData()), size_t(bmp.size())};
    bitmaps[2] = {99, reinterpret_cast<const unsigned char*>(damaged.constData()), size_t(damaged.size())};
    resources.bitmaps = bitmaps;
    resources.bitmapCount = 3;
    // The earlier binding is read before it is replaced, so that TearDown can put it back before
    // this fixture's table is destroyed.
    previous = PmProgramResources();
    PmUseProgramResources(&resources);
  }
  void TearDown() override { PmUseProgramResources(previous); }

  QByteArray png, bmp, damaged;
  PMBITMAP bitmaps[3] = {};
  PMRESOURCES resources = {};
  const PMRESOURCES* previous = nullptr;
};

TEST_F(Bitmaps, LoadsAtTheirOwnOrTheAskedSize) {
  struct Row {
    const char* name;
    ULONG id;
    LONG width, height;
    int expectedWidth, expectedHeight;
  };
  // Both sides must be given for scaling to happen: 30 by 60 turns the 20 by 10 BMP into exactly
  // that, proportions ignored, while 80 by 0 leaves the PNG at 40 by 40.
  const Row rows[] = {
      {"PNG as it is", 1, 0, 0, 40, 40},
      {"BMP as it is", 3, 0, 0, 20, 10},
      {"PNG scaled", 1, 325, 325, 325, 325},
      {"BMP scaled out of proportion", 3, 30, 60, 30, 60},
      {"one side alone does not scale", 1, 80, 0, 40, 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const HBITMAP hbm = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, row.id, row.width, row.height);
    ASSERT_NE(hbm, NULLHANDLE);
    const QImage image = PmBitmapImage(hbm);
    EXPECT_EQ(image.width(), row.expectedWidth);
    EXPECT_EQ(image.height(), row.expectedHeight);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), qRgb(0, 0, 128));
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
    // A deleted handle yields a null image, and deleting it a second time is reported as a
    // failure.
    EXPECT_TRUE(PmBitmapImage(hbm).isNull());
    EXPECT_FALSE(GpiDeleteBitmap(hbm));
  }
}

TEST_F(Bitmaps, MissingOrDamagedGiveNoBitmap) {
  struct Row {
    const char* name;
    HMODULE module;
    ULONG id;
    LONG width, height;
  };
  const Row rows[] = {
      {"no such id", NULLHANDLE, 2, 0, 0},
      {"damaged bytes", NULLHANDLE, 99, 0, 0},
      {"a module without bitmaps", 0x1234, 1, 0, 0},
      {"negative size", NULLHANDLE, 1, -5, 10},
      {"absurd size", NULLHANDLE, 1, 1000000, 1000000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GpiLoadBitmap(NULLHANDLE, row.module, row.id, row.width, row.height), NULLHANDLE);
  }
  // Id 1 loads while the fixture's table is bound, so here the missing binding alone accounts for
  // the failure. TearDown restores the earlier binding afterwards.
  PmUseProgramResources(nullptr);
  EXPECT_EQ(GpiLoadBitmap(NULLHANDLE, NULLHANDLE, 1, 0, 0), NULLHANDLE) << "no resources bound";
}

}  // namespace
