#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"

namespace Quillfen {

// Follows the output level of both channels for the meters. Its bypass fade is never used.
class EnvFollower : public AudioProcessingUnit {
 public:
  EnvFollower();

  // Derives both coefficients again from the current times.
  void SetSampleRate(double rate) override;
  void Follow(double left, double right);
  // Follows a whole block in registers and publishes the levels once at its end.
  void FollowBlock(const double* left, const double* right, int n);
  void Decay(int32_t steps);

  double attackTime = 0.01;
  double releaseTime = 0.5;
  double attackCoef = 0.0;
  double releaseCoef = 0.0;
  // Written by the audio block and by the editor thread's decay while no block runs, read by the
  // meters' paint: atomic words, relaxed.
  std::atomic<double> levelLeft{0.0};
  std::atomic<double> levelRight{0.0};
};

}  // namespace Quillfen
