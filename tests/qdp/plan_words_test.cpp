// SPDX-License-Identifier: GPL-2.0-or-later
// The words of made plans in each language: every plan named in every
// row, plan titles that the program still takes for reading plans, words
// the package's code page holds, and the title, description and day
// reference put together from them.
#include "plan_words.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "packages/package_layout.h"
#include "pm/cp850.h"

namespace {

// True when code page 850 holds every character of the UTF-8 text.
bool InCodePage850(const std::string& utf8) { return PmCp850ToUtf8(PmUtf8ToCp850(utf8).c_str()) == utf8; }

TEST(PlanWords, EveryRowNamesEveryPlanInWordsThePackageHolds) {
  ASSERT_EQ(LanguageTable().front().language, "en");
  for (const LanguageWords& row : LanguageTable()) {
    SCOPED_TRACE(std::string(row.language));
    for (const PlanInfo& plan : PlanCatalogue()) {
      SCOPED_TRACE(plan.name);
      const PlanWords& words = WordsOfPlan(row, plan);
      // The row's own entry, not the English one it falls back on.
      EXPECT_TRUE(std::any_of(std::begin(row.plans), std::end(row.plans),
                              [&](const PlanWords& own) { return &own == &words; }));
      EXPECT_EQ(std::string(words.plan), plan.name);
      // A plan must stay a reading plan for the program; a calendar must not become one.
      const std::string title = PmUtf8ToCp850(words.title);
      EXPECT_EQ(IsReadingPlanTitle(title), plan.kind == PlanKind::Plan) << title;
      // Room for the Bible's short name: " (RV1909)".
      EXPECT_LE(title.size() + 9, TitleFieldSize) << title;
      for (const char* text : {words.name, words.title, words.description}) {
        EXPECT_TRUE(InCodePage850(text)) << text;
        EXPECT_GT(std::string(text).size(), 0u);
      }
    }
    for (const char* text : {row.fromBible, row.day, row.of}) EXPECT_TRUE(InCodePage850(text)) << text;
  }
}

TEST(PlanWords, TheModulesLanguageChoosesTheRowEnglishOtherwise) {
  struct Case {
    const char* language;
    const char* row;
  };
  const Case cases[] = {{"es", "es"},    {"ES", "es"}, {"es-ES", "es"}, {"es_MX", "es"}, {"en", "en"},
                        {"en-US", "en"}, {"", "en"},   {"de", "en"},    {"esp", "en"},   {"-es", "en"}};
  for (const Case& c : cases) EXPECT_EQ(WordsOfLanguage(c.language).language, c.row) << c.language;
}

TEST(PlanWords, TheTitleNamesTheBibleWhenItFits) {
  const PlanWords& year = WordsOfPlan(WordsOfLanguage("en"), *FindPlan("year"));
  struct Case {
    const char* shortName;
    const char* title;
  };
  const Case cases[] = {
      {"KJV", "Through the Bible in a Year (KJV)"},
      {"RV1909", "Through the Bible in a Year (RV1909)"},
      // 27 + 13 = 40 bytes fit; one more does not.
      {"ABCDEFGHIJ", "Through the Bible in a Year (ABCDEFGHIJ)"},
      {"ABCDEFGHIJK", "Through the Bible in a Year"},
      {"", "Through the Bible in a Year"},
  };
  for (const Case& c : cases) EXPECT_EQ(MadeTitle(year, c.shortName), c.title) << c.shortName;
  EXPECT_EQ(MadeTitle(WordsOfPlan(WordsOfLanguage("es"), *FindPlan("psalms-proverbs")), "RV1909"),
            "Salmos y Proverbios del d\xA1"
            "a (RV1909)");
}

TEST(PlanWords, DescriptionAndDayInTheModulesLanguage) {
  const LanguageWords& english = WordsOfLanguage("en");
  const LanguageWords& spanish = WordsOfLanguage("es");
  EXPECT_EQ(MadeDescription(english, WordsOfPlan(english, *FindPlan("nt")), "King James Version (KJV)"),
            "New Testament, Psalms and Proverbs, from the King James Version (KJV). The New Testament, the Psalms "
            "and the Proverbs in 365 days, a part of each every day.");
  // The Bible's label is code page 850 already and is kept as it is.
  EXPECT_EQ(MadeDescription(spanish, WordsOfPlan(spanish, *FindPlan("year")), "Reina Valera 1909 (RV1909)"),
            "La Biblia en un a\xA4o, seg\xA3n la versi\xA2n Reina Valera 1909 (RV1909). Toda la Biblia en 365 "
            "d\xA1"
            "as, en el orden de sus libros, por cap\xA1tulos enteros, en d\xA1"
            "as de igual extensi\xA2n.");
  EXPECT_EQ(MadeDescription(english, WordsOfPlan(english, *FindPlan("year")), "Bibel \x84"),
            "The Bible in a Year, from the Bibel \x84. The whole Bible in 365 days, in the order of its books, "
            "whole chapters, days of even length.");
  EXPECT_EQ(DayOfPlan(english, 5, 365), "(day 5 of 365)");
  EXPECT_EQ(DayOfPlan(spanish, 365, 365),
            "(d\xA1"
            "a 365 de 365)");
}

}  // namespace
