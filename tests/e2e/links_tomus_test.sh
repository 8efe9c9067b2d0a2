#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# How Tomus reads references through SWORD: book names and abbreviations,
# chapters, verses, ranges and lists, and the reasons it gives for what it
# cannot show ("tomus --show", which prints the passage one verse a line,
# each beginning with its reference).
# usage: links_tomus_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
tomus=$(cd "$1" && pwd)/tools/tomus/tomus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# reference_of LINE: "Genesis 1:1 In the beginning" gives "Genesis 1:1".
reference_of() { sed -E 's/^(([1-3I]+ )?[A-Za-z ]*[A-Za-z] [0-9]+:[0-9]+) .*/\1/' <<< "$1"; }

# Each row: a reference | the first verse printed | the last | how many verses.
while IFS='|' read -r reference first last count; do
  output=$("$tomus" --show "$reference" 2>&1) || { fail "$reference: $output"; continue; }
  got_first=$(reference_of "$(head -1 <<< "$output")")
  got_last=$(reference_of "$(tail -1 <<< "$output")")
  got_count=$(wc -l <<< "$output")
  [ "$got_first|$got_last|$got_count" = "$first|$last|$count" ] ||
    fail "$reference: got $got_first|$got_last|$got_count, want $first|$last|$count"
done <<'EOF_ROWS'
Genesis 1|Genesis 1:1|Genesis 1:31|31
Genesis|Genesis 1:1|Genesis 1:31|31
Gen 1:1-3|Genesis 1:1|Genesis 1:3|3
  gen 1:1  |Genesis 1:1|Genesis 1:1|1
Ex 20:3|Exodus 20:3|Exodus 20:3|1
Lev 19:18|Leviticus 19:18|Leviticus 19:18|1
Deut 6:4-5|Deuteronomy 6:4|Deuteronomy 6:5|2
Ps 23|Psalms 23:1|Psalms 23:6|6
Psalm 119:176|Psalms 119:176|Psalms 119:176|1
Prov 3:5|Proverbs 3:5|Proverbs 3:5|1
Isa 53:5|Isaiah 53:5|Isaiah 53:5|1
Matt 5:3|Matthew 5:3|Matthew 5:3|1
Mk 1:1|Mark 1:1|Mark 1:1|1
Lk 2:14|Luke 2:14|Luke 2:14|1
Jn 3:16|John 3:16|John 3:16|1
John 3.16|John 3:16|John 3:16|1
Rom 8:28 - 30|Romans 8:28|Romans 8:30|3
Rom 8:28; 12:1-2|Romans 8:28|Romans 12:2|3
1 Cor 13:4-7|I Corinthians 13:4|I Corinthians 13:7|4
1Cor 13:13|I Corinthians 13:13|I Corinthians 13:13|1
I Corinthians 1:1|I Corinthians 1:1|I Corinthians 1:1|1
Second Timothy 3:16|II Timothy 3:16|II Timothy 3:16|1
III John 2|III John 1:2|III John 1:2|1
Jude 3|Jude 1:3|Jude 1:3|1
Jude 1|Jude 1:1|Jude 1:25|25
Jude|Jude 1:1|Jude 1:25|25
Song of Solomon 2:1|Song of Solomon 2:1|Song of Solomon 2:1|1
Rev 22:21|Revelation of John 22:21|Revelation of John 22:21|1
Gen 1:31-2:2|Genesis 1:31|Genesis 2:2|3
Gen 1-2|Genesis 1:1|Genesis 2:25|56
Gen 1:1, 3|Genesis 1:1|Genesis 1:3|2
Genes 50:26|Genesis 50:26|Genesis 50:26|1
Mal 4:6-Matt 1:2|Malachi 4:6|Matthew 1:2|3
EOF_ROWS

# Each row: a reference | what Tomus says. SWORD alone would read many of
# these as some other passage (Gen 51 as Exodus 1, 3:16 as a verse of the
# book it last saw); Tomus refuses them.
while IFS='|' read -r reference reason; do
  if output=$("$tomus" --show "$reference" 2>&1); then
    fail "$reference was shown: $(head -1 <<< "$output")"
  elif [ "$output" != "tomus: $reason" ]; then
    fail "$reference: got \"$output\", want \"tomus: $reason\""
  fi
done <<'EOF_ROWS'
Hezekiah 3:1|there is no book called "Hezekiah"
Cor 13:4|there is no book called "Cor"
Gen 1:1; Hez 3|there is no book called "Hez"
Gen 51|Genesis has 50 chapters
Rev 23|Revelation of John has 22 chapters
Gen 1:32|Genesis 1 has 31 verses
Gen 1:1234|Genesis 1 has 31 verses
Gen 2-1|the passage ends before it starts
Gen 1:5-3|the passage ends before it starts
Gen 0|the chapter and verse cannot be read
Gen 1:0|the chapter and verse cannot be read
Gen 1:1 foo|the chapter and verse cannot be read
Gen 1:1-|the chapter and verse cannot be read
3:16|the reference names no book
|no reference was given
EOF_ROWS

# The World English Bible is read in its own versification.
output=$("$tomus" --show "Ps 23:1" --module WEB) || fail "WEB: $output"
[ "$output" = "Psalms 23:1 Yahweh is my shepherd; I shall lack nothing." ] || fail "WEB Ps 23:1: $output"

# A module that is not installed is reported with what to install.
if output=$("$tomus" --show "Gen 1" --module WEB2 2>&1); then fail "shown from a missing module"; fi
grep -q 'the Bible module "WEB2" is not installed; .*apt install sword-text-kjv' <<< "$output" ||
  fail "missing module: $output"

[ "$failures" -eq 0 ] && echo "links_tomus: all passed"
exit "$failures"
