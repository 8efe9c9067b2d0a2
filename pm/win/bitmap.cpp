// SPDX-License-Identifier: GPL-2.0-or-later
// Bitmaps: pictures loaded from resources, kept in a handle table until
// GpiDeleteBitmap. The bytes are a PNG or BMP file, of the program's own
// resources or of a reference module; Qt decodes them and rejects damaged
// ones, which then load as no bitmap.
//
// Sizes are the window system's pixels. On a screen that scales (device
// pixel ratio 2) a bitmap keeps its size and gets the screen's finer
// pixels: the program's bitmaps from their drawings at twice the size
// where they have one, a bitmap loaded at a given size by scaling its
// picture smoothly to the finer pixels.
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>

#include "base/resmod.h"
#include "pm/gpi.h"
#include "pm/resource.h"
#include "win/internal.h"

namespace {

// Bitmap handles start high to stand apart from other handles.
constexpr HBITMAP FirstHandle = 0x00600000;
// The largest side a bitmap may be scaled to.
constexpr LONG MaxSide = 16384;

struct BitmapTable {
  std::map<HBITMAP, QImage> images;
  HBITMAP next = FirstHandle;
};

BitmapTable& Bitmaps() {
  static BitmapTable table;
  return table;
}

// The encoded picture of bitmap id of a module: module 0 is the program's
// own resources, any other a loaded reference module.
QByteArray EncodedBitmap(HMODULE hmod, ULONG id) {
  if (hmod != NULLHANDLE) {
    const PmResource* bitmap = id <= 0xFFFF ? PmFindModuleResource(hmod, PmResourceBitmap, USHORT(id)) : nullptr;
    return bitmap ? QByteArray::fromRawData(bitmap->bytes.data(), qsizetype(bitmap->bytes.size())) : QByteArray();
  }
  const PMBITMAP* bitmap = PmFindBitmap(id);
  if (!bitmap || !bitmap->data) return QByteArray();
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bitmap->data), qsizetype(bitmap->size));
}

// The screen's device pixel ratio, at most 2 (the finest drawings there are).
qreal ScreenScale() {
  const qreal ratio = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
  return std::clamp<qreal>(ratio, 1.0, 2.0);
}

// The program's bitmap id as drawn for a screen of the scale: its drawing
// at twice the size, marked as such, when the screen scales and there is
// one; else the bitmap itself.
QImage ProgramImage(ULONG id, qreal scale) {
  const PMBITMAP* bitmap = PmFindBitmap(id);
  if (!bitmap || !bitmap->data) return QImage();
  if (scale > 1.0 && bitmap->data2x) {
    QImage fine = QImage::fromData(bitmap->data2x, int(bitmap->size2x));
    if (!fine.isNull()) {
      fine.setDevicePixelRatio(2.0);
      return fine;
    }
  }
  return QImage::fromData(bitmap->data, int(bitmap->size));
}

QImage LoadImage(HMODULE hmod, ULONG id, qreal scale) {
  return hmod == NULLHANDLE ? ProgramImage(id, scale) : QImage::fromData(EncodedBitmap(hmod, id));
}

// The image scaled smoothly to width x height pixels of the window system,
// with the finer pixels of the screen's scale as far as they stay within
// the largest side.
QImage Scaled(const QImage& image, LONG width, LONG height, qreal scale) {
  scale = std::min(scale, qreal(MaxSide) / std::max(width, height));
  QImage scaled = image.scaled(int(std::lround(width * scale)), int(std::lround(height * scale)), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(scale);
  return scaled;
}

}  // namespace

// The presentation space only names the device in the platform's call; a
// bitmap here is a picture of its own, so hps is not used.
HBITMAP GpiLoadBitmap(HPS /*hps*/, HMODULE hmod, ULONG id, LONG lWidth, LONG lHeight) {
  if (lWidth < 0 || lHeight < 0 || lWidth > MaxSide || lHeight > MaxSide) return NULLHANDLE;
  const qreal scale = ScreenScale();
  QImage image = LoadImage(hmod, id, scale);
  if (image.isNull()) return NULLHANDLE;
  if (lWidth > 0 && lHeight > 0) {
    image = Scaled(image, lWidth, lHeight, scale);
    if (image.isNull()) return NULLHANDLE;
  }
  BitmapTable& table = Bitmaps();
  if (table.next == NULLHANDLE) table.next = FirstHandle;
  const HBITMAP hbm = table.next++;
  table.images[hbm] = image;
  return hbm;
}

BOOL GpiDeleteBitmap(HBITMAP hbm) { return Bitmaps().images.erase(hbm) ? TRUE : FALSE; }

QImage PmBitmapImage(HBITMAP hbm) {
  auto found = Bitmaps().images.find(hbm);
  return found == Bitmaps().images.end() ? QImage() : found->second;
}

QIcon PmBitmapIcon(ULONG id) {
  QIcon icon;
  for (qreal scale : {1.0, 2.0}) {
    const QImage image = ProgramImage(id, scale);
    if (!image.isNull() && (scale == 1.0 || image.devicePixelRatio() == 2.0)) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
