// thwonk: plays the instrument offline and writes audio.
//
// Until the voices exist, "render" plays a fixed note pattern through the MIDI dispatcher and sounds
// each held key as a plain decaying sine at the instrument's tuning.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/DspHelpers.h"
#include "engine/MidiDispatcher.h"
#include "harness/WavFile.h"

namespace {

struct DemoVoices {
  double phase[128] = {};
  double level[128] = {};
  bool held[128] = {};

  static void NoteOn(void* self, int32_t note, int32_t velocity, int32_t) {
    auto* v = static_cast<DemoVoices*>(self);
    v->held[note] = true;
    v->level[note] = velocity / 127.0;
    v->phase[note] = 0.0;
  }
  static void NoteOff(void* self, int32_t note, int32_t) {
    static_cast<DemoVoices*>(self)->held[note] = false;
  }
};

int Usage() {
  std::fprintf(stderr, "usage: thwonk render -o OUT.wav [--seconds S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "render") != 0) return Usage();
  std::string out;
  double seconds = 4.0;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
      char* end = nullptr;
      seconds = std::strtod(argv[++i], &end);
      if (*end || !(seconds > 0.0 && seconds <= 600.0)) {
        std::fprintf(stderr, "thwonk: --seconds must be a number from 0 to 600\n");
        return 2;
      }
    } else {
      return Usage();
    }
  }
  if (out.empty()) return Usage();

  constexpr int kRate = 44100;
  constexpr int kBlock = 512;
  const int frames = static_cast<int>(seconds * kRate);
  Quillfen::MidiDispatcher midi;
  DemoVoices voices;
  midi.AddNoteOnHandler(&voices, &DemoVoices::NoteOn);
  midi.AddNoteOffHandler(&voices, &DemoVoices::NoteOff);

  // One note every quarter second (120 BPM eighths), a small arpeggio.
  const int pattern[] = {36, 43, 48, 43, 36, 46, 48, 51};
  std::vector<double> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
  int nextEvent = 0;
  for (int start = 0; start < frames; start += kBlock) {
    const int n = std::min(kBlock, frames - start);
    while (nextEvent * kRate / 4 < start + n) {
      const int at = nextEvent * kRate / 4;
      const int note = pattern[nextEvent % 8];
      midi.queue.Add({at - start, 0x90, static_cast<uint8_t>(note), 110, 0});
      midi.queue.Add({at - start + kRate / 5, 0x80, static_cast<uint8_t>(note), 0, 0});
      ++nextEvent;
    }
    for (int i = 0; i < n; ++i) {
      midi.Advance();
      double s = 0.0;
      for (int k = 0; k < 128; ++k) {
        if (voices.level[k] < 1e-5) continue;
        const double hz = 2.0 * 440.0 * std::pow(2.0, (k - 69) / 12.0) / 2.0;
        s += std::sin(voices.phase[k]) * voices.level[k];
        voices.phase[k] += 2.0 * M_PI * hz / kRate;
        voices.level[k] *= voices.held[k] ? 0.99997 : 0.9990;
      }
      left[static_cast<size_t>(start + i)] = right[static_cast<size_t>(start + i)] = 0.5 * s;
    }
    midi.EndBlock(n);
  }
  std::string error;
  if (!harness::WriteWav(out, left, right, kRate, harness::SampleFormat::Float32, &error)) {
    std::fprintf(stderr, "thwonk: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s: %d frames at %d Hz\n", out.c_str(), frames, kRate);
  return 0;
}
