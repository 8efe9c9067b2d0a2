// SPDX-License-Identifier: GPL-2.0-or-later
// Which entry each link command uses and which reference it cuts out of
// it, over EntryLists built here.
#include "links/reference_extraction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "links/links_fixture.h"
#include "packages/entry_list.h"
#include "resources/ids.h"

namespace {

// One row of the table test. Its readings become the EntryList, the command is run on that list,
// and both the result and the buffer are compared. Rows that fail expect an empty string, so a
// failing extraction must still empty the buffer.
struct ExtractionCase {
  const char* name;
  USHORT command;
  // Order matters here: where several entries could serve a command, the row checks that the first
  // suitable one is used.
  std::vector<Reading> readings;
  ExtractionResult result;
  const char* reference;  // what the buffer holds afterwards
};

// The plan is recognised by how its title starts, so this longer title matches while "My Through
// the Bible" in the table does not.
const char* const Plan = "Through the Bible in a Year";
// One text serves both plan commands. The morning part "Genesis 1-2" is cut at its hyphen to
// "Genesis 1", and the evening part "Matthew 1" runs to the end of the text.
const char* const PlanText = "Morning: Genesis 1-2 / Evening: Matthew 1";
const char* const Quiz = "Daily Bible Quiz";
const char* const Kjv = "King James Version";
// One character short of TextPieceSize leaves room for the terminator. Rows append "Evening: ..."
// to it and expect the label not to be found, because only the first piece is searched. It must be
// defined above the tables that copy it, since objects in one source file are initialised in
// order.
const std::string NoLabel(TextPieceSize - 1, 'x');  // fills a first piece without a label

// The cuts run in a fixed order: last comma first, then last hyphen. "Gen 1:1-3, 5-7" becomes "Gen
// 1:1-3" and then "Gen 1:1"; the other order would stop at "Gen 1:1-3". Only the last comma
// counts: the long Matthew list is first cut to 39 characters, which end in ", " after "Matthew
// 5:5", and the comma cut then removes just that tail. When the cuts use up everything, as with
// "(-3, 4)", the result is still ReferenceFound with an empty string.
const ExtractionCase Cases[] = {
    // Morning and evening readings of the plan.
    {"MorningCutAtItsHyphen", 5210, {{Plan, PlanText, ""}}, ReferenceFound, "Genesis 1"},
    {"EveningRunsToTheEnd", 5220, {{Plan, PlanText, ""}}, ReferenceFound, "Matthew 1"},
    {"EveningKeepsTrailingBlanks",
     5220,
     {{Plan, "Morning: Gen 1 / Evening: Mark 2  ", ""}},
     ReferenceFound,
     "Mark 2  "},
    {"BlanksAfterTheLabelSkipped",
     5210,
     {{Plan, "Morning:    Psalm 1   / Evening: Mark 2", ""}},
     ReferenceFound,
     "Psalm 1"},
    {"MorningWithoutSlashRunsToTheEnd", 5210, {{Plan, "Morning: Genesis 3  ", ""}}, ReferenceFound, "Genesis 3"},
    {"NoBlankAfterTheLabelStartsRightAfterIt", 5220, {{Plan, "Evening:Matthew", ""}}, ReferenceFound, "Matthew"},
    {"EmptyMorningReading", 5210, {{Plan, "Morning: / Evening: Mark 2", ""}}, ReferenceUnparsable, ""},
    {"LabelAtTheEndOfThePiece", 5220, {{Plan, "Morning: Gen 1 / Evening:", ""}}, ReferenceUnparsable, ""},
    {"OnlyTheOtherLabel", 5210, {{Plan, "Evening: Matthew 1", ""}}, ReferenceUnparsable, ""},
    {"LabelOnlyInTheSecondPiece", 5220, {{Plan, NoLabel + "Evening: Matthew 1", ""}}, ReferenceUnparsable, ""},
    {"PlanTitleMustStartTheTitle", 5210, {{"My Through the Bible", PlanText, ""}}, PackageMissing, ""},
    {"FirstPlanEntryIsUsed",
     5210,
     {{Kjv, "Morning: Job 1 / x", "- John 1:1"},
      {"Through the Bible", "Morning: Exodus 1 / x", ""},
      {"Through the Bible 2", "Morning: Leviticus 1 / x", ""}},
     ReferenceFound,
     "Exodus 1"},
    // Plans without labels: the morning reading is where the day's reading
    // starts, the first passage its references name; there is no evening.
    {"UnlabelledStartsAtTheFirstChapter", 5210, {{Plan, "Genesis 1-3", "(day 1 of 365)"}}, ReferenceFound, "Genesis 1"},
    {"UnlabelledSingleChapter", 5210, {{Plan, "Obadiah 1", ""}}, ReferenceFound, "Obadiah 1"},
    {"UnlabelledAcrossBooks", 5210, {{Plan, "Exodus 40, Leviticus 1-2", ""}}, ReferenceFound, "Exodus 40"},
    {"UnlabelledSeveralRunsOfVerses",
     5210,
     {{Plan, "Matthew 2:1-19, Psalms 2:1-7, Proverbs 1:5-6", ""}},
     ReferenceFound,
     "Matthew 2:1"},
    {"UnlabelledChaptersOfOneBook",
     5210,
     {{Plan, "Psalms 1, 31, 61, 91, 121, Proverbs 1", ""}},
     ReferenceFound,
     "Psalms 1"},
    {"UnlabelledNumberedBook",
     5210,
     {{Plan, "  I Corinthians 14-16; II Corinthians 1", ""}},
     ReferenceFound,
     "I Corinthians 14"},
    {"UnlabelledWithItsTextInTheSamePiece",
     5210,
     {{Plan, "Genesis 1-3 [Genesis 1-3] 1:1 In the beginning God created the heaven", ""}},
     ReferenceFound,
     "Genesis 1"},
    {"TextOpeningWithItsHeading",
     5210,
     {{Plan, "[Titus 1-3] 1:1 Paul, a servant of God, and an apostle", ""}},
     ReferenceFound,
     "Titus 1"},
    {"HeadingWithBlanksInside", 5210, {{Plan, " [ Jude 1 ] 1:1 Jude, the servant", ""}}, ReferenceFound, "Jude 1"},
    {"HeadingNeverClosed", 5210, {{Plan, "[Ruth 1-4", ""}}, ReferenceFound, "Ruth 1"},
    {"UnlabelledWordsWithoutChapter", 5210, {{Plan, "Read on where you left off", ""}}, ReferenceUnparsable, ""},
    {"UnlabelledBlanksOnly", 5210, {{Plan, "   ", ""}}, ReferenceUnparsable, ""},
    {"UnlabelledHasNoEvening", 5220, {{Plan, "Genesis 1-3", "(day 1 of 365)"}}, ReferenceUnparsable, ""},
    // Several plans: the morning reading of the first; the evening reading
    // of the first that has one.
    {"MorningOfTheFirstPlan",
     5210,
     {{Plan, "Genesis 1-3", ""}, {"Through the Bible: Two", PlanText, ""}},
     ReferenceFound,
     "Genesis 1"},
    {"EveningOfTheFirstPlanThatHasOne",
     5220,
     {{Kjv, "x", "- John 1:1"},
      {Plan, "Genesis 1-3", ""},
      {"Through the Bible: Two", PlanText, ""},
      {"Through the Bible: Three", "Morning: Job 1 / Evening: Mark 2", ""}},
     ReferenceFound,
     "Matthew 1"},
    {"EveningLabelOfAnotherPackageIgnored",
     5220,
     {{Plan, "Genesis 1-3", ""}, {"Evening Psalm", "Evening: Psalm 4", ""}},
     ReferenceUnparsable,
     ""},
    // The quiz answer.
    {"QuizCommaCut", 5230, {{Quiz, "Who spoke?", "Moses (John 3:16, 17)"}}, ReferenceFound, "John 3:16"},
    {"QuizBlanksAfterParenthesisKept", 5230, {{Quiz, "?", "( John 3:16 )"}}, ReferenceFound, " John 3:16"},
    {"QuizWithoutClosingParenthesis", 5230, {{Quiz, "?", "Moses (Exodus 3:14  "}}, ReferenceFound, "Exodus 3:14"},
    {"QuizEmptyParentheses", 5230, {{Quiz, "?", "Moses ()"}}, ReferenceFound, ""},
    {"QuizBlanksOnlyInParentheses", 5230, {{Quiz, "?", "Moses (  )"}}, ReferenceFound, ""},
    {"QuizCutsLeaveNothing", 5230, {{Quiz, "?", "Moses (-3, 4)"}}, ReferenceFound, ""},
    {"QuizWithoutParenthesis", 5230, {{Quiz, "?", "Moses"}}, ReferenceUnparsable, ""},
    {"QuizTitleAnywhereInTheTitle", 5230, {{"The Bible Quiz Book", "?", "(Ruth 1:16)"}}, ReferenceFound, "Ruth 1:16"},
    {"QuizTitleInOtherCase", 5230, {{"Daily bible quiz", "?", "(Ruth 1:16)"}}, PackageMissing, ""},
    // The verse of the day.
    {"VerseCutAtLastHyphen", 5240, {{Kjv, "For we know", "- Romans 8:28-30"}}, ReferenceFound, "Romans 8:28"},
    {"VerseCommaFirstThenHyphen", 5240, {{Kjv, "x", "- Gen 1:1-3, 5-7"}}, ReferenceFound, "Gen 1:1"},
    {"VerseWithoutCommaOrHyphenUnchanged", 5240, {{Kjv, "x", "- John 3:16"}}, ReferenceFound, "John 3:16"},
    {"VerseTrailingBlanksDropped", 5240, {{"Living Bible", "x", "- Psalm 23   "}}, ReferenceFound, "Psalm 23"},
    {"VerseEndingWithItsHyphen", 5240, {{Kjv, "x", "John 3:16 -"}}, ReferenceUnparsable, ""},
    {"VerseOfBlanksOnly", 5240, {{Kjv, "x", "-    "}}, ReferenceUnparsable, ""},
    {"VerseCutAtItsOnlyHyphenLeavesNothing", 5240, {{Kjv, "x", "- -3"}}, ReferenceFound, ""},
    {"VerseWithoutHyphen", 5240, {{Kjv, "x", "Romans 8:28"}}, ReferenceUnparsable, ""},
    {"VerseFirstTranslationEntryInListOrder",
     5240,
     {{"Daily Psalm", "x", "- Psalm 1"},
      {"New King James Version", "x", "- Mark 1:1"},
      {"New International Version", "x", "- Luke 1:1"}},
     ReferenceFound,
     "Mark 1:1"},
    {"VerseWithoutTranslation", 5240, {{"Daily Psalm", "x", "- Psalm 1"}}, PackageMissing, ""},
    {"AmplifiedBible", 5240, {{"The Amplified Bible", "x", "- Acts 2:38"}}, ReferenceFound, "Acts 2:38"},
    {"NewAmericanStandard", 5240, {{"New American Standard Bible", "x", "- Acts 1:8"}}, ReferenceFound, "Acts 1:8"},
    // Long references are cut to 39 characters before the comma and hyphen cuts.
    {"LongReferenceCutTo39",
     5240,
     {{Kjv, "x", "- Song of Solomon 2 and First Corinthians 13"}},
     ReferenceFound,
     "Song of Solomon 2 and First Corinthians"},
    {"LongReferenceCutThenCommaCut",
     5240,
     {{Kjv, "x", "- Matthew 5:3, Matthew 5:4, Matthew 5:5, Matthew 5:6"}},
     ReferenceFound,
     "Matthew 5:3, Matthew 5:4, Matthew 5:5"},
    // No entries at all.
    {"EmptyListMorning", 5210, {}, PackageMissing, ""},
    {"EmptyListQuiz", 5230, {}, PackageMissing, ""},
    {"EmptyListVerse", 5240, {}, PackageMissing, ""},
    {"NotALinkCommand", 5400, {{Kjv, "x", "- John 1:1"}}, PackageMissing, ""},
};

// TearDown also runs when an ASSERT ends a test early, so the entries a test leaves in the global
// EntryList do not reach the next one.
class ReferenceExtraction : public ::testing::Test {
 protected:
  void TearDown() override { FreeEntryList(); }
};

TEST_F(ReferenceExtraction, EachCommandCutsItsReference) {
  for (const ExtractionCase& row : Cases) {
    // Adds the row's name to a failure message, which would otherwise point only at a line shared
    // by the whole table.
    SCOPED_TRACE(row.name);
    UseReadings(row.readings);
    char reference[ReferenceBufferSize];
    // With no zero byte left in the buffer, the string comparison below passes only if
    // ExtractReference writes the terminator itself, on the failing paths too.
    std::memset(reference, 'z', sizeof reference);
    // EXPECT rather than ASSERT lets the remaining rows run after one fails.
    EXPECT_EQ(ExtractReference(row.command, EntryList, reference), row.result);
    EXPECT_STREQ(reference, row.reference);
    // The last byte of the buffer is always its terminator.
    EXPECT_EQ(reference[ReferenceBufferSize - 1], '\0');
  }
}

// A made plan with its text: the references stand alone in the first
// piece, the passages in the pieces after it.
TEST_F(ReferenceExtraction, MadePlanWithTextStartsAtItsReferences) {
  PackageEntry* entry = NewEntry(Plan, "Genesis 1-3", '~', "(day 1 of 365)");
  // The second piece is linked by hand so that the split falls exactly between references and
  // passages. It belongs to the entry from here on; nothing in this test deletes it.
  entry->FirstPiece.Next = new TextPiece{" [Genesis 1-3] 1:1 In the beginning God created the heaven", nullptr};
  UseEntries({entry});
  char reference[ReferenceBufferSize];
  // "Genesis 1-3" has no label, so the morning reading is its first passage, "Genesis 1".
  EXPECT_EQ(ExtractReference(CmdMorningReading, EntryList, reference), ReferenceFound);
  EXPECT_STREQ(reference, "Genesis 1");
  // Without an evening label the same entry gives no evening reading, and EveningReadingMissing
  // has to agree with that.
  EXPECT_EQ(ExtractReference(CmdEveningReading, EntryList, reference), ReferenceUnparsable);
  EXPECT_TRUE(EveningReadingMissing(EntryList));
}

// Missing is true only if at least one plan is shown and none of them has an evening label in its
// first piece. With no plan at all the answer is false, because nothing is there to lack an
// evening.
TEST_F(ReferenceExtraction, EveningIsMissingOnlyWhenNoShownPlanHasOne) {
  struct Row {
    const char* name;
    std::vector<Reading> readings;
    bool missing;
  };
  const Row rows[] = {
      {"NothingShown", {}, false},
      {"NoPlanShown", {{Kjv, "x", "- John 1:1"}}, false},
      {"LabelledPlan", {{Plan, PlanText, ""}}, false},
      {"MorningOnlyLabel", {{Plan, "Morning: Genesis 1-2", ""}}, true},
      {"UnlabelledPlan", {{Plan, "Genesis 1-3", ""}}, true},
      {"UnlabelledThenLabelled", {{Plan, "Genesis 1-3", ""}, {"Through the Bible: Two", PlanText, ""}}, false},
      {"LabelOnlyInTheSecondPiece", {{Plan, NoLabel + "Evening: Matthew 1", ""}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UseReadings(row.readings);
    EXPECT_EQ(EveningReadingMissing(EntryList), row.missing);
  }
}

// Fills both fields to their last byte without a terminator, so code that treats them as ordinary
// C strings would read on into whatever follows.
TEST_F(ReferenceExtraction, UnterminatedFieldsAreReadWithinTheirWidth) {
  PackageEntry* entry = NewEntry(Kjv, "x", '-', "");
  std::memset(entry->Reference, 'A', ReferenceSize);
  // The dash and blank are put back after the fill because the verse reference is taken from
  // behind its hyphen.
  entry->Reference[0] = '-';
  entry->Reference[1] = ' ';
  // The fill starts right behind the translation's name, so the title is still recognised although
  // it has no terminator.
  std::memset(entry->Title + std::strlen(Kjv), 'T', TitleSize - std::strlen(Kjv));
  UseEntries({entry});
  char reference[ReferenceBufferSize];
  EXPECT_EQ(ExtractReference(CmdDailyVerse, EntryList, reference), ReferenceFound);
  // The rest of the field is all 'A', with no comma or hyphen to cut at, so only the limit of 39
  // characters shortens the result.
  EXPECT_EQ(std::string(reference), std::string(39, 'A'));
}

// The text depends on command and result together, the caption on the result alone.
struct MessageCase {
  const char* name;
  USHORT command;
  ExtractionResult result;
  const char* text;
  const char* caption;
};

// Morning and evening share this text, since both need the same package.
const char* const EnablePlan = "First, you must enable the \"Through the Bible\" package.";

const MessageCase Messages[] = {
    {"MorningWithoutPlan", 5210, PackageMissing, EnablePlan, "Unable to Comply"},
    {"EveningWithoutPlan", 5220, PackageMissing, EnablePlan, "Unable to Comply"},
    {"QuizWithoutQuiz", 5230, PackageMissing, "First, you must enable the \"Daily Bible Quiz\" package.",
     "Unable to Comply"},
    {"VerseWithoutTranslation", 5240, PackageMissing,
     "In order to pull up today's verse in your concordance, Quillday needs one of the following packages enabled: "
     "KJV, NIV, NASB, NKJV, TLB, or AMP",
     "Unable to Comply"},
    {"UnparsableMorning", 5210, ReferenceUnparsable, "Unable to parse Scripture reference.", "Unknown Format"},
    {"UnparsableQuiz", 5230, ReferenceUnparsable, "Unable to parse Scripture reference.", "Unknown Format"},
    {"UnparsableVerse", 5240, ReferenceUnparsable, "Unable to parse Scripture reference.", "Unknown Format"},
};

// Both functions work from the command and result values alone, so no EntryList is built here.
TEST_F(ReferenceExtraction, FailuresHaveTheirMessages) {
  for (const MessageCase& row : Messages) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(ExtractionMessage(row.command, row.result), row.text);
    EXPECT_STREQ(ExtractionCaption(row.result), row.caption);
  }
}

struct ListCase {
  const char* name;
  Reading reading;
  // Day 0 is used for plans too, so zero must not be taken to mean "no plan".
  SHORT planDay;  // -1: not a plan's reading
  // An empty string means ReadingReferences must return false. Null marks the long list, which is
  // checked by its properties instead of its exact text.
  const char* list;
};

// The size is tested before each addition, so the list stops at the first length of 300 or more:
// nine entries of 10 characters and twenty of 11 give 310, ending with "Psalms 29; ". It has to
// stand above Lists, which copies it during initialisation.
const std::string LongList = [] {
  std::string list;
  for (int chapter = 1; list.size() < 300; ++chapter) list += "Psalms " + std::to_string(chapter) + "; ";
  return list;
}();

// Unlike the link commands, these lists keep whole ranges: the plan text gives "Genesis 1-2;
// Matthew 1", not "Genesis 1". The slash between the parts becomes "; ", labels and quotes go, and
// runs of blanks shrink to one. A plan is recognised by its PlanDay, so "A Year in the Word" is
// split like the others.
const ListCase Lists[] = {
    {"PlanPartsJoinedAsAList", {Plan, PlanText, "(day 1 of 365)"}, 0, "Genesis 1-2; Matthew 1"},
    {"PlanListKeptWhole",
     {"Through the Bible: NT", "Matthew 1:1-25, Psalms 1, Proverbs 1:1-6", ""},
     4,
     "Matthew 1:1-25, Psalms 1, Proverbs 1:1-6"},
    {"PlanTextAfterItsReferencesLeftOut",
     {Plan, "Genesis 1-3 [Genesis 1-3] 1:1 In the beginning God created", ""},
     0,
     "Genesis 1-3"},
    {"PlanKnownByItsDayWhateverItsTitle",
     {"A Year in the Word", "Morning: Job 1 / Evening: Mark 2", ""},
     9,
     "Job 1; Mark 2"},
    {"QuotesAndBlankRunsLeftOut", {Plan, "Morning:  \"Ruth 1\"   /   Evening:  Acts  2 ", ""}, 3, "Ruth 1; Acts 2"},
    {"VerseWithoutItsDash", {Kjv, "For God so loved", "- John 3:16-17", '-'}, -1, "John 3:16-17"},
    {"QuizAnswerBetweenParentheses", {Quiz, "Who?", "burden (Matthew 11:30)", '\\'}, -1, "Matthew 11:30"},
    {"PlainReference", {"Proverbs", "Trust in the LORD", "Proverbs 3:5-6", '|'}, -1, "Proverbs 3:5-6"},
    {"NoReference", {"Thought", "Be still.", "", '\0'}, -1, ""},
    {"OnlySeparatorsAndBlanks", {Plan, "Morning: / Evening: ;", ""}, 0, ""},
    {"LongListCut", {"Through the Bible: Psalms", LongList, ""}, 0, nullptr},
};

TEST_F(ReferenceExtraction, AReadingSendsAllItsReferencesAsOneList) {
  for (const ListCase& row : Lists) {
    SCOPED_TRACE(row.name);
    // Built directly instead of through UseReadings, because PlanDay has to be set and the entry's
    // pointer is needed for the call.
    PackageEntry* entry = NewEntry(row.reading.title, row.reading.text, row.reading.marker, row.reading.reference);
    entry->PlanDay = row.planDay;
    // ReadingReferences takes the entry itself; putting it in the EntryList lets TearDown release
    // it.
    UseEntries({entry});
    char list[ReadingReferencesSize];
    std::memset(list, 'z', sizeof list);
    const bool found = ReadingReferences(entry, list);
    if (row.list == nullptr) {
      // Cut within the buffer, never ending in a separator or a blank.
      ASSERT_TRUE(found);
      EXPECT_LE(std::strlen(list), ReadingReferencesSize - 1);
      // Two whole items of 10 characters each, showing that the cut takes from the end of the list
      // and not from its start.
      EXPECT_EQ(std::string(list).substr(0, 20), "Psalms 1; Psalms 2; ");
      // A cut can fall just behind "; ", so both the blank and the semicolon have to be trimmed.
      // Indexing with the length minus one needs a list that is not empty, which is why found is
      // asserted first.
      EXPECT_NE(list[std::strlen(list) - 1], ' ');
      EXPECT_NE(list[std::strlen(list) - 1], ';');
      // Skips the comparisons below, which would read through the null row.list.
      continue;
    }
    // The return value and the buffer must agree: true exactly when some reference is expected.
    EXPECT_EQ(found, row.list[0] != '\0');
    EXPECT_STREQ(list, row.list);
  }
  // A null entry is allowed. It gives false, and the "z" placed here shows that the buffer is
  // emptied rather than left alone.
  char list[ReadingReferencesSize] = "z";
  EXPECT_FALSE(ReadingReferences(nullptr, list));
  EXPECT_STREQ(list, "");
}

}  // namespace
