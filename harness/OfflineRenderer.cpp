/*
 * Plays a score through a PluginHost block by block. Prepare sizes the output buffers and
 * activates the instance. Render then walks the score's events, tempo changes and program changes
 * with three cursors, ends each block early at the next switch or at the event limit, and turns
 * score events into MIDI bytes at sample offsets. The thread CPU time inside RenderBlock is added
 * to cpuSeconds_, either around each block or, with a stretch set, once per stretch, whose staged
 * blocks are then passed to the sink in order.
 */
#include "harness/OfflineRenderer.h"

#include <time.h>

#include <algorithm>

namespace harness {

namespace {

// Thread CPU time rather than wall time, so time spent waiting or running other threads is not
// counted.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

}  // namespace

OfflineRenderer::OfflineRenderer(PluginHost& instance) : instance_(instance) {}

OfflineRenderer::~OfflineRenderer() {
  if (active_) instance_.SetActive(false);
}

bool OfflineRenderer::Prepare(double sampleRate, int32_t blockSize) {
  // The instance's state fields change only after the instance accepts the format, so a failed
  // Prepare keeps the previous block size.
  if (blockSize < 1 || !instance_.PrepareProcessing(sampleRate, blockSize)) return false;
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  left_.assign(static_cast<size_t>(blockSize), 0.0);
  right_.assign(static_cast<size_t>(blockSize), 0.0);
  blockEvents_.reserve(kMaxEventsPerBlock);
  // A second Prepare does not activate again; active_ tells the destructor whether to deactivate.
  if (!active_) instance_.SetActive(true);
  active_ = true;
  return true;
}

// A negative value becomes 0, which turns stretch timing off so that Render times each block.
void OfflineRenderer::TimeInStretches(int64_t frames) { stretchFrames_ = std::max<int64_t>(frames, 0); }

bool OfflineRenderer::Render(const Score& score, int64_t frames, double defaultTempo, const BlockSink& sink) {
  cpuSeconds_ = 0.0;
  skippedEvents_ = 0;
  // A render without a successful Prepare fails here.
  if (blockSize_ < 1) return false;
  // A render shorter than the stretch takes only the memory it fills (one block more, so that its
  // last block fits without a handover of its own).
  const int64_t capacity = std::max<int64_t>(std::min(stretchFrames_, frames + blockSize_), blockSize_);
  if (stretchFrames_ > 0) {
    stretchLeft_.assign(static_cast<size_t>(capacity), 0.0);
    stretchRight_.assign(static_cast<size_t>(capacity), 0.0);
    stretchBlocks_.clear();
    stretchBlocks_.reserve(static_cast<size_t>(capacity));
  }
  int64_t staged = 0;
  double stretchStart = 0.0;
  // Stops the stretch's clock, then hands its blocks over in order.
  auto handOver = [&] {
    // stretchStart is set when the stretch's first block is staged, so one clock interval covers
    // all its blocks.
    cpuSeconds_ += ThreadCpuSeconds() - stretchStart;
    int64_t at = 0;
    for (const int32_t n : stretchBlocks_) {
      if (!sink(stretchLeft_.data() + at, stretchRight_.data() + at, n)) return false;
      at += n;
    }
    stretchBlocks_.clear();
    // staged back at 0 makes the next block restart the clock and write from the start of the
    // staging buffers.
    staged = 0;
    return true;
  };
  const std::vector<ScoreEvent>& events = score.Events();
  const std::vector<TempoChange>& tempos = score.Tempos();
  const std::vector<ProgramChange>& programs = score.Programs();
  size_t nextEvent = 0, nextTempo = 0, nextProgram = 0;
  double tempo = defaultTempo;
  double* outputs[2] = {left_.data(), right_.data()};

  // end always lies past start: switches at or before start were consumed above, and the event
  // limit is held to at least start + 1, so the loop always advances.
  for (int64_t start = 0; start < frames;) {
    // Switches due by now take effect before the block.
    while (nextTempo < tempos.size() && tempos[nextTempo].frame <= start) tempo = tempos[nextTempo++].bpm;
    while (nextProgram < programs.size() && programs[nextProgram].frame <= start)
      instance_.SelectProgram(programs[nextProgram++].program);
    // Events before the first frame still reach the instance, at the first block's start.
    int64_t end = std::min<int64_t>(start + blockSize_, frames);
    if (nextTempo < tempos.size()) end = std::min(end, tempos[nextTempo].frame);
    if (nextProgram < programs.size()) end = std::min(end, programs[nextProgram].frame);
    // With more than the limit of events left, the block ends at the frame of the first event
    // beyond the limit. When many events share one frame, start + 1 keeps the block non-empty; the
    // cap below leaves the rest for the next block at offset 0.
    if (nextEvent + kMaxEventsPerBlock < events.size())
      end = std::max(start + 1, std::min(end, events[nextEvent + kMaxEventsPerBlock].frame));

    blockEvents_.clear();
    while (nextEvent < events.size() && events[nextEvent].frame < end &&
           blockEvents_.size() < static_cast<size_t>(kMaxEventsPerBlock)) {
      const ScoreEvent& event = events[nextEvent++];
      // Skipped events are counted but take no slot under the cap.
      if (event.pitch < 0 || event.pitch > 127 || event.channel < 0 || event.channel > 15) {
        ++skippedEvents_;
        continue;
      }
      const int32_t offset = static_cast<int32_t>(std::max<int64_t>(event.frame - start, 0));
      BlockEvent block;
      block.offset = offset;
      // A set message wins over noteOn. Example: 0xB0 on channel 3 gives status 0xB3, with pitch
      // as data1 and the clamped velocity as data2; a note off gives 0x80 | channel with data2 0.
      const int kind = event.message != 0 ? event.message : event.noteOn ? 0x90 : 0x80;
      block.status = static_cast<uint8_t>(kind | event.channel);
      block.data1 = static_cast<uint8_t>(event.pitch);
      block.data2 =
          event.noteOn || event.message != 0 ? static_cast<uint8_t>(std::clamp(event.velocity, 0, 127)) : 0;
      blockEvents_.push_back(block);
    }

    const auto frameCount = static_cast<int32_t>(end - start);
    if (stretchFrames_ > 0) {
      if (staged == 0) stretchStart = ThreadCpuSeconds();
      double* staging[2] = {stretchLeft_.data() + staged, stretchRight_.data() + staged};
      instance_.RenderBlock(blockEvents_, tempo, start, staging, frameCount);
      stretchBlocks_.push_back(frameCount);
      staged += frameCount;
      start = end;
      // Hands over when a full block more would overflow the staging or the render is done.
      // Example with capacity 1512: blocks of 512 and 488 are staged, then handed over once start
      // reaches 1000.
      if ((staged + blockSize_ > capacity || start >= frames) && !handOver()) return false;
      continue;
    }
    const double before = ThreadCpuSeconds();
    instance_.RenderBlock(blockEvents_, tempo, start, outputs, frameCount);
    cpuSeconds_ += ThreadCpuSeconds() - before;
    // The sink must read left_ and right_ now, since the next block overwrites them.
    if (!sink(left_.data(), right_.data(), frameCount)) return false;
    start = end;
  }
  return true;
}

}  // namespace harness
