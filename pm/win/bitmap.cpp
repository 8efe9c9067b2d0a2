// Bitmaps: pictures loaded from resources, kept in a handle table until
// GpiDeleteBitmap. The bytes are a PNG or BMP file, of the program's own
// resources or of a reference module; Qt decodes them and rejects damaged
// ones, which then load as no bitmap.
#include <QImage>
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

}  // namespace

// The presentation space only names the device in the platform's call; a
// bitmap here is a picture of its own, so hps is not used.
HBITMAP GpiLoadBitmap(HPS /*hps*/, HMODULE hmod, ULONG id, LONG lWidth, LONG lHeight) {
  if (lWidth < 0 || lHeight < 0 || lWidth > MaxSide || lHeight > MaxSide) return NULLHANDLE;
  QImage image = QImage::fromData(EncodedBitmap(hmod, id));
  if (image.isNull()) return NULLHANDLE;
  if (lWidth > 0 && lHeight > 0) {
    image = image.scaled(lWidth, lHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
