/*
 * Times the MIDI dispatcher over 512-sample blocks with empty note handlers, so the figure is the
 * dispatcher's own queueing and per-sample advancing.
 */
#include <benchmark/benchmark.h>

#include "engine/voice/MidiDispatcher.h"

namespace {

void NoteOn(void*, int32_t, int32_t, int32_t) {}
void NoteOff(void*, int32_t, int32_t) {}

// One 512-sample block of Advance calls with 16 note messages spread over it.
void BM_MidiDispatcherBlock(benchmark::State& state) {
  Quillfen::MidiDispatcher midi;
  int dummy = 0;
  midi.AddNoteOnHandler(&dummy, &NoteOn);
  midi.AddNoteOffHandler(&dummy, &NoteOff);
  for (auto _ : state) {
    // The 16 messages fall 32 samples apart. Even ones are note-ons and odd ones note-offs on the
    // same note: i = 0 and 1 use 60, and i = 14 and 15 use 67.
    for (int i = 0; i < 16; ++i)
      midi.queue.Add(
          {i * 32, static_cast<uint8_t>(i % 2 ? 0x80 : 0x90), static_cast<uint8_t>(60 + i / 2), 100, 0});
    for (int s = 0; s < 512; ++s) midi.Advance();
    midi.EndBlock(512);
  }
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MidiDispatcherBlock);

}  // namespace
