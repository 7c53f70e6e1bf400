#pragma once

#include <array>
#include <cstdint>

#include "controls/PluginOperations.h"
#include "controls/ScopeRing.h"
#include "platform/igraphics/IControl.h"

// The oscilloscope of the scope page: up to six traces of the plug-in's scope history in two lanes,
// the newest point at the right. The wheel zooms the scope.
class IQfWaveDrawer : public igraphics::IControl {
 public:
  enum Trace { kLfo1 = 1, kLfo2, kLfo3, kVolumeEnvelope, kFilterEnvelope, kOutput };
  static constexpr int kTraceCount = 6;
  enum DrawMode { kLines = 0, kFilled = 1, kBars = 2 };

  IQfWaveDrawer(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                const ScopeRing* ring);

  bool Paint(igraphics::IGraphics* graphics) override;
  void MouseWheel(int x, int y, const igraphics::MouseModifiers* mod, double delta) override;

  // trace is 1..6 (Trace); others are ignored.
  bool TraceShown(int trace) const;
  void SetTraceShown(int trace, bool shown);
  int32_t GetDrawMode() const { return drawMode.load(std::memory_order_relaxed); }
  void SetDrawMode(int32_t mode) { drawMode.store(mode, std::memory_order_relaxed); }

  double Amplitude() const { return amplitude; }
  double UpperCentre() const { return upperCentre; }
  double LowerCentre() const { return lowerCentre; }

 private:
  PluginOperations* plugin;
  const ScopeRing* ring;
  std::atomic<int32_t> drawMode{kFilled};
  std::array<std::atomic<bool>, kTraceCount> traceShown{true, true, true, false, false, true};
  double amplitude;
  double upperCentre;
  double lowerCentre;
  // One paint's copy of the history, so all traces show the same points; sized once.
  std::array<ScopePoint, ScopeRing::kCapacity> snapshot{};
};
