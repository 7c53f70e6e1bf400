#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/iplug/core/MidiMessage.h"
#include "platform/iplug/core/MidiQueue.h"

namespace Quillfen {

// One MIDI event stamped with its sample offset inside the block in which it was queued; the
// framework layer defines it, since its host wrappers make these messages.
using MidiMessage = iplug::MidiMessage;

// An ordered set of (object, function) handlers: ordered by object pointer, then function pointer,
// each pair held once. Fixed room so that calling it never allocates.
template <class Fn>
class HandlerSet {
 public:
  static constexpr int kMaxHandlers = 8;

  bool Add(void* object, Fn function) {
    const auto before = [](const Entry& x, void* o, Fn f) {
      if (x.object != o) return std::less<void*>()(x.object, o);
      return std::less<Fn>()(x.function, f);
    };
    int i = 0;
    while (i < count_ && before(entries_[i], object, function)) ++i;
    if (i < count_ && entries_[i].object == object && entries_[i].function == function) return true;
    if (count_ == kMaxHandlers) return false;
    for (int j = count_; j > i; --j) entries_[j] = entries_[j - 1];
    entries_[i] = {object, function};
    ++count_;
    return true;
  }

  template <class... Args>
  void Call(Args... args) const {
    for (int i = 0; i < count_; ++i) entries_[i].function(entries_[i].object, args...);
  }

  int Size() const { return count_; }

 private:
  struct Entry {
    void* object = nullptr;
    Fn function = nullptr;
  };
  std::array<Entry, kMaxHandlers> entries_{};
  int count_ = 0;
};

// The instrument's MIDI input: timed messages are decoded once per sample (Advance), checked against
// the held-key table and handed to the handlers of their kind.
class MidiDispatcher {
 public:
  using NoteOnFn = void (*)(void* object, int32_t note, int32_t velocity, int32_t offset);
  using NoteOffFn = void (*)(void* object, int32_t note, int32_t velocity);
  using PitchBendFn = void (*)(void* object, int32_t offset, double value);
  using ControlChangeFn = void (*)(void* object, int32_t offset, int32_t controller, double value);

  MidiDispatcher() = default;
  MidiDispatcher(const MidiDispatcher&) = delete;
  MidiDispatcher& operator=(const MidiDispatcher&) = delete;

  void AddNoteOnHandler(void* object, NoteOnFn fn) { noteOnHandlers.Add(object, fn); }
  void AddNoteOffHandler(void* object, NoteOffFn fn) { noteOffHandlers.Add(object, fn); }
  void AddPitchBendHandler(void* object, PitchBendFn fn) { pitchBendHandlers.Add(object, fn); }
  void AddControlChangeHandler(void* object, ControlChangeFn fn) { controlChangeHandlers.Add(object, fn); }

  // Delivers every message due at the current sample, then moves to the next sample.
  void Advance();
  // Moves count samples on at once, for stretches in which no message falls due: what Advance would
  // do there is only counting.
  void Skip(int32_t count) { position += count; }

  // End of a block: drops the delivered messages, moves the rest one block back, position to 0.
  void EndBlock(int32_t blockLength);

  // Stream preparation: drops the delivered messages and makes room for one block of messages.
  void Prepare(int32_t blockSize);

  bool IsKeyDown(int note) const {
    return note >= 0 && note < 128 && keyDown[static_cast<size_t>(note)] != 0;
  }
  int32_t Position() const { return position; }

  iplug::MidiQueue<MidiMessage> queue{1024, 1024};

 private:
  std::array<uint8_t, 128> keyDown{};
  int32_t position = 0;
  HandlerSet<NoteOnFn> noteOnHandlers;
  HandlerSet<NoteOffFn> noteOffHandlers;
  HandlerSet<PitchBendFn> pitchBendHandlers;
  HandlerSet<ControlChangeFn> controlChangeHandlers;
};

}  // namespace Quillfen
