#pragma once

#include <atomic>

namespace iplug {

// The framework's record of one host-visible parameter. The value is the plain value inside the
// parameter's range; the host sees it normalised to 0..1 through the shape. The value is one
// atomic word, so the host layer may read it without the plug-in's lock while the editor or the
// audio thread changes it under the lock.
class AutomationParam {
 public:
  enum Type { kTypeNone, kTypeDouble };
  static constexpr int kTextSize = 32;  // texts hold at most 31 characters
  static constexpr int kMaxDisplayPrecision = 6;

  AutomationParam() = default;
  AutomationParam(const AutomationParam&) = delete;
  AutomationParam& operator=(const AutomationParam&) = delete;

  // Makes the record a float64 parameter (when it has no type yet), copies the three texts, sets
  // value and default to the given default and derives the display precision from the step.
  void DefineDouble(const char* name, double defaultValue, double minimum, double maximum, double step,
                    const char* label = "", const char* group = "");
  void SetShape(double shape);

  // The value limited to the range; NaN is taken as the minimum, so it never reaches the audio.
  double Limit(double plain) const;
  void Set(double plain) { value_.store(Limit(plain), std::memory_order_relaxed); }
  // value = min + (max - min) * x^shape, rounded to the step unless the type is float64, limited to
  // the range.
  void SetFromNormalized(double normalized);

  double Value() const { return value_.load(std::memory_order_relaxed); }
  double ToNormalized(double plain) const;
  double GetNormalized() const { return ToNormalized(Value()); }
  double GetDefaultNormalized() const { return ToNormalized(default_); }

  // The value with the display precision's number of decimals.
  void GetDisplayText(char* text, int size) const;

  Type GetType() const { return type_; }
  double GetMin() const { return min_; }
  double GetMax() const { return max_; }
  double GetStep() const { return step_; }
  double GetShape() const { return shape_; }
  double GetDefault() const { return default_; }
  int GetDisplayPrecision() const { return displayPrecision_; }
  const char* GetName() const { return name_; }
  const char* GetLabel() const { return label_; }
  const char* GetGroup() const { return group_; }

  // The number of decimals that show a value of the given step: multiplies by ten until the step
  // is whole, at most six times (so 1/3 gives 6).
  static int PrecisionFromStep(double step);

 private:
  Type type_ = kTypeNone;
  std::atomic<double> value_{0.0};
  double min_ = 0.0;
  double max_ = 1.0;
  double step_ = 1.0;
  double shape_ = 1.0;
  double default_ = 0.0;
  int displayPrecision_ = 0;
  char name_[kTextSize] = {};
  char label_[kTextSize] = {};
  char group_[kTextSize] = {};
};

}  // namespace iplug
