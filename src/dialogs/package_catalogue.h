// SPDX-License-Identifier: GPL-2.0-or-later
// What the package tool answers the Get Packages dialog: its catalogue of
// reading plans ("qdp plans"), the installed Bible modules ("qdp modules")
// and the progress of a build ("qdp make --progress"), read from the tool's
// output; and the name of the package file a plan and module give.
#pragma once

#include <string>
#include <vector>

struct CatalogPlan {
  std::string name;  // lower-case letters, digits and '-', such as "year-two"
  long days = 0;
  std::string description;  // UTF-8, as the tool wrote it
};

struct BibleModule {
  std::string name;          // no blanks, never starting with '-'
  std::string abbreviation;  // "-" when the module has none
  std::string description;   // UTF-8
};

// The plans of "qdp plans": lines "NAME DAYS  DESCRIPTION". Lines that do
// not have that form are left out, so a plan name can never be taken for an
// option or a path.
std::vector<CatalogPlan> ParsePlanList(const std::string& output);

// The modules of "qdp modules": lines "NAME ABBREVIATION DESCRIPTION".
// Lines without a name, and names that start with '-', are left out.
std::vector<BibleModule> ParseModuleList(const std::string& output);

// The name a module is shown and known by in the dialog: its abbreviation
// ("KJV") when it has one, else its SWORD name ("engWEB2015eb").
std::string ModuleShortName(const BibleModule& module);

// The last "progress DONE TOTAL" line that is complete in the output; false
// when there is none yet.
bool LastProgress(const std::string& output, long& done, long& total);

// The package file a plan made from a module is written to: an 8.3 name in
// upper case, as the program's file-name field holds 12 characters. The
// module's short name, letters and digits only, gives up to 3 characters at the
// end; the plan's name without its dashes fills the rest of the 8: "year"
// and "KJV" give "YEARKJV.QDP", "psalms-proverbs" and "KJV" "PSALMKJV.QDP".
std::string PackageFileName(const std::string& plan, const std::string& module);

// The last line of a child's error output, without the line end: what the
// tool reports when it fails.
std::string LastLine(const std::string& text);
