#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KitTestSupport.h"

using namespace kit_test;

namespace {

void RunSamples(Dsp::Filter& f, int n) {
  std::vector<double> l(n, 0.25), r(n, -0.25);
  double* ch[2] = {l.data(), r.data()};
  f.RunBlock(n, ch);
}

double Cutoff(const Dsp::Filter& f) { return f.GetParamsInForce()[f.FindParameterIndex(Dsp::idFrequency)]; }

}  // namespace

TEST(DspGlide, FirstSetAppliesAtOnceLaterSetsGlideLinearlyToTheExactTarget) {
  auto f = Make<Dsp::ChebyshevI::Design::LowPass<4>>();
  ASSERT_TRUE(f->AssignParameterById(Dsp::idFrequency, 1000.0));
  EXPECT_FALSE(f->IsGliding());
  EXPECT_EQ(Cutoff(*f), 1000.0);

  const double target = 1234.56789;
  f->AssignParameterById(Dsp::idFrequency, target);
  EXPECT_TRUE(f->IsGliding());
  EXPECT_EQ(Cutoff(*f), 1000.0);  // nothing moves before audio runs
  EXPECT_EQ(f->GetParams()[2], target);
  RunSamples(*f, 128);
  EXPECT_EQ(Cutoff(*f), 1000.0 + (target - 1000.0) * 0.25);
  RunSamples(*f, 383);
  EXPECT_TRUE(f->IsGliding());
  RunSamples(*f, 1);
  EXPECT_FALSE(f->IsGliding());
  EXPECT_EQ(Cutoff(*f), target);
  // The designed sections are those of the target, as if applied directly.
  auto direct = Make<Dsp::ChebyshevI::Design::LowPass<4>>();
  direct->AssignParameterById(Dsp::idFrequency, target);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(f->Sections().Stage(k).b0, direct->Sections().Stage(k).b0);
    EXPECT_EQ(f->Sections().Stage(k).a1, direct->Sections().Stage(k).a1);
  }
}

TEST(DspGlide, NewSetOrTransitionLengthRestartsFromTheValuesInForce) {
  auto f = Make<Dsp::RBJ::Design::LowPass>();
  f->AssignParameterById(Dsp::idFrequency, 1000.0);
  f->AssignParameterById(Dsp::idFrequency, 2000.0);
  RunSamples(*f, 256);
  EXPECT_EQ(Cutoff(*f), 1500.0);

  f->SetTransitionLength(2048);
  EXPECT_EQ(f->GetTransitionLength(), 2048);
  RunSamples(*f, 1024);
  EXPECT_EQ(Cutoff(*f), 1750.0);  // half of the remaining 500 Hz over the new length

  f->AssignParameterById(Dsp::idFrequency, 1750.0 - 2048.0 * 0.25);
  RunSamples(*f, 1024);
  EXPECT_EQ(Cutoff(*f), 1750.0 - 256.0);
  f->ClearHistory();  // memories only: the glide goes on
  EXPECT_TRUE(f->IsGliding());
  RunSamples(*f, 1024);
  EXPECT_EQ(Cutoff(*f), 1750.0 - 512.0);
  EXPECT_FALSE(f->IsGliding());

  f->SetTransitionLength(0);
  f->AssignParameterById(Dsp::idFrequency, 3000.0);
  RunSamples(*f, 1);
  EXPECT_EQ(Cutoff(*f), 3000.0);
}

TEST(DspGlide, ARateSetAtOnceLeavesTheOtherValuesGliding) {
  auto f = Make<Dsp::RBJ::Design::LowPass>();
  f->AssignParameterById(Dsp::idFrequency, 1000.0);
  f->AssignParameterById(Dsp::idFrequency, 2000.0);
  RunSamples(*f, 256);
  ASSERT_EQ(Cutoff(*f), 1500.0);
  // The rate is in force at once and stays the goal; the cutoff glides on from where it was.
  EXPECT_TRUE(f->SetParameterAtOnce(Dsp::idSampleRate, 96000.0));
  const int rate = f->FindParameterIndex(Dsp::idSampleRate);
  EXPECT_EQ(f->GetParamsInForce()[rate], 96000.0);
  EXPECT_EQ(f->GetParams()[rate], 96000.0);
  EXPECT_EQ(Cutoff(*f), 1500.0);
  EXPECT_TRUE(f->IsGliding());
  RunSamples(*f, 128);
  EXPECT_EQ(Cutoff(*f), 1750.0);
  EXPECT_EQ(f->GetParamsInForce()[rate], 96000.0);
  // The sections are those designed for the values in force, at the new rate.
  auto direct = Make<Dsp::RBJ::Design::LowPass>();
  direct->AssignParameterById(Dsp::idSampleRate, 96000.0);
  direct->AssignParameterById(Dsp::idFrequency, 1750.0);
  RunSamples(*direct, 1024);
  EXPECT_EQ(f->Sections().Stage(0).b0, direct->Sections().Stage(0).b0);
  EXPECT_EQ(f->Sections().Stage(0).a1, direct->Sections().Stage(0).a1);
  // A missing id or a value that is not finite changes nothing.
  EXPECT_FALSE(f->SetParameterAtOnce(Dsp::idRippleDb, 1.0));
  EXPECT_FALSE(f->SetParameterAtOnce(Dsp::idSampleRate, std::nan("")));
  EXPECT_EQ(f->GetParamsInForce()[rate], 96000.0);
}

TEST(DspGlide, ClearHistorySilencesTheMemoriesOfBothChannels) {
  auto f = Make<Dsp::Butterworth::Design::BandPass<2>, Dsp::DirectFormI>();
  f->ApplyParameters(f->GetParams());
  RunSamples(*f, 64);
  f->ClearHistory();
  std::vector<double> l(16, 0.0), r(16, 0.0);
  double* ch[2] = {l.data(), r.data()};
  f->RunBlock(16, ch);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(l[i] + r[i], 0.0);
}
