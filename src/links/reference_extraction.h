// SPDX-License-Identifier: GPL-2.0-or-later
// Cutting a scripture reference out of the shown day for the concordance
// link: which entry each link command uses and where its reference lies.
// Pure functions over an EntryList; the caller shows the messages.
#pragma once

#include "pm/os2def.h"

struct PackageEntry;

// The reference buffer: at most 39 characters and the terminator.
constexpr size_t ReferenceBufferSize = 40;

enum ExtractionResult {
  ReferenceFound,       // the buffer holds the reference to send (empty when the cuts left nothing)
  PackageMissing,       // no entry of the package the command needs
  ReferenceUnparsable,  // the entry is there but holds no reference to send
};

// Finds the entry for the link command (CmdMorningReading, CmdEveningReading,
// CmdQuizReference, CmdDailyVerse) in the list and copies its reference
// into reference (ReferenceBufferSize bytes, zero-filled first), cut at its
// last "," and then at its last "-". A reference longer than 39 characters
// is cut to 39 before that. An unknown command finds no package.
ExtractionResult ExtractReference(USHORT command, const PackageEntry* list, char* reference);

// The message and caption of a failed extraction, for that command.
PCSZ ExtractionMessage(USHORT command, ExtractionResult result);
PCSZ ExtractionCaption(ExtractionResult result);
