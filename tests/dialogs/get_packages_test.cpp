// SPDX-License-Identifier: GPL-2.0-or-later
// The Get Packages dialog against a stand-in package tool that answers as
// "qdp plans", "qdp modules" and "qdp make" do: the lists, the description
// of the choice, Add (the child's arguments, the file, the day shown
// again), replacing a file only when the user says Yes, the progress and
// Cancel of a running build (before the write and during it), the tool's
// errors among its warnings and the signal that ended it, and a missing
// tool or missing modules. Also the reading of the tool's output and the file-name
// rule.
#include "dialogs/get_packages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_common.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/package_catalogue.h"
#include "display/reading_places.h"
#include "packages/entry_list.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/files.h"
#include "win/internal.h"

namespace {

// Answers as the package tool does (STANDIN_ENDLESS: a module list that
// never ends; STANDIN_MODULES_SIGNAL: a module listing that dies of that
// signal). STANDIN_MAKE chooses how make ends:
// "" writes STANDIN_PACKAGE to the -o file, "fail" reports an error,
// "slow" reads 17 of the module's 66 books and then works on until it is
// stopped, "writing" comes to the package and, as qdp does, finishes a
// write a termination signal lands in (a file beside, then renamed) before
// it dies of the signal, "end" writes STANDIN_SAID and STANDIN_WARNINGS
// warnings on standard error and then dies of STANDIN_SIGNAL or exits with
// STANDIN_STATUS. The plans "year" and "custom" come with the lines that say more
// about them ("custom" with a key the dialog does not know), "-bad" is no
// plan and its name line belongs to none; "psalms-proverbs" has no name
// line, as from a tool that gives none.
constexpr const char* StandInTool = R"(#!/bin/sh
case "$1" in
plans)
  printf 'year 365  The Bible in a year\n  - name: Through the Bible in a Year\n  - deuterocanon: yes\n'
  printf -- '-bad 3  no plan name\n  - name: Bad\npsalms-proverbs 31  Psalms and Proverbs by the day\n'
  printf 'custom 7  A plan of the tool alone\n  - colour: blue\n' ;;
modules)
  [ -z "$STANDIN_ENDLESS" ] || exec yes "KJV KJV King James Version"
  [ -z "$STANDIN_MODULES_SIGNAL" ] || { ulimit -c 0; kill -s "$STANDIN_MODULES_SIGNAL" $$; }
  printf '%s' "${STANDIN_MODULES-KJV KJV King James Version (1769)
WEB - World English Bible
  - deuterocanon: Tobit, Judith, II Esdras
}"
  if [ -n "$STANDIN_MODULES_ERROR" ]; then echo "qdp: $STANDIN_MODULES_ERROR" >&2; exit 1; fi ;;
make)
  shift
  echo "$*" >"$STANDIN_LOG"
  out= previous=
  for argument in "$@"; do [ "$previous" = -o ] && out=$argument; previous=$argument; done
  echo "progress 0 67"
  case "$STANDIN_MAKE" in
  fail) echo "qdp: warning: a character written plain" >&2; echo "qdp: unknown module 'WEB'" >&2; exit 1 ;;
  slow) echo "progress 17 67"; exec sleep 60 ;;
  writing)
    trap 'cp "$STANDIN_PACKAGE" "$out.part" && mv "$out.part" "$out"; trap - TERM; kill -s TERM $$' TERM
    echo "progress 66 67"
    while :; do sleep 0.05; done ;;
  end)
    printf '%s' "$STANDIN_SAID" >&2
    i=0
    while [ "$i" -lt "${STANDIN_WARNINGS:-0}" ]; do echo "qdp: warning: U+2019 written as ' $i times" >&2; i=$((i+1)); done
    ulimit -c 0
    [ -z "$STANDIN_SIGNAL" ] || kill -s "$STANDIN_SIGNAL" $$
    exit "${STANDIN_STATUS:-1}" ;;
  esac
  cp "$STANDIN_PACKAGE" "$out"
  echo "progress 67 67" ;;
esac
)";

class GetPackagesTest : public DialogCommandTest {
 protected:
  void SetUp() override {
    DialogCommandTest::SetUp();
    // The stand-in lies in a folder of its own inside the reading folder.
    tools_ = dir_.path() + "/tool";
    mkdir(tools_.c_str(), 0755);
    const std::string tool = tools_ + "/qdp";
    WriteFileBytes(tool, StandInTool);
    chmod(tool.c_str(), 0755);
    UsePath(tools_ + ":/usr/bin:/bin");
    log_ = tools_ + "/make.log";
    env_.push_back(std::make_unique<ScopedEnv>("STANDIN_LOG", log_.c_str()));
    env_.push_back(std::make_unique<ScopedEnv>("STANDIN_PACKAGE", (dir_.path() + "/MADE.BIN").c_str()));
    WriteDayPackage("MADE.BIN", "Made Plan", '~');
    WriteDayPackage("VERSE.QDP", "Daily Verse", '-');
    StartProgram();
  }

  void UsePath(const std::string& path) { env_.push_back(std::make_unique<ScopedEnv>("PATH", path.c_str())); }
  void Set(const char* name, const char* value) { env_.push_back(std::make_unique<ScopedEnv>(name, value)); }

  void RunGetPackages(const std::function<void(HWND)>& drive) {
    EXPECT_EQ(RunDialog(CmdGetPackages, drive), DlgGetPackages);
    PumpUntilIdle();
  }

  static bool Enabled(HWND dialog, USHORT id) {
    const QWidget* widget = PmWidgetOfWindow(WinWindowFromID(dialog, id));
    return widget != nullptr && widget->isEnabled();
  }

  static void Click(HWND dialog, USHORT id) {
    WinSendDlgItemMsg(dialog, id, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    PumpUntilIdle();
  }

  std::string MadeArguments() { return ReadFileBytes(log_); }

  bool Shown(const std::string& fileName) {
    for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
      if (fileName == entry->FileName) return true;
    }
    return false;
  }

  std::string tools_;
  std::string log_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(GetPackagesTest, ListsThePlansByTheirNamesAndModulesAndDescribesTheChoice) {
  RunGetPackages([&](HWND dialog) {
    // The tool's name, else the name the program knows the plan by, else its id.
    EXPECT_EQ(Items(dialog, GetPlanList),
              (std::vector<std::string>{"Through the Bible in a Year", "Psalms and Proverbs for the Day", "custom"}));
    EXPECT_EQ(Items(dialog, GetModuleList), (std::vector<std::string>{"KJV", "WEB"}));
    EXPECT_TRUE(Enabled(dialog, GetAddButton));
    const std::string first = Text(dialog, GetDescription);
    for (const char* part :
         {"Through the Bible in a Year: The Bible in a year", "365 days, from KJV (King James Version (1769))",
          "references only", "Add writes YEARKJV.QDP in the reading folder"}) {
      EXPECT_NE(first.find(part), std::string::npos) << part << " in " << first;
    }
    Choose(dialog, GetPlanList, "Psalms and Proverbs for the Day");
    Choose(dialog, GetModuleList, "WEB");
    Click(dialog, GetTextCheck);
    const std::string second = Text(dialog, GetDescription);
    for (const char* part : {"Psalms and Proverbs by the day", "31 days, from WEB (World English Bible)",
                             "with the passage text", "PSALMWEB.QDP"}) {
      EXPECT_NE(second.find(part), std::string::npos) << part << " in " << second;
    }
  });
}

// Only a plan that reads the module's books in their place, made from a
// module that holds deuterocanonical books, says that it reads them.
TEST_F(GetPackagesTest, APlanThatReadsTheDeuterocanonSaysSoForAModuleThatHoldsIt) {
  struct Row {
    const char* plan;
    const char* module;
    bool noted;
  };
  RunGetPackages([&](HWND dialog) {
    for (const Row& row :
         {Row{"Through the Bible in a Year", "WEB", true}, Row{"Through the Bible in a Year", "KJV", false},
          Row{"Psalms and Proverbs for the Day", "WEB", false}, Row{"custom", "WEB", false}}) {
      Choose(dialog, GetPlanList, row.plan);
      Choose(dialog, GetModuleList, row.module);
      const std::string text = Text(dialog, GetDescription);
      const bool noted = text.find(
                             "With WEB the plan includes the Deuterocanon (Apocrypha): Tobit, Judith, II Esdras.") !=
                         std::string::npos;
      EXPECT_EQ(noted, row.noted) << row.plan << " from " << row.module << ": " << text;
      EXPECT_EQ(text.find("Apocrypha") != std::string::npos, row.noted) << text;
    }
  });
}

// The check box "With the passage text" is as the user left it: the
// profile keeps it for the next opening and the next start.
TEST_F(GetPackagesTest, RemembersWithThePassageText) {
  const auto checked = [](HWND dialog) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, GetTextCheck, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
  };
  RunGetPackages([&](HWND dialog) {
    EXPECT_FALSE(checked(dialog)) << "checked at the first opening";
    Click(dialog, GetTextCheck);
    Press(dialog, DID_CANCEL);
  });
  EXPECT_EQ(ProfileValue("GetPackagesText"), std::string("\x01\x00", 2));
  RunGetPackages([&](HWND dialog) {
    EXPECT_TRUE(checked(dialog));
    EXPECT_NE(Text(dialog, GetDescription).find("with the passage text"), std::string::npos);
    Press(dialog, GetAddButton);
    EXPECT_TRUE(PumpUntil([&] { return !StillOpen(dialog); }));
  });
  EXPECT_EQ(MadeArguments(), "year --module KJV --text --progress -o YEARKJV.QDP\n");
  // What counts is the profile, as a later start reads it.
  WriteProgramProfile({{"GetPackagesText", ShortValue(0)}});
  RunGetPackages([&](HWND dialog) {
    EXPECT_FALSE(checked(dialog));
    Click(dialog, GetTextCheck);
    Click(dialog, GetTextCheck);
  });
  EXPECT_EQ(ProfileValue("GetPackagesText"), std::string("\x00\x00", 2));
  WriteProgramProfile({{"GetPackagesText", ShortValue(1)}});
  RunGetPackages([&](HWND dialog) { EXPECT_TRUE(checked(dialog)); });
}

TEST_F(GetPackagesTest, ListsAndTheDescriptionAreNamedForScreenReadersByTheirLabels) {
  RunGetPackages([&](HWND dialog) {
    for (const auto& [id, name] : {std::pair<USHORT, const char*>{GetPlanList, "Reading plans"},
                                   {GetModuleList, "Bible modules"},
                                   {GetDescription, "Selection"}}) {
      const QWidget* widget = PmWidgetOfWindow(WinWindowFromID(dialog, id));
      ASSERT_NE(widget, nullptr) << id;
      EXPECT_EQ(widget->accessibleName().toStdString(), name) << id;
    }
  });
}

struct AddRow {
  const char* name;
  const char* plan;
  const char* module;
  bool withText;
  const char* arguments;  // what qdp make is given
  const char* file;
  friend void PrintTo(const AddRow& row, std::ostream* os) { *os << row.name; }
};

class GetPackagesAdd : public GetPackagesTest, public ::testing::WithParamInterface<AddRow> {};

TEST_P(GetPackagesAdd, MakesThePackageInTheReadingFolderAndShowsTheDayAgain) {
  const AddRow& row = GetParam();
  ASSERT_FALSE(Shown(row.file));
  RunGetPackages([&](HWND dialog) {
    Choose(dialog, GetPlanList, row.plan);
    Choose(dialog, GetModuleList, row.module);
    if (row.withText) Click(dialog, GetTextCheck);
    Press(dialog, GetAddButton);
    EXPECT_TRUE(PumpUntil([&] { return !StillOpen(dialog); })) << "the dialog stays open";
  });
  EXPECT_FALSE(leftOpen_);
  EXPECT_EQ(MadeArguments(), std::string(row.arguments) + "\n");
  EXPECT_EQ(ReadFileBytes(dir_.path() + "/" + row.file), ReadFileBytes(dir_.path() + "/MADE.BIN"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(PumpUntil([&] { return Shown(row.file); })) << "the window does not show " << row.file;
  // The new package's reading is the one brought into view.
  EXPECT_GE(ReadingOfPackage(row.file), 0);
  EXPECT_EQ(AttentionReading, ReadingOfPackage(row.file));
}

INSTANTIATE_TEST_SUITE_P(Rows, GetPackagesAdd,
                         ::testing::Values(AddRow{"ReferencesOnly", "Through the Bible in a Year", "KJV", false,
                                                  "year --module KJV --progress -o YEARKJV.QDP", "YEARKJV.QDP"},
                                           AddRow{"WithText", "Psalms and Proverbs for the Day", "WEB", true,
                                                  "psalms-proverbs --module WEB --text --progress -o PSALMWEB.QDP",
                                                  "PSALMWEB.QDP"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GetPackagesTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
  for (ULONG answer : {ULONG(MBID_NO), ULONG(MBID_YES)}) {
    SCOPED_TRACE(answer == MBID_YES ? "Yes" : "No");
    WriteFileBytes("YEARKJV.QDP", "older package");
    boxes_.setAnswer(answer);
    RunGetPackages([&](HWND dialog) {
      Press(dialog, GetAddButton);
      PumpUntil([&] { return !StillOpen(dialog); }, 3000);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "YEARKJV.QDP is already in the reading folder. Replace it?");
    EXPECT_EQ(Boxes()[0].style & 0x000F, ULONG(MB_YESNO));
    const bool replaced = answer == MBID_YES;
    EXPECT_EQ(ReadFileBytes(dir_.path() + "/YEARKJV.QDP") == "older package", !replaced);
    EXPECT_EQ(leftOpen_, !replaced);
  }
}

TEST_F(GetPackagesTest, ShowsTheProgressAndCancelStopsTheBuildLeavingNothing) {
  Set("STANDIN_MAKE", "slow");
  RunGetPackages([&](HWND dialog) {
    Press(dialog, GetAddButton);
    EXPECT_TRUE(PumpUntil([&] {
      return Text(dialog, GetProgress) == "Making YEARKJV.QDP: reading the Bible module, 17 of 66 books";
    })) << Text(dialog, GetProgress);
    for (USHORT id : {GetPlanList, GetModuleList, GetTextCheck, GetAddButton}) EXPECT_FALSE(Enabled(dialog, id)) << id;
    Press(dialog, DID_CANCEL);
    EXPECT_TRUE(StillOpen(dialog)) << "Cancel of a build closed the dialog";
    EXPECT_EQ(Text(dialog, GetProgress), "Cancelled: YEARKJV.QDP was not written.");
    EXPECT_TRUE(Enabled(dialog, GetAddButton));
    Press(dialog, DID_CANCEL);
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_FALSE(FileExists(dir_.path() + "/YEARKJV.QDP"));
  EXPECT_EQ(ReloadRequested, 0);
}

TEST_F(GetPackagesTest, AFailedBuildShowsTheToolsErrorAndTheDialogStays) {
  Set("STANDIN_MAKE", "fail");
  RunGetPackages([&](HWND dialog) {
    Choose(dialog, GetModuleList, "WEB");
    Press(dialog, GetAddButton);
    EXPECT_TRUE(PumpUntil([&] { return !Boxes().empty(); }));
    EXPECT_TRUE(StillOpen(dialog));
    EXPECT_TRUE(Enabled(dialog, GetAddButton));
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "YEARWEB.QDP was not made: qdp: unknown module 'WEB'");
  EXPECT_EQ(Boxes()[0].style & MB_ERROR, ULONG(MB_ERROR));
  EXPECT_FALSE(FileExists(dir_.path() + "/YEARWEB.QDP"));
}

// A Cancel tells what is on disk: one that lands while qdp writes the
// package comes too late, and the package, written whole, is added and
// shown; one that lands before leaves the older file as it was.
struct CancelRow {
  const char* name;
  const char* make;  // how the stand-in's make goes on
  const char* progress;
  bool older;  // an older YEARKJV.QDP is there, and the user lets it be replaced
  bool written;
  friend void PrintTo(const CancelRow& row, std::ostream* os) { *os << row.name; }
};

class GetPackagesCancel : public GetPackagesTest, public ::testing::WithParamInterface<CancelRow> {};

TEST_P(GetPackagesCancel, SaysWhetherThePackageWasWrittenAndShowsItWhenItWas) {
  const CancelRow& row = GetParam();
  Set("STANDIN_MAKE", row.make);
  if (row.older) {
    WriteFileBytes("YEARKJV.QDP", "older package");
    boxes_.setAnswer(MBID_YES);
  }
  RunGetPackages([&](HWND dialog) {
    Press(dialog, GetAddButton);
    EXPECT_TRUE(PumpUntil([&] {
      return Text(dialog, GetProgress) == std::string("Making YEARKJV.QDP: ") + row.progress;
    })) << Text(dialog, GetProgress);
    Press(dialog, DID_CANCEL);
    EXPECT_EQ(StillOpen(dialog), !row.written) << Text(dialog, GetProgress);
    if (!StillOpen(dialog)) return;
    EXPECT_EQ(Text(dialog, GetProgress), "Cancelled: YEARKJV.QDP was not written.");
    Press(dialog, DID_CANCEL);
  });
  const std::string file = dir_.path() + "/YEARKJV.QDP";
  const size_t asked = row.older ? 1 : 0;
  if (!row.written) {
    EXPECT_EQ(FileExists(file) ? ReadFileBytes(file) : "(none)", row.older ? "older package" : "(none)");
    EXPECT_EQ(Boxes().size(), asked);
    EXPECT_EQ(ReloadRequested, 0);
    return;
  }
  EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(dir_.path() + "/MADE.BIN"));
  ASSERT_EQ(Boxes().size(), asked + 1);
  EXPECT_EQ(Boxes()[asked].text, "YEARKJV.QDP was written before Cancel took effect, so it has been added.");
  EXPECT_EQ(Boxes()[asked].style & MB_INFORMATION, ULONG(MB_INFORMATION));
  EXPECT_TRUE(PumpUntil([&] { return Shown("YEARKJV.QDP"); })) << "the window does not show YEARKJV.QDP";
}

INSTANTIATE_TEST_SUITE_P(Rows, GetPackagesCancel,
                         ::testing::Values(CancelRow{"WhileReadingWithAnOlderFile", "slow",
                                                     "reading the Bible module, 17 of 66 books", true, false},
                                           CancelRow{"DuringTheWrite", "writing", "writing the package", false, true},
                                           CancelRow{"DuringTheWriteOverAnOlderFile", "writing", "writing the package",
                                                     true, true}),
                         [](const auto& info) { return info.param.name; });

// A build that fails is explained by the tool's last error, however many
// warnings follow it, else by another program's last word, else by how
// the tool ended; never by a warning, never by nothing.
struct FailureRow {
  const char* name;
  const char* said;  // standard error before the warnings
  const char* warnings;
  const char* signal;  // "" exits with the status
  const char* status;
  const char* reason;
  friend void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }
};

class GetPackagesFailure : public GetPackagesTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(GetPackagesFailure, TheBoxSaysWhyTheBuildFailed) {
  const FailureRow& row = GetParam();
  Set("STANDIN_MAKE", "end");
  Set("STANDIN_SAID", row.said);
  Set("STANDIN_WARNINGS", row.warnings);
  Set("STANDIN_SIGNAL", row.signal);
  Set("STANDIN_STATUS", row.status);
  RunGetPackages([&](HWND dialog) {
    Press(dialog, GetAddButton);
    EXPECT_TRUE(PumpUntil([&] { return !Boxes().empty(); }));
    EXPECT_TRUE(StillOpen(dialog));
    EXPECT_EQ(Text(dialog, GetProgress), "");
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, std::string("YEARKJV.QDP was not made: ") + row.reason);
  EXPECT_EQ(Boxes()[0].style & MB_ERROR, ULONG(MB_ERROR));
  EXPECT_FALSE(FileExists(dir_.path() + "/YEARKJV.QDP"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GetPackagesFailure,
    ::testing::Values(
        FailureRow{"AnErrorBeforeAFloodOfWarnings", "qdp: cannot write 'YEARKJV.QDP': No such file or directory\n",
                   "400", "", "1", "qdp: cannot write 'YEARKJV.QDP': No such file or directory"},
        FailureRow{"TheLastOfTwoErrors", "qdp: first trouble\nqdp: warning: a\nqdp: second trouble\n", "2", "", "1",
                   "qdp: second trouble"},
        FailureRow{"ACommandsErrorBeforeItsAdvice", "qdp make: missing PLAN\nTry 'qdp make --help'.\n", "0", "", "2",
                   "qdp make: missing PLAN"},
        FailureRow{"AnotherProgramsWord",
                   "qdp-sword: error while loading shared libraries: libsword.so.1.9: cannot open shared object "
                   "file\n",
                   "3", "", "127",
                   "qdp-sword: error while loading shared libraries: libsword.so.1.9: cannot open shared object file"},
        FailureRow{"WarningsOnly", "", "5", "", "1", "qdp ended with status 1."},
        FailureRow{"NothingSaid", "", "0", "", "3", "qdp ended with status 3."},
        FailureRow{"ACrash", "", "0", "SEGV", "", "qdp was killed by signal 11 (Segmentation fault)."},
        FailureRow{"ACrashAfterAnError", "qdp: out of memory\n", "1", "ABRT", "",
                   "qdp: out of memory; then qdp was killed by signal 6 (Aborted)."}),
    [](const auto& info) { return info.param.name; });

struct UnavailableRow {
  const char* name;
  const char* modules;       // what "qdp modules" lists; null: the stand-in's own list
  const char* modulesError;  // null: "qdp modules" succeeds
  bool toolOnPath;
  bool endless;                         // "qdp modules" writes on and on
  std::vector<const char*> said;        // parts of the text the dialog shows
  const char* modulesSignal = nullptr;  // "qdp modules" dies of this signal
  friend void PrintTo(const UnavailableRow& row, std::ostream* os) { *os << row.name; }
};

class GetPackagesUnavailable : public GetPackagesTest, public ::testing::WithParamInterface<UnavailableRow> {};

TEST_P(GetPackagesUnavailable, SaysWhyAndHowToInstallAndAddsNothing) {
  const UnavailableRow& row = GetParam();
  if (row.modules) Set("STANDIN_MODULES", row.modules);
  if (row.modulesError) Set("STANDIN_MODULES_ERROR", row.modulesError);
  if (!row.toolOnPath) UsePath(dir_.path());
  if (row.endless) Set("STANDIN_ENDLESS", "1");
  if (row.modulesSignal) Set("STANDIN_MODULES_SIGNAL", row.modulesSignal);
  RunGetPackages([&](HWND dialog) {
    const std::string text = Text(dialog, GetDescription);
    for (const char* part : row.said) EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_FALSE(Enabled(dialog, GetAddButton));
    Press(dialog, GetAddButton);
    EXPECT_TRUE(StillOpen(dialog));
  });
  EXPECT_FALSE(FileExists(log_));
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GetPackagesUnavailable,
    ::testing::Values(
        UnavailableRow{
            "NoTool", nullptr, nullptr, false, false, {"qdp was not found", "reinstall the quillday package"}},
        UnavailableRow{"NoModules", "", nullptr, true, false, {"No Bible module is installed", "sword-text-kjv"}},
        UnavailableRow{"ModulesCannotBeRead",
                       "",
                       "cannot read the SWORD configuration",
                       true,
                       false,
                       {"qdp modules failed: qdp: cannot read the SWORD configuration", "sword-text-kjv"}},
        UnavailableRow{"EndlessModuleList",
                       nullptr,
                       nullptr,
                       true,
                       true,
                       {"did not answer 'qdp modules' as expected", "sword-text-kjv"}},
        UnavailableRow{
            "ModuleListingCrashes",
            nullptr,
            nullptr,
            true,
            false,
            {"qdp modules failed: qdp was killed by signal 11 (Segmentation fault).\n\nInstall", "sword-text-kjv"},
            "SEGV"}),
    [](const auto& info) { return info.param.name; });

// ---- The tool's output and the file names -------------------------------------------------

TEST(PackageCatalogue, ReadsPlansAndModulesAndSkipsLinesOfAnotherForm) {
  const std::vector<CatalogPlan> plans = ParsePlanList(
      "year 365  The Bible in a year\r\nnt   260  New Testament  in order\n\nYear 5  capital\n"
      "../x 3  path\n-o 3  option\nnodays  no count\npsalms 150\n");
  ASSERT_EQ(plans.size(), 3u);
  EXPECT_EQ(plans[0].name, "year");
  EXPECT_EQ(plans[0].days, 365);
  EXPECT_EQ(plans[0].description, "The Bible in a year");
  EXPECT_EQ(plans[1].name, "nt");
  EXPECT_EQ(plans[1].description, "New Testament  in order");
  EXPECT_EQ(plans[2].name, "psalms");
  EXPECT_EQ(plans[2].description, "");

  const std::vector<BibleModule> modules = ParseModuleList(
      "KJV KJV King James\n-x - option\nWEB   -   World English\n");
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[1].name, "WEB");
  EXPECT_EQ(modules[1].abbreviation, "-");
  EXPECT_EQ(modules[1].description, "World English");
}

// The lines "  - KEY: VALUE" say more about the plan or module above them;
// one above every item, of another form or of an unknown key is left out,
// and none of them is ever taken for an item.
TEST(PackageCatalogue, LinesUnderAnItemSayMoreAboutIt) {
  const std::vector<CatalogPlan> plans = ParsePlanList(
      "  - name: Nobody's\n"
      "year 365  The Bible in a year\n  - name: Through the Bible in a Year\n  - deuterocanon: yes\n"
      "nt 365  New Testament\n  - deuterocanon: no\n  -name: Glued\n   - name: Indented\n  - name:NoBlank\n"
      "  - colour: blue\n"
      "psalms 31  Psalms\n  - name: Psalms: Every Day\n-o 3  option\n  - name: Stray\n  - deuterocanon: yes\n");
  ASSERT_EQ(plans.size(), 3u);
  EXPECT_EQ(plans[0].shownName, "Through the Bible in a Year");
  EXPECT_TRUE(plans[0].readsDeuterocanon);
  EXPECT_EQ(plans[1].shownName, "");
  EXPECT_FALSE(plans[1].readsDeuterocanon);
  EXPECT_EQ(plans[1].description, "New Testament");
  EXPECT_EQ(plans[2].shownName, "Psalms: Every Day") << "a name under a line left out was taken";
  EXPECT_FALSE(plans[2].readsDeuterocanon);

  const std::vector<BibleModule> modules = ParseModuleList(
      "  - deuterocanon: Orphan\nKJV KJV King James\nWEB - World English\n  - deuterocanon: Tobit, II Esdras\n"
      "  - name: WEB Bible\n-x - option\n  - deuterocanon: Stray\n");
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[0].deuterocanon, "");
  EXPECT_EQ(modules[1].deuterocanon, "Tobit, II Esdras");
  EXPECT_EQ(modules[1].description, "World English");
}

TEST(PackageCatalogue, APlanIsListedByTheToolsNameElseAKnownNameElseItsId) {
  struct Row {
    const char* id;
    const char* toolsName;
    const char* shown;
  };
  for (const Row& row :
       {Row{"year", "Year of Grace", "Year of Grace"}, Row{"year", "", "The Bible in a Year"},
        Row{"year-two", "", "The Bible in a Year, Morning and Evening"},
        Row{"nt", "", "New Testament, Psalms and Proverbs"},
        Row{"psalms-proverbs", "", "Psalms and Proverbs for the Day"}, Row{"chronological", "", "chronological"}}) {
    CatalogPlan plan;
    plan.name = row.id;
    plan.shownName = row.toolsName;
    EXPECT_EQ(PlanShownName(plan), row.shown) << row.id;
  }
}

// The tool counts a step per book of the module and one for the package.
TEST(PackageCatalogue, ProgressSaysWhatItCounts) {
  struct Row {
    long done, total;
    const char* text;
  };
  for (const Row& row :
       {Row{0, 67, "reading the Bible module, 0 of 66 books"}, Row{17, 67, "reading the Bible module, 17 of 66 books"},
        Row{65, 67, "reading the Bible module, 65 of 66 books"}, Row{66, 67, "writing the package"},
        Row{0, 1, "0 of 1 steps"}, Row{9, 5, "9 of 5 steps"}}) {
    EXPECT_EQ(ProgressText(row.done, row.total), row.text) << row.done << " " << row.total;
  }
}

TEST(PackageCatalogue, AModuleIsKnownByItsAbbreviationElseItsName) {
  const std::vector<BibleModule> modules = ParseModuleList(
      "engKJV2006eb KJV King James Version\nengWEB2015eb WEB World English Bible\nMyBible - Mine\n");
  ASSERT_EQ(modules.size(), 3u);
  EXPECT_EQ(ModuleShortName(modules[0]), "KJV");
  EXPECT_EQ(ModuleShortName(modules[1]), "WEB");
  EXPECT_EQ(ModuleShortName(modules[2]), "MyBible");
  // Two English modules give two files, not one named after their language.
  EXPECT_EQ(PackageFileName("year-two", ModuleShortName(modules[0])), "YEARTKJV.QDP");
  EXPECT_EQ(PackageFileName("year-two", ModuleShortName(modules[1])), "YEARTWEB.QDP");
}

TEST(PackageCatalogue, ProgressIsTheLastCompleteLine) {
  struct Row {
    const char* output;
    bool found;
    long done, total;
  };
  for (const Row& row :
       {Row{"", false, 0, 0}, Row{"progress 0 365", false, 0, 0},
        Row{"progress 0 365\nprogress 12 365\nprogress 13", true, 12, 365},
        Row{"progress 0 31\nnoise\nprogress x 31\n", true, 0, 31}, Row{"progress 5 9 extra\n", false, 0, 0}}) {
    long done = 0, total = 0;
    EXPECT_EQ(LastProgress(row.output, done, total), row.found) << row.output;
    EXPECT_EQ(done, row.done) << row.output;
    EXPECT_EQ(total, row.total) << row.output;
  }
}

// Standard error comes in pieces of any size; the lines are the same.
TEST(PackageCatalogue, ToolErrorsAreReadByLinesHoweverTheyArrive) {
  const std::string said = "qdp: warning: first\r\nqdp make: cannot write 'A.QDP'\r\nTry 'qdp make --help'.\n" +
                           std::string(3000, 'x') + "\nqdp: warning: last";
  for (size_t piece : {size_t(1), size_t(7), said.size()}) {
    ToolErrors errors;
    for (size_t at = 0; at < said.size(); at += piece) ReadToolErrors(errors, said.substr(at, piece), false);
    EXPECT_EQ(errors.error, "qdp make: cannot write 'A.QDP'") << piece;
    EXPECT_EQ(errors.other, "Try 'qdp make --help'.") << piece << ": a long line was cut into another";
    EXPECT_LE(errors.pending.size(), 1001u) << piece;
    ReadToolErrors(errors, "", true);
    EXPECT_EQ(errors.error, "qdp make: cannot write 'A.QDP'") << "a warning taken for the error";
    ReadToolErrors(errors, "qdp: gone", true);
    EXPECT_EQ(errors.error, "qdp: gone") << "the last line without its end was lost";
  }
}

TEST(PackageCatalogue, FileNamesAreUpperCase8Dot3FromPlanAndModule) {
  struct Row {
    const char* plan;
    const char* module;
    const char* file;
  };
  for (const Row& row : {Row{"year", "KJV", "YEARKJV.QDP"}, Row{"psalms-proverbs", "KJV", "PSALMKJV.QDP"},
                         Row{"nt", "ESV2011", "NTESV.QDP"}, Row{"year-two", "web", "YEARTWEB.QDP"},
                         Row{"chronological", "G", "CHRONOLG.QDP"}, Row{"x", "../..", "X.QDP"}, Row{"", "", "PLAN.QDP"},
                         Row{"ot", "Ger\xC3\xA9x", "OTGER.QDP"}}) {
    EXPECT_EQ(PackageFileName(row.plan, row.module), row.file) << row.plan << " " << row.module;
  }
}

}  // namespace
