#include "harness/MidiFileReader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/runtime/Paths.h"

namespace harness {

namespace {

// The events of one track chunk: from its first byte to past its last.
using TrackSpan = std::pair<const uint8_t*, const uint8_t*>;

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

// Why one track's events are not well formed, or empty when they are. A track without its
// End-of-Track event and times past 2^31 ticks are refused.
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
// reading below trusts these lengths. Chunks of other kinds are skipped, as the file format asks of a
// reader: the tracks' events go into `tracks`.
std::string StructureProblem(const std::vector<uint8_t>& bytes, std::vector<TrackSpan>* spans) {
  const uint8_t* p = bytes.data();
  const uint8_t* end = p + bytes.size();
  if (bytes.size() < 14 || std::memcmp(p, "MThd", 4) != 0 || Read32(p + 4) < 6) return "no MIDI file header";
  const int tracks = (p[10] << 8) | p[11];
  if (Read32(p + 4) > bytes.size() - 8) return "the file ends inside its header";
  p += 8 + Read32(p + 4);
  int found = 0;
  while (p < end) {
    if (end - p < 8) return "the file ends inside a chunk header";
    const uint32_t length = Read32(p + 4);
    if (length > static_cast<size_t>(end - p - 8)) return "a chunk runs past the end of the file";
    if (std::memcmp(p, "MTrk", 4) == 0) {
      const std::string problem = TrackProblem(p + 8, p + 8 + length);
      if (!problem.empty()) return problem;
      spans->emplace_back(p + 8, p + 8 + length);
      ++found;
    }
    p += 8 + length;
  }
  if (found < tracks) return "fewer tracks than the header names";
  return "";
}

// One event of a track in a well-formed file: its time in ticks, the track it came from, and its
// bytes (status first; for a meta event 0xFF, its type and its data).
struct TrackEvent {
  uint64_t ticks;
  size_t track;
  uint8_t status;
  uint8_t data[4];  // channel messages: data bytes; meta events: the type, then a tempo's bytes
  size_t length;    // the bytes of a channel message with its status; a meta event's data length
};

// Every event of every track, in the order of their times (an earlier track first at equal times).
std::vector<TrackEvent> MergedEvents(const std::vector<TrackSpan>& tracks) {
  std::vector<TrackEvent> events;
  for (size_t t = 0; t < tracks.size(); ++t) {
    const uint8_t* p = tracks[t].first;
    const uint8_t* end = tracks[t].second;
    uint8_t status = 0;
    uint64_t ticks = 0;
    while (p < end) {
      uint32_t value = 0;
      ReadVarLength(p, end, &value);
      ticks += value;
      if (*p & 0x80) status = *p++;
      TrackEvent event{ticks, t, status, {0, 0, 0, 0}, 0};
      if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        if (status == 0xFF) event.data[0] = *p++;
        ReadVarLength(p, end, &value);
        event.length = value;
        for (uint32_t i = 0; i < value && i < 3 && status == 0xFF; ++i) event.data[1 + i] = p[i];
        p += value;
        status = 0;
      } else {
        const int dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
        for (int i = 0; i < dataBytes; ++i) event.data[i] = *p++;
        event.length = static_cast<size_t>(1 + dataBytes);
      }
      events.push_back(event);
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const TrackEvent& a, const TrackEvent& b) { return a.ticks < b.ticks; });
  return events;
}

// A tempo from a tick on, with the time in seconds at that tick.
struct TempoPoint {
  uint64_t ticks;
  double seconds;
  uint32_t microsecondsPerBeat;
};

int64_t ToFrame(double seconds, double sampleRate) {
  return static_cast<int64_t>(std::llround(seconds * sampleRate));
}

}  // namespace

bool ReadMidiFile(const std::string& path, double sampleRate, Score* score, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = "cannot read MIDI file '" + path + "': " + reason;
    return false;
  };
  // Far larger than any song.
  constexpr size_t kLargestFile = size_t{64} << 20;
  std::ifstream file(runtime::PathOf(path), std::ios::binary);
  if (!file) return fail("cannot open it");
  std::error_code sizeError;
  if (std::filesystem::is_regular_file(runtime::PathOf(path), sizeError) &&
      std::filesystem::file_size(runtime::PathOf(path), sizeError) > kLargestFile && !sizeError)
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
  std::vector<TrackSpan> tracks;
  const std::string problem = StructureProblem(bytes, &tracks);
  if (!problem.empty()) return fail(problem);
  const uint16_t division = static_cast<uint16_t>((bytes[12] << 8) | bytes[13]);
  if (division == 0) return fail("a time division of 0 ticks");
  const std::vector<TrackEvent> events = MergedEvents(tracks);

  // Ticks to seconds: by the tempo map at so many ticks a beat, or at a fixed rate of frames of
  // a time code (the tempo then changes nothing).
  const bool timeCode = (division & 0x8000) != 0;
  const int framesPerSecond = -static_cast<int8_t>(division >> 8);
  const double timeCodeTicksPerSecond =
      (framesPerSecond == 29 ? 29.97 : framesPerSecond) * static_cast<double>(division & 0xFF);
  if (timeCode && !(timeCodeTicksPerSecond > 0.0)) return fail("a time division of 0 ticks");
  std::vector<TempoPoint> tempoMap = {{0, 0.0, 500000}};  // 120 BPM until the file sets another
  auto secondsAt = [&](uint64_t ticks) {
    if (timeCode) return static_cast<double>(ticks) / timeCodeTicksPerSecond;
    const TempoPoint& tempo = tempoMap.back();
    return tempo.seconds + static_cast<double>(ticks - tempo.ticks) *
                               (tempo.microsecondsPerBeat / (static_cast<double>(division) * 1e6));
  };

  // Past about a day the file cannot be meant to be played.
  constexpr double kLatestSeconds = 86400.0;
  Score read;
  // The frame of each held key's last note on, so that a note off at the same frame moves one frame
  // later and the note still sounds.
  std::array<std::array<int64_t, 128>, 16> struck;
  for (auto& channel : struck) channel.fill(-1);
  for (const TrackEvent& event : events) {
    if (event.status == 0xFF) {
      constexpr uint8_t kTempo = 0x51;
      if (event.data[0] != kTempo || event.length != 3) continue;
      const uint32_t perBeat =
          (uint32_t{event.data[1]} << 16) | (uint32_t{event.data[2]} << 8) | event.data[3];
      const TempoPoint point{event.ticks, secondsAt(event.ticks), perBeat};
      // A later tempo at the same tick replaces the one before.
      if (tempoMap.back().ticks == point.ticks) {
        tempoMap.back() = point;
      } else {
        tempoMap.push_back(point);
      }
      continue;
    }
    if (event.status < 0x80 || event.status >= 0xF0 || event.length < 3) continue;
    const double seconds = secondsAt(event.ticks);
    if (!std::isfinite(seconds) || seconds > kLatestSeconds) continue;
    const int status = event.status & 0xF0;
    if (status == 0xB0 || status == 0xE0) {
      // Control changes and pitch bends go to the plug-in as they are; the format decides what arrives.
      ScoreEvent message;
      message.frame = ToFrame(seconds, sampleRate);
      message.noteOn = false;
      message.channel = static_cast<int16_t>(event.status & 0x0F);
      message.pitch = static_cast<int16_t>(event.data[0] & 0x7F);
      message.velocity = event.data[1] & 0x7F;
      message.message = static_cast<uint8_t>(status);
      read.AddEvent(message);
      continue;
    }
    if (status != 0x90 && status != 0x80) continue;
    ScoreEvent note;
    note.frame = ToFrame(seconds, sampleRate);
    note.channel = static_cast<int16_t>(event.status & 0x0F);
    note.pitch = static_cast<int16_t>(event.data[0] & 0x7F);
    note.velocity = event.data[1] & 0x7F;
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
  for (const TempoPoint& tempo : tempoMap) {
    if (tempo.microsecondsPerBeat > 0 && std::isfinite(tempo.seconds) && tempo.seconds <= kLatestSeconds)
      read.AddTempo(ToFrame(tempo.seconds, sampleRate), 60e6 / tempo.microsecondsPerBeat);
  }
  read.Sort();
  score->Merge(read);
  return true;
}

}  // namespace harness
