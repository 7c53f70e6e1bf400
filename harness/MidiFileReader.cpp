#include "harness/MidiFileReader.h"

#include <smf.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace harness {

namespace {

// The library reports a damaged file through the log as warnings and errors; the first of them is
// the most specific.
void KeepFirstProblem(const gchar*, GLogLevelFlags level, const gchar* message, gpointer data) {
  auto* first = static_cast<std::string*>(data);
  constexpr int kProblems = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING;
  if ((level & kProblems) == 0 || !first->empty() || message == nullptr) return;
  std::string text = message;
  for (const char* prefix : {"SMF error: ", "SMF warning: "}) {
    if (text.rfind(prefix, 0) == 0) text.erase(0, std::strlen(prefix));
  }
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  *first = text.empty() ? "damaged file" : text;
}

constexpr uint8_t kEndOfTrack = 0x2F;  // the meta event that closes every track

uint32_t Read32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Reads a variable-length quantity of at most four bytes that ends before end.
bool ReadVarLength(const uint8_t*& p, const uint8_t* end, uint32_t* value) {
  *value = 0;
  for (int i = 0; i < 4 && p < end; ++i) {
    const uint8_t byte = *p++;
    *value = (*value << 7) | (byte & 0x7Fu);
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// Why one track's events are not well formed, or empty when they are. The library asserts on a
// track without its End-of-Track event and on times past 2^31 ticks, so both are refused here.
std::string TrackProblem(const uint8_t* p, const uint8_t* end) {
  uint8_t status = 0;
  uint64_t ticks = 0;
  bool ended = false;
  while (p < end) {
    uint32_t value = 0;
    if (!ReadVarLength(p, end, &value) || p >= end) return "a track ends inside an event";
    ticks += value;
    if (ticks > INT32_MAX) return "a track's times pass 2^31 ticks";
    if (*p & 0x80) status = *p++;
    if (status == 0) return "a track starts with a data byte";
    ended = false;
    if (status == 0xFF || status == 0xF0 || status == 0xF7) {
      if (status == 0xFF) {
        if (p >= end) return "a track ends inside an event";
        ended = *p++ == kEndOfTrack;
      }
      if (!ReadVarLength(p, end, &value) || value > static_cast<size_t>(end - p))
        return "an event runs past its track";
      p += value;
      status = 0;  // no running status after meta and system exclusive events
    } else if (status >= 0xF0) {
      return "a track holds a message that a file cannot";
    } else {
      const int dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
      for (int i = 0; i < dataBytes; ++i) {
        if (p >= end || (*p++ & 0x80)) return "a message lacks its data bytes";
      }
    }
  }
  return ended ? "" : "a track lacks its End-of-Track event";
}

// Why the file is not a well-formed Standard MIDI File, or empty when it is: the header, every
// chunk within the file, as many tracks as the header names, and whole events in every track. The
// library trusts these lengths and would read past its buffer otherwise.
// Chunks of other kinds are skipped, as the file format asks of a reader: only the header and the
// tracks go into `known`, since the library warns about any other chunk.
std::string StructureProblem(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* known) {
  const uint8_t* p = bytes.data();
  const uint8_t* end = p + bytes.size();
  if (bytes.size() < 14 || std::memcmp(p, "MThd", 4) != 0 || Read32(p + 4) < 6) return "no MIDI file header";
  const int tracks = (p[10] << 8) | p[11];
  if (Read32(p + 4) > bytes.size() - 8) return "the file ends inside its header";
  p += 8 + Read32(p + 4);
  known->assign(bytes.data(), p);
  int found = 0;
  while (p < end) {
    if (end - p < 8) return "the file ends inside a chunk header";
    const uint32_t length = Read32(p + 4);
    if (length > static_cast<size_t>(end - p - 8)) return "a chunk runs past the end of the file";
    if (std::memcmp(p, "MTrk", 4) == 0) {
      const std::string problem = TrackProblem(p + 8, p + 8 + length);
      if (!problem.empty()) return problem;
      known->insert(known->end(), p, p + 8 + length);
      ++found;
    }
    p += 8 + length;
  }
  if (found < tracks) return "fewer tracks than the header names";
  return "";
}

int64_t ToFrame(double seconds, double sampleRate) {
  return static_cast<int64_t>(std::llround(seconds * sampleRate));
}

}  // namespace

bool ReadMidiFile(const std::string& path, double sampleRate, Score* score, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = "cannot read MIDI file '" + path + "': " + reason;
    return false;
  };
  // Far larger than any song; the library takes the size as an int.
  constexpr size_t kLargestFile = size_t{64} << 20;
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot open it");
  std::error_code sizeError;
  if (std::filesystem::is_regular_file(path, sizeError) &&
      std::filesystem::file_size(path, sizeError) > kLargestFile && !sizeError)
    return fail("larger than 64 MB");
  // At most one byte past the bound is read, so a device or a pipe without end is refused there.
  std::vector<uint8_t> bytes;
  char piece[1 << 16];
  while (bytes.size() <= kLargestFile) {
    const size_t want = std::min(sizeof piece, kLargestFile + 1 - bytes.size());
    const std::streamsize got = file.read(piece, static_cast<std::streamsize>(want)).gcount();
    if (got <= 0) break;
    bytes.insert(bytes.end(), piece, piece + got);
  }
  if (file.bad()) return fail("cannot read it");
  if (bytes.size() > kLargestFile) return fail("larger than 64 MB");
  std::vector<uint8_t> known;
  const std::string problem = StructureProblem(bytes, &known);
  if (!problem.empty()) return fail(problem);

  std::string message;
  const GLogFunc previous = g_log_set_default_handler(KeepFirstProblem, &message);
  smf_t* smf = smf_load_from_memory(known.data(), static_cast<int>(known.size()));
  g_log_set_default_handler(previous, nullptr);
  // The library reads on past a damaged track with a warning; a damaged file is refused whole.
  if (smf == nullptr || !message.empty()) {
    if (smf != nullptr) smf_delete(smf);
    return fail(message.empty() ? "not a valid Standard MIDI File" : message);
  }

  // Past about a day the file cannot be meant to be played.
  constexpr double kLatestSeconds = 86400.0;
  Score read;
  for (int i = 0;; ++i) {
    const smf_tempo_t* tempo = smf_get_tempo_by_number(smf, i);
    if (tempo == nullptr) break;
    if (tempo->microseconds_per_quarter_note > 0 && std::isfinite(tempo->time_seconds) &&
        tempo->time_seconds <= kLatestSeconds) {
      read.AddTempo(ToFrame(tempo->time_seconds, sampleRate), 60e6 / tempo->microseconds_per_quarter_note);
    }
  }
  // The frame of each held key's last note on, so that a note off at the same frame moves one frame
  // later and the note still sounds.
  std::array<std::array<int64_t, 128>, 16> struck;
  for (auto& channel : struck) channel.fill(-1);
  smf_rewind(smf);
  while (smf_event_t* event = smf_get_next_event(smf)) {
    if (smf_event_is_metadata(event) || event->midi_buffer_length < 3) continue;
    if (!std::isfinite(event->time_seconds) || event->time_seconds > kLatestSeconds) continue;
    const int status = event->midi_buffer[0] & 0xF0;
    if (status == 0xB0 || status == 0xE0) {
      // Control changes and pitch bends go to the plug-in as they are; the format decides what arrives.
      ScoreEvent message;
      message.frame = ToFrame(event->time_seconds, sampleRate);
      message.noteOn = false;
      message.channel = static_cast<int16_t>(event->midi_buffer[0] & 0x0F);
      message.pitch = static_cast<int16_t>(event->midi_buffer[1] & 0x7F);
      message.velocity = event->midi_buffer[2] & 0x7F;
      message.message = static_cast<uint8_t>(status);
      read.AddEvent(message);
      continue;
    }
    if (status != 0x90 && status != 0x80) continue;
    ScoreEvent note;
    note.frame = ToFrame(event->time_seconds, sampleRate);
    note.channel = static_cast<int16_t>(event->midi_buffer[0] & 0x0F);
    note.pitch = static_cast<int16_t>(event->midi_buffer[1] & 0x7F);
    note.velocity = event->midi_buffer[2] & 0x7F;
    note.noteOn = status == 0x90 && note.velocity > 0;
    int64_t& lastOn = struck[static_cast<size_t>(note.channel)][static_cast<size_t>(note.pitch)];
    if (note.noteOn) {
      lastOn = note.frame;
    } else {
      note.velocity = 0;
      if (note.frame == lastOn) ++note.frame;
    }
    read.AddEvent(note);
  }
  smf_delete(smf);
  read.Sort();
  score->Merge(read);
  return true;
}

}  // namespace harness
