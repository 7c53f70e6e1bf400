/*
 * Checks a growable byte buffer. Each Put appends a value in little-endian order and returns the
 * new size. Each Get reads at a position the caller gives and returns the position just past what
 * it read, or -1 when the read would start before 0 or end past the size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/iplug/ChunkBuffer.h"

using iplug::ChunkBuffer;

TEST(ChunkBuffer, AppendsLittleEndianAndReadsAtAnyOffset) {
  ChunkBuffer chunk;
  EXPECT_EQ(chunk.PutInt32(671), 4);
  EXPECT_EQ(chunk.PutDouble(1.0), 12);
  EXPECT_EQ(chunk.PutInt32(-2), 16);
  const uint8_t expected[] = {0x9F, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(chunk.Size(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(chunk.Data()[i], expected[i]) << i;

  int32_t count = 0;
  double value = 0.0;
  EXPECT_EQ(chunk.GetDouble(&value, 4), 12);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(chunk.GetInt32(&count, 12), 16);
  EXPECT_EQ(count, -2);
  EXPECT_EQ(chunk.GetInt32(&count, 0), 4);
  EXPECT_EQ(count, 671);
}

TEST(ChunkBuffer, ReadsPastTheEndOrFromNegativePositionsFailWithoutTouchingTheValue) {
  ChunkBuffer chunk;
  chunk.PutDouble(2.5);
  double value = 7.0;
  // An 8-byte chunk holds a whole double only at position 0, so every listed start fails and the
  // output keeps 7.0.
  for (int position : {-1, -8, 1, 8, 1 << 30}) {
    EXPECT_EQ(chunk.GetDouble(&value, position), -1) << position;
    EXPECT_EQ(value, 7.0);
  }
  uint8_t bytes[4];
  EXPECT_EQ(chunk.GetBytes(bytes, 4, 4), 8);
  EXPECT_EQ(chunk.GetBytes(bytes, 4, 5), -1);
}

TEST(ChunkBuffer, ResizeKeepsContentsAndZeroFillsGrowth) {
  ChunkBuffer chunk;
  chunk.PutInt32(0x01020304);
  chunk.Resize(8);
  EXPECT_EQ(chunk.Size(), 8);
  int32_t value = 0;
  chunk.GetInt32(&value, 0);
  EXPECT_EQ(value, 0x01020304);
  chunk.GetInt32(&value, 4);
  EXPECT_EQ(value, 0);
  chunk.Resize(2);
  EXPECT_EQ(chunk.Size(), 2);
  EXPECT_EQ(chunk.Data()[0], 0x04);
  chunk.Resize(-3);
  EXPECT_EQ(chunk.Size(), 0);
}

TEST(ChunkBuffer, DoublesRoundTripBitForBit) {
  ChunkBuffer chunk;
  const double values[] = {0.1, -0.0, 1.259, std::nan(""), INFINITY, 5e-324};
  for (double v : values) chunk.PutDouble(v);
  int position = 0;
  for (double v : values) {
    double read = 0.0;
    position = chunk.GetDouble(&read, position);
    // Bytes are compared because NaN never equals itself and -0.0 equals 0.0, so == could not show
    // a bit-exact round trip.
    EXPECT_EQ(std::memcmp(&read, &v, sizeof v), 0);
  }
  // Appending them all at once stores the same bytes; no count appends nothing.
  ChunkBuffer together;
  together.PutInt32(3);
  EXPECT_EQ(together.PutDoubles(values, 0), 4);
  EXPECT_EQ(together.PutDoubles(values, -1), 4);
  // Six doubles after the 4-byte count end at 4 + 6 × 8 = 52.
  EXPECT_EQ(together.PutDoubles(values, 6), 52);
  ChunkBuffer oneByOne;
  oneByOne.PutInt32(3);
  for (double v : values) oneByOne.PutDouble(v);
  EXPECT_TRUE(together == oneByOne);
}
