// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_text.h"

#include "packages/package_layout.h"

namespace {

// Only the two ends are looked at, so a run of chapters counts as well: 1:1 to the last verse of
// chapter 3 is whole, 1:1 to 2:12 is not.
bool WholeChapters(const BibleOutline& outline, const PlanPassage& passage) {
  return passage.first.verse == 1 && passage.last.verse == VerseCount(outline, passage.last.book, passage.last.chapter);
}

// The chapters and verses of a passage without the book: "1-3", "119:1-88".
std::string PassagePlace(const BibleOutline& outline, const PlanPassage& passage) {
  const PlanPassage& p = passage;
  const std::string first = std::to_string(p.first.chapter);
  if (WholeChapters(outline, p)) {
    return p.first.chapter == p.last.chapter ? first : first + "-" + std::to_string(p.last.chapter);
  }
  // One end at least lies inside a chapter here, so verses must be written: 1:18 to 2:12 gives
  // "1:18-2:12", 119:1 to 119:88 gives "119:1-88".
  const std::string start = first + ":" + std::to_string(p.first.verse);
  if (p.first.chapter != p.last.chapter) {
    return start + "-" + std::to_string(p.last.chapter) + ":" + std::to_string(p.last.verse);
  }
  return p.first.verse == p.last.verse ? start : start + "-" + std::to_string(p.last.verse);
}

// Never moves to another book: after a book's last verse it gives a chapter past the end, which
// sorts after passage.last and so ends the loop in AppendPassageText. A passage must therefore
// stay within one book.
VersePlace NextVerse(const BibleOutline& outline, VersePlace at) {
  if (at.verse < VerseCount(outline, at.book, at.chapter)) return {at.book, at.chapter, at.verse + 1};
  return {at.book, at.chapter + 1, 1};
}

// The heading of a passage's chapter: the chapter, or the part of it read.
void AppendChapterHeading(const BibleOutline& outline, const PlanPassage& passage, int chapter, std::string& out) {
  const PlanPassage& p = passage;
  // Only the passage's first and last chapters can be cut short; those between run from verse 1 to
  // their last verse. Matthew 1:18-2:12 gets the headings "Matthew 1:18-25" and "Matthew 2:1-12".
  const int first = chapter == p.first.chapter ? p.first.verse : 1;
  const int last = chapter == p.last.chapter ? p.last.verse : VerseCount(outline, p.first.book, chapter);
  out += ' ';
  out += HeadingCode;
  out += PassageName(outline, {{p.first.book, chapter, first}, {p.first.book, chapter, last}});
  out += ParagraphCode;
}

void AppendPassageText(const BibleOutline& outline, const PlanPassage& passage, const VerseTextOf& textOf,
                       const OpensParagraphAt& opensParagraph, std::string& out) {
  for (VersePlace at = passage.first; at <= passage.last; at = NextVerse(outline, at)) {
    // The first test gives a passage that begins in mid-chapter its heading too.
    const bool chapterStart = at == passage.first || at.verse == 1;
    if (chapterStart) AppendChapterHeading(outline, passage, at.chapter, out);
    out += ' ';
    // A heading already ends with a paragraph code, so a second one is not added after it.
    if (!chapterStart && opensParagraph(at)) out += ParagraphCode;
    out += VerseNumberCode;
    out += std::to_string(at.verse) + " " + textOf(at);
  }
}

}  // namespace

std::string PassageName(const BibleOutline& outline, const PlanPassage& passage) {
  return outline.books[size_t(passage.first.book)].name + " " + PassagePlace(outline, passage);
}

std::string ReadingName(const BibleOutline& outline, const Reading& reading) {
  std::string name;
  for (size_t i = 0; i < reading.size(); ++i) {
    // A bare number is clear only between whole chapters: after "119:1-88" a lone 3 could be taken
    // for a verse, so a part of a chapter on either side brings the book's name back.
    const bool sameBookChapters = i > 0 && reading[i].first.book == reading[i - 1].first.book &&
                                  WholeChapters(outline, reading[i]) && WholeChapters(outline, reading[i - 1]);
    if (i > 0) name += ", ";
    name += sameBookChapters ? PassagePlace(outline, reading[i]) : PassageName(outline, reading[i]);
  }
  return name;
}

std::string DayReferences(const BibleOutline& outline, const PlanDay& day) {
  // Exactly two readings are taken as morning and evening, in that order; a day without readings
  // gives an empty string.
  if (day.readings.size() == 2) {
    return "Morning: " + ReadingName(outline, day.readings[0]) + " / Evening: " + ReadingName(outline, day.readings[1]);
  }
  std::string references;
  for (const Reading& reading : day.readings) {
    references += (references.empty() ? "" : " / ") + ReadingName(outline, reading);
  }
  return references;
}

uint32_t VerseBytes(const VersePlace& place, size_t bookNameBytes, size_t textBytes, bool opensParagraph) {
  // " <V>3 text"; a heading " <H>Name 2<P>" before a chapter's first verse.
  const size_t verse = 3 + std::to_string(place.verse).size() + textBytes;
  // Must agree with what AppendPassageText writes. The 4 are two blanks and two codes: Ruth 2:1
  // with 50 bytes of text takes 54 for the verse and 9 for the heading, 63 in all.
  const size_t heading = 4 + bookNameBytes + std::to_string(place.chapter).size();
  return uint32_t(verse + (place.verse == 1 ? heading : opensParagraph ? 1 : 0));
}

std::string DayPassagesText(const BibleOutline& outline, const PlanDay& day, const VerseTextOf& textOf,
                            const OpensParagraphAt& opensParagraph) {
  std::string text;
  for (const Reading& reading : day.readings) {
    for (const PlanPassage& passage : reading) AppendPassageText(outline, passage, textOf, opensParagraph, text);
  }
  return text;
}
