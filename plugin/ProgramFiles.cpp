// Program and curve files: the live sound to and from program text files, the curve to a CSV file.
#include <string>

#include "plugin/BackupFile.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "programs/FxpPath.h"
#include "programs/ProgramTextFile.h"
#include "programs/SynthProgram.h"
#include "programs/WholeFile.h"

namespace {

// The parameter's 0..1 value of a program's key. BassLayerAmount's field holds its parameter's plain
// value (up to 1.259), so it is scaled into the parameter's range rather than taken as 0..1; that way
// a saved amount comes back unchanged.
double NormalizedValueOf(const Quillfen::SynthProgram& program, int index) {
  const double v = program.GetValue(index);
  return index == Quillfen::kBassLayerAmountKey ? v / Quillfen::kBassLayerAmountMax : v;
}

}  // namespace

bool ThwonkVorrim::SaveProgramFile(const std::string& path) {
  std::string text;
  {
    // The sound is read under the lock; the file is written and flushed outside it, so a slow disk
    // never holds up the audio block.
    iplug::CriticalSectionLock lock(Mutex());
    const std::string curveText = effectChain.distortion.display.distortion.CurveToText();
    const std::string waveText =
        waveformProvider.WaveformToText(*Quillfen::KeyFieldOf(liveParameters, kParamOscWaveform1));
    Quillfen::SynthProgram program;
    // Empty when the current preset index lies outside the list.
    program.name = GetPresetName(GetCurrentPresetIdx());
    program.parameters = liveParameters;
    text = Quillfen::ProgramTextFile::Text(program, curveText, waveText);
  }
  return Quillfen::WriteWholeFile(path, text);
}

bool ThwonkVorrim::LoadProgramFile(const std::string& path) {
  iplug::CriticalSectionLock lock(Mutex());
  Quillfen::SynthProgram program;
  std::string curveText;
  if (!program.ReadTextFile(path, curveText)) return false;

  liveParameters = program.parameters;
  iplug::IEditor* editor = GetEditor();
  for (int index = 0; index < kParameterCount; ++index) {
    const double v = NormalizedValueOf(program, index);
    if (editor != nullptr) editor->PushParameterToControls(index, v, true);
    GetParam(index)->SetFromNormalized(v);
    // Rewrites the key's field from the parameter and brings the engine up to date.
    ApplySynthParameter(index);
    ApplyEffectParameter(index);
    UpdateSynthDisplays(index);
    UpdateEffectDisplays(index);
  }

  // A curve that does not read in full, or holds a value that is not finite, leaves both curves as
  // they were; the rest of the program stands.
  if (!curveText.empty() && effectChain.distortion.display.distortion.CurveFromText(curveText)) {
    effectChain.distortion.audio.distortion.CurveFromText(curveText);
    RefreshCurveEditor();
  }

  ModifyCurrentPreset(program.name.c_str());
  AfterProgramChange();
  return true;
}

bool ThwonkVorrim::ExportCurveCsv(const std::string& path) {
  if (path.find(".csv") == std::string::npos && path.find(".CSV") == std::string::npos) return false;
  std::string text;
  {
    // The audio thread and state restore write the curve too; the file is written outside the lock.
    iplug::CriticalSectionLock lock(Mutex());
    if (effectChain.distortion.display.distortion.CurrentCurve() == nullptr) return false;
    text = effectChain.distortion.display.distortion.CurveToText();
  }
  return Quillfen::WriteWholeFile(path, text);
}

// FXP paths go to the format's own program files where the deliverable has them (VST2); elsewhere
// they are refused before anything is touched, so no backup is made for a save that will not happen.
ProgramFileResult ThwonkVorrim::SaveProgramFileFromEditor(const std::string& path) {
  return SaveProgramFileWithBackup(path, CurrentLocalTime);
}

ProgramFileResult ThwonkVorrim::SaveProgramFileWithBackup(const std::string& path, const LocalClock& clock) {
  iplug::IProgramFileFormat* format = IsFxpPath(path) ? GetProgramFileFormat() : nullptr;
  if (IsFxpPath(path) && format == nullptr) return ProgramFileResult::kFxpRefused;
  // The save goes ahead whether or not a backup was made.
  BackupExistingFile(path, clock);
  const bool saved = format != nullptr ? format->WriteProgramFile(path.c_str()) : SaveProgramFile(path);
  return saved ? ProgramFileResult::kDone : ProgramFileResult::kFailed;
}

ProgramFileResult ThwonkVorrim::LoadProgramFileFromEditor(const std::string& path) {
  if (IsFxpPath(path)) {
    iplug::IProgramFileFormat* format = GetProgramFileFormat();
    if (format == nullptr) return ProgramFileResult::kFxpRefused;
    return format->ReadProgramFile(path.c_str()) ? ProgramFileResult::kDone : ProgramFileResult::kFailed;
  }
  return LoadProgramFile(path) ? ProgramFileResult::kDone : ProgramFileResult::kFailed;
}
