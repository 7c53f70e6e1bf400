#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/IQfCurve2.h"
#include "controls/IQfFreezeButton.h"
#include "controls/IQfHostInfoText.h"
#include "controls/IQfMaxLevelText.h"
#include "controls/IQfPlayButton.h"
#include "controls/IQfTabButton.h"
#include "controls/IQfUrlButton.h"
#include "controls/IQfVuEyeDrawer.h"
#include "controls/IQfWaveDrawer.h"
#include "controls/IZoomTextControl.h"
#include "controls/PluginOperations.h"
#include "controls/ScopeRing.h"
#include "engine/effects/Distortion.h"
#include "engine/effects/DistortionSection.h"
#include "engine/effects/DumpExpand.h"
#include "engine/effects/DynShaper.h"
#include "engine/effects/EnvFollower.h"
#include "engine/effects/Equalizer.h"
#include "engine/effects/FilterUnit.h"
#include "engine/effects/OutputLimiter.h"
#include "engine/effects/RingModulator.h"
#include "engine/record/SynthParameters.h"
#include "engine/voice/AdsrEnvelope.h"
#include "engine/voice/NotePool.h"
#include "engine/voice/PitchEnvelope.h"
#include "engine/waveforms/WaveformProvider.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPlugBase.h"
#include "plugin/WebPages.h"
#include "plugin/editor/NoteFrequencyDisplay.h"
#include "plugin/editor/SectionLayout.h"

// "+/-" and the value truncated toward zero, for the pitch-bend range text ("+/-2" for 2.0). Values
// beyond the int32 range are limited to it and NaN shows as 0.
std::string IntToString(const double& value);

// What the editor shows of the plug-in: the objects its display steps read and its controls point
// to. The plug-in hands them over once; the editor reaches nothing else of it but its parameters
// (iplug::IPlugBase) and its operations (PluginOperations).
struct EditorSources {
  Quillfen::SynthParameters& liveParameters;  // the mode switches step fields of the live record
  const Quillfen::NotePool& notePool;
  const Quillfen::WaveformProvider& waveformProvider;
  Quillfen::DistortionSection& distortionDisplay;  // the section that exists for the previews
  const Quillfen::Equalizer& equalizer;
  const Quillfen::DumpExpand& dumpExpand;
  const Quillfen::FilterUnit& filterUnit;
  const Quillfen::RingModulator& ringModulator;
  const Quillfen::OutputLimiter& outputLimiter;
  Quillfen::EnvFollower& meterFollower;
  ScopeRing& scopeRing;
};

// The editor model of the plug-in: the window with its three pages, the synth page's layout turned
// into controls, the controls the display steps address, the preview arrays and display envelopes
// the curves paint, and the display steps that keep them in step with the parameters.
class SynthEditor {
 public:
  // The editor's size and timer rate.
  static constexpr int kWidth = 1220;
  static constexpr int kHeight = 835;
  static constexpr int kFramesPerSecond = 25;
  // The pages, as the tabs and currentPage number them.
  static constexpr int32_t kSynthPage = IQfTabButton::kSynthPage;
  static constexpr int32_t kScopePage = IQfTabButton::kScopePage;
  static constexpr int32_t kAboutPage = IQfTabButton::kAboutPage;

  SynthEditor(iplug::IPlugBase& plug, PluginOperations& operations, const EditorSources& sources);
  SynthEditor(const SynthEditor&) = delete;
  SynthEditor& operator=(const SynthEditor&) = delete;

  // Creates the window and every control, the section tables read with every parameter defined and
  // the live record holding the first program; api selects the format's logos. The plug-in hands
  // the window to the framework, which owns it from then on.
  igraphics::IGraphics* Build(iplug::PluginApi api);

  // Pages: currentPage, the page lists shown and hidden, the other tabs cleared.
  void ShowPage(int32_t page);
  int32_t CurrentPage() const { return currentPage.load(std::memory_order_relaxed); }
  // The page ("synth", "scope", "about") whose list holds the control, or null for every page.
  const char* PageOf(int controlIndex) const;
  // The index of the page's tab ("synth", "scope", "about"), or -1.
  int PageTab(const char* page) const;

  // The editor's texts, previews and greying for parameter index, after the parameter is applied;
  // nothing while there is no window. Under the plug-in mutex, on any
  // thread: they format into stack buffers and write only texts, arrays, marks and grey flags.
  void UpdateSynthDisplays(int index);
  void UpdateEffectDisplays(int index);
  // Greys the LFO-rate knobs whose rate tempo sync sets.
  void UpdateLfoRateControls();
  // The display envelopes follow their parameters (x as applied), whether or not a window exists.
  void ApplyDisplayEnvelopes(int index, double x);
  // The reduced rate's text, which also follows the prepared block size.
  void ShowSampleRateText();
  // Parameter index's value text as the editor shows it (ValueText of the parameter table), cut to
  // size bytes; empty for parameters without one.
  void FormatValueText(int index, char* out, size_t size) const;
  // Wide enough for every value text.
  static constexpr size_t kValueTextSize = 64;
  // Rewrites the zoom text for the scope's zoom in percent.
  void ShowZoom(int32_t percent);
  // Turns the curve editor's drawing into the 512 points of the display unit's current curve and of
  // audio's (the unit that sounds).
  void ApplyCurveEdit(Quillfen::Distortion& audio);
  // Copies the display distortion unit's current curve to the curve editor and redraws the previews.
  void RefreshCurveEditor();
  // The drawing not yet applied, taken: true once per drawing gesture; and whether one waits.
  bool TakeCurveDrawing();
  bool CurveDrawingWaits() const;
  // The play button's preview request, which the audio block takes; null until built. And whether a
  // note of it waits.
  PreviewRequest* Preview() const { return playButton; }
  bool PreviewWaits() const;
  // Marks the curve editor and its signal preview, which show what the audio block applied.
  void MarkCurves();
  // Shows value on the controls of parameter index, as a change from the plug-in; nothing without a
  // window.
  void PushParameter(int index, double value);
  // The note-frequency display's hand-over, once the display exists.
  Quillfen::NoteFrequencyText* NoteFrequencyHandOver();
  // Marks what a block or operation changed for repainting.
  void MarkHostInfo();
  void MarkMaxLevel(bool pushed = false);
  void MarkScope();
  void MarkMeters();
  // The about page's link addresses, which the deliverable may set after construction.
  void SetWebPages(const WebPage& product, const WebPage& social);

  // The window; null until built.
  igraphics::IGraphics* graphics = nullptr;
  // Editor control indices shown on each page; fixed once the editor is built.
  std::vector<int32_t> synthPageControls;
  std::vector<int32_t> scopePageControls;
  std::vector<int32_t> aboutPageControls;
  // Read by the audio block without the mutex.
  std::atomic<int32_t> currentPage{kSynthPage};
  // The display envelopes: the voices' envelope rules for the curves and times shown.
  Quillfen::AdsrEnvelope volumeEnvelopeDisplay{"Volume_Envelope"};
  Quillfen::AdsrEnvelope filterEnvelopeDisplay{"Filter Envelope"};
  // What the editor's distortion curve and its signal preview paint.
  std::array<double, Quillfen::Distortion::kPreviewCurveSize> distortionCurvePreview{};
  std::array<double, Quillfen::Distortion::kPreviewSignalSize> distortionSignalPreview{};
  // What the editor's curves paint: one waveform cycle per oscillator, the envelopes and the dynamic
  // shaper's previews.
  std::array<std::array<double, Quillfen::kPreviewPoints>, 3> oscWaveformPoints{};
  std::array<double, Quillfen::PitchEnvelope::kDisplayPoints> pitchEnvelopePoints{};
  std::array<double, Quillfen::AdsrEnvelope::kDisplayPoints> volumeEnvelopePoints{};
  std::array<double, Quillfen::AdsrEnvelope::kDisplayPoints> filterEnvelopePoints{};
  std::array<double, Quillfen::DynShaper::kPreviewCurveSize> shaperCurvePreview{};
  std::array<double, Quillfen::DynShaper::kPreviewSignalSize> shaperSignalPreview{};
  WebPage productWebPage = kDefaultProductWebPage;
  WebPage socialWebPage = kDefaultSocialWebPage;

  // The controls the editor addresses after building them; null until built, and every use checks.
  IQfTabButton* synthTabButton = nullptr;
  IQfTabButton* scopeTabButton = nullptr;
  IQfTabButton* aboutTabButton = nullptr;
  PreviewRequest* playButton = nullptr;
  IQfFreezeButton* freezeButton = nullptr;
  IQfMaxLevelText* maxLevelText = nullptr;
  IQfHostInfoText* hostInfoText = nullptr;
  IQfWaveDrawer* waveDrawer = nullptr;
  IZoomTextControl* zoomText = nullptr;
  std::array<IQfVuEyeDrawer*, 2> meterEyes{};
  IQfUrlButton* productLinkButton = nullptr;
  IQfUrlButton* socialLinkButton = nullptr;
  igraphics::ITextControl* productLinkText = nullptr;
  // The distortion curve's drawing surface, whose points and changed flag the audio block reads,
  // and its signal preview.
  IQfCurve2* curveEditor = nullptr;
  IQfCurve2* signalPreview = nullptr;
  // The synth page's controls that the display steps address.
  std::array<igraphics::ITextControl*, 3> waveformNumberTexts{};
  std::array<igraphics::IControl*, 3> oscWaveformCurves{};
  std::array<igraphics::ITextControl*, 3> filterBalanceTexts{};
  std::array<igraphics::IControl*, 6> oscFilterMenus{};  // oscillator 1 left, 1 right, 2 left, ...
  std::array<igraphics::IControl*, 3> lfoRateKnobs{};
  igraphics::IControl* pitchEnvelopeCurve = nullptr;
  igraphics::IControl* volumeEnvelopeCurve = nullptr;
  igraphics::IControl* filterEnvelopeCurve = nullptr;
  // Attack, decay, release, velocity, amount.
  std::array<igraphics::ITextControl*, 5> volumeEnvelopeTexts{};
  std::array<igraphics::ITextControl*, 5> filterEnvelopeTexts{};
  igraphics::ITextControl* unisonVoicesText = nullptr;
  NoteFrequencyDisplay* noteFrequencyText = nullptr;
  igraphics::ITextControl* pitchBendRangeText = nullptr;
  std::array<igraphics::ITextControl*, 3> eqBandTexts{};
  igraphics::ITextControl* dumpExpandText = nullptr;
  igraphics::ITextControl* filterCutoffText = nullptr;
  igraphics::ITextControl* filterTransitionText = nullptr;
  igraphics::ITextControl* filterBalanceText = nullptr;
  std::array<igraphics::IControl*, 2> filterTypeMenus{};
  igraphics::ITextControl* ringWaveformText = nullptr;
  igraphics::IControl* phaserRateKnob = nullptr;
  igraphics::ITextControl* curveInterpolationText = nullptr;
  igraphics::ITextControl* bitCrashText = nullptr;
  igraphics::ITextControl* sampleRateText = nullptr;
  igraphics::ITextControl* gateText = nullptr;
  igraphics::ITextControl* shaperWaveformText = nullptr;
  igraphics::ITextControl* shaperModeText = nullptr;
  igraphics::IControl* limiterLevelKnob = nullptr;

 private:
  // The three page tabs, in no page list.
  void BuildPageTabs();
  void BuildProgramStrip();
  void BuildInfoStrip();
  void BuildAboutPage(iplug::PluginApi api);
  void BuildScopePage();

  // The section builders create the controls of their section.
  void BuildPitchEnvelopeSection();
  void BuildOscillatorSection(int oscillator);
  void BuildVolumeEnvelopeSection();
  void BuildFilterEnvelopeSection();
  void BuildUnisonSection();
  void BuildFmSection();
  void BuildTransposeSection();
  void BuildSubOscillatorSection();
  void BuildPitchBendSection();
  void BuildFilterFxSection();
  void BuildModulationFxSection();
  void BuildDistortionSection();
  void BuildEqualizerSection();
  void BuildTempoDelaySection();
  void BuildOutputSection();

  // Creates the controls of a section table in order, adds them to the synth page and keeps the
  // pointers the display steps need.
  void AddSectionControls(SectionTable table, const SectionPlacement& placement = {},
                          std::span<const OscillatorDifference> differences = {});
  igraphics::IControl* MakeControl(const ControlRow& row, const SectionPlacement& placement);
  void KeepControl(const ControlRow& row, const SectionPlacement& placement, igraphics::IControl* control);
  // Fills what a curve shows right before the curve exists, so its first paint is real.
  void FillCurvePoints(const ControlRow& row, const SectionPlacement& placement);

  void UpdateEnvelopeDisplay(int envelope);
  void UpdateWaveformPreview(int oscillator);
  void RenderDistortionPreview();
  void RenderShaperPreview();
  double ParameterValue(int index) const;
  // Every text that shows a parameter's value pulls it anew when that parameter, or one its text
  // follows, changes.
  void PullValueTexts(int index);
  // The choice the engine took for a parameter whose text names it, or -1.
  int32_t ChoiceShown(int index) const;

  struct ValueTextControl {
    igraphics::ITextControl* control;
    int param;
  };
  // The texts that show a parameter's value, in creation order; fixed once the editor is built.
  std::vector<ValueTextControl> valueTexts;

  iplug::IPlugBase& plug;
  PluginOperations& operations;
  EditorSources sources;
};
