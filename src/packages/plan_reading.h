// SPDX-License-Identifier: GPL-2.0-or-later
// What a reading plan's day says of its readings, read off its first text
// piece: the references that name the day's passages, and whether they
// are labelled "Morning: ... / Evening: ...". A plan made by the package
// tool holds the references alone in that piece ("Genesis 1-3"), its text
// in the pieces after it, each passage headed by its name in brackets; a
// plan written by hand may open with the heading itself ("[Genesis 1-3]
// 1:1 In the beginning ...").
#pragma once

#include <string_view>

struct PackageEntry;

constexpr std::string_view MorningLabel = "Morning:";
constexpr std::string_view EveningLabel = "Evening:";

// The first piece of the entry's text, read within its width.
std::string_view FirstPieceText(const PackageEntry& entry);

// Whether the first piece names a morning or an evening reading by its label.
bool HasReadingLabels(const PackageEntry& entry);
// Whether the first piece names an evening reading ("Evening:").
bool HasEveningReading(const PackageEntry& entry);

// The references of the day's readings: the first piece up to where a
// passage's text begins (its "[" heading), or the name inside that heading
// when the piece opens with it; blanks at both ends dropped. Empty when the
// piece holds no more than blanks.
std::string_view PlanReadingNames(const PackageEntry& entry);
