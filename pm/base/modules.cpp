// SPDX-License-Identifier: GPL-2.0-or-later
// Modules: a table of loaded modules with reference counts, the modules
// built into the layer, reference modules (data-only containers read by
// resmod_file.cpp) and the string tables WinLoadString reads. No code is
// ever loaded from a file.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/resmod.h"
#include "base/routing.h"
#include "pm/dos.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "seams/seam.h"

namespace {

struct BuiltinModule {
  std::string name;  // upper case
  PmBuiltinModuleLoader loader;
};

struct LoadedModule {
  HMODULE handle;
  std::string name;  // upper case
  ULONG references;
  PmResourceModule resources;  // empty for a built-in module
};

std::vector<BuiltinModule> BuiltinModules;
std::vector<LoadedModule> LoadedModules;
std::set<std::string> FailingModules;  // upper case
HMODULE LastModuleHandle = 0x1000;

// Module names compare without regard to letter case; they are kept in upper case.
std::string UpperCase(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : char(c); });
  return upper;
}

// Copies text into a caller's buffer of size bytes, cut to fit with its NUL.
// Returns the characters copied, without the NUL.
size_t CopyBounded(char* buffer, size_t size, std::string_view text) {
  if (!buffer || size == 0) return 0;
  const size_t copied = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return copied;
}

LoadedModule* FindLoaded(std::string_view upperName) {
  for (LoadedModule& module : LoadedModules) {
    if (module.name == upperName) return &module;
  }
  return nullptr;
}

// Runs the loader of a built-in module, or reads the reference module's file.
APIRET LoadNewModule(const std::string& upperName, PmResourceModule& resources) {
  for (const BuiltinModule& builtin : BuiltinModules) {
    if (builtin.name == upperName) return builtin.loader() ? NO_ERROR : ERROR_MOD_NOT_FOUND;
  }
  return PmReadModuleFile(upperName, resources);
}

// String id of a loaded module other than the program: built-in modules
// carry none, reference modules their string table.
const std::string* FindModuleString(HMODULE hmod, ULONG id) {
  const PmResource* string = id <= 0xFFFF ? PmFindModuleResource(hmod, PmResourceString, USHORT(id)) : nullptr;
  return string ? &string->bytes : nullptr;
}

}  // namespace

void PmSetBuiltinModuleLoader(PCSZ moduleName, PmBuiltinModuleLoader loader) {
  const std::string name = UpperCase(moduleName);
  std::erase_if(BuiltinModules, [&](const BuiltinModule& builtin) { return builtin.name == name; });
  if (loader) BuiltinModules.push_back(BuiltinModule{name, loader});
}

void PmSeamFailModule(const std::string& moduleName, bool fail) {
  if (fail) {
    FailingModules.insert(UpperCase(moduleName));
  } else {
    FailingModules.erase(UpperCase(moduleName));
  }
}

APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, HMODULE* phmod) {
  if (!pszModName || !*pszModName || !phmod) return ERROR_INVALID_PARAMETER;
  const std::string name = UpperCase(pszModName);
  const APIRET rc = FailingModules.count(name) ? ERROR_MOD_NOT_FOUND : NO_ERROR;
  LoadedModule* loaded = FindLoaded(name);
  if (rc == NO_ERROR && loaded) {
    ++loaded->references;
    *phmod = loaded->handle;
    return NO_ERROR;
  }
  PmResourceModule resources;
  if (const APIRET failed = rc != NO_ERROR ? rc : LoadNewModule(name, resources)) {
    CopyBounded(pszFailName, cbFailName, pszModName);
    return failed;
  }
  LoadedModules.push_back(LoadedModule{++LastModuleHandle, name, 1, std::move(resources)});
  *phmod = LastModuleHandle;
  return NO_ERROR;
}

APIRET DosFreeModule(HMODULE hmod) {
  const auto found = std::find_if(LoadedModules.begin(), LoadedModules.end(),
                                  [hmod](const LoadedModule& module) { return module.handle == hmod; });
  if (found == LoadedModules.end()) return ERROR_INVALID_HANDLE;
  if (--found->references == 0) LoadedModules.erase(found);
  return NO_ERROR;
}

const PmResource* PmFindModuleResource(HMODULE hmod, USHORT type, USHORT id) {
  for (const LoadedModule& module : LoadedModules) {
    if (module.handle == hmod) return PmFindResource(module.resources, type, id);
  }
  return nullptr;
}

LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
  if (cchMax <= 0 || !pchBuffer) return 0;
  if (hmod == NULLHANDLE) {
    const PMSTRING* string = PmFindString(id);
    return string && string->text ? LONG(CopyBounded(pchBuffer, size_t(cchMax), string->text)) : 0;
  }
  const std::string* text = FindModuleString(hmod, id);
  return text ? LONG(CopyBounded(pchBuffer, size_t(cchMax), *text)) : 0;
}
