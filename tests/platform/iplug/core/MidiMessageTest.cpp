/*
 * Checks how host MIDI input becomes messages. Float velocities become 7-bit data, and
 * MakeMidiMessage refuses bad status or data bytes while moving negative offsets to 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/iplug/core/MidiMessage.h"

using iplug::MidiMessage;

TEST(MidiIntake, EveryVelocityOfKOver127ComesBackAsK) {
  for (int k = 0; k <= 127; ++k) {
    // Both the double-computed and float-computed k / 127 must give k back after scaling.
    EXPECT_EQ(iplug::VelocityToData2(static_cast<float>(k / 127.0)), k) << k;
    EXPECT_EQ(iplug::VelocityToData2(static_cast<float>(k) / 127.0f), k) << k;
  }
}

TEST(MidiIntake, VelocityIsTruncatedAndANoteOnNeverBecomesZero) {
  const struct {
    float velocity;
    int data2;
  } cases[] = {{1e-6f, 1},  {0.5f, 63}, {0.999f, 126}, {1.0f, 127},
               {3.0f, 127}, {0.0f, 0},  {-0.5f, 0},    {NAN, 0}};
  // 0.5 × 127 = 63.5 truncates to 63. A tiny positive velocity gives 1, since a note-on with
  // velocity 0 means note-off in MIDI.
  for (const auto& c : cases) EXPECT_EQ(iplug::VelocityToData2(c.velocity), c.data2) << c.velocity;
}

TEST(MidiIntake, DataBytesOutsideSevenBitsAreDroppedAndNegativeOffsetsBecomeZero) {
  const struct {
    int offset, status, data1, data2;
    bool taken;
    int expectedOffset;
  } cases[] = {{5, 0x90, 60, 100, true, 5}, {-7, 0x80, 60, 0, true, 0},   {0, 0x90, 128, 1, false, 0},
               {0, 0x90, -1, 1, false, 0},  {0, 0x90, 60, 200, false, 0}, {0, 0x40, 60, 1, false, 0},
               {0, 0x100, 60, 1, false, 0}};
  // Status 0x40 lacks the top bit of a status byte and 0x100 does not fit a byte, so both are
  // refused.
  for (const auto& c : cases) {
    MidiMessage message;
    EXPECT_EQ(iplug::MakeMidiMessage(c.offset, c.status, c.data1, c.data2, &message), c.taken);
    if (c.taken) {
      EXPECT_EQ(message.offset, c.expectedOffset);
      EXPECT_EQ(message.status, c.status);
      EXPECT_EQ(message.data1, c.data1);
      EXPECT_EQ(message.data2, c.data2);
    }
  }
}
