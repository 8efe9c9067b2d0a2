// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_words.h"

#include <cctype>

#include "format_message.h"
#include "packages/package_layout.h"
#include "pm/cp850.h"

namespace {

// The English row must stay first, as both lookups below fall back on Table[0]. Language codes are
// in lower case without a region, the form LanguageCode gives, and each plan's first word must
// equal its name in the catalogue.
constexpr LanguageWords Table[] = {
    {"en",
     "from the",
     "day",
     "of",
     {{"year", "The Bible in a Year", "Through the Bible in a Year",
       "The whole Bible in 365 days, in the order of its books, whole chapters, days of even length."},
      {"year-two", "The Bible in a Year, Morning and Evening", "Through the Bible, Two a Day",
       "The whole Bible in 365 days: the Old Testament in the mornings, the New Testament and the Psalms in the "
       "evenings."},
      {"nt", "New Testament, Psalms and Proverbs", "Through the Bible: NT, Ps, Prov",
       "The New Testament, the Psalms and the Proverbs in 365 days, a part of each every day."},
      {"psalms-proverbs", "Psalms and Proverbs for the Day", "Psalms and Proverbs for the Day",
       "Every month by the calendar: on day d, five psalms (d, d+30, d+60, d+90, d+120) and Proverbs d."}}},
    {"es",
     "según la versión",
     "día",
     "de",
     {{"year", "La Biblia en un año", "Through the Bible in a Year",
       "Toda la Biblia en 365 días, en el orden de sus libros, por capítulos enteros, en días de igual extensión."},
      {"year-two", "La Biblia en un año, mañana y noche", "Through the Bible, Two a Day",
       "Toda la Biblia en 365 días: el Antiguo Testamento por la mañana, el Nuevo Testamento y los Salmos por la "
       "noche."},
      {"nt", "Nuevo Testamento, Salmos y Proverbios", "Through the Bible: NT, Ps, Prov",
       "El Nuevo Testamento, los Salmos y los Proverbios en 365 días, una parte de cada uno cada día."},
      {"psalms-proverbs", "Salmos y Proverbios del día", "Salmos y Proverbios del día",
       "Cada mes según el calendario: el día d, cinco salmos (d, d+30, d+60, d+90, d+120) y Proverbios d."}}},
};

// "es" of "es", "ES-es" or "es_MX", in lower case.
std::string LanguageCode(std::string_view language) {
  // Without a "-" or "_" the search gives npos and the whole string is kept. The cast is needed
  // because tolower is undefined for negative char values.
  std::string code;
  for (char c : language.substr(0, language.find_first_of("-_"))) {
    code += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

}  // namespace

std::span<const LanguageWords> LanguageTable() { return Table; }

// A language without a row, such as "fr", gets the English words, so callers need no check of
// their own.
const LanguageWords& WordsOfLanguage(std::string_view language) {
  const std::string code = LanguageCode(language);
  for (const LanguageWords& words : Table) {
    if (words.language == code) return words;
  }
  return Table[0];
}

// The language's own row is searched first, then the English one, so a plan not yet translated
// still gets words. Both rows are static, so the reference stays valid.
const PlanWords& WordsOfPlan(const LanguageWords& words, const PlanInfo& plan) {
  for (const LanguageWords* row : {&words, &Table[0]}) {
    for (const PlanWords& planWords : row->plans) {
      // The string_view makes this compare characters, not pointers.
      if (std::string_view(planWords.plan) == plan.name) return planWords;
    }
  }
  // The English row names every plan of the catalogue.
  return Table[0].plans[0];
}

// Lengths are measured after the conversion, when an accented letter takes one byte instead of
// two. The Bible's name adds its own length and 3: a title of 27 bytes with "KJV" needs 33. If
// that is too long the name is dropped whole, not cut; the title alone is not measured, so those
// in the table must fit by themselves.
std::string MadeTitle(const PlanWords& plan, const std::string& bibleShortName) {
  const std::string title = PmUtf8ToCp850(plan.title);
  const std::string named = title + " (" + bibleShortName + ")";
  return !bibleShortName.empty() && named.size() <= TitleFieldSize ? named : title;
}

// Only the table's words are converted; bibleLabel is joined as it comes, so it must already be in
// code page 850.
std::string MadeDescription(const LanguageWords& words, const PlanWords& plan, const std::string& bibleLabel) {
  return PmUtf8ToCp850(std::string(plan.name) + ", " + words.fromBible + " ") + bibleLabel + ". " +
         PmUtf8ToCp850(plan.description);
}

// Gives "(day 12 of 365)" or "(día 12 de 365)"; the day is printed as passed, so it must already
// count from 1.
std::string DayOfPlan(const LanguageWords& words, size_t day, size_t days) {
  return PmUtf8ToCp850(FormatMessage("(%s %zu %s %zu)", words.day, day, words.of, days));
}
