// SPDX-License-Identifier: GPL-2.0-or-later
// The connection to the window system: WinInitialize starts Qt (the one
// QApplication of the process) and hooks the window system into the Qt-free
// half of the layer; WinTerminate takes everything down again.
#include <QApplication>
#include <cerrno>

#include "base/routing.h"
#include "seams/seam_calls.h"
#include "win/accessible.h"
#include "win/core.h"
#include "win/dialog.h"

namespace {

constexpr HAB TheAnchorBlock = 0x100;

struct Connection {
  bool up = false;
  QApplication* application = nullptr;  // null when someone else made it
};

Connection& TheConnection() {
  static Connection connection;
  return connection;
}

// Qt keeps references to argc and argv for the life of the application.
int ArgumentCount = 1;
char* Arguments[] = {program_invocation_short_name, nullptr};

}  // namespace

HAB WinInitialize(ULONG /*flOptions*/) {
  if (PmSeamCallFails(PmSeamCall::WinInitialize)) return 0;
  Connection& connection = TheConnection();
  if (connection.up) return TheAnchorBlock;
  if (!QApplication::instance()) connection.application = new QApplication(ArgumentCount, Arguments);
  connection.up = true;
  PmRegisterFrameClasses();
  PmRegisterMenuClass();
  PmRegisterScrollBarClass();
  PmRegisterDialogClasses();
  PmInstallAccelFilter();
  PmInstallAccessibility();
  PmSetMessageBoxPresenter(PmPresentMessageBox);
  PmSetBuiltinModuleLoader("BPMCC", PmLoadBpmcc);
  return TheAnchorBlock;
}

BOOL WinTerminate(HAB hab) {
  Connection& connection = TheConnection();
  if (hab != TheAnchorBlock || !connection.up) return FALSE;
  PmSetMessageBoxPresenter(nullptr);
  PmStopAllTimers();
  PmDestroyAllWindows();
  PmDropQueue();
  PmForgetWindowClasses();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete connection.application;
  connection = Connection();
  return TRUE;
}
