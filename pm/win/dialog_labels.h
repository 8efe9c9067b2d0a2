// SPDX-License-Identifier: GPL-2.0-or-later
// The rule by which a dialog's controls that show no text of their own get
// a name for a screen reader from another control of the template: the
// label standing on the control, else the frame around it. Internal to
// pm/win; the dialog manager applies it when it makes a dialog's controls.
#pragma once

#include "pm/resource.h"

// How far, in dialog units, a label's bottom edge may lie from the top edge
// of the control it names, above or below (labels sit in a frame's notch).
constexpr int PmLabelSlack = 4;

// The control of the template that names control, null when none does or
// control is none of the controls that take a label (list boxes, entry
// fields and MLEs, which show no text of their own):
//  1. the text static (SS_TEXT with a text) whose bottom edge lies within
//     PmLabelSlack units of control's top edge and whose left edge lies
//     within control's width; the nearest wins, the first in the template
//     on a tie;
//  2. failing that, the captioned "BorShade" frame (not a rule) that holds
//     the whole control; the smallest wins, the first on a tie.
// Position decides, as a sighted user reads the dialog: the template's
// order does not say which label belongs to which control.
const PMDLGCONTROL* PmLabelOfControl(const PMDLGTEMPLATE& dialogTemplate, const PMDLGCONTROL& control);
