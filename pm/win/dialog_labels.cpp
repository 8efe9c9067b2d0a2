// SPDX-License-Identifier: GPL-2.0-or-later
// Which control of a dialog template names a list, an entry field or an
// MLE for a screen reader: the text static on its top edge, else the
// captioned frame around it.
#include "win/dialog_labels.h"

#include <cstdlib>
#include <string_view>

#include "pm/bpmcc.h"
#include "pm/win.h"
#include "win/dialog.h"

namespace {

bool IsTextLabel(const PMDLGCONTROL& control) {
  return std::string_view(control.className) == WC_STATIC && (control.style & 0x000F) == SS_TEXT && control.text &&
         *control.text;
}

// The text label that stands on the control's top edge and starts within
// the control's width. The nearest wins.
const PMDLGCONTROL* LabelAbove(const PMDLGTEMPLATE& dialogTemplate, const PMDLGCONTROL& control) {
  const int top = control.y + control.cy;
  const PMDLGCONTROL* best = nullptr;
  for (size_t i = 0; i < dialogTemplate.count; ++i) {
    const PMDLGCONTROL& label = dialogTemplate.controls[i];
    if (!IsTextLabel(label) || label.x < control.x || label.x >= control.x + control.cx) continue;
    const int gap = std::abs(label.y - top);
    if (gap <= PmLabelSlack && (!best || gap < std::abs(best->y - top))) best = &label;
  }
  return best;
}

// A "BorShade" frame with a caption (rules have none that shows).
bool IsCaptionedFrame(const PMDLGCONTROL& control) {
  const USHORT shape = USHORT(control.style & 0xFFFF);
  return std::string_view(control.className) == PmBpmccShadeClass && control.text && *control.text &&
         shape != PmShadeHorizontalRule && shape != PmShadeVerticalRule;
}

// The smallest captioned frame that holds the whole control.
const PMDLGCONTROL* FrameAround(const PMDLGTEMPLATE& dialogTemplate, const PMDLGCONTROL& control) {
  const PMDLGCONTROL* best = nullptr;
  for (size_t i = 0; i < dialogTemplate.count; ++i) {
    const PMDLGCONTROL& frame = dialogTemplate.controls[i];
    const bool holds = frame.x <= control.x && frame.y <= control.y && frame.x + frame.cx >= control.x + control.cx &&
                       frame.y + frame.cy >= control.y + control.cy;
    if (holds && IsCaptionedFrame(frame) && (!best || frame.cx * frame.cy < best->cx * best->cy)) best = &frame;
  }
  return best;
}

bool TakesLabel(const PMDLGCONTROL& control) {
  const std::string_view className(control.className);
  return className == WC_LISTBOX || className == WC_ENTRYFIELD || className == WC_MLE;
}

}  // namespace

const PMDLGCONTROL* PmLabelOfControl(const PMDLGTEMPLATE& dialogTemplate, const PMDLGCONTROL& control) {
  if (!TakesLabel(control)) return nullptr;
  if (const PMDLGCONTROL* label = LabelAbove(dialogTemplate, control)) return label;
  return FrameAround(dialogTemplate, control);
}
