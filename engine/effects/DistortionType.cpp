/*
 * Holds the table of 42 distortion types, each with its display name, the provider curve it copies
 * and the factor that scales drive; types 12 and 41 name the same source curve 13. The table index
 * is the type number, and names convert to it and back.
 */
#include "engine/effects/DistortionType.h"

namespace Quillfen {

// The factor enters only in drive and fold modes: the compressors and the soft-knee limiter halve
// the gain, the limiter and the saturations scale it by 0.777.
const DistortionTypeInfo kDistortionTypes[kDistortionTypeCount] = {
    {"Linear", 0, 1.0},
    {"Compressor", 1, 0.5},
    {"Soft-Knee Compressor", 2, 0.5},
    {"Limiter", 3, 0.777},
    {"Soft-Knee Limiter", 4, 0.5},
    {"Warm Saturation", 5, 0.777},
    {"Classic Saturation", 6, 0.777},
    {"Hard-Overload", 7, 0.777},
    {"QFSigmoid1-Drive", 19, 1.0},
    {"QFSigmoid2-Drive", 20, 1.0},
    {"QFSigmoid3-Drive", 21, 1.0},
    {"Typhoon-Fuzz", 14, 1.0},
    {"Ferro-Fuzz", 13, 1.0},
    {"GRT-Fuzz 1", 15, 1.0},
    {"GRT-Fuzz 2", 16, 1.0},
    {"Soft-Tube-Distort", 18, 1.0},
    {"Tube-Distort", 17, 1.0},
    {"Transistor 1", 34, 1.0},
    {"Full-Clip", 8, 1.0},
    {"Fuzz-Drive1", 9, 1.0},
    {"Hardcore-Fuzz1", 45, 1.0},
    {"Hardcore-Fuzz2", 46, 1.0},
    {"Hardcore-Fuzz3", 47, 1.0},
    {"Hardcore-Fuzz4", 48, 1.0},
    {"Industrial-Fuzz1", 49, 1.0},
    {"Quillfen-Drive1", 41, 1.0},
    {"Quillfen-Drive2", 42, 1.0},
    {"Quillfen-Drive3", 43, 1.0},
    {"Quillfen-Drive4", 44, 1.0},
    {"Hexlash-Fuzz 1", 23, 1.0},
    {"Hexlash-Fuzz 2", 24, 1.0},
    {"Hexlash-Fuzz 3", 25, 1.0},
    {"Invert-and-Drive", 38, 1.0},
    {"Big-Bad-Drive", 27, 1.0},
    {"Big-Fat-Drive", 28, 1.0},
    {"ViciousViper", 29, 1.0},
    {"AssKicking", 30, 1.0},
    {"TigersBlood", 31, 1.0},
    {"MadDog", 32, 1.0},
    {"Public Enemy by O:ZEL", 60, 1.0},
    {"GRT Thrashcore", 77, 1.0},
    {"Ferro-Fuzz 2", 13, 1.0},
};

const char* DistortionTypeName(int32_t type) {
  // Out-of-range types get the generic name rather than failing.
  if (type < 0 || type >= kDistortionTypeCount) return "Distortion";
  return kDistortionTypes[type].name;
}

DistortionType DistortionTypeFromName(std::string_view name) {
  // The loop starts at 1, yet "Linear" still maps to 0 through the fallback, as does any unknown
  // name.
  for (int32_t t = 1; t < kDistortionTypeCount; ++t) {
    if (name == kDistortionTypes[t].name) return t;
  }
  // Names written by earlier versions of the program.
  if (name == "Fuzz-Drive") return 19;
  if (name == "Quillfen-Drive") return 25;
  return 0;
}

}  // namespace Quillfen
