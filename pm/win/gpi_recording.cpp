// SPDX-License-Identifier: GPL-2.0-or-later
// The recording presentation space of the test seams: it measures with the
// metrics a test gives, draws nothing and keeps a log of every call.
#include <algorithm>

#include "win/core.h"
#include "win/gpi_space.h"

namespace {

// One list serves all recording presentation spaces; it is empty until PmSeamSetInstalledFaces
// fills it.
std::vector<QString>& InstalledFaces() {
  static std::vector<QString> faces;
  return faces;
}

}  // namespace

// No painter is set, so GpiCharString here only logs the call and moves the position.
HPS PmSeamCreateRecordingPS(const PmRecordingMetrics& metrics) {
  PmPresentationSpace space;
  space.recording = std::make_unique<PmRecording>(PmRecording{metrics, {}});
  return PmCreatePresentationSpace(std::move(space));
}

// An unknown handle or an ordinary presentation space is left alone.
void PmSeamDestroyRecordingPS(HPS hps) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (space && space->recording) PmDestroyPresentationSpace(hps);
}

// The reference is to the live log: later calls extend it, and it dangles once the space is
// destroyed.
const std::vector<PmGpiCall>& PmSeamRecordedCalls(HPS hps) {
  static const std::vector<PmGpiCall> none;
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  return space && space->recording ? space->recording->calls : none;
}

// Metrics and attributes such as colour and position stay as they are.
void PmSeamClearRecordedCalls(HPS hps) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (space && space->recording) space->recording->calls.clear();
}

// Replaces the earlier list rather than adding to it.
void PmSeamSetInstalledFaces(const std::vector<std::string>& faces) {
  InstalledFaces().clear();
  for (const std::string& face : faces) InstalledFaces().push_back(PmQString(face));
}

// The whole name must match: "helv" finds "Helv" but not "Helv Bold".
bool PmRecordingFaceInstalled(const QString& name) {
  return std::any_of(InstalledFaces().begin(), InstalledFaces().end(),
                     [&](const QString& face) { return face.compare(name, Qt::CaseInsensitive) == 0; });
}
