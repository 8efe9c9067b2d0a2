// SPDX-License-Identifier: GPL-2.0-or-later
// The Get Packages dialog. It lists what "qdp plans" and "qdp modules"
// answer; Add runs "qdp make PLAN --module M [--text] --progress -o FILE" in
// the reading folder (the current directory) and polls it from a timer, so
// the dialog goes on answering while a long build works. After a Cancel
// the disk tells the story: qdp finishes a write it has begun, so a
// package written all the same is added. A failure is told by the tool's
// last error, not by the warnings around it. A reference-only plan of the
// King James Version that the installation already holds is copied
// instead of being made again.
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
#include "pm/prf.h"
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
// The profile key of the check box "With the passage text": 2 bytes, 0 or 1.
constexpr const char* WithTextKey = "GetPackagesText";

std::vector<CatalogPlan> Plans;
std::vector<BibleModule> Modules;
std::string Unavailable;  // why nothing can be added, "" when plans can be made

// A file on disk, told apart from the one that held its name before: qdp
// writes a package beside and renames it into place.
struct FileIdentity {
  bool regular = false;
  dev_t device = 0;
  ino_t inode = 0;
};

PmChildProcess Build;     // the running "qdp make"; pid -1 when none
std::string BuildOutput;  // what it wrote so far
ToolErrors BuildErrors;
std::string BuildFile;         // the package it writes
FileIdentity BuildFileBefore;  // what held that name when it started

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
  if (status == 0) return "";
  ToolErrors said;
  ReadToolErrors(said, errors, true);
  return "qdp " + argv[1] + " failed: " + FailureReason(said, status, child.signal);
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

// Checks the box as it was left the last time; unchecked the first time.
void RestoreWithText(HWND dialog) {
  USHORT withText = 0;
  ULONG length = sizeof withText;
  const HINI ini = PrfOpenProfile(hab, ProfileFileName);
  const bool found = PrfQueryProfileData(ini, ProfileAppName, WithTextKey, &withText, &length);
  PrfCloseProfile(ini);
  const bool checked = found && length == sizeof withText && withText != 0;
  WinSendDlgItemMsg(dialog, GetTextCheck, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), MPVOID);
}

void StoreWithText(HWND dialog) {
  const USHORT withText = WithText(dialog) ? 1 : 0;
  const HINI ini = PrfOpenProfile(hab, ProfileFileName);
  PrfWriteProfileData(ini, ProfileAppName, WithTextKey, &withText, sizeof withText);
  PrfCloseProfile(ini);
}

void SetText(HWND dialog, USHORT id, const std::string& utf8) {
  WinSetDlgItemText(dialog, id, PmUtf8ToCp850(utf8).c_str());
}

// A plan that reads the module's books in their place reads its
// deuterocanonical books too: the reader is told before a morning of
// "II Esdras 6" comes as a surprise.
std::string DeuterocanonNote(const CatalogPlan& plan, const BibleModule& module) {
  if (!plan.readsDeuterocanon || module.deuterocanon.empty()) return "";
  return "\nWith " + ModuleShortName(module) +
         " the plan includes the Deuterocanon (Apocrypha): " + module.deuterocanon + ".";
}

void Describe(HWND dialog) {
  const CatalogPlan* plan = SelectedPlan(dialog);
  const BibleModule* module = SelectedModule(dialog);
  if (!Unavailable.empty()) return SetText(dialog, GetDescription, Unavailable);
  if (plan == nullptr || module == nullptr) return SetText(dialog, GetDescription, ChooseText);
  const std::string text = PlanShownName(*plan) + ": " + plan->description + "\n" + std::to_string(plan->days) +
                           " days, from " + ModuleShortName(*module) + " (" + module->description + "), " +
                           (WithText(dialog) ? "with the passage text." : "references only.") +
                           DeuterocanonNote(*plan, *module) + "\nAdd writes " +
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

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return identity;
  identity.regular = true;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  return identity;
}

// Whether the build put its package in place: a file there now that was
// not there when it started.
bool PackageWritten() {
  const FileIdentity now = IdentityOf(BuildFile);
  return now.regular &&
         (!BuildFileBefore.regular || now.device != BuildFileBefore.device || now.inode != BuildFileBefore.inode);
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
  BuildErrors = ToolErrors();
  BuildFileBefore = IdentityOf(file);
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
  std::string errors;
  const bool open = PmReadProcessOutput(Build, BuildOutput, errors);
  KeepTail(BuildOutput);
  ReadToolErrors(BuildErrors, errors, !open);
  long done = 0, total = 0;
  if (LastProgress(BuildOutput, done, total)) {
    SetText(dialog, GetProgress, "Making " + BuildFile + ": " + ProgressText(done, total));
  }
  int status = 0;
  if (open || !PmProcessEnded(Build, &status)) return;
  EndBuild(dialog);
  if (status == 0) return Added(dialog, BuildFile);
  SetText(dialog, GetProgress, "");
  ShowError(dialog, BuildFile + " was not made: " + FailureReason(BuildErrors, status, Build.signal));
}

// Stops the build; true when its package was written all the same. qdp
// finishes a write it has begun before a termination signal ends it, so a
// stop that lands during the write comes too late: the disk says which.
bool StopBuild(HWND dialog) {
  PmStopProcess(Build);
  EndBuild(dialog);
  if (!PackageWritten()) return false;
  ReloadRequested = 1;
  return true;
}

void CancelBuild(HWND dialog) {
  if (!StopBuild(dialog)) return SetText(dialog, GetProgress, "Cancelled: " + BuildFile + " was not written.");
  const std::string text = BuildFile + " was written before Cancel took effect, so it has been added.";
  WinMessageBox(HWND_DESKTOP, dialog, PmUtf8ToCp850(text).c_str(), Caption, 0, MB_OK | MB_INFORMATION);
  Added(dialog, BuildFile);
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
  for (const CatalogPlan& plan : Plans) FillList(dialog, GetPlanList, PlanShownName(plan));
  for (const BibleModule& module : Modules) FillList(dialog, GetModuleList, ModuleShortName(module));
  if (Unavailable.empty()) {
    SelectItem(dialog, GetPlanList, 0);
    SelectItem(dialog, GetModuleList, 0);
  }
  WinEnableWindow(WinWindowFromID(dialog, GetAddButton), Unavailable.empty() ? TRUE : FALSE);
  RestoreWithText(dialog);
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
  if (id == GetTextCheck && code == BN_CLICKED) StoreWithText(dialog);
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
      if (Build.pid >= 0) StopBuild(dialog);
      return WinDefDlgProc(dialog, msg, mp1, mp2);
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}
