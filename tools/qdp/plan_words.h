// SPDX-License-Identifier: GPL-2.0-or-later
// The words a made plan adds to the module's text (its name, title and
// description, "(day 5 of 365)"), in the module's language where the table
// has it, else in English. One row a language: a language is added by
// adding a row. The words are UTF-8 here and must all lie in code page 850,
// which the package holds.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "plan_catalogue.h"

// One plan in one language.
struct PlanWords {
  const char* plan;  // the plan's id in the catalogue, "year-two"
  const char* name;  // "The Bible in a Year, Morning and Evening"
  // The package's title, at most 40 bytes with room for the Bible's short
  // name. The program knows a reading plan by a title that begins with
  // "Through the Bible", so a plan's title begins so in every language; a
  // calendar's title is free.
  const char* title;
  const char* description;  // what the plan reads, one sentence
};

constexpr size_t PlanWordsCount = 4;

struct LanguageWords {
  std::string_view language;  // the module's language code ("es"), without a region
  const char* fromBible;      // joins the plan's name and the Bible's: "The Bible in a Year, from the KJV"
  const char* day;            // "(day 5 of 365)": the word before the day's number
  const char* of;             // and the word before the number of days
  PlanWords plans[PlanWordsCount];
};

// Every row of the table, English first.
std::span<const LanguageWords> LanguageTable();

// The row of a module's language ("es", "es-ES", "es_MX"), letter case
// ignored; the English row when the table has none.
const LanguageWords& WordsOfLanguage(std::string_view language);

// The plan's words in that row; the English ones when the row lacks the plan.
const PlanWords& WordsOfPlan(const LanguageWords& words, const PlanInfo& plan);

// The title of a plan made from a Bible, in code page 850: "Through the
// Bible in a Year (RV1909)", the Bible's short name (code page 850) left
// out when the title would not fit the package's 40 bytes with it.
std::string MadeTitle(const PlanWords& plan, const std::string& bibleShortName);

// The package's description, in code page 850: which plan, from which Bible
// (its label, in code page 850), and what it reads: "The Bible in a Year,
// from the King James Version (KJV). The whole Bible in 365 days, ...".
std::string MadeDescription(const LanguageWords& words, const PlanWords& plan, const std::string& bibleLabel);

// The reference of a plan's day, in code page 850: "(day 5 of 365)", "(día 5 de 365)".
std::string DayOfPlan(const LanguageWords& words, size_t day, size_t days);
