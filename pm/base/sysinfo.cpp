// SPDX-License-Identifier: GPL-2.0-or-later
// System information and the speaker. The layer presents itself as version
// 20.45 of the platform; tests can make it report another version.
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "pm/dos.h"
#include "seams/seam.h"

namespace {

// Major 20, minor 45 is what the last releases of the platform report: every
// release this program was written for answers major 20 (the 2.x line's
// number, kept by all later releases) and a minor of 30, 40 or 45. A user's
// program therefore sees the newest system it knows, and its start-up takes
// the same path here as there: 20 and 45 make SystemVersion 2.45, below 4.0,
// so the default face is "Times New Roman", as on a real desktop. Reporting a
// major of 40 would send the program down a path no real system takes.
constexpr ULONG DefaultMajor = 20;
constexpr ULONG DefaultMinor = 45;
ULONG VersionMajor = DefaultMajor;
ULONG VersionMinor = DefaultMinor;

// Milliseconds from a monotonic clock; wraps around like the platform's count.
ULONG MillisecondCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return ULONG(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

ULONG SystemValue(ULONG index) {
  switch (index) {
    case QSV_VERSION_MAJOR: return VersionMajor;
    case QSV_VERSION_MINOR: return VersionMinor;
    case QSV_MS_COUNT: return MillisecondCount();
    default:  // QSV_VERSION_REVISION
      return 0;
  }
}

}  // namespace

void PmSeamSetSystemVersion(ULONG major, ULONG minor) {
  VersionMajor = major;
  VersionMinor = minor;
}

void PmSeamResetSystemVersion() { PmSeamSetSystemVersion(DefaultMajor, DefaultMinor); }

// Fills one 32-bit value per index from iStart to iLast. Only the indices
// this layer knows (QSV_VERSION_MAJOR to QSV_MS_COUNT) can be asked for.
APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf) {
  if (!pBuf || iStart < QSV_VERSION_MAJOR || iLast > QSV_MS_COUNT || iStart > iLast) return ERROR_INVALID_PARAMETER;
  if (cbBuf / sizeof(ULONG) < iLast - iStart + 1) return ERROR_BUFFER_OVERFLOW;
  for (ULONG index = iStart; index <= iLast; ++index) {
    const ULONG value = SystemValue(index);
    std::memcpy(static_cast<char*>(pBuf) + (index - iStart) * sizeof value, &value, sizeof value);
  }
  return NO_ERROR;
}

// There is no speaker: a terminal on standard error rings its bell instead.
APIRET DosBeep(ULONG, ULONG) {
  if (isatty(STDERR_FILENO)) {
    const ssize_t ignored = write(STDERR_FILENO, "\a", 1);
    (void)ignored;
  }
  return NO_ERROR;
}
