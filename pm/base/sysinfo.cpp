// SPDX-License-Identifier: GPL-2.0-or-later
// System information and the speaker. The layer presents itself as version
// 20.45 of the platform; tests can make it report another version.
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "pm/dos.h"
#include "pm/seam.h"

namespace {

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
    case QSV_VERSION_MAJOR:
      return VersionMajor;
    case QSV_VERSION_MINOR:
      return VersionMinor;
    case QSV_MS_COUNT:
      return MillisecondCount();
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
