#include <gtest/gtest.h>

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
