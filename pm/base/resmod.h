// SPDX-License-Identifier: GPL-2.0-or-later
// Reference modules: data-only resource containers NAME.DLL (their format is
// in docs/resource-module.md), and the careful file reading they, the help
// library and Tomus share. Internal to the layer and to the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pm/os2def.h"

// ---- The container --------------------------------------------------------------
enum PmResourceType : USHORT {
  PmResourceString = 1,  // code page 850 text without a NUL
  PmResourceBitmap = 2,  // the bytes of a PNG or BMP file
};

struct PmResource {
  USHORT type;
  USHORT id;
  std::string bytes;
};

struct PmResourceModule {
  std::vector<PmResource> resources;
};

// Larger containers are refused: a reference is one picture and a title.
constexpr size_t PmMaxModuleSize = 16u << 20;
constexpr size_t PmMaxModuleResources = 256;

// Reads a container image. False when it is not a sound container (wrong
// magic or version, a count, offset or length outside the image, a
// duplicate resource, a string holding a NUL, a bitmap that is neither PNG
// nor BMP); module is then left empty. Resources of unknown types are
// skipped.
bool PmParseResourceModule(std::string_view image, PmResourceModule& module);
// The container image of module, resources in their order. The caller keeps
// to the limits above and gives no duplicates.
std::string PmSerializeResourceModule(const PmResourceModule& module);
// The resource of that type and id, or null.
const PmResource* PmFindResource(const PmResourceModule& module, USHORT type, USHORT id);
// "PNG" or "BMP" by the picture's signature, null for anything else.
const char* PmBitmapFormat(std::string_view bytes);

// ---- Module names and files ---------------------------------------------------------
// A module name is 1 to 8 letters, digits, '_' or '-': no path, no dot, no
// extension. Its file is the name plus ".DLL".
bool PmIsModuleName(std::string_view name);

enum class PmReadResult { Loaded, Absent, Unreadable, TooLarge };
// Reads a whole regular file of at most maxBytes. A fifo, a device or a
// directory is Unreadable (never waited on); a larger file is TooLarge.
PmReadResult PmReadDataFile(const std::string& path, size_t maxBytes, std::string& bytes);
// Opens a regular file of at most maxBytes for reading the same way, for a
// caller that reads it into a place of its own: the descriptor (blocking
// again, to be closed by the caller) and the file's size, or -1 and why.
int PmOpenDataFile(const std::string& path, size_t maxBytes, size_t& size, PmReadResult& result);
// The name, spelled as on disk, of the plain file in the current directory
// whose name equals bareName when letter case is ignored; empty when there
// is none. bareName must hold no path and no wildcard.
std::string PmFindFileIgnoringCase(const std::string& bareName);

// Reads and checks NAME.DLL for a module name: ERROR_INVALID_NAME for a name
// that is not a module name, ERROR_MOD_NOT_FOUND without the file,
// ERROR_BAD_FORMAT for a file that is not a sound container.
APIRET PmReadModuleFile(const std::string& moduleName, PmResourceModule& module);

// ---- Loaded modules (modules.cpp) -----------------------------------------------------
// A resource of a loaded reference module, or null.
const PmResource* PmFindModuleResource(HMODULE hmod, USHORT type, USHORT id);
