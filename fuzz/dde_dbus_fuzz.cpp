// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the checking and decoding of the D-Bus DDE methods' arguments. The
// input chooses the method, its signature (the right one or any text) and
// a list of arguments of any D-Bus types and values. An accepted call must
// keep every bound the transport relies on: names of at most 255 bytes
// (and so at most 255 characters of code page 850), data of at most
// 64 KiB, windows other than 0, and only messages a peer may post.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "pm/cp850.h"
#include "pm/dde.h"
#include "win/dde_args.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// The input, read front to back; past its end every value is 0.
//   flags: u8 (bit 0: Post, else Initiate; bit 1: the method's own signature)
//   signature, when bit 1 is clear: u8 length, bytes
//   count: u8 (at most 12 arguments), then each argument: u8 type, value
//     0 string: u16 length, UTF-8 bytes    4 bytes: u16 length, bytes, u8 repeat
//     1 uint: u32                          5 int: u32
//     2 ushort: u16                        6 double: 8 bytes
//     3 bool: u8                           7 none
// Numbers are little-endian.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint64_t Number(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint64_t(at_ < size_ ? data_[at_++] : 0) << (8 * i);
    return value;
  }

  QByteArray Bytes(size_t length) {
    length = std::min(length, size_ - at_);
    QByteArray bytes(reinterpret_cast<const char*>(data_ + at_), qsizetype(length));
    at_ += length;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

QVariant Argument(Reader& input) {
  switch (input.Number(1)) {
    case 0: return QString::fromUtf8(input.Bytes(input.Number(2)));
    case 1: return QVariant::fromValue(uint(input.Number(4)));
    case 2: return QVariant::fromValue(ushort(input.Number(2)));
    case 3: return QVariant::fromValue(input.Number(1) != 0);
    case 4: {
      const QByteArray bytes = input.Bytes(input.Number(2));
      return bytes.repeated(qsizetype(std::max<uint64_t>(1, input.Number(1))));
    }
    case 5: return QVariant::fromValue(int(input.Number(4)));
    case 6: {
      const uint64_t bits = input.Number(8);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return QVariant::fromValue(value);
    }
    default: return QVariant();
  }
}

// Names keep their bound in the program's code page too.
void CheckName(const QString& name) {
  Check(PmDdeFitsName(name));
  const std::string utf8 = name.toStdString();
  Check(PmUtf8ToCp850(utf8).size() <= 255);
}

void CheckInitiate(const QString& signature, const QVariantList& args) {
  PmDdeInitiateArgs decoded;
  if (PmDdeDecodeInitiate(signature, args, &decoded).fault != PmDdeArgsFault::None) return;
  Check(signature == QLatin1String("sssu"));
  CheckName(decoded.app);
  CheckName(decoded.topic);
  Check(decoded.clientHwnd != 0);
}

void CheckPost(const QString& signature, const QVariantList& args) {
  PmDdePostArgs decoded;
  if (PmDdeDecodePost(signature, args, &decoded).fault != PmDdeArgsFault::None) return;
  Check(signature == QLatin1String("usuubqqsay"));
  Check(PmDdeIsPostable(decoded.msg) && decoded.msg >= WM_DDE_REQUEST && decoded.msg <= WM_DDE_LAST);
  Check(decoded.msg != WM_DDE_INITIATEACK && decoded.from != 0);
  CheckName(decoded.item);
  Check(decoded.data.size() <= 64 * 1024);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader input(data, size);
  const uint64_t flags = input.Number(1);
  const bool post = flags & 1;
  const QString signature = flags & 2 ? QString::fromLatin1(post ? "usuubqqsay" : "sssu")
                                      : QString::fromUtf8(input.Bytes(input.Number(1)));
  QVariantList args;
  const uint64_t count = std::min<uint64_t>(input.Number(1), 12);
  for (uint64_t i = 0; i < count; ++i) args << Argument(input);
  if (post) {
    CheckPost(signature, args);
  } else {
    CheckInitiate(signature, args);
  }
  return 0;
}
