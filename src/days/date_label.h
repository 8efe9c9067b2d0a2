// Today's date as the text of the Calendar item of the menu bar.
#pragma once

#include <cstddef>

constexpr size_t DateLabelSize = 34;  // room for 33 characters

extern char DateLabel[DateLabelSize];

// Refreshes CurrentDate and writes its label ("Wed Sep 3, 1997") into the
// buffer; "" for a date before 1993 or out of range.
void ComputeDateLabel(char* label, size_t size);
