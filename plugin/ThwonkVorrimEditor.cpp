// The plug-in operations that the editor's controls call: scope, tempo sync, the curve editor's
// transfer to and from the distortion units, and the meters.
#include <algorithm>
#include <cmath>

#include "engine/effects/DistortionType.h"
#include "engine/record/ProgramKeys.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"

namespace {

// How many gap marks the scope ring receives when a freeze ends.
constexpr int kScopeGapMarks = 20;
// The ring modulator frequency, in Hz, that maps to the normalized value 1.
constexpr double kRingMaxFrequency = 4000.0;

}  // namespace

void ThwonkVorrim::ResetScope() {
  // While frozen, the held history is kept rather than emptied.
  if (scopeFrozen.load(std::memory_order_relaxed)) return;
  scopeRing.Reset(ScopeRing::kCapacity);
}

void ThwonkVorrim::SetScopeFrozen(bool frozen) {
  scopeFrozen.store(frozen, std::memory_order_relaxed);
  // Marks where the freeze ended.
  if (!frozen) scopeRing.WriteGaps(kScopeGapMarks);
}

void ThwonkVorrim::ZoomScope(bool zoomIn, double steps) {
  // A step count that is no number would leave the scope without a time scale.
  if (!std::isfinite(steps)) return;
  // Each step moves the time scale by 0.1 and the zoom text by 10 percent. For example, two steps
  // in from 1.0 and 100 give 0.8 and 120.
  const double d = steps * 0.1;
  // Clamped before the cast so that a huge step count stays within int32.
  const int32_t k = static_cast<int32_t>(std::clamp(d * 100.0, -1e6, 1e6));
  double scale = scopeTimeScale.load(std::memory_order_relaxed);
  // Widened so that adding or subtracting k cannot overflow before the clamp.
  int64_t percent = scopeZoomPercent;
  if (zoomIn) {
    scale -= d;
    percent += k;
  } else {
    scale += d;
    percent -= k;
  }
  // Limited separately: after many steps one may stop while the other moves on.
  scopeTimeScale.store(std::clamp(scale, 0.1, 4.0), std::memory_order_relaxed);
  scopeZoomPercent = static_cast<int32_t>(std::clamp<int64_t>(percent, 10, 400));
  editor.ShowZoom(scopeZoomPercent);
}

void ThwonkVorrim::SyncToTempo(int32_t target, double factor) {
  if (target >= 1 && target <= 3) {
    ApplyLfoSync(target);
    return;
  }
  if (target != 0) return;
  // For example, a factor of 2 after a 440 Hz note gives 880 Hz, which is 0.22 once normalized. An
  // infinite product is clamped below and only NaN is refused.
  const double x = factor * lastNoteFrequency.load(std::memory_order_relaxed);
  if (std::isnan(x)) return;
  // Limited to the parameter's range: a negative factor tunes to 0 Hz.
  const double a = std::clamp(x, 0.0, kRingMaxFrequency) / kRingMaxFrequency;
  // The ring modulator's settings are read by the audio block: changed between blocks only.
  iplug::CriticalSectionLock lock(Mutex());
  // The same normalized value goes to the live record, the audio unit, the editor and the host
  // parameter, so all four agree.
  liveParameters.RingModulationFrequency = a;
  effectChain.ringModulator.SetFrequency(a);
  editor.PushParameter(kParamRingModulationFrequency, a);
  GetParam(kParamRingModulationFrequency)->SetFromNormalized(a);
}

void ThwonkVorrim::ShowSynthPage() { editor.ShowPage(SynthEditor::kSynthPage); }

void ThwonkVorrim::ShowScopePage() {
  editor.ShowPage(SynthEditor::kScopePage);
  // The history recorded before the switch shows as gaps rather than as a continuous trace.
  scopeRing.MakeAllGaps();
}

void ThwonkVorrim::ShowAboutPage() { editor.ShowPage(SynthEditor::kAboutPage); }

void ThwonkVorrim::ApplyCurveDrawing() {
  iplug::CriticalSectionLock lock(Mutex());
  // TakeCurveDrawing consumes the pending drawing, so a block or a later paint does not apply it
  // again.
  if (editor.TakeCurveDrawing()) ApplyCurveEdit();
}

bool ThwonkVorrim::ImportCurveCsv(const std::string& path) {
  // The extension may appear anywhere in the path. This test runs before the lock is taken.
  if (path.find(".csv") == std::string::npos && path.find(".CSV") == std::string::npos) return false;
  iplug::CriticalSectionLock lock(Mutex());
  // The file goes into the display unit first. On failure the audio unit is not touched.
  if (!effectChain.distortion.display.distortion.ImportCurveFile(path)) return false;
  effectChain.distortion.audio.distortion.CopyCurveFrom(&effectChain.distortion.display.distortion);
  RefreshCurveEditor();
  return true;
}

void ThwonkVorrim::RunCurveCommand(int32_t command) {
  // kCurveCommandNone marks "nothing posted", so it and anything beyond it are refused.
  if (command < Quillfen::kCurveCommandRestore || command >= Quillfen::kCurveCommandNone) return;
  if (active.load(std::memory_order_acquire)) {
    // A second post before the next block replaces the first, so only the last one runs.
    pendingCurveCommand.store(command, std::memory_order_release);
    return;
  }
  iplug::CriticalSectionLock lock(Mutex());
  ApplyCurveCommand(command);
}

void ThwonkVorrim::ApplyCurveCommand(int32_t command) {
  effectChain.distortion.display.distortion.EditCurve(command);
  effectChain.distortion.audio.distortion.CopyCurveFrom(&effectChain.distortion.display.distortion);
  RefreshCurveEditor();
}

void ThwonkVorrim::DecayMeters() {
  if (editor.CurrentPage() != SynthEditor::kAboutPage) return;
  // The release span in samples, divided by 20. For example, 0.1 × 48000 = 4800, which gives 240
  // decay steps.
  const double span = meterFollower.releaseTime * meterFollower.GetSampleRate();
  // The clamp keeps the cast within int32.
  const int32_t steps = static_cast<int32_t>(std::clamp(span, 0.0, 2.0e9)) / 20;
  meterFollower.Decay(steps);
  editor.MarkMeters();
}

void ThwonkVorrim::ResetPeaks() {
  if (active.load(std::memory_order_acquire)) {
    // The next block clears both peaks and redraws the level.
    peakResetRequest.store(true, std::memory_order_release);
    return;
  }
  peakLeft.store(0.0, std::memory_order_relaxed);
  peakRight.store(0.0, std::memory_order_relaxed);
  // No block runs to redraw the level.
  editor.MarkMaxLevel();
}

double ThwonkVorrim::MaxPeak() const {
  return std::max(peakLeft.load(std::memory_order_relaxed), peakRight.load(std::memory_order_relaxed));
}

double ThwonkVorrim::LiveValue(int index) const {
  const double* field = Quillfen::KeyFieldOf(liveParameters, index);
  // An index without a record field reads as 0.0.
  return field != nullptr ? *field : 0.0;
}

std::span<const char* const> ThwonkVorrim::ChoiceNames(int index) const {
  // Out-of-range indices give an empty list.
  return index >= 0 && index < kParameterCount ? kParameterTable[static_cast<size_t>(index)].choiceNames
                                               : std::span<const char* const>();
}

std::span<const char* const> ThwonkVorrim::PaintedChoiceNames(int index) const {
  return index >= 0 && index < kParameterCount ? kParameterTable[static_cast<size_t>(index)].paintedNames
                                               : std::span<const char* const>();
}
