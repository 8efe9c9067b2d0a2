// SPDX-License-Identifier: GPL-2.0-or-later
// The help manager. A help instance is an object window whose procedure
// answers the help messages; it owns one help window (help_window.cpp) and
// the library it read at creation (help_library.cpp). Help tables are not
// used: panels are asked for by their ids.
#include "pm/help.h"

#include <QApplication>
#include <QPointer>
#include <map>

#include "base/help_path.h"
#include "base/resmod.h"
#include "seams/seam_calls.h"
#include "win/core.h"
#include "win/help_viewer.h"

namespace {

const char* const InstanceClass = "#HelpInstance";
const char* const DefaultTitle = "Help";

struct HelpInstance {
  QPointer<PmHelpViewer> viewer;
  bool libraryLoaded = false;
};

std::map<HWND, HelpInstance>& Instances() {
  static std::map<HWND, HelpInstance> instances;
  return instances;
}

HelpInstance* FindInstance(HWND hwnd) {
  auto found = Instances().find(hwnd);
  return found == Instances().end() || !found->second.viewer ? nullptr : &found->second;
}

// Reads the library: a bare name is looked for without regard to letter case
// in the current directory, along HELP, then in the installed data folder
// (base/help_path.h); a name with a '/' is a path. False when it
// is missing, unreadable, too large, or holds no panel.
bool ReadLibrary(PCSZ name, PmHelpLibrary& library) {
  if (!name || !*name) return false;
  std::string path = name;
  if (path.find('/') == std::string::npos) {
    if (path.find_first_of("*?") != std::string::npos) return false;
    path = PmLocateHelpLibrary(path);
  }
  std::string bytes;
  if (path.empty() || PmReadDataFile(path, PmHelpMaxLibrarySize, bytes) != PmReadResult::Loaded) return false;
  library = PmParseHelpLibrary(bytes);
  return !library.panels.empty();
}

MRESULT ShowPage(HelpInstance& instance, const PmHelpPage& page) {
  instance.viewer->ShowPage(page);
  return MRFROMLONG(0);
}

// HM_DISPLAY_HELP: mp1 0 asks for the panel on using help; otherwise mp1 is
// a panel id when mp2 is HM_RESOURCEID. Panels have no names here.
MRESULT DisplayHelp(HelpInstance& instance, MPARAM mp1, MPARAM mp2) {
  const ULONG id = LONGFROMMP(mp1);
  if (id == 0) return ShowPage(instance, PmHelpPage{PmHelpPageKind::UsingHelp});
  const bool known = SHORT1FROMMP(mp2) == HM_RESOURCEID && id <= 0xFFFF &&
                     PmFindHelpPanel(instance.viewer->Library(), USHORT(id));
  if (!known) return MRFROMLONG(HMERR_PANEL_NOT_FOUND);
  return ShowPage(instance, PmHelpPage{PmHelpPageKind::Panel, USHORT(id)});
}

// HM_HELP_INDEX and HM_HELP_CONTENTS: the library's index or its contents.
MRESULT LibraryPage(HelpInstance& instance, PmHelpPageKind kind) {
  if (!instance.libraryLoaded) return MRFROMLONG(HMERR_OPEN_LIB_FILE);
  return ShowPage(instance, PmHelpPage{kind});
}

void ForgetInstance(HWND hwnd) {
  auto found = Instances().find(hwnd);
  if (found == Instances().end()) return;
  if (PmHelpViewer* viewer = found->second.viewer.data()) {
    viewer->hide();
    viewer->deleteLater();
  }
  Instances().erase(found);
}

MRESULT HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HelpInstance* instance = FindInstance(hwnd);
  switch (msg) {
    case HM_HELP_INDEX:
    case HM_HELP_CONTENTS:
      if (!instance) return MRFROMLONG(HMERR_OPEN_LIB_FILE);
      return LibraryPage(*instance, msg == HM_HELP_INDEX ? PmHelpPageKind::Index : PmHelpPageKind::Contents);
    case HM_DISPLAY_HELP: return instance ? DisplayHelp(*instance, mp1, mp2) : MRFROMLONG(HMERR_PANEL_NOT_FOUND);
    case WM_DESTROY: ForgetInstance(hwnd); return MRFROMLONG(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

HWND WinCreateHelpInstance(HAB hab, HELPINIT* phinitHMInitStructure) {
  HELPINIT* init = phinitHMInitStructure;
  if (!hab || !init || init->cb < sizeof(HELPINIT) || PmSeamCallFails(PmSeamCall::WinCreateHelpInstance)) return 0;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  PmClassInfo info;
  info.proc = HelpInstanceProc;
  info.factory = PmNoWidget;
  PmRegisterWindowClass(InstanceClass, info);
  const HWND hwnd = WinCreateWindow(HWND_OBJECT, InstanceClass, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr,
                                    nullptr);
  if (!hwnd) return 0;
  PmHelpLibrary library;
  const bool loaded = ReadLibrary(init->pszHelpLibraryName, library);
  init->ulReturnCode = loaded ? 0 : HMERR_OPEN_LIB_FILE;
  const QString title = PmQString(init->pszHelpWindowTitle ? init->pszHelpWindowTitle : DefaultTitle);
  Instances()[hwnd] = HelpInstance{new PmHelpViewer(title, std::move(library)), loaded};
  return hwnd;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  HelpInstance* instance = FindInstance(hwndHelpInstance);
  if (!instance || !PmFindWindow(hwndApp) || PmSeamCallFails(PmSeamCall::WinAssociateHelpInstance)) return FALSE;
  instance->viewer->SetOwnerWindow(PmTopLevelOf(hwndApp));
  return TRUE;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
  if (!FindInstance(hwndHelpInstance)) return FALSE;
  return WinDestroyWindow(hwndHelpInstance);
}

PmHelpViewer* PmHelpViewerOf(HWND hwndHelpInstance) {
  HelpInstance* instance = FindInstance(hwndHelpInstance);
  return instance ? instance->viewer.data() : nullptr;
}
