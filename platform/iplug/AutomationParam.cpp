/*
 * Holds one parameter's range, shape, step and texts, and maps values between the plain range and
 * the host's 0..1 scale. DefineDouble fixes the range first and then limits the default through
 * Limit, which every stored value passes through. SetFromNormalized applies the shape and
 * ToNormalized applies its inverse.
 */
#include "platform/iplug/AutomationParam.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace iplug {

namespace {

void CopyText(char (&destination)[AutomationParam::kTextSize], const char* source) {
  // A null source becomes an empty text, and longer texts are cut to kTextSize - 1 characters.
  std::snprintf(destination, sizeof destination, "%s", source ? source : "");
}

}  // namespace

int AutomationParam::PrecisionFromStep(double step) {
  if (!std::isfinite(step)) return 0;
  double d = step;
  int count = 0;
  // A step of 0.25 becomes 2.5 and then 25, which gives 2, while a step that is not finite gives
  // 0.
  while (count < kMaxDisplayPrecision && std::floor(d) != d) {
    ++count;
    d *= 10.0;
  }
  return count;
}

void AutomationParam::DefineDouble(const char* name, double defaultValue, double minimum, double maximum,
                                   double step, const char* label, const char* group) {
  if (type_ == kTypeNone) type_ = kTypeDouble;
  CopyText(name_, name);
  CopyText(label_, label);
  CopyText(group_, group);
  // A range given backwards or with NaN bounds would make every limit meaningless.
  min_ = std::isfinite(minimum) ? minimum : 0.0;
  // A maximum below the minimum collapses the range to the single minimum value.
  max_ = std::isfinite(maximum) && maximum >= min_ ? maximum : min_;
  step_ = step;
  displayPrecision_ = PrecisionFromStep(step);
  // The default is limited only after min_ and max_ are set, so it lies inside the new range.
  default_ = Limit(defaultValue);
  value_.store(default_, std::memory_order_relaxed);
}

void AutomationParam::SetShape(double shape) {
  if (std::isfinite(shape) && shape > 0.0) shape_ = shape;
}

double AutomationParam::Limit(double plain) const {
  if (std::isnan(plain) || plain < min_) return min_;
  if (plain > max_) return max_;
  return plain;
}

void AutomationParam::SetFromNormalized(double normalized) {
  // With min 0, max 100 and shape 2, a normalized value of 0.5 gives 0.25 * 100 = 25, and
  // ToNormalized maps 25 back to 0.5 through the square root.
  double plain = min_ + (max_ - min_) * (shape_ == 1.0 ? normalized : std::pow(normalized, shape_));
  if (type_ != kTypeDouble && step_ > 0.0 && std::isfinite(plain)) {
    plain = min_ + std::round((plain - min_) / step_) * step_;
  }
  Set(plain);
}

double AutomationParam::ToNormalized(double plain) const {
  const double range = max_ - min_;
  // An empty range maps every value to 0, so the division below never divides by zero.
  if (!(range > 0.0)) return 0.0;
  const double x = (Limit(plain) - min_) / range;
  return shape_ == 1.0 ? x : std::pow(x, 1.0 / shape_);
}

void AutomationParam::GetDisplayText(char* text, int size) const {
  if (text == nullptr || size <= 0) return;
  std::snprintf(text, static_cast<size_t>(size), "%.*f", displayPrecision_, Value());
}

}  // namespace iplug
