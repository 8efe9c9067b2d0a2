// SPDX-License-Identifier: GPL-2.0-or-later
// Lookups and edits of a profile held in memory. Names compare exactly
// (letter case counts); new applications and keys go to the end, so the
// order is the order of first writing.
#include <unordered_set>

#include "base/prf_store.h"

namespace {

const PrfApp* FindApp(const PrfData& data, std::string_view app) {
  for (const PrfApp& candidate : data.apps) {
    if (candidate.name == app) return &candidate;
  }
  return nullptr;
}

PrfApp* FindMutableApp(PrfData& data, std::string_view app) { return const_cast<PrfApp*>(FindApp(data, app)); }

// Appends each name with its NUL; a non-empty list ends with one more NUL.
template <typename Named>
std::string NamesOf(const std::vector<Named>& items) {
  std::string list;
  for (const Named& item : items) {
    list += item.name;
    list += '\0';
  }
  if (!list.empty()) list += '\0';
  return list;
}

}  // namespace

bool PrfSetValue(PrfData& data, std::string_view app, std::string_view key, std::string_view value) {
  PrfApp* target = FindMutableApp(data, app);
  if (!target) {
    data.apps.push_back(PrfApp{std::string(app), {}});
    target = &data.apps.back();
  }
  for (PrfKey& existing : target->keys) {
    if (existing.name != key) continue;
    if (existing.value == value) return false;
    existing.value.assign(value);
    return true;
  }
  target->keys.push_back(PrfKey{std::string(key), std::string(value)});
  return true;
}

bool PrfDeleteKey(PrfData& data, std::string_view app, std::string_view key) {
  PrfApp* target = FindMutableApp(data, app);
  if (!target) return false;
  const size_t before = target->keys.size();
  std::erase_if(target->keys, [&](const PrfKey& candidate) { return candidate.name == key; });
  if (target->keys.size() == before) return false;
  // An application lives only as long as it has keys.
  if (target->keys.empty()) PrfDeleteApp(data, app);
  return true;
}

bool PrfDeleteApp(PrfData& data, std::string_view app) {
  return std::erase_if(data.apps, [&](const PrfApp& candidate) { return candidate.name == app; }) != 0;
}

PrfData PrfMerge(const PrfData& first, const PrfData& second) {
  PrfData merged = first;
  for (const PrfApp& app : second.apps) {
    PrfApp* target = FindMutableApp(merged, app.name);
    if (!target) {
      merged.apps.push_back(app);
      continue;
    }
    std::unordered_set<std::string_view> present;
    for (const PrfKey& key : target->keys) present.insert(key.name);
    std::vector<PrfKey> added;
    for (const PrfKey& key : app.keys) {
      if (!present.count(key.name)) added.push_back(key);
    }
    target->keys.insert(target->keys.end(), added.begin(), added.end());
  }
  return merged;
}

bool PrfNameList(const PrfData& data, const char* app, std::string& list) {
  if (!app) {
    list = NamesOf(data.apps);
    return true;
  }
  const PrfApp* found = FindApp(data, app);
  if (!found) return false;
  list = NamesOf(found->keys);
  return true;
}
