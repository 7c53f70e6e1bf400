#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// Builds small Standard MIDI Files byte by byte for tests.
namespace smfbytes {

using Bytes = std::vector<uint8_t>;

// Byte by byte: g++ 12's optimiser misreads a range insert into a short vector as a copy out of
// bounds (-Warray-bounds) in a plain Release build.
inline void Append(Bytes& out, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) out.push_back(b);
}

inline void Append32(Bytes& out, uint32_t v) {
  Append(out, {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
               static_cast<uint8_t>(v)});
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
  Bytes out = {'M', 'T', 'h', 'd'};
  Append32(out, 6);
  Append(out,
         {static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format), static_cast<uint8_t>(tracks >> 8),
          static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
  return out;
}

// A track chunk around events given as delta-time and message bytes; the end-of-track event is added.
inline Bytes Track(Bytes events) {
  Append(events, {0x00, 0xFF, 0x2F, 0x00});
  Bytes out = {'M', 'T', 'r', 'k'};
  Append32(out, static_cast<uint32_t>(events.size()));
  out.insert(out.end(), events.begin(), events.end());
  return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline void Write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A format-1 file at 480 ticks per beat: the tempo track sets 120 BPM, then 60 BPM at beat 2; the
// note track plays 60 from beat 0 to 1 (note off by velocity 0), 64 from beat 1 to 2 with a control
// change between, and a drum hit of no length at beat 2.
inline Bytes TwoTrackSong() {
  const Bytes tempo = Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,          // 500000 us per beat
                             0x87, 0x40, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});  // +960: 1000000 us
  const Bytes notes = Track({0x00, 0x90, 60,   100,                             // beat 0: on
                             0x83, 0x60, 0x90, 60,  0,                          // +480: velocity-0 off
                             0x00, 0x91, 64,   80,                              // channel 2 on
                             0x81, 0x70, 0xB0, 7,   90,                         // +240: control change
                             0x81, 0x70, 0x81, 64,  0,                          // +240: off
                             0x00, 0x99, 36,   127,  // beat 2: drum hit on channel 10
                             0x00, 0x89, 36,   0});  // and its off at the same tick
  return Concat({Header(1, 2, 480), tempo, notes});
}

}  // namespace smfbytes
