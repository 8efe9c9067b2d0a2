// SPDX-License-Identifier: GPL-2.0-or-later
// The product information dialog "About Quillday" (template 4104): the
// program's name, version, two pictures and the maker's lines.
#pragma once

#include "pm/os2def.h"

// Controls of dialog 4104 and the texts they show.
enum ProductInfoItem : USHORT {
  AboutNameLine = 101,
  AboutVersionLine = 102,
  AboutLeftPicture = 4,
  AboutRightPicture = 2,
  AboutAuthorLine = 257,
  AboutRightsLine = 256,
  AboutAddressLine = 258,
  AboutAvailability = 7,
  AboutFrame = 103,
};

constexpr const char* ProductVersion = "2.0";
constexpr const char* ProductNameText = "Quillday - a Bible reading for every day";
constexpr const char* ProductAuthorText = "by the Quillday authors";
constexpr const char* ProductRightsText = "Free software: share it, change it, pass it on.";
constexpr const char* ProductAddressText = "Write to us through the project's issue tracker.";
constexpr const char* ProductAvailabilityText =
    "Made for Linux desktops on X11 and Wayland, at no charge, with its source code.";

MRESULT ProductInfoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
