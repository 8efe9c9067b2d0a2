// SPDX-License-Identifier: GPL-2.0-or-later
// The styles of "BorShade", the frames and rules of the built-in control
// library "BPMCC" (loaded with DosLoadModule). A shade only draws: a rule is
// an etched line; every other style is a frame, captioned with the
// control's text when it has one, else a sunken panel for the low byte of
// PmShadeSunkenPanel and an etched frame for any other.
#pragma once

#include "pm/os2def.h"

constexpr USHORT PmShadeSunkenPanel = 0x0001;
constexpr USHORT PmShadeEtchedFrame = 0x0006;
constexpr USHORT PmShadeGroupFrame = 0x0106;  // an etched frame meant to carry a caption
constexpr USHORT PmShadeHorizontalRule = 0x8002;
constexpr USHORT PmShadeVerticalRule = 0x8003;
// The bits of a frame's style that choose its shape.
constexpr USHORT PmShadeShapeMask = 0x00FF;
