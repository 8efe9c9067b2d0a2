// SPDX-License-Identifier: GPL-2.0-or-later
// A main window for the display tests: a frame with a vertical scroll bar
// and a client run by the program's client window procedure, sized to a
// chosen client size, whose presentation spaces are a recording one.
#pragma once

#include "display/paint_day.h"
#include "display/reading_places.h"
#include "display/scroll.h"
#include "display_fixture.h"
#include "pm/win.h"
#include "shell/client_window.h"
#include "shell/globals.h"
#include "support/win/recorder.h"

class DayWindow : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab_, ClientClassName, ClientWindowProc, CS_SIZEREDRAW, 0));
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_VERTSCROLL;
    MainFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, ClientClassName, "Day", WS_VISIBLE, 0, 0, &ClientWindow);
    ASSERT_NE(ClientWindow, 0u);
    hps = PmSeamCreateRecordingPS(FixedMetrics());
    PmSeamUseRecordingPS(ClientWindow, hps);
    ScrollState = {0, 0, 0, 0, 0, 0};
    SizeClientTo(300, 200);
  }
  void TearDown() override {
    PmSeamUseRecordingPS(ClientWindow, NULLHANDLE);
    PmSeamDestroyRecordingPS(hps);
    PmSeamSetInstalledFaces({});
    FreeEntryList();
    WinDestroyWindow(MainFrame);
    MainFrame = ClientWindow = 0;
    ScrollState = {0, 0, 0, 0, 0, 0};
    AttentionReading = -1;
    ReadingPlaces.clear();
    Settings = InitialSettings;
    ShowAnswers = 0;
    DefaultFace[0] = '\0';
    WinTestBase::TearDown();
  }
  // Sizes the frame so that the client is width x height pixels.
  void SizeClientTo(LONG width, LONG height) {
    RECTL client;
    SWP frame;
    for (int attempt = 0; attempt < 2; ++attempt) {
      WinQueryWindowRect(ClientWindow, &client);
      WinQueryWindowPos(MainFrame, &frame);
      WinSetWindowPos(MainFrame, 0, 0, 0, frame.cx + width - client.xRight, frame.cy + height - client.yTop, SWP_SIZE);
    }
    WinQueryWindowRect(ClientWindow, &client);
    ASSERT_EQ(client.xRight, width);
    ASSERT_EQ(client.yTop, height);
  }
  HWND ScrollBar() { return WinWindowFromID(MainFrame, FID_VERTSCROLL); }

  HPS hps = 0;
};
