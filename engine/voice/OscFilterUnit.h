#pragma once

#include <cstdint>

#include "engine/blocks/BiquadTweakedButterworthHP.h"
#include "engine/blocks/IQfFilter.h"
#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/voice/OscFilterBank.h"

namespace Quillfen {

// An oscillator's filter: a left and a right filter, each chosen from its own bank, run side by side
// and cross-faded by a smoothed balance that the voice writes into `balanceTarget` every sample.
class OscFilterUnit : public AudioProcessingUnit {
 public:
  OscFilterUnit();
  // Copies keep pointing at their own banks.
  OscFilterUnit(const OscFilterUnit& other);
  OscFilterUnit& operator=(const OscFilterUnit& other);
  ~OscFilterUnit() override = default;

  void SetSampleRate(double rate) override;

  void Init();
  void SetLeftType(double value);
  void SetRightType(double value);
  [[gnu::always_inline]] double Process(double input, double cutoff, double resonance) {
    const double l = RunFilter(leftBank, leftFilter, input, cutoff, resonance);
    const double r = RunFilter(rightBank, rightFilter, input, cutoff, resonance);
    const double b = balanceSmoother.Step(balanceTarget);
    return (1.0 - b) * l + b * r;
  }
  // The same step with the high-pass biquads' designs remembered in `designs` at the note's `index`.
  [[gnu::always_inline]] double Process(double input, double cutoff, double resonance,
                                        BiquadTweakedButterworthHP::Designs& designs, uint32_t index) {
    const double l = RunFilter(leftBank, leftFilter, input, cutoff, resonance, designs, index);
    const double r = RunFilter(rightBank, rightFilter, input, cutoff, resonance, designs, index);
    const double b = balanceSmoother.Step(balanceTarget);
    return (1.0 - b) * l + b * r;
  }
  void Reset();

  double leftTypeValue = 0.0;
  double rightTypeValue = 0.75;
  double balanceTarget = 1.0;
  // Not reset with the filters: a new note continues from the previous balance. Like every engine
  // smoother its target weight is 1 - 0.99 in float64.
  OnePoleSmoother balanceSmoother = OnePoleSmoother::WithPole(0.99);
  OscFilterBank leftBank;
  OscFilterBank rightBank;
  IQfFilter* leftFilter = nullptr;
  IQfFilter* rightFilter = nullptr;

 private:
  // A filter of the unit's own bank is called directly, without the virtual call, so that it can be
  // inlined into the voice's sample loop; any other filter goes through its interface.
  [[gnu::always_inline]] static double RunFilter(OscFilterBank& bank, IQfFilter* f, double input,
                                                 double cutoff, double resonance) {
    if (f == &bank.lowPass) return bank.lowPass.QfFilterPaulKellett::Process(input, cutoff, resonance);
    if (f == &bank.highPass) return bank.highPass.QfFilterPaulKellett::Process(input, cutoff, resonance);
    if (f == &bank.butterworthHP)
      return bank.butterworthHP.BiquadTweakedButterworthHP::Process(input, cutoff, resonance);
    if (f == &bank.butterworthLP)
      return bank.butterworthLP.BiquadTweakedButterworthLP::Process(input, cutoff, resonance);
    return f->Process(input, cutoff, resonance);
  }
  [[gnu::always_inline]] static double RunFilter(OscFilterBank& bank, IQfFilter* f, double input,
                                                 double cutoff, double resonance,
                                                 BiquadTweakedButterworthHP::Designs& designs,
                                                 uint32_t index) {
    if (f == &bank.butterworthHP)
      return bank.butterworthHP.BiquadTweakedButterworthHP::Process(input, cutoff, resonance, designs, index);
    return RunFilter(bank, f, input, cutoff, resonance);
  }
};

}  // namespace Quillfen
