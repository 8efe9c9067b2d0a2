// SPDX-License-Identifier: GPL-2.0-or-later
// The table of presentation spaces. Handles are never reused, so a handle
// kept after its presentation space was released fails cleanly.
#include "win/gpi_space.h"

#include <unordered_map>

namespace {

// Presentation space handles start high to stand apart from other handles
// in a debugger.
constexpr HPS FirstHandle = 0x00500000;

struct SpaceTable {
  std::unordered_map<HPS, std::unique_ptr<PmPresentationSpace>> spaces;
  HPS next = FirstHandle;
};

SpaceTable& Spaces() {
  static SpaceTable table;
  return table;
}

}  // namespace

HPS PmCreatePresentationSpace(PmPresentationSpace space) {
  SpaceTable& table = Spaces();
  if (table.next == NULLHANDLE) table.next = FirstHandle;
  const HPS hps = table.next++;
  table.spaces[hps] = std::make_unique<PmPresentationSpace>(std::move(space));
  return hps;
}

PmPresentationSpace* PmFindPresentationSpace(HPS hps) {
  auto found = Spaces().spaces.find(hps);
  return found == Spaces().spaces.end() ? nullptr : found->second.get();
}

void PmDestroyPresentationSpace(HPS hps) { Spaces().spaces.erase(hps); }

void PmDetachPainter(const QPainter* painter) {
  for (auto& [hps, space] : Spaces().spaces) {
    if (space->painter == painter) space->painter = nullptr;
  }
}

void PmRecordCall(PmPresentationSpace& space, const PmGpiCall& call) {
  if (space.recording) space.recording->calls.push_back(call);
}
