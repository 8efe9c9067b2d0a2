// SPDX-License-Identifier: GPL-2.0-or-later
// The Bible texts of the installed SWORD modules, shared by Tomus and qdp:
// the Bible modules, references parsed by SWORD's verse key and checked
// against the module's versification, and verse texts as plain text
// (markup, notes and Strong's numbers stripped). Texts are UTF-8. The
// header names no SWORD type, so that code without SWORD can use its
// records; the functions need the scripture library, which links SWORD.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/scripture/modules.h"

// Every installed module of Biblical texts, in SWORD's order.
const std::vector<BibleModule>& BibleModules();

// The module a user names by its SWORD name or its abbreviation, letter case
// ignored; null when none is installed by that name.
const BibleModule* FindModule(const std::string& asked);
// The King James module when installed, else the first; null when there is
// no Bible module at all.
const BibleModule* DefaultModule();
// The first of SWORD's configuration files that is a fifo or a device,
// which SWORD would open and wait on for good; empty when there is none.
// While there is one, no module is read.
const std::string& BlockingConfiguration();

// What a user installs to get the module asked for ("apt install sword-text-kjv").
// While one of SWORD's configuration files (a module's .conf in mods.d) is a
// fifo or a device, which SWORD would wait on for good, no module is read,
// and this names that file instead.
std::string InstallAdvice(const std::string& asked);

// A verse by its place in the module's versification: testament (1 or 2),
// book within the testament, chapter and verse, all from 1.
struct VerseId {
  int testament = 0;
  int book = 0;
  int chapter = 0;
  int verse = 0;
  friend bool operator==(const VerseId&, const VerseId&) = default;
};

// A passage: one or more ranges (both ends included) and its written name,
// "Genesis 1", "Romans 8:28; Romans 12:1-2".
struct Passage {
  std::vector<std::pair<VerseId, VerseId>> ranges;
  std::string name;
};

// Parses a reference in the module's versification; false and why ("there
// is no book called \"Hezekiah\"", "Genesis has 50 chapters") when it names
// no passage of it. Books are named in English or in the module's language
// ("Juan 3:16" in a Spanish module); a list's parts are split by ';', or by
// ',' before a book ("Exodus 40, Leviticus 1-2"; "Romans 8:28, 30" is two
// verses of one chapter). The passage's name is in the module's language.
bool ParseReference(const BibleModule& module, const std::string& text, Passage* passage, std::string* reason);

struct Verse {
  VerseId id;
  std::string reference;  // "Genesis 1:1", in the module's language
  std::string text;
  bool opensParagraph = false;   // the module begins a paragraph with it
  bool closesParagraph = false;  // and ends one with it
};

// The verses of a passage, in order; at most limit of them.
std::vector<Verse> PassageVerses(const BibleModule& module, const Passage& passage, size_t limit = SIZE_MAX);
// The verses of the chapters that hold a passage, from its first chapter on
// (at most maxChapters chapters), for reading it in its setting.
std::vector<Verse> ChaptersAround(const BibleModule& module, const Passage& passage, int maxChapters);
// Whether a verse lies in the passage.
bool InPassage(const Passage& passage, const VerseId& id);
// Whether any of the verses has text. A module whose data is missing or
// damaged gives every verse empty; a module that leaves out a verse only
// that one.
bool AnyText(const std::vector<Verse>& verses);

// Whether the module's data can be read whole: its files there, every verse
// lying in them, no verse or block larger than the limits of module_data.h.
// When not, why, naming the module and the books that cannot be read ("the
// module engKJV2006eb is damaged: Exodus and 37 other books cannot be read
// (ot.bzz is cut short)"). A verse the translation leaves out is no damage.
// The module's files are checked once a program.
bool ModuleReadable(const BibleModule& module, std::string* reason);
// The same for the verses of a passage alone: only what they read is checked
// (a few of the module's blocks, where the whole module's are many).
bool PassageReadable(const BibleModule& module, const Passage& passage, std::string* reason);

// Walks every verse of the module in order (for building a search index).
void ForEachVerse(const BibleModule& module, const std::function<void(const Verse&)>& visit);

// The books of the module in order, by the names SWORD gives them in the
// module's language ("Génesis" in a Spanish module), with their chapters.
struct Book {
  int testament;
  int book;
  std::string name;
  int chapters = 0;
};
std::vector<Book> BooksOf(const BibleModule& module);
// The books of the module's Old Testament outside the 39 of the Hebrew
// canon (the Deuterocanon and the Apocrypha: Tobit, 2 Esdras ...) that
// hold text (at the start of a chapter), in order. A versification that names such
// books for a module that has no text for them gives none.
std::vector<Book> DeuterocanonicalBooks(const BibleModule& module);
// The book a user names ("Rom", "1 Cor", "Song of Solomon"); false when the
// text names no book of the module.
bool FindBook(const BibleModule& module, const std::string& text, Book* book);

// The words of every verse of a chapter (verseWords[0] for verse 1), for
// balancing readings by length; a word is a run of letters or digits
// between blanks.
struct ChapterWords {
  int testament;
  int book;
  int chapter;
  std::vector<int> verseWords;
};
// Every chapter of the module in order, from one walk over its verses.
std::vector<ChapterWords> ChapterWordCounts(const BibleModule& module);

// What identifies the module's present data: its name, version and the size
// and time of its data files. A changed module gives another signature.
std::string ModuleSignature(const BibleModule& module);

// An entry of the module's configuration ("Version", "AbsoluteDataPath",
// "Lang"); empty when the module has none.
std::string ModuleEntry(const BibleModule& module, const std::string& key);

// Every place SWORD looks for its configuration and module list, and every
// module configuration file in the module folders among them: a change to
// any of them can change what SWORD finds.
std::vector<std::string> SwordConfigurationPaths();
