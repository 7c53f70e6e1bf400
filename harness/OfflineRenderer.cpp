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

// Room for every parameter the plug-in may report changed within one block.
constexpr size_t kOutputQueues = 512;

OfflineRenderer::OfflineRenderer(HostedInstance& instance)
    : instance_(instance), pendingChanges_(kOutputQueues, 16), outputChanges_(kOutputQueues, 4) {}

OfflineRenderer::~OfflineRenderer() {
  if (active_) instance_.SetActive(false);
}

bool OfflineRenderer::Prepare(double sampleRate, int32_t blockSize) {
  if (blockSize < 1 || !instance_.SetupProcessing(sampleRate, blockSize)) return false;
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  left_.assign(static_cast<size_t>(blockSize), 0.0);
  right_.assign(static_cast<size_t>(blockSize), 0.0);
  blockEvents_.Reserve(kMaxEventsPerBlock);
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
  v3_audio_bus_buffers bus{};
  bus.num_channels = 2;
  bus.channel_buffers_64 = outputs;
  v3_process_context context{};
  context.sample_rate = sampleRate_;
  v3_param_changes** inputChanges = pendingChanges_.Interface();
  v3_param_changes** outputChanges = outputChanges_.Interface();
  v3_event_list** eventList = blockEvents_.Interface();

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

    blockEvents_.Clear();
    while (nextEvent < events.size() && events[nextEvent].frame < end &&
           blockEvents_.Events().size() < static_cast<size_t>(kMaxEventsPerBlock)) {
      const ScoreEvent& event = events[nextEvent++];
      if (event.pitch < 0 || event.pitch > 127 || event.channel < 0 || event.channel > 15) {
        ++skippedEvents_;
        continue;
      }
      const int32_t offset = static_cast<int32_t>(std::max<int64_t>(event.frame - start, 0));
      const auto channel = static_cast<int16_t>(event.channel);
      const auto pitch = static_cast<int16_t>(event.pitch);
      blockEvents_.Add(event.noteOn ? vst3::EventList::NoteOn(
                                          offset, channel, pitch,
                                          static_cast<float>(std::clamp(event.velocity, 0, 127) / 127.0))
                                    : vst3::EventList::NoteOff(offset, channel, pitch));
    }

    v3_process_data data{};
    data.process_mode = V3_OFFLINE;
    data.symbolic_sample_size = V3_SAMPLE_64;
    data.nframes = static_cast<int32_t>(end - start);
    data.num_output_buses = 1;
    data.outputs = &bus;
    data.input_params = inputChanges;
    data.output_params = outputChanges;
    data.input_events = eventList;
    context.state = tempo > 0.0 ? V3_PROCESS_CTX_TEMPO_VALID : 0;
    context.bpm = tempo;
    context.project_time_in_samples = start;
    data.ctx = &context;
    outputChanges_.Clear();
    const double before = ThreadCpuSeconds();
    instance_.Process(data);
    cpuSeconds_ += ThreadCpuSeconds() - before;
    pendingChanges_.Clear();
    if (!sink(left_.data(), right_.data(), data.nframes)) return false;
    start = end;
  }
  return true;
}

}  // namespace harness
