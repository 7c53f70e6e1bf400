#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/PluginOperations.h"
#include "controls/ScopeRing.h"
#include "engine/chain/EffectChain.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/effects/Distortion.h"
#include "engine/effects/DynShaper.h"
#include "engine/effects/EnvFollower.h"
#include "engine/record/SynthParameters.h"
#include "engine/voice/AdsrEnvelope.h"
#include "engine/voice/MidiDispatcher.h"
#include "engine/voice/NotePool.h"
#include "engine/voice/NotePoolOwner.h"
#include "engine/voice/PitchEnvelope.h"
#include "engine/waveforms/WaveformProvider.h"
#include "platform/iplug/IPlugBase.h"
#include "plugin/BackupFile.h"
#include "plugin/WebPages.h"
#include "plugin/editor/SynthEditor.h"

// The state chunk: int32 value count, the drawn distortion curve, then every parameter value.
inline constexpr int kStateCurvePoints = 512;
inline constexpr int32_t kStateValueCount = 671;  // 512 curve points + 159 parameter values
inline constexpr int kStateChunkSize = 5372;

// The plug-in object the framework hosts: it owns the live program record, the voices, every effect
// unit and the scope history of one instance.
class ThwonkVorrim : public iplug::IPlugBase, public Quillfen::NotePoolOwner, public PluginOperations {
 public:
  // The editor's size and timer rate.
  static constexpr int kEditorWidth = SynthEditor::kWidth;
  static constexpr int kEditorHeight = SynthEditor::kHeight;
  static constexpr int kEditorFramesPerSecond = SynthEditor::kFramesPerSecond;

  // api is the kind of deliverable the creation function builds: the VST3 deliverable's editor shows
  // the x64 image.
  explicit ThwonkVorrim(iplug::PluginApi api = iplug::PluginApi::kVst3);
  ~ThwonkVorrim() override;

  // The page ("synth", "scope", "about") whose list holds the control, or null for every page.
  const char* EditorPageOf(int controlIndex) const override { return editor.PageOf(controlIndex); }
  // The index of the page's tab ("synth", "scope", "about"), or -1.
  int EditorPageTab(const char* page) const override { return editor.PageTab(page); }
  // The editor model: its pages, controls, previews and display steps.
  SynthEditor& Editor() { return editor; }
  const SynthEditor& Editor() const { return editor; }

  void PrepareStream() override;
  void ParameterChanged(int index) override;
  void RenderBlock(double** inputs, double** outputs, int frames) override;
  void ActivationChanged(bool isActive) override;
  void ReceiveMidi(iplug::MidiMessage* message) override;
  bool SaveState(iplug::ChunkBuffer& chunk) override;
  int RestoreState(const iplug::ChunkBuffer& chunk, int position) override;

  // Turns the voice mix of one block into the chain's effect signal (effectChain.effectOut), after a
  // posted curve edit; voiceMix is only read.
  virtual void RunEffectChain(Quillfen::StereoBuffer& voiceMix, int frames);
  // Follows the host's tempo with the synced LFO rates and the delay's beat.
  void ApplyHostTempo();

  // What the voices need of their owner.
  double GetHostTempo() const override { return iplug::IPlugBase::GetHostTempo(); }
  void SetLastNoteFrequency(double hz) override { lastNoteFrequency.store(hz, std::memory_order_relaxed); }
  // The note-frequency display's hand-over, once the display exists.
  Quillfen::NoteFrequencyText* GetNoteFrequencyText() override { return editor.NoteFrequencyHandOver(); }

  // Program and curve files, for the editor's file buttons and the command line.
  // The live sound with the current preset's name as a program text file; false when the file could
  // not be written in full.
  bool SaveProgramFile(const std::string& path);
  // A program text file as the live sound, the parameters, the curves and the current preset; false,
  // and nothing changed, when the path is empty or the file cannot be opened.
  bool LoadProgramFile(const std::string& path);
  // The file buttons' save (after a backup of the file it overwrites) and load; an FXP path is
  // refused before anything is touched.
  ProgramFileResult SaveProgramFileFromEditor(const std::string& path) override;
  ProgramFileResult LoadProgramFileFromEditor(const std::string& path) override;
  // The save with the backup's time from clock.
  ProgramFileResult SaveProgramFileWithBackup(const std::string& path, const LocalClock& clock);
  // The display unit's current curve as a curve CSV file, for paths that contain ".csv" or ".CSV";
  // false when nothing was written in full.
  bool ExportCurveCsv(const std::string& path) override;
  // A curve CSV file (a name holding ".csv" or ".CSV") into the display unit's current curve and
  // from there into the audio unit's, under the mutex; false, and nothing changed, when the file
  // cannot be read or holds fewer than 512 finite values.
  bool ImportCurveCsv(const std::string& path) override;

  // Editor operations. All but ApplyCurveEdit and RefreshCurveEditor run on the editor thread
  // without the mutex.
  void ResetScope();
  void SetScopeFrozen(bool frozen) override;
  // Also rewrites the zoom text.
  void ZoomScope(bool zoomIn, double steps) override;
  // target 0 tunes the ring modulator to factor times the last note; 1..3 re-syncs that LFO.
  void SyncToTempo(int32_t target, double factor) override;
  // Page switches: currentPage, the page lists shown and hidden, the other tabs cleared; the scope
  // page's history turns into gaps.
  void ShowSynthPage() override;
  void ShowScopePage() override;
  void ShowAboutPage() override;
  // Turns the curve editor's drawing into the 512 points of both distortion units' current curves.
  void ApplyCurveEdit() { editor.ApplyCurveEdit(effectChain.distortion.audio.distortion); }
  // Copies the display distortion unit's current curve to the curve editor and redraws the previews.
  void RefreshCurveEditor() { editor.RefreshCurveEditor(); }
  // The one way the editor edits the distortion curve (Quillfen::DistortionCurveCommand 0..7): while
  // active posted for the next block; while inactive carried out at once under the mutex, since a
  // host thread may restore a state or activate the plug-in meanwhile.
  void RunCurveCommand(int32_t command) override;
  // The paint-time transfer of a drawing while no blocks run: under the mutex, since a host thread
  // may restore a state or activate the plug-in meanwhile.
  void ApplyCurveDrawing() override;
  int32_t DisplayDistortionType() const override { return effectChain.distortion.display.distortion.Type(); }
  int32_t FilterUnitType(int32_t which) const override {
    return which == 0 ? effectChain.filterUnit.GetType1() : effectChain.filterUnit.GetType2();
  }
  // Lets the meter levels fall while no block feeds them (about page only).
  void DecayMeters() override;
  // Posted to the next block while active, at once while inactive.
  void ResetPeaks() override;
  double MaxPeak() const override;
  double LiveValue(int index) const override;
  std::span<const char* const> ChoiceNames(int index) const override;
  std::span<const char* const> PaintedChoiceNames(int index) const override;
  bool IsProcessing() const override { return active.load(std::memory_order_relaxed); }
  // The about page's link addresses, which the deliverable may set after construction.
  void SetWebPages(const WebPage& product, const WebPage& social) { editor.SetWebPages(product, social); }

  // Exposed for tests; the audio block reads them under the mutex.
  double pitchBendFactor = 1.0;
  Quillfen::SynthParameters liveParameters;
  Quillfen::StereoBuffer voiceMix;
  Quillfen::StereoBuffer subMix;
  Quillfen::MonoBuffer volumeEnvelopeSum;
  Quillfen::MonoBuffer filterEnvelopeSum;
  std::vector<double> lfoScopeBuffer;  // five values per frame
  Quillfen::MidiDispatcher midiDispatcher;
  Quillfen::NotePool notePool;
  Quillfen::WaveformProvider waveformProvider;
  Quillfen::EffectChain effectChain{&liveParameters};
  Quillfen::EnvFollower meterFollower;
  std::atomic<double> lastNoteFrequency{0.0};
  ScopeRing scopeRing;
  uint32_t scopeSampleCounter = 0;
  std::atomic<double> scopeTimeScale{1.0};
  int32_t scopeZoomPercent = 100;
  std::atomic<bool> scopeFrozen{false};
  std::atomic<bool> peakResetRequest{false};
  std::atomic<int32_t> pendingCurveCommand{Quillfen::kCurveCommandNone};
  std::atomic<double> peakLeft{0.0};
  std::atomic<double> peakRight{0.0};
  std::atomic<bool> active{false};
  double hostTempo = 120.0;
  // Set on activation: the next block applies the host tempo even when it equals hostTempo.
  std::atomic<bool> tempoPending{false};
  // The last block began at rest and gave +0 on both sides, under this record.
  bool silenceProved = false;
  Quillfen::SynthParameters silenceRecord;

 private:
  void InitDspAndReservedParams();
  // Defines parameters first..last from the parameter table, each with the live record's value as
  // default.
  void DefineParameters(int first, int last);

 public:
  // The editor's texts, previews and greying for parameter index, after the parameter is applied;
  // nothing while there is no editor.
  void UpdateSynthDisplays(int index) { editor.UpdateSynthDisplays(index); }
  void UpdateEffectDisplays(int index) { editor.UpdateEffectDisplays(index); }
  // Greys the LFO-rate knobs whose rate tempo sync sets.
  void UpdateLfoRateControls() { editor.UpdateLfoRateControls(); }

 private:
  void ApplySynthParameter(int index);
  void ApplyEffectParameter(int index);
  // The rate link and tempo sync rules of LFO n (1..3).
  void ApplyLfoRate(int oscillator);
  void ApplyLfoLink(int oscillator);
  void ApplyLfoSync(int oscillator);
  // One block of at most the prepared block size.
  void RenderPiece(double** outputs, int n);
  // True when nothing sounds or waits, no request is posted, the page shown follows no block, every
  // glide of the output stage has arrived and every unit the block runs rests on silence: the block
  // then gives silence and leaves everything as it is but the positions that still move.
  bool RestsOnSilence(int32_t page) const;
  // What such a block does once a block in the same state, under the same record, gave +0 everywhere.
  void SkipSilence(double** outputs, int n);
  // The command on the display unit, the result copied into the audio unit, the editor redrawn:
  // made once and copied, because the noise command draws random numbers and the curve heard must
  // be the one shown and saved.
  void ApplyCurveCommand(int32_t command);
  // The chain's output stage from its effect signal (and the dry voiceMix) into the host's buffers,
  // with the peaks the editor shows.
  void MixSubAndOutputStage(double** outputs, int n);
  // Feeds the page the block read at its start.
  void FeedEditor(double** outputs, int n, int32_t page);

  // Last: it points to the members above.
  SynthEditor editor;
};
