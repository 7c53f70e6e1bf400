#include "plugin/ThwonkVorrim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/VoicingRate.h"
#include "engine/record/ProgramKeys.h"
#include "engine/waveforms/UserDataFolder.h"
#include "platform/igraphics/IBitmapControl.h"
#include "plugin/ParameterTable.h"
#include "plugin/Registration.h"
#include "programs/FactoryBank.h"

namespace {

// The editor's always-visible images: id, file name (the cache key), frames.
struct EditorImage {
  int id;
  const char* fileName;
  int frames;
};
constexpr EditorImage kBackgroundImage{10010, "resources/img/quillfen/ThwonkVorrim_GUI_background_FREE.png",
                                       1};
constexpr EditorImage kControlsBackgroundImage{10011, "resources/img/quillfen/Controls_Background_FREE.png",
                                               1};
constexpr EditorImage kTitleImage{10001, "resources/img/quillfen/bass_kick_design_tool_FREE.png", 1};
constexpr EditorImage kX64Image{10020, "resources/img/quillfen/x64.png", 1};
constexpr int kControlsBackgroundTop = 18;
constexpr int kTitleLeft = 80;
constexpr int kTitleTop = 627;
constexpr int kX64Left = 70;
constexpr int kX64Top = 792;

igraphics::BitmapHandle LoadImage(igraphics::IGraphics* graphics, const EditorImage& image) {
  return graphics->LoadBitmapResource(image.id, image.fileName, image.frames);
}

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

std::string IntToString(const double& value) {
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  const double limited = std::isnan(value) ? 0.0 : std::clamp(value, kLow, kHigh);
  return "+/-" + std::to_string(static_cast<int32_t>(limited));
}

ThwonkVorrim::ThwonkVorrim(iplug::PluginApi api) : iplug::IPlugBase(MakePluginConfig(api)) {
  ResetScope();
  InitDspAndReservedParams();

  const FactoryPresets& factory = SharedFactoryPresets(distortion.display.distortion);
  liveParameters = factory.first;

  editorGraphics = new igraphics::IGraphics(this, kEditorWidth, kEditorHeight, kEditorFramesPerSecond);
  const igraphics::DrawBlend opaque(igraphics::DrawBlend::kBlendOpaque, 1.0f);
  const igraphics::DrawBlend alpha(igraphics::DrawBlend::kBlendNone, 1.0f);
  editorGraphics->InsertControlAtFront(
      new igraphics::IBitmapControl(this, 0, 0, -1, LoadImage(editorGraphics, kBackgroundImage), opaque));
  const igraphics::BitmapHandle controlsBackground = LoadImage(editorGraphics, kControlsBackgroundImage);
  const igraphics::BitmapHandle title = LoadImage(editorGraphics, kTitleImage);
  synthPageControls.push_back(editorGraphics->AddControl(
      new igraphics::IBitmapControl(this, (kEditorWidth - controlsBackground.width) / 2,
                                    kControlsBackgroundTop, -1, controlsBackground, alpha)));
  BuildPageTabs();
  // The section builders read every default from the live record, which now holds program 0.
  BuildPitchEnvelopeSection();
  for (int oscillator = 1; oscillator <= 3; ++oscillator) BuildOscillatorSection(oscillator);
  BuildVolumeEnvelopeSection();
  BuildFilterEnvelopeSection();
  BuildUnisonSection();
  BuildFmSection();
  BuildTransposeSection();
  BuildSubOscillatorSection();
  BuildPitchBendSection();
  BuildFilterFxSection();
  BuildModulationFxSection();
  BuildDistortionSection();
  BuildEqualizerSection();
  BuildTempoDelaySection();
  BuildOutputSection();
  BuildProgramStrip();
  BuildInfoStrip();
  synthPageControls.push_back(editorGraphics->AddControl(
      new igraphics::IBitmapControl(this, kTitleLeft, kTitleTop, -1, title, alpha)));
  if (api == iplug::PluginApi::kVst3) {
    editorGraphics->AddControl(new igraphics::IBitmapControl(this, kX64Left, kX64Top, -1,
                                                             LoadImage(editorGraphics, kX64Image), alpha));
  }
  BuildAboutPage(api);
  BuildScopePage();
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
  effectOut.Free();
  subMix.Free();
  volumeEnvelopeSum.Free();
  filterEnvelopeSum.Free();
  lfoScopeBuffer.clear();
  lfoScopeBuffer.shrink_to_fit();
  scopeRing.Release();
  notePool.DestroyNotes();
}

const char* ThwonkVorrim::EditorPageOf(int controlIndex) const {
  const auto holds = [controlIndex](const std::vector<int32_t>& list) {
    return std::find(list.begin(), list.end(), controlIndex) != list.end();
  };
  if (holds(synthPageControls)) return "synth";
  if (holds(scopePageControls)) return "scope";
  if (holds(aboutPageControls)) return "about";
  return nullptr;
}

void ThwonkVorrim::InitDspAndReservedParams() {
  peakResetRequest = false;
  pendingCurveCommand = 8;
  notePool.Attach(this, &liveParameters, &pitchBendFactor, &waveformProvider);
  waveformProvider.GenerateTables();
  waveformProvider.BuildWaveTables();
  liveParameters.SetDefaults();
  distortion.display.distortion.BuildTypeMap();
  distortion.audio.distortion.BuildTypeMap();
  filterUnit.Init(distortion.provider);
  subFilterUnit.Init(distortion.provider);
  outputSaturator.LoadCurve(distortion.provider);
  SetSmootherTimes(Quillfen::kVoicingRate);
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

void ThwonkVorrim::BuildPitchEnvelopeSection() {
  DefineParameters(kParamPitchOnOff, kParamPitchDown);
  AddSectionControls(kPitchEnvelopeLayout);
}

void ThwonkVorrim::BuildOscillatorSection(int oscillator) {
  const int further = oscillator - 1;
  const int first = kParamOsc1OnOff + further * (kParamOsc2OnOff - kParamOsc1OnOff);
  DefineParameters(first, first + kParamOscLfoPanAmount1);
  SectionPlacement placement;
  placement.dy = further * kOscillatorLayoutStep;
  placement.paramShift = further * kOscillatorParamStep;
  placement.oscillator = oscillator;
  AddSectionControls(kOscillatorLayout, placement, kOscillatorDifferences);
}

void ThwonkVorrim::BuildVolumeEnvelopeSection() {
  DefineParameters(kParamEnvAttack, kParamEnvAmount);
  DefineParameters(kParamAdsrShape, kParamAdsrShape);
  AddSectionControls(kVolumeEnvelopeLayout);
}

void ThwonkVorrim::BuildFilterEnvelopeSection() {
  DefineParameters(kParamFilterAttack, kParamFilterEnvToDynShaper);
  // The volume envelope's table without the copy buttons and the shape column, with its own images.
  std::vector<ControlRow> rows;
  int number = 0;
  for (ControlRow row : kVolumeEnvelopeLayout) {
    ++number;
    if (std::find(kFilterEnvelopeOmittedRows.begin(), kFilterEnvelopeOmittedRows.end(), number) !=
        kFilterEnvelopeOmittedRows.end())
      continue;
    if (row.kind == ControlKind::kImage) row.image = kFilterEnvelopeDisplayImage;
    if (row.kind == ControlKind::kKnob) row.image = kFilterEnvelopeKnobImage;
    rows.push_back(row);
  }
  SectionPlacement placement;
  placement.dx = kFilterEnvelopeShift;
  placement.paramShift = kFilterEnvelopeParamShift;
  placement.envelope = 1;
  AddSectionControls(rows, placement);
}

void ThwonkVorrim::BuildUnisonSection() {
  DefineParameters(kParamUnisonVoices, kParamUnisonDetune);
  AddSectionControls(kUnisonLayout);
}

void ThwonkVorrim::BuildFmSection() {
  DefineParameters(kParamFmAmount, kParamFmAmount);
  AddSectionControls(kFmLayout);
}

void ThwonkVorrim::BuildTransposeSection() {
  DefineParameters(kParamGlobalTranspose, kParamNoteTransposeMode);
  AddSectionControls(kTransposeLayout);
}

void ThwonkVorrim::BuildSubOscillatorSection() {
  DefineParameters(kParamBassLayerAmount, kParamBassLayerClick);
  AddSectionControls(kSubOscillatorLayout);
}

void ThwonkVorrim::BuildPitchBendSection() {
  DefineParameters(kParamPitchBendRange, kParamPitchBendRange);
  AddSectionControls(kPitchBendLayout);
}

void ThwonkVorrim::BuildFilterFxSection() {
  DefineParameters(kParamFilterOnOff, kParamFilterTransition);
  AddSectionControls(kFilterFxLayout);
}

void ThwonkVorrim::BuildModulationFxSection() {
  DefineParameters(kParamModulationOnOff, kParamPhaserRate);
  DefineParameters(kParamPhaserTempoSync, kParamPhaserTempoSync);
  AddSectionControls(kModulationFxLayout);
}

void ThwonkVorrim::BuildDistortionSection() {
  DefineParameters(kParamDistortionOnOff, kParamGate);
  AddSectionControls(kDistortionLayout);
}

void ThwonkVorrim::BuildEqualizerSection() {
  DefineParameters(kParamBassAmount, kParamDumpExpand);
  AddSectionControls(kEqualizerLayout);
}

void ThwonkVorrim::BuildTempoDelaySection() {
  DefineParameters(kParamTempoDelayAmount, kParamTempoDelaySpread);
  AddSectionControls(kTempoDelayLayout);
}

void ThwonkVorrim::BuildOutputSection() {
  DefineParameters(kParamBypassFX, kParamLimiterLevel);
  AddSectionControls(kOutputLayout);
}

bool ThwonkVorrim::SaveState(iplug::ChunkBuffer& chunk) {
  iplug::CriticalSectionLock lock(Mutex());
  chunk.Reserve(chunk.Size() + static_cast<int>(sizeof(int32_t) + sizeof(double) * kStateValueCount));
  chunk.PutInt32(kStateValueCount);
  const Quillfen::TransferCurve* curve = distortion.display.distortion.CurrentCurve();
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
  for (Quillfen::DistortionSection* section : {&distortion.display, &distortion.audio}) {
    Quillfen::TransferCurve* curve = section->distortion.CurrentCurve();
    if (curve == nullptr) continue;
    const int count = std::min<int>(curve->count, kStateCurvePoints);
    std::copy(staged.begin(), staged.begin() + count, curve->points.data);
  }
  RefreshCurveEditor();
  return result;
}
