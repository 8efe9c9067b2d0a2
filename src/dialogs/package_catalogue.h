// SPDX-License-Identifier: GPL-2.0-or-later
// What the package tool answers the Get Packages dialog: its catalogue of
// reading plans ("qdp plans"), the installed Bible modules ("qdp modules")
// and the progress of a build ("qdp make --progress"), read from the tool's
// output; and the name of the package file a plan and module give.
//
// Under a plan's or a module's line the listings may hold lines
// "  - KEY: VALUE" that say more about it (docs/qdp.md): a plan's "name"
// and "deuterocanon", a module's "deuterocanon". Unknown keys are left out.
#pragma once

#include <string>
#include <vector>

struct CatalogPlan {
  std::string name;  // lower-case letters, digits and '-', such as "year-two"
  long days = 0;
  std::string description;         // UTF-8, as the tool wrote it
  std::string shownName;           // "The Bible in a Year"; "" when the tool gave none
  bool readsDeuterocanon = false;  // reads the module's deuterocanonical books, when it has them
};

struct BibleModule {
  std::string name;          // no blanks, never starting with '-'
  std::string abbreviation;  // "-" when the module has none
  std::string description;   // UTF-8
  std::string deuterocanon;  // its deuterocanonical books, "Tobit, Judith, ..."; "" when none
};

// The plans of "qdp plans": lines "NAME DAYS  DESCRIPTION". Lines that do
// not have that form are left out, so a plan name can never be taken for an
// option or a path.
std::vector<CatalogPlan> ParsePlanList(const std::string& output);

// The modules of "qdp modules": lines "NAME ABBREVIATION DESCRIPTION".
// Lines without a name, and names that start with '-', are left out.
std::vector<BibleModule> ParseModuleList(const std::string& output);

// The name the dialog lists a plan by: the tool's name for it, else the
// name a plan of the catalogue is known by, else its id ("year-two").
std::string PlanShownName(const CatalogPlan& plan);

// What the build's progress line says: the books of the module read so
// far, then the package being written. A build of the tool's make counts
// a step per book of the module and one more for the package.
std::string ProgressText(long done, long total);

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

// What the tool said on its standard error, taken line by line as it
// comes, so that warnings after an error neither hide it nor cost memory:
// its last error (a "qdp: " or "qdp COMMAND: " line that is no warning)
// and the last line of another program (such as the loader's).
struct ToolErrors {
  std::string pending;  // the line not yet complete
  std::string error;
  std::string other;
};

// Takes in what the tool wrote since the last call; with `ended`, the last
// line too when it has no line end.
void ReadToolErrors(ToolErrors& said, const std::string& more, bool ended);

// Why a run of the tool failed, never empty: its last error, else another
// program's last line, else its exit code; and the signal that ended it,
// when one did.
std::string FailureReason(const ToolErrors& said, int exitCode, int signal);
