// SPDX-License-Identifier: GPL-2.0-or-later
// The custom control library "BPMCC", whose window classes "BorBtn" and
// "BorShade" the dialogs use.
#pragma once

// TRUE when the library is loaded; its classes exist from then on.
bool LoadCustomControls();

constexpr const char* CustomControlModule = "BPMCC";
