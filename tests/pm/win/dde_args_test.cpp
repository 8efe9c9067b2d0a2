// SPDX-License-Identifier: GPL-2.0-or-later
// Checking and decoding the arguments of the D-Bus DDE methods: each call
// of a table gets its verdict, and an accepted one its decoded record.
#include "win/dde_args.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <ostream>

#include "pm/dde.h"

namespace {

// Builds argument lists for the two D-Bus DDE calls, runs each through its decoder and compares
// the fault, and for accepted calls the decoded record, with what the table row expects. The two
// builders return a valid list by default, so a row departs from it only where its case needs to.
// A row carries the signature apart from the values, so either can be wrong by itself. The
// accepted branch compares with fixed values from the builders, such as window 7, so a changed
// default means changed checks.
QVariantList PostArgs(uint msg = WM_DDE_EXECUTE, const QString& item = QStringLiteral("Verses"),
                      const QByteArray& data = QByteArray("[GoTo(\"Genesis 1\")]", 20), uint from = 5) {
  return {QVariant::fromValue(7u),
          QStringLiteral("org.quillday.Dde.P42"),
          QVariant::fromValue(from),
          QVariant::fromValue(msg),
          true,
          QVariant::fromValue(ushort(DDE_FACKREQ)),
          QVariant::fromValue(ushort(DDEFMT_TEXT)),
          item,
          data};
}

// The four values match the signature sssu. fromValue keeps the window an unsigned int, the type
// that a D-Bus u stands for.
QVariantList InitiateArgs(const QString& app = QStringLiteral("TOMUS"), uint client = 3) {
  return {app, QStringLiteral("Verses"), QStringLiteral("org.quillday.Dde.P42"), QVariant::fromValue(client)};
}

struct ArgsCase {
  // Becomes part of the test's name through the lambda at the end, so it must be unique and hold
  // only letters, digits and underscores.
  const char* name;
  bool post;
  QString signature;
  QVariantList args;
  PmDdeArgsFault fault;
};

// A row prints as its name in failures and test lists.
void PrintTo(const ArgsCase& row, std::ostream* out) { *out << row.name; }

class DdeArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(DdeArgs, GetTheirVerdict) {
  const ArgsCase& row = GetParam();
  if (row.post) {
    PmDdePostArgs decoded;
    EXPECT_EQ(PmDdeDecodePost(row.signature, row.args, &decoded).fault, row.fault);
    // A refused call is judged by its fault alone; nothing is expected of the record then.
    if (row.fault == PmDdeArgsFault::None) {
      EXPECT_EQ(decoded.to, 7u);
      EXPECT_EQ(decoded.fromBus, QStringLiteral("org.quillday.Dde.P42"));
      // Read from the row, because the accepted rows differ in message number.
      EXPECT_EQ(decoded.msg, row.args[3].toUInt());
      EXPECT_TRUE(decoded.hasStruct);
      EXPECT_EQ(decoded.status, DDE_FACKREQ);
      EXPECT_EQ(decoded.format, DDEFMT_TEXT);
      EXPECT_EQ(decoded.data, row.args[8].toByteArray());
    }
  } else {
    PmDdeInitiateArgs decoded;
    EXPECT_EQ(PmDdeDecodeInitiate(row.signature, row.args, &decoded).fault, row.fault);
    if (row.fault == PmDdeArgsFault::None) {
      EXPECT_EQ(decoded.app, row.args[0].toString());
      EXPECT_EQ(decoded.topic, QStringLiteral("Verses"));
      EXPECT_EQ(decoded.clientHwnd, 3u);
    }
  }
}

// Nine values: target window, sender's bus name, sending window, message, whether there is a
// struct, status, format, item, data. The last two letters are one type, an array of bytes.
const QString Post = QStringLiteral("usuubqqsay");
const QString Initiate = QStringLiteral("sssu");
// The longest name accepted. The limit counts UTF-8 bytes, not characters: 255 times N passes, one
// more N is refused, and 128 times U+00E9 is refused too, as each takes two bytes and the sum is
// 256.
const QString Longest = QString(255, QLatin1Char('N'));

// A wrong signature string, or values whose types or number differ from it, gives
// InvalidSignature; well-typed values out of range give InvalidArgs. Limits are tried on both
// sides: 65536 bytes of data pass and 65537 do not, WM_DDE_LAST passes and WM_DDE_LAST + 1 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Calls, DdeArgs,
    ::
        testing::
            Values(
                ArgsCase{"InitiateAsTomusSends", false, Initiate, InitiateArgs(), PmDdeArgsFault::None},
                ArgsCase{"InitiateWithTheLongestName", false, Initiate, InitiateArgs(Longest), PmDdeArgsFault::None},
                ArgsCase{"InitiateNameOver255Bytes", false, Initiate, InitiateArgs(Longest + "N"),
                         PmDdeArgsFault::InvalidArgs},
                ArgsCase{"InitiateNameOf128TwoByteLetters", false, Initiate, InitiateArgs(QString(128, QChar(0xE9))),
                         PmDdeArgsFault::InvalidArgs},
                ArgsCase{"InitiateFromWindowZero", false, Initiate, InitiateArgs(QStringLiteral("TOMUS"), 0),
                         PmDdeArgsFault::InvalidArgs},
                ArgsCase{"InitiateWrongSignature", false, QStringLiteral("uuuu"), InitiateArgs(),
                         PmDdeArgsFault::InvalidSignature},
                ArgsCase{"InitiateTypesNotAsSigned",
                         false,
                         Initiate,
                         {1u, QStringLiteral("Verses"), QStringLiteral("b"), 3u},
                         PmDdeArgsFault::InvalidSignature},
                ArgsCase{"InitiateMissingAnArgument", false, Initiate, InitiateArgs().mid(0, 3),
                         PmDdeArgsFault::InvalidSignature},
                ArgsCase{"ExecuteAsQuilldaySends", true, Post, PostArgs(), PmDdeArgsFault::None},
                ArgsCase{"LastMessageNumber", true, Post, PostArgs(WM_DDE_LAST), PmDdeArgsFault::None},
                ArgsCase{"DataOf64KiB", true, Post, PostArgs(WM_DDE_DATA, "x", QByteArray(64 * 1024, 'd')),
                         PmDdeArgsFault::None},
                ArgsCase{"DataOver64KiB", true, Post, PostArgs(WM_DDE_DATA, "x", QByteArray(64 * 1024 + 1, 'd')),
                         PmDdeArgsFault::InvalidArgs},
                ArgsCase{"ItemOver255Bytes", true, Post, PostArgs(WM_DDE_DATA, Longest + "N"),
                         PmDdeArgsFault::InvalidArgs},
                ArgsCase{"InitiateIsNotPosted", true, Post, PostArgs(WM_DDE_INITIATE), PmDdeArgsFault::InvalidArgs},
                ArgsCase{"InitiateAckIsNotPosted", true, Post, PostArgs(WM_DDE_INITIATEACK),
                         PmDdeArgsFault::InvalidArgs},
                ArgsCase{"BeyondTheDdeMessages", true, Post, PostArgs(WM_DDE_LAST + 1), PmDdeArgsFault::InvalidArgs},
                ArgsCase{"FromWindowZero", true, Post, PostArgs(WM_DDE_EXECUTE, "Verses", "x", 0),
                         PmDdeArgsFault::InvalidArgs},
                ArgsCase{"PostWrongSignature", true, QStringLiteral("usuubqqss"), PostArgs(),
                         PmDdeArgsFault::InvalidSignature},
                ArgsCase{
                    "PostDataAsText",
                    true,
                    Post,
                    [] {
                      QVariantList a = PostArgs();
                      // The signature still says ay, so only the type of the value itself, a
                      // string where bytes belong, can cause the refusal.
                      a[8] = QStringLiteral("x");
                      return a;
                    }(),
                    PmDdeArgsFault::InvalidSignature},
                ArgsCase{"PostWithAnExtraArgument", true, Post, PostArgs() << 1u, PmDdeArgsFault::InvalidSignature},
                ArgsCase{"PostWithNoArguments", true, Post, QVariantList(), PmDdeArgsFault::InvalidSignature}),
    [](const ::testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.name); });

}  // namespace
