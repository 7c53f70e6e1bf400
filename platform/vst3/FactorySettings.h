#pragma once

#include <cstdio>

#include "platform/vst3/Abi.h"

// The maker's web site and contact address that the factory reports. Set them for a deliverable
// with compile definitions (the bundle helper's URL and EMAIL arguments).
#ifndef THWONK_FACTORY_URL
#define THWONK_FACTORY_URL "https://www.quillfen.example"
#endif
#ifndef THWONK_FACTORY_EMAIL
#define THWONK_FACTORY_EMAIL "mailto:contact@quillfen.example"
#endif

namespace vst3 {

// The factory description with the vendor and the configured addresses; texts are Unicode.
inline FactoryInfo MakeFactoryInfo(const char* vendor) {
  FactoryInfo info{};
  std::snprintf(info.vendor, sizeof info.vendor, "%s", vendor);
  std::snprintf(info.url, sizeof info.url, "%s", THWONK_FACTORY_URL);
  std::snprintf(info.email, sizeof info.email, "%s", THWONK_FACTORY_EMAIL);
  info.flags = kFactoryUnicode;
  return info;
}

}  // namespace vst3
