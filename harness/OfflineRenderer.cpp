#include "harness/OfflineRenderer.h"

#include <time.h>

#include <algorithm>

namespace harness {

namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

}  // namespace

OfflineRenderer::~OfflineRenderer() {
  if (active_) instance_.SetActive(false);
}

bool OfflineRenderer::Prepare(double sampleRate, int32_t blockSize) {
  if (blockSize < 1 || !instance_.SetupProcessing(sampleRate, blockSize)) return false;
  blockSize_ = blockSize;
  left_.assign(static_cast<size_t>(blockSize), 0.0);
  right_.assign(static_cast<size_t>(blockSize), 0.0);
  blockEvents_.reserve(kMaxEventsPerBlock);
  if (!active_) instance_.SetActive(true);
  active_ = true;
  return true;
}

bool OfflineRenderer::Render(const Score& score, int64_t frames, double defaultTempo, const BlockSink& sink) {
  cpuSeconds_ = 0.0;
  skippedEvents_ = 0;
  if (blockSize_ < 1) return false;
  const std::vector<ScoreEvent>& events = score.Events();
  const std::vector<TempoChange>& tempos = score.Tempos();
  const std::vector<ProgramChange>& programs = score.Programs();
  size_t nextEvent = 0, nextTempo = 0, nextProgram = 0;
  double tempo = defaultTempo;
  double* outputs[2] = {left_.data(), right_.data()};

  for (int64_t start = 0; start < frames;) {
    // Switches due by now take effect before the block.
    while (nextTempo < tempos.size() && tempos[nextTempo].frame <= start) tempo = tempos[nextTempo++].bpm;
    while (nextProgram < programs.size() && programs[nextProgram].frame <= start)
      instance_.SelectProgram(programs[nextProgram++].program);
    // Events before the first frame still reach the instance, at the first block's start.
    int64_t end = std::min<int64_t>(start + blockSize_, frames);
    if (nextTempo < tempos.size()) end = std::min(end, tempos[nextTempo].frame);
    if (nextProgram < programs.size()) end = std::min(end, programs[nextProgram].frame);
    if (nextEvent + kMaxEventsPerBlock < events.size())
      end = std::max(start + 1, std::min(end, events[nextEvent + kMaxEventsPerBlock].frame));

    blockEvents_.clear();
    while (nextEvent < events.size() && events[nextEvent].frame < end &&
           blockEvents_.size() < static_cast<size_t>(kMaxEventsPerBlock)) {
      const ScoreEvent& event = events[nextEvent++];
      if (event.pitch < 0 || event.pitch > 127 || event.channel < 0 || event.channel > 15) {
        ++skippedEvents_;
        continue;
      }
      vst3::NoteEvent note;
      note.type = event.noteOn ? vst3::NoteEvent::kNoteOn : vst3::NoteEvent::kNoteOff;
      note.sampleOffset = static_cast<int32_t>(std::max<int64_t>(event.frame - start, 0));
      note.channel = event.channel;
      note.pitch = event.pitch;
      note.velocity = event.noteOn ? static_cast<float>(std::clamp(event.velocity, 0, 127) / 127.0) : 0.0f;
      blockEvents_.push_back(note);
    }

    vst3::ProcessData data;
    data.numSamples = static_cast<int32_t>(end - start);
    data.numOutputs = 2;
    data.outputs = outputs;
    data.events = blockEvents_.data();
    data.numEvents = static_cast<int32_t>(blockEvents_.size());
    data.paramChanges = pendingChanges_.data();
    data.numParamChanges = static_cast<int32_t>(pendingChanges_.size());
    data.tempoValid = tempo > 0.0;
    data.tempo = tempo;
    const double before = ThreadCpuSeconds();
    instance_.Process(data);
    cpuSeconds_ += ThreadCpuSeconds() - before;
    pendingChanges_.clear();
    if (!sink(left_.data(), right_.data(), data.numSamples)) return false;
    start = end;
  }
  return true;
}

}  // namespace harness
