// SPDX-License-Identifier: GPL-2.0-or-later
// A search answered from the cache alone: the record of the installed
// modules names the module and where its data lies, and the index kept for
// it holds every verse's reference and text, so nothing of SWORD is opened.
#pragma once

#include "tools/tomus/options.h"
#include "tools/tomus/word_index.h"

// The query the search options ask for (words folded as the index keeps them).
SearchQuery QueryOf(const Options& options);
// Prints the verses the query finds, one a line ("Genesis 5:21 And
// Enoch..."), then their count; returns the exit status (1: none found).
int PrintSearch(const WordIndex& index, const SearchQuery& query);

// Answers a --search from the cache when the record of the installed
// modules is current and the module's index matches its data as it is now;
// false, with nothing printed, when SWORD has to be asked (then the full
// command runs, which also brings the cache up to date).
bool SearchFromCache(const Options& options, int* status);
