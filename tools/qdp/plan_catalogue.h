// SPDX-License-Identifier: GPL-2.0-or-later
// The reading plans and calendars qdp makes from a Bible module, computed
// from the module's own outline so that they fit every versification.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bible_outline.h"

enum class PlanKind {
  Plan,      // days counted from the start date the reader chooses (365 days)
  Calendar,  // days read by the calendar date (366 day slots)
};

// A plan's name, title and description, in each language: plan_words.h.
struct PlanInfo {
  const char* name;  // the id a user asks for: "year"
  PlanKind kind;
  size_t days;             // 365 for a plan, 366 for a calendar
  bool readsDeuterocanon;  // reads a module's deuterocanonical books, when it has them
};

// Every plan, in the order `qdp plans` lists them.
const std::vector<PlanInfo>& PlanCatalogue();
// The plan of that name; null when there is none.
const PlanInfo* FindPlan(const std::string& name);

// The days of a plan for the outline, each day's text within byteCap bytes
// (VerseSize::bytes, summed). Returns false and says why in `error` when the
// outline lacks what the plan reads (no Psalms) or its days cannot be cut
// within the limit.
bool MakePlanDays(const PlanInfo& plan, const BibleOutline& outline, uint64_t byteCap, std::vector<PlanDay>& days,
                  std::string& error);

// The monthly Psalms and Proverbs of a day of the month (1 to 31): Proverbs
// d and the psalms d, d + 30, d + 60, d + 90 and d + 120 that exist, Psalm
// 119 halved between the 29th and the 30th.
Reading PsalmsAndProverbsOfDay(const BibleOutline& outline, int dayOfMonth);
