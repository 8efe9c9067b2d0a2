// SPDX-License-Identifier: GPL-2.0-or-later
// Text at the edge of the window system: the program speaks code page 850,
// Qt speaks Unicode.
#include "pm/cp850.h"
#include "win/core.h"

QString PmQString(const std::string& cp850) {
  return QString::fromStdString(PmCp850ToUtf8(cp850.data(), cp850.size()));
}

std::string PmCp850(const QString& text) { return PmUtf8ToCp850(text.toStdString()); }

QString PmMnemonicText(const std::string& cp850) {
  QString out;
  for (QChar c : PmQString(cp850)) {
    if (c == QLatin1Char('&')) {
      out += QLatin1String("&&");
    } else if (c == QLatin1Char('~')) {
      out += QLatin1Char('&');
    } else {
      out += c;
    }
  }
  return out;
}
