#pragma once

#include "platform/dspfilters/Cascade.h"
#include "platform/dspfilters/Design.h"
#include "platform/dspfilters/Params.h"

namespace Dsp {

template <int Channels, class StateType>
struct SeriesSections;
template <class Value>
struct DirectFormIOf;
using TwoChannelSections = SeriesSections<2, DirectFormIOf<double>>;

// A designed filter whose parameters glide. The first parameter set applies at once; each later one
// glides linearly from the values in force to the new ones over the transition length, with the
// filter redesigned for every sample of the glide.
class Filter {
 public:
  static constexpr int kDefaultTransitionLength = 512;

  virtual ~Filter() = default;
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  int ParameterCount() const { return Description().ParameterCount(); }
  const ParamInfo& ParameterInfoAt(int index) const { return Description().ParameterInfoAt(index); }
  // Index of the parameter with this id, searched from the last parameter to the first; -1 if none.
  int FindParameterIndex(int id) const;

  // The last applied set (the glide's goal) and the values designed for the latest sample.
  const Params& GetParams() const { return target; }
  const Params& GetParamsInForce() const { return inForce; }

  // A set with a value that is not finite is refused and changes nothing.
  bool ApplyParameters(const Params& params);
  // Applies the current set with one value changed; false when the id is missing or the value is
  // not finite.
  bool AssignParameterById(int id, double nativeValue);
  // Lengths below one sample act as one. A glide under way restarts from the values in force.
  void SetTransitionLength(int samples);
  int GetTransitionLength() const { return transitionLength; }
  bool IsGliding() const { return gliding; }
  // Ends a glide under way at once: the goal is in force from the next sample.
  void EndGlide();
  // Changes one value at once, in the set in force as in the goal, and leaves a glide under way
  // gliding the others: the sample rate, which has nothing to glide from. False when the id is
  // missing or the value is not finite.
  bool SetParameterAtOnce(int id, double nativeValue);

  // Clears the memories of every channel; the parameters and the glide stay.
  virtual void ClearHistory() = 0;
  // Filters n samples of each channel in place; `channels` holds ChannelCount() pointers.
  virtual void RunBlock(int n, double* const* channels) = 0;
  virtual int ChannelCount() const = 0;

  // A two-channel filter of direct form I that is not gliding hands its sections and memories over
  // for a run beside another filter, and takes the memories back after it; any other filter says no.
  virtual bool LendSections(TwoChannelSections& out) const {
    (void)out;
    return false;
  }
  virtual void TakeSectionsBack(const TwoChannelSections& in) { (void)in; }

  // True when a sample of +0 on every channel gives +0 and leaves every memory as it is, bit for bit,
  // with no glide under way: every block of silence then does the same, and may be skipped.
  virtual bool RestsOnSilence() const { return false; }
  // True when every memory of every channel is +0 or -0: the filter holds no sound from its past.
  virtual bool HoldsNoSound() const { return false; }

  // The sections designed for the values in force.
  const Cascade& Sections() const { return cascade; }

 protected:
  Filter() = default;

  virtual const DesignBase& Description() const = 0;
  virtual void Redesign() = 0;  // from inForce into cascade
  // Loads the descriptions' defaults without counting as the first applied set.
  void LoadDefaults();
  // Moves the glide on by one sample and redesigns.
  void StepGlide();
  bool SameValues(const Params& a, const Params& b) const;

  Cascade cascade;
  Params inForce;

 private:
  Params target;
  Params glideFrom;
  int transitionLength = kDefaultTransitionLength;
  int glideLength = 0;
  int glidePosition = 0;
  bool gliding = false;
  bool applied = false;
};

}  // namespace Dsp
