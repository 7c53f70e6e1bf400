/*
 * Checks how the plugin saves and restores its state chunk: a 4-byte count, then 512 doubles of
 * the distortion display curve, then one double per parameter. The fixture builds an instance with
 * every parameter applied and has helpers to reach the display and audio curves of the current
 * distortion type, draw a ramp into one, save, and cut a chunk short. RestoreState returns the
 * position just past what it read, or -1 when the read fails. The tests cover the layout, round
 * trips, two chunks in one buffer, another distortion type, short chunks, bad positions and
 * non-finite values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"

namespace {

class StateChunk : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = std::make_unique<ThwonkVorrim>();
    plug->ApplyAllParameters();
  }
  Quillfen::TransferCurve& Curve(Quillfen::DistortionSection& section) {
    Quillfen::TransferCurve* curve = section.distortion.CurrentCurve();
    EXPECT_NE(curve, nullptr);
    return *curve;
  }
  Quillfen::TransferCurve& DisplayCurve() { return Curve(plug->effectChain.distortion.display); }
  Quillfen::TransferCurve& AudioCurve() { return Curve(plug->effectChain.distortion.audio); }
  std::vector<double> Points(const Quillfen::TransferCurve& curve) {
    return std::vector<double>(curve.points.data, curve.points.data + curve.count);
  }
  std::vector<double> Values() {
    std::vector<double> values;
    for (int i = 0; i < kParameterCount; ++i) values.push_back(plug->GetParam(i)->Value());
    return values;
  }
  // A drawn curve: a ramp that no source curve has.
  void Draw(Quillfen::TransferCurve& curve, double scale) {
    // Point i gets scale*(i/511 - 0.5), so with 0.8 point 0 is -0.4 and point 511 is 0.4.
    for (int i = 0; i < curve.count; ++i) curve.points.data[i] = scale * (i / 511.0 - 0.5);
  }
  iplug::ChunkBuffer Save() {
    iplug::ChunkBuffer chunk;
    EXPECT_TRUE(plug->SaveState(chunk));
    return chunk;
  }
  iplug::ChunkBuffer Truncated(const iplug::ChunkBuffer& chunk, int size) {
    iplug::ChunkBuffer shorter = chunk;
    shorter.Resize(size);
    return shorter;
  }

  std::unique_ptr<ThwonkVorrim> plug;
};

}  // namespace

TEST_F(StateChunk, LayoutIsCountCurveThenParameters) {
  Draw(DisplayCurve(), 0.8);
  plug->SetParameterFromHost(kParamBassLayerAmount, 1.0);
  plug->SetParameterFromHost(kParamReserved_07, 0.25);
  const iplug::ChunkBuffer chunk = Save();
  // 5372 bytes is 4 for the count, plus 4096 for the 512 curve points, plus 8 per parameter, which
  // makes 159 parameters.
  ASSERT_EQ(chunk.Size(), 5372);
  int32_t count = 0;
  chunk.GetInt32(&count, 0);
  EXPECT_EQ(count, 671);
  for (int i = 0; i < 512; ++i) {
    double v = 0.0;
    chunk.GetDouble(&v, 4 + 8 * i);
    ASSERT_EQ(v, DisplayCurve().points.data[i]) << i;
  }
  for (int i = 0; i < kParameterCount; ++i) {
    double v = 0.0;
    // Parameters start at byte 4100, right after the count and the curve.
    chunk.GetDouble(&v, 4100 + 8 * i);
    EXPECT_EQ(v, plug->GetParam(i)->Value()) << i;
  }
  double v = 0.0;
  chunk.GetDouble(&v, 4100 + 8 * kParamBassLayerAmount);
  EXPECT_EQ(v, 1.259);
}

TEST_F(StateChunk, RoundTripRestoresCurveAndEveryParameter) {
  Draw(DisplayCurve(), 0.7);
  for (int i = 0; i < kParameterCount; i += 7) plug->SetParameterFromHost(i, (i % 11) / 10.0);
  const std::vector<double> values = Values();
  const std::vector<double> points = Points(DisplayCurve());
  const iplug::ChunkBuffer chunk = Save();

  plug->SwitchToPreset(5);
  ASSERT_NE(Values(), values);
  // Restoring from 0 reads the whole chunk and returns its end.
  EXPECT_EQ(plug->RestoreState(chunk, 0), 5372);
  EXPECT_EQ(Values(), values);
  EXPECT_EQ(Points(DisplayCurve()), points);
  // The stored curve goes into both the display curve and the audio curve.
  EXPECT_EQ(Points(AudioCurve()), points);
  // A second save gives the same bytes, so the restore kept everything the save writes.
  EXPECT_EQ(Save(), chunk);
}

TEST_F(StateChunk, TwoChunksBackToBack) {
  plug->SetParameterFromHost(kParamVolume, 0.1);
  iplug::ChunkBuffer both = Save();
  plug->SetParameterFromHost(kParamVolume, 0.9);
  const iplug::ChunkBuffer second = Save();
  both.PutChunk(second);

  // The first restore stops where the second chunk begins, and passing that position back in reads
  // the second chunk.
  const int next = plug->RestoreState(both, 0);
  ASSERT_EQ(next, 5372);
  EXPECT_EQ(plug->GetParam(kParamVolume)->Value(), 0.1);
  EXPECT_EQ(plug->RestoreState(both, next), 2 * 5372);
  EXPECT_EQ(plug->GetParam(kParamVolume)->Value(), 0.9);
}

TEST_F(StateChunk, RestoreIntoAnotherDistortionTypeDrawsOnTheStoredTypesCurve) {
  // Normalized type values. The chunk is saved under the first value and restored under the third,
  // while the second type's curve is kept to show that it stays untouched.
  plug->SetParameterFromHost(kParamDistortionType, 10.0 / 41.0);
  Draw(DisplayCurve(), 0.6);
  Draw(AudioCurve(), 0.6);
  const std::vector<double> drawn = Points(DisplayCurve());
  const iplug::ChunkBuffer chunk = Save();

  plug->SetParameterFromHost(kParamDistortionType, 30.0 / 41.0);
  const std::vector<double> type30 = Points(DisplayCurve());
  // If the curve of the second type equalled the drawn ramp, the later checks would prove nothing.
  ASSERT_NE(type30, drawn);
  plug->SetParameterFromHost(kParamDistortionType, 20.0 / 41.0);
  ASSERT_EQ(plug->RestoreState(chunk, 0), 5372);
  EXPECT_EQ(Points(DisplayCurve()), drawn);
  EXPECT_EQ(Points(AudioCurve()), drawn);
  // The curve of the type that was current before is left as it was.
  plug->GetParam(kParamDistortionType)->Set(30.0 / 41.0);
  // ParameterChanged follows Set so that the display curve switches to the type just set.
  plug->ParameterChanged(kParamDistortionType);
  EXPECT_EQ(Points(DisplayCurve()), type30);
}

TEST_F(StateChunk, ShortChunkInTheCurveRepeatsTheLastPointAndChangesNoParameter) {
  Draw(DisplayCurve(), 0.5);
  const iplug::ChunkBuffer full = Save();
  const std::vector<double> drawn = Points(DisplayCurve());
  plug->SetParameterFromHost(kParamVolume, 0.123);
  const std::vector<double> values = Values();

  // The chunk ends 5 bytes into point 100, so only points 0 to 99 are read. The restore gives -1
  // and the parameters keep their values.
  EXPECT_EQ(plug->RestoreState(Truncated(full, 4 + 8 * 100 + 5), 0), -1);
  EXPECT_EQ(Values(), values);
  for (int i = 0; i < 512; ++i)
    ASSERT_EQ(DisplayCurve().points.data[i], drawn[static_cast<size_t>(std::min(i, 99))]) << i;
  EXPECT_EQ(Points(AudioCurve()), Points(DisplayCurve()));

  // Only the count, or less: no point was read, so every point is 0.0.
  for (int size : {4, 2, 0}) {
    // With 4 bytes the count is complete but no point follows, and with 2 or 0 bytes even the
    // count is cut. Each case clears the curve to 0.0.
    EXPECT_EQ(plug->RestoreState(Truncated(full, size), 0), -1);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(DisplayCurve().points.data[i], 0.0) << size;
    EXPECT_EQ(Values(), values);
  }
}

TEST_F(StateChunk, ShortChunkInTheParametersSetsTheFirstMissingOneToItsMinimum) {
  const iplug::ChunkBuffer full = Save();
  // Moving every parameter to 0.75 first makes the values read from the chunk stand out from those
  // that were not read.
  for (int i = 0; i < kParameterCount; ++i) plug->GetParam(i)->Set(0.75);
  // Tempo sync and rate link off, so that no rate follows the (missing) host tempo or another LFO.
  for (int i : {kParamOsc3LfoLinkAll, kParamOsc3LfoTempoSync, kParamPhaserTempoSync})
    plug->GetParam(i)->Set(0.0);
  // The cut falls 3 bytes into parameter 50. Parameters 0 to 49 come from the chunk, 50 drops to
  // 0.0, and 51 onward keep 0.75.
  EXPECT_EQ(plug->RestoreState(Truncated(full, 4100 + 8 * 50 + 3), 0), -1);
  for (int i = 0; i < 50; ++i) {
    double stored = 0.0;
    full.GetDouble(&stored, 4100 + 8 * i);
    EXPECT_EQ(plug->GetParam(i)->Value(), stored) << i;
  }
  EXPECT_EQ(plug->GetParam(50)->Value(), 0.0);
  for (int i = 51; i < kParameterCount; ++i) {
    if (i == kParamOsc3LfoLinkAll || i == kParamOsc3LfoTempoSync || i == kParamPhaserTempoSync) continue;
    EXPECT_EQ(plug->GetParam(i)->Value(), 0.75) << i;
  }
  // Every parameter was applied afterwards.
  EXPECT_EQ(plug->liveParameters.Volume, 0.75);
}

TEST_F(StateChunk, NegativeOrLatePositionReadsNothing) {
  Draw(DisplayCurve(), 0.5);
  const iplug::ChunkBuffer full = Save();
  const std::vector<double> values = Values();
  // Two negative positions, the exact end, 5369 (too few bytes left even for the count), and
  // INT_MAX. Each one returns -1, clears the curve and keeps every parameter.
  for (int position : {-1, -5372, 5372, 5369, std::numeric_limits<int>::max()}) {
    // The ramp is drawn again on each pass so that every position has to clear it anew.
    Draw(DisplayCurve(), 0.5);
    EXPECT_EQ(plug->RestoreState(full, position), -1) << position;
    for (int i = 0; i < 512; ++i) ASSERT_EQ(DisplayCurve().points.data[i], 0.0) << position;
    EXPECT_EQ(Values(), values);
  }
}

TEST_F(StateChunk, ValuesThatAreNotFiniteNeverReachTheEngine) {
  iplug::ChunkBuffer chunk;
  chunk.PutInt32(12345);  // the count is ignored
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Point 3 is NaN, point 4 is -infinity, other even points are 0.25 and other odd points are
  // -1e308.
  for (int i = 0; i < 512; ++i) chunk.PutDouble(i == 3 ? nan : i == 4 ? -inf : i % 2 == 0 ? 0.25 : -1e308);
  for (int i = 0; i < kParameterCount; ++i)
    chunk.PutDouble(i == kParamVolume ? nan : i == kParamPan ? inf : 0.5);
  ASSERT_EQ(plug->RestoreState(chunk, 0), 5372);
  EXPECT_EQ(DisplayCurve().points.data[2], 0.25);
  EXPECT_EQ(DisplayCurve().points.data[3], 0.0);
  EXPECT_EQ(DisplayCurve().points.data[4], 0.0);
  EXPECT_EQ(AudioCurve().points.data[3], 0.0);
  EXPECT_EQ(AudioCurve().points.data[5], -1.0);  // huge finite points are limited to what can be drawn
  // A NaN volume becomes 0.0 and an infinite pan becomes 1.0.
  EXPECT_EQ(plug->GetParam(kParamVolume)->Value(), 0.0);
  EXPECT_EQ(plug->GetParam(kParamPan)->Value(), 1.0);
  // The engine's live copy also holds 0.0, not the NaN.
  EXPECT_EQ(plug->liveParameters.Volume, 0.0);
  EXPECT_EQ(plug->GetParam(kParamBassLayerAmount)->Value(), 0.5);

  // A NaN as the last point read is repeated as 0.0 for the missing ones.
  iplug::ChunkBuffer shortChunk;
  shortChunk.PutInt32(671);
  shortChunk.PutDouble(0.5);
  shortChunk.PutDouble(nan);
  // The second and last point read is NaN. It is stored as 0.0, and that 0.0 fills points 2 to
  // 511.
  EXPECT_EQ(plug->RestoreState(shortChunk, 0), -1);
  EXPECT_EQ(DisplayCurve().points.data[0], 0.5);
  for (int i = 1; i < 512; ++i) ASSERT_EQ(DisplayCurve().points.data[i], 0.0) << i;
}
