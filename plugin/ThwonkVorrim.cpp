#include "plugin/ThwonkVorrim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/record/ProgramKeys.h"
#include "engine/waveforms/UserDataFolder.h"
#include "plugin/ParameterTable.h"
#include "plugin/Registration.h"
#include "programs/FactoryBank.h"

namespace {

// The factory programs as framework presets (name, then the state chunk's layout) and program 0's
// record. Every instance has the same ones, and the distortion's source curves in the chunks are the
// same in every instance too, so they are made once per process, from the first instance's unit.
struct FactoryPresets {
  std::vector<std::string> names;
  std::vector<iplug::ChunkBuffer> chunks;
  Quillfen::SynthParameters first;
};

const FactoryPresets& SharedFactoryPresets(const Quillfen::Distortion& unit) {
  static const FactoryPresets presets = [&unit] {
    FactoryPresets made;
    const Quillfen::FactoryBank bank = Quillfen::BuildFactoryBank();
    made.first = bank[0].parameters;
    for (const Quillfen::SynthProgram& program : bank) {
      const auto values = program.MakeChunkValues(unit);
      iplug::ChunkBuffer chunk;
      chunk.Reserve(static_cast<int>(sizeof(int32_t) + sizeof(double) * values.size()));
      chunk.PutInt32(kStateValueCount);
      chunk.PutDoubles(values.data(), static_cast<int>(values.size()));
      made.names.push_back(program.name);
      made.chunks.push_back(std::move(chunk));
    }
    return made;
  }();
  return presets;
}

}  // namespace

ThwonkVorrim::ThwonkVorrim(iplug::PluginApi api)
    : iplug::IPlugBase(MakePluginConfig(api)),
      editor(*this, *this,
             EditorSources{liveParameters, notePool, waveformProvider, effectChain.distortion.display,
                           effectChain.equalizer, effectChain.dumpExpand, effectChain.filterUnit,
                           effectChain.ringModulator, effectChain.outputLimiter, meterFollower, scopeRing}) {
  ResetScope();
  InitDspAndReservedParams();

  const FactoryPresets& factory = SharedFactoryPresets(effectChain.distortion.display.distortion);
  liveParameters = factory.first;

  // Every parameter is defined before the editor reads the section tables.
  DefineParameters(kParamOsc1OnOff, kFirstReservedParameter - 1);
  igraphics::IGraphics* editorGraphics = editor.Build(api);
  AttachEditor(editorGraphics);
  editorGraphics->EnableTooltips(true);
  editorGraphics->AssignParamNameToolTips();
  // The file dialog offers the user waves' folder beside home and the last folder used.
  if (!waveformProvider.baseFolder.empty())
    editorGraphics->AddFilePlace(
        "Waves", waveformProvider.baseFolder + Quillfen::kPathSeparator + waveformProvider.subFolder);

  midiDispatcher.AddNoteOnHandler(&notePool, Quillfen::NotePool::NoteOnHandler);
  midiDispatcher.AddNoteOffHandler(&notePool, Quillfen::NotePool::NoteOffHandler);
  midiDispatcher.AddPitchBendHandler(&notePool, Quillfen::NotePool::PitchBendHandler);
  // Control changes reach no setting of the instrument.
  midiDispatcher.AddControlChangeHandler(&notePool, [](void*, int32_t, int32_t, double) {});

  // One framework preset per factory program, with the state chunk's layout.
  for (size_t i = 0; i < factory.chunks.size(); ++i)
    AddPresetFromChunk(factory.names[i].c_str(), factory.chunks[i]);
}

ThwonkVorrim::~ThwonkVorrim() {
  // The framework base deletes the editor after the members its controls point to: no tick or event
  // may reach them from here on.
  CloseEditor();
  voiceMix.Free();
  effectChain.Free();
  subMix.Free();
  volumeEnvelopeSum.Free();
  filterEnvelopeSum.Free();
  lfoScopeBuffer.clear();
  lfoScopeBuffer.shrink_to_fit();
  scopeRing.Release();
  notePool.DestroyNotes();
}

void ThwonkVorrim::InitDspAndReservedParams() {
  peakResetRequest = false;
  pendingCurveCommand = 8;
  notePool.Attach(this, &liveParameters, &pitchBendFactor, &waveformProvider);
  waveformProvider.GenerateTables();
  waveformProvider.BuildWaveTables();
  liveParameters.SetDefaults();
  meterFollower.attackTime = 0.01;
  meterFollower.releaseTime = 0.5;
  meterFollower.SetSampleRate(meterFollower.GetSampleRate());
  DefineParameters(kFirstReservedParameter, kParameterCount - 1);
}

void ThwonkVorrim::DefineParameters(int first, int last) {
  for (int index = first; index <= last; ++index) {
    const ParameterRow& row = kParameterTable[static_cast<size_t>(index)];
    const double* field = Quillfen::KeyFieldOf(liveParameters, index);
    iplug::AutomationParam* param = GetParam(index);
    param->DefineDouble(row.name, field ? *field : 0.0, 0.0, row.maximum, row.step, row.label, row.group);
    param->SetShape(1.0);
  }
}

bool ThwonkVorrim::SaveState(iplug::ChunkBuffer& chunk) {
  iplug::CriticalSectionLock lock(Mutex());
  chunk.Reserve(chunk.Size() + static_cast<int>(sizeof(int32_t) + sizeof(double) * kStateValueCount));
  chunk.PutInt32(kStateValueCount);
  const Quillfen::TransferCurve* curve = effectChain.distortion.display.distortion.CurrentCurve();
  for (int i = 0; i < kStateCurvePoints; ++i) {
    chunk.PutDouble(curve != nullptr && i < curve->count ? curve->points.data[i] : 0.0);
  }
  return SerializeParams(chunk);
}

int ThwonkVorrim::RestoreState(const iplug::ChunkBuffer& chunk, int position) {
  iplug::CriticalSectionLock lock(Mutex());
  std::array<double, kStateCurvePoints> staged{};
  int p = position < 0 || position > chunk.Size() - 4 ? -1 : position + 4;
  double v = 0.0;
  for (int i = 0; i < kStateCurvePoints; ++i) {
    if (p >= 0) p = chunk.GetDouble(&v, p);
    // A point that is not finite would reach the audio through the curve, and one beyond what the
    // curve editor can draw would overflow its interpolation.
    staged[static_cast<size_t>(i)] = std::isfinite(v) ? std::clamp(v, -1.0, 1.0) : 0.0;
  }
  // Applying the parameters selects the curve of the restored distortion type, which then takes the
  // staged points in both units.
  const int result = UnserializeParams(chunk, p);
  for (Quillfen::DistortionSection* section :
       {&effectChain.distortion.display, &effectChain.distortion.audio}) {
    Quillfen::TransferCurve* curve = section->distortion.CurrentCurve();
    if (curve == nullptr) continue;
    const int count = std::min<int>(curve->count, kStateCurvePoints);
    std::copy(staged.begin(), staged.begin() + count, curve->points.data);
  }
  RefreshCurveEditor();
  return result;
}
