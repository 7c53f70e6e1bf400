#pragma once

#include <cstdint>

namespace Quillfen {

// One source curve: count points over the input range -1..1, owned by the array or borrowed.
struct CurveArray {
  uint16_t count = 0;
  double* data = nullptr;

  CurveArray() = default;
  CurveArray(const CurveArray&) = delete;
  CurveArray& operator=(const CurveArray&) = delete;
  ~CurveArray() { Free(); }

  // Replaces the points by n zeros.
  void Allocate(uint16_t n);
  // Reads n points that belong to someone else, who keeps them unchanged for as long as the array
  // reads them; Allocate, Free and MakeOwn let go of them without deleting them.
  void Borrow(double* points, uint16_t n);
  // Gives borrowed points a copy of the array's own, to change.
  void MakeOwn();
  bool Owns() const { return owns; }
  void FillLinear();
  // Two neighbour-averaging passes, forward then backward, each clamped to -1..1. The end values
  // fed into each pass pull both ends of the curve towards the centre.
  void Smooth();
  void Free();

 private:
  bool owns = false;
};

// One smoothing pass: each value becomes the clamped average of itself and the value before it in
// the pass's direction, starting from prev.
void NeighbourAveragePass(double* data, int32_t n, double prev, bool backward);

// Scales the n values so that the largest magnitude becomes target; an all-zero array stays as it is.
void PeakNormalize(double* data, int32_t n, double target);

}  // namespace Quillfen
