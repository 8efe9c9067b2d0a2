// SPDX-License-Identifier: GPL-2.0-or-later
// Filling a new folder with the sample packages, so that the first start
// in it shows readings. The files are copied into a hidden folder inside
// it and only moved into view once every one of them is whole: a kill or a
// full disk leaves either no sample at all (the next start begins again)
// or the complete set with some still waiting to be moved (the next start
// moves the rest). Nothing is ever added to a folder the user has begun to
// use, so a package the user removed stays removed.
#pragma once

#include <string>

// Creates `folder` when it is missing and, when it holds nothing, fills it
// with every plain file of `samplesFolder`; finishes a filling that was cut
// off. A folder that holds anything else is left exactly as it is. Returns
// an empty string, or what went wrong.
std::string PrepareFolder(const std::string& folder, const std::string& samplesFolder);
