// SPDX-License-Identifier: GPL-2.0-or-later
// The Get Packages dialog. It lists what "qdp plans" and "qdp modules"
// answer; Add runs "qdp make PLAN --module M [--text] --progress -o FILE" in
// the reading folder (the current directory) and polls it from a timer, so
// the dialog goes on answering while a long build works. A reference-only
// plan of the King James Version that the installation already holds is
// copied instead of being made again.
#include "dialogs/get_packages.h"

#include <strings.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/dialog_common.h"
#include "dialogs/help.h"
#include "dialogs/package_catalogue.h"
#include "display/reading_places.h"
#include "packages/settings_record.h"
#include "pm/cp850.h"
#include "pm/desktop.h"
#include "pm/process.h"
#include "pm/replace_file.h"
#include "pm/win.h"
#include "resources/ids.h"

namespace {

constexpr const char* Caption = "Get Packages";
constexpr const char* InstalledPlanModule = "KJV";
constexpr ULONG BuildTimerId = 1;
constexpr ULONG BuildPollMs = 100;
// "qdp plans" and "qdp modules" answer at once; one that hangs is stopped.
constexpr auto ListingTimeout = std::chrono::seconds(10);
// A listing longer than this is no catalogue; of a build's output only the
// last lines matter (its progress, its error), so the rest is let go.
constexpr size_t MaxListingOutput = 1 << 20;
constexpr size_t KeptBuildOutput = 4096;
// An installed plan is a package of a few hundred kilobytes at most.
constexpr off_t MaxInstalledPlanSize = 8 << 20;

constexpr const char* NoToolText =
    "The package tool qdp was not found beside Quillday or on the PATH, so no plans can be made. "
    "It comes with Quillday: reinstall the quillday package, or put qdp from the build on the PATH.";
constexpr const char* InstallModuleAdvice =
    "Install a Bible module with your system's package manager (for example: sudo apt install "
    "sword-text-kjv) or with a SWORD module installer, then open this dialog again.";
constexpr const char* ChooseText = "Choose a reading plan and a Bible module.";

std::vector<CatalogPlan> Plans;
std::vector<BibleModule> Modules;
std::string Unavailable;  // why nothing can be added, "" when plans can be made

PmChildProcess Build;     // the running "qdp make"; pid -1 when none
std::string BuildOutput;  // what it wrote so far
std::string BuildErrors;
std::string BuildFile;  // the package it writes

// ---- The tool's lists --------------------------------------------------------------------

// Runs a listing command of the tool to its end; "" on success, else what went wrong.
std::string RunListing(const std::vector<std::string>& argv, std::string& output, int& status) {
  PmChildProcess child;
  std::string errors;
  if (!PmStartProcess(child, argv)) return NoToolText;
  const auto deadline = std::chrono::steady_clock::now() + ListingTimeout;
  while (PmReadProcessOutput(child, output, errors) || !PmProcessEnded(child, &status)) {
    if (std::chrono::steady_clock::now() > deadline || output.size() + errors.size() > MaxListingOutput) {
      PmStopProcess(child);
      return "The package tool qdp did not answer 'qdp " + argv[1] + "' as expected.";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != 0) return "qdp " + argv[1] + " failed: " + LastLine(errors);
  return "";
}

std::string LoadLists() {
  const std::string qdp = PmProgramBeside("qdp");
  std::string output;
  int status = 0;
  if (std::string error = RunListing({qdp, "plans"}, output, status); !error.empty()) return error;
  Plans = ParsePlanList(output);
  if (Plans.empty()) return "The package tool qdp lists no reading plans.";
  output.clear();
  if (std::string error = RunListing({qdp, "modules"}, output, status); !error.empty()) {
    return error + "\n\n" + InstallModuleAdvice;
  }
  Modules = ParseModuleList(output);
  if (Modules.empty()) return std::string("No Bible module is installed. ") + InstallModuleAdvice;
  return "";
}

void FillList(HWND dialog, USHORT listId, const std::string& item) {
  WinSendDlgItemMsg(dialog, listId, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(PmUtf8ToCp850(item).c_str()));
}

// ---- The selection ----------------------------------------------------------------------

const CatalogPlan* SelectedPlan(HWND dialog) {
  const SHORT index = SelectedIndex(dialog, GetPlanList);
  return index >= 0 && size_t(index) < Plans.size() ? &Plans[size_t(index)] : nullptr;
}

const BibleModule* SelectedModule(HWND dialog) {
  const SHORT index = SelectedIndex(dialog, GetModuleList);
  return index >= 0 && size_t(index) < Modules.size() ? &Modules[size_t(index)] : nullptr;
}

bool WithText(HWND dialog) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dialog, GetTextCheck, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
}

void SetText(HWND dialog, USHORT id, const std::string& utf8) {
  WinSetDlgItemText(dialog, id, PmUtf8ToCp850(utf8).c_str());
}

void Describe(HWND dialog) {
  const CatalogPlan* plan = SelectedPlan(dialog);
  const BibleModule* module = SelectedModule(dialog);
  if (!Unavailable.empty()) return SetText(dialog, GetDescription, Unavailable);
  if (plan == nullptr || module == nullptr) return SetText(dialog, GetDescription, ChooseText);
  const std::string text = plan->description + "\n" + std::to_string(plan->days) + " days, from " +
                           ModuleShortName(*module) + " (" + module->description + "), " +
                           (WithText(dialog) ? "with the passage text." : "references only.") + "\nAdd writes " +
                           PackageFileName(plan->name, ModuleShortName(*module)) + " in the reading folder.";
  SetText(dialog, GetDescription, text);
}

// ---- Adding -----------------------------------------------------------------------------

bool IsInstalledPlanModule(const BibleModule& module) {
  return strcasecmp(module.name.c_str(), InstalledPlanModule) == 0 ||
         strcasecmp(module.abbreviation.c_str(), InstalledPlanModule) == 0;
}

// The installed package of the plan when it is what the user asked for,
// else "".
std::string InstalledPlanPackage(const CatalogPlan& plan, const BibleModule& module, bool withText) {
  const std::string data = PmInstalledDataDirectory();
  if (withText || data.empty() || !IsInstalledPlanModule(module)) return "";
  const std::string path = data + "/plans/" + plan.name + ".qdp";
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? path : "";
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

void ShowError(HWND dialog, const std::string& text) {
  WinMessageBox(HWND_DESKTOP, dialog, PmUtf8ToCp850(text).c_str(), Caption, 0, MB_OK | MB_ERROR);
}

// The package is in the reading folder: the main window shows the day again,
// with the new package in view.
void Added(HWND dialog, const std::string& file) {
  ReloadRequested = 1;
  ShowPackageAfterReload(file.c_str());
  WinDismissDlg(dialog, DID_OK);
}

void CopyInstalledPlan(HWND dialog, const std::string& source, const std::string& file) {
  std::string bytes;
  FILE* in = std::fopen(source.c_str(), "rb");
  if (in != nullptr) {
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0 && bytes.size() <= MaxInstalledPlanSize;) {
      bytes.append(buffer, got);
    }
    std::fclose(in);
  }
  if (in == nullptr || bytes.empty() || bytes.size() > MaxInstalledPlanSize) {
    return ShowError(dialog, "Quillday could not read its plan " + source + ".");
  }
  if (!PmReplaceFile(file, bytes, PmNewFileMode())) {
    return ShowError(dialog, "Quillday could not write " + file + " in the reading folder.");
  }
  Added(dialog, file);
}

// While a build runs only Cancel answers.
void SetBuilding(HWND dialog, bool building) {
  static constexpr USHORT Choices[] = {GetPlanList, GetModuleList, GetTextCheck, GetAddButton, HelpButtonId};
  for (USHORT id : Choices) {
    WinEnableWindow(WinWindowFromID(dialog, id), building ? FALSE : TRUE);
  }
  if (building) WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, DID_CANCEL));
}

void StartBuild(HWND dialog, const CatalogPlan& plan, const BibleModule& module, bool withText,
                const std::string& file) {
  std::vector<std::string> argv = {PmProgramBeside("qdp"), "make", plan.name, "--module", module.name};
  if (withText) argv.push_back("--text");
  argv.insert(argv.end(), {"--progress", "-o", file});
  BuildOutput.clear();
  BuildErrors.clear();
  if (!PmStartProcess(Build, argv)) return ShowError(dialog, NoToolText);
  BuildFile = file;
  WinStartTimer(hab, dialog, BuildTimerId, BuildPollMs);
  SetBuilding(dialog, true);
  SetText(dialog, GetProgress, "Making " + file + "...");
}

void EndBuild(HWND dialog) {
  WinStopTimer(hab, dialog, BuildTimerId);
  SetBuilding(dialog, false);
}

// Keeps the end of a build's output.
void KeepTail(std::string& text) {
  if (text.size() > KeptBuildOutput) text.erase(0, text.size() - KeptBuildOutput);
}

void PollBuild(HWND dialog) {
  const bool open = PmReadProcessOutput(Build, BuildOutput, BuildErrors);
  KeepTail(BuildOutput);
  KeepTail(BuildErrors);
  long done = 0, total = 0;
  if (LastProgress(BuildOutput, done, total)) {
    SetText(dialog, GetProgress,
            "Making " + BuildFile + ": " + std::to_string(done) + " of " + std::to_string(total) + " days");
  }
  int status = 0;
  if (open || !PmProcessEnded(Build, &status)) return;
  EndBuild(dialog);
  if (status == 0) return Added(dialog, BuildFile);
  SetText(dialog, GetProgress, "");
  const std::string reason = LastLine(BuildErrors);
  ShowError(dialog, BuildFile + " was not made: " +
                        (reason.empty() ? "qdp ended with status " + std::to_string(status) + "." : reason));
}

void CancelBuild(HWND dialog) {
  PmStopProcess(Build);
  EndBuild(dialog);
  SetText(dialog, GetProgress, "Cancelled: " + BuildFile + " was not written.");
}

void Add(HWND dialog) {
  const CatalogPlan* plan = SelectedPlan(dialog);
  const BibleModule* module = SelectedModule(dialog);
  if (plan == nullptr || module == nullptr) return ShowOops(dialog, ChooseText);
  const std::string file = PackageFileName(plan->name, ModuleShortName(*module));
  if (Exists(file)) {
    const std::string question = file + " is already in the reading folder. Replace it?";
    if (WinMessageBox(HWND_DESKTOP, dialog, question.c_str(), Caption, 0, MB_YESNO | MB_ICONQUESTION) != MBID_YES)
      return;
  }
  const bool withText = WithText(dialog);
  const std::string installed = InstalledPlanPackage(*plan, *module, withText);
  if (!installed.empty()) return CopyInstalledPlan(dialog, installed, file);
  StartBuild(dialog, *plan, *module, withText, file);
}

// ---- Messages -----------------------------------------------------------------------------

MRESULT InitDialog(HWND dialog) {
  ReloadRequested = 0;
  Plans.clear();
  Modules.clear();
  Unavailable = LoadLists();
  for (const CatalogPlan& plan : Plans) FillList(dialog, GetPlanList, plan.name);
  for (const BibleModule& module : Modules) FillList(dialog, GetModuleList, ModuleShortName(module));
  if (Unavailable.empty()) {
    SelectItem(dialog, GetPlanList, 0);
    SelectItem(dialog, GetModuleList, 0);
  }
  WinEnableWindow(WinWindowFromID(dialog, GetAddButton), Unavailable.empty() ? TRUE : FALSE);
  Describe(dialog);
  return 0;
}

MRESULT Command(HWND dialog, USHORT id) {
  switch (id) {
    case GetAddButton:
      if (Build.pid < 0 && Unavailable.empty()) Add(dialog);
      break;
    case DID_CANCEL:
      if (Build.pid >= 0) {
        CancelBuild(dialog);
      } else {
        WinDismissDlg(dialog, DID_CANCEL);
      }
      break;
    case HelpButtonId: ShowHelpPanel(HelpPanelGetPackages); break;
    default: break;
  }
  return 0;
}

MRESULT Control(HWND dialog, USHORT id, USHORT code) {
  const bool choice = ((id == GetPlanList || id == GetModuleList) && code == LN_SELECT) ||
                      (id == GetTextCheck && code == BN_CLICKED);
  if (choice) Describe(dialog);
  if ((id == GetPlanList || id == GetModuleList) && code == LN_ENTER) Command(dialog, GetAddButton);
  return 0;
}

}  // namespace

MRESULT GetPackagesDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_COMMAND: return Command(dialog, SHORT1FROMMP(mp1));
    case WM_CONTROL: return Control(dialog, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == BuildTimerId && Build.pid >= 0) PollBuild(dialog);
      return 0;
    case WM_DESTROY:
      if (Build.pid >= 0) CancelBuild(dialog);
      return WinDefDlgProc(dialog, msg, mp1, mp2);
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}
