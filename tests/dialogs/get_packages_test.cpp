// SPDX-License-Identifier: GPL-2.0-or-later
// The Get Packages dialog against a stand-in package tool that answers as
// "qdp plans", "qdp modules" and "qdp make" do: the lists, the description
// of the choice, Add (the child's arguments, the file, the day shown
// again), replacing a file only when the user says Yes, the progress and
// Cancel of a running build, the tool's errors, and a missing tool or
// missing modules. Also the reading of the tool's output and the file-name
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
// never ends). STANDIN_MAKE chooses how make ends:
// "" writes STANDIN_PACKAGE to the -o file, "fail" reports an error,
// "slow" reports some progress and then works on until it is stopped.
constexpr const char* StandInTool = R"(#!/bin/sh
case "$1" in
plans)
  printf 'year 365  The Bible in a year\n-bad 3  no plan name\npsalms-proverbs 31  Psalms and Proverbs by the day\n' ;;
modules)
  [ -z "$STANDIN_ENDLESS" ] || exec yes "KJV KJV King James Version"
  printf '%s' "${STANDIN_MODULES-KJV KJV King James Version (1769)
WEB - World English Bible
}"
  if [ -n "$STANDIN_MODULES_ERROR" ]; then echo "qdp: $STANDIN_MODULES_ERROR" >&2; exit 1; fi ;;
make)
  shift
  echo "$*" >"$STANDIN_LOG"
  out= previous=
  for argument in "$@"; do [ "$previous" = -o ] && out=$argument; previous=$argument; done
  echo "progress 0 365"
  case "$STANDIN_MAKE" in
  fail) echo "qdp: warning: a character written plain" >&2; echo "qdp: unknown module 'WEB'" >&2; exit 1 ;;
  slow) echo "progress 100 365"; exec sleep 60 ;;
  esac
  cp "$STANDIN_PACKAGE" "$out"
  echo "progress 365 365" ;;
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

TEST_F(GetPackagesTest, ListsThePlansAndModulesAndDescribesTheChoice) {
  RunGetPackages([&](HWND dialog) {
    EXPECT_EQ(Items(dialog, GetPlanList), (std::vector<std::string>{"year", "psalms-proverbs"}));
    EXPECT_EQ(Items(dialog, GetModuleList), (std::vector<std::string>{"KJV", "WEB"}));
    EXPECT_TRUE(Enabled(dialog, GetAddButton));
    const std::string first = Text(dialog, GetDescription);
    for (const char* part : {"The Bible in a year", "365 days, from KJV (King James Version (1769))", "references only",
                             "Add writes YEARKJV.QDP in the reading folder"}) {
      EXPECT_NE(first.find(part), std::string::npos) << part << " in " << first;
    }
    Choose(dialog, GetPlanList, "psalms-proverbs");
    Choose(dialog, GetModuleList, "WEB");
    Click(dialog, GetTextCheck);
    const std::string second = Text(dialog, GetDescription);
    for (const char* part : {"Psalms and Proverbs by the day", "31 days, from WEB (World English Bible)",
                             "with the passage text", "PSALMWEB.QDP"}) {
      EXPECT_NE(second.find(part), std::string::npos) << part << " in " << second;
    }
  });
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
                         ::testing::Values(AddRow{"ReferencesOnly", "year", "KJV", false,
                                                  "year --module KJV --progress -o YEARKJV.QDP", "YEARKJV.QDP"},
                                           AddRow{"WithText", "psalms-proverbs", "WEB", true,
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
    EXPECT_TRUE(PumpUntil([&] { return Text(dialog, GetProgress) == "Making YEARKJV.QDP: 100 of 365 days"; }))
        << Text(dialog, GetProgress);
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

struct UnavailableRow {
  const char* name;
  const char* modules;       // what "qdp modules" lists; null: the stand-in's own list
  const char* modulesError;  // null: "qdp modules" succeeds
  bool toolOnPath;
  bool endless;                   // "qdp modules" writes on and on
  std::vector<const char*> said;  // parts of the text the dialog shows
  friend void PrintTo(const UnavailableRow& row, std::ostream* os) { *os << row.name; }
};

class GetPackagesUnavailable : public GetPackagesTest, public ::testing::WithParamInterface<UnavailableRow> {};

TEST_P(GetPackagesUnavailable, SaysWhyAndHowToInstallAndAddsNothing) {
  const UnavailableRow& row = GetParam();
  if (row.modules) Set("STANDIN_MODULES", row.modules);
  if (row.modulesError) Set("STANDIN_MODULES_ERROR", row.modulesError);
  if (!row.toolOnPath) UsePath(dir_.path());
  if (row.endless) Set("STANDIN_ENDLESS", "1");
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
                       {"did not answer 'qdp modules' as expected", "sword-text-kjv"}}),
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
