#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "harness/PluginHost.h"
#include "harness/Score.h"

namespace harness {

// Drives one plug-in instance the way a host does, without a host: prepares and activates it, then
// plays a score in blocks, handing each block its note events at their sample offsets, the host
// tempo and queued parameter changes.
class OfflineRenderer {
 public:
  // Receives each rendered block; returning false stops the render.
  using BlockSink = std::function<bool(const double* left, const double* right, int frames)>;

  explicit OfflineRenderer(PluginHost& instance);
  OfflineRenderer(const OfflineRenderer&) = delete;
  OfflineRenderer& operator=(const OfflineRenderer&) = delete;
  // Deactivates the instance when it was activated here.
  ~OfflineRenderer();

  // Sets up processing for the rate and the largest block, and activates the instance. False when
  // the instance refuses the format.
  bool Prepare(double sampleRate, int32_t blockSize);
  // A normalised parameter value that reaches the instance with the next block.
  void QueueParameter(int32_t index, double normalized) { instance_.QueueParameter(index, normalized); }

  // Renders frames frames of the score. Blocks end early at a tempo or program switch, and where a
  // block would carry more note events than the framework queues at once. Outside the score's
  // tempo changes the host tempo is defaultTempo. False when the sink stopped the render or the
  // instance is not prepared.
  bool Render(const Score& score, int64_t frames, double defaultTempo, const BlockSink& sink);

  // Reads the CPU clock once per stretch of up to `frames` frames instead of around every block, and
  // hands the stretch's blocks to the sink after it: for speed figures, where a clock read each block
  // (a system call) would weigh on what is measured. The sink sees each block only after later
  // blocks have rendered, so it must not change the instance between blocks; a sink that stops the
  // render stops it at the end of the stretch. At most one block when frames is below the block size.
  void TimeInStretches(int64_t frames);

  // The thread CPU time spent inside the instance's blocks during the last render.
  double CpuSeconds() const { return cpuSeconds_; }
  // Note events of the score that the instance could not take (a pitch or channel out of range).
  int64_t SkippedEvents() const { return skippedEvents_; }

  // A stretch for speed figures: about 95 s at 44.1 kHz (64 MB of samples), so that a whole
  // workload is timed between two clock reads. Windows counts a thread's CPU time in steps of 10 to
  // 16 ms, a good part of a light workload's render: each stretch's two reads would add up to a step
  // of error, and a 1.5 s stretch would make a minute's render carry forty of them.
  static constexpr int64_t kSpeedStretchFrames = int64_t{1} << 22;

  // The most events one block carries: the framework's queue length.
  static constexpr int kMaxEventsPerBlock = 4096;

 private:
  PluginHost& instance_;
  bool active_ = false;
  int32_t blockSize_ = 0;
  double sampleRate_ = 0.0;
  std::vector<double> left_, right_;
  // Rendered blocks of the current stretch, waiting for the sink, and their lengths.
  int64_t stretchFrames_ = 0;
  std::vector<double> stretchLeft_, stretchRight_;
  std::vector<int32_t> stretchBlocks_;
  std::vector<BlockEvent> blockEvents_;
  double cpuSeconds_ = 0.0;
  int64_t skippedEvents_ = 0;
};

}  // namespace harness
