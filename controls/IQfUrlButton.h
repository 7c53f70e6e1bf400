#pragma once

#include <string>

#include "platform/igraphics/IBitmapControl.h"

// Opens its web address, or its fallback address once when that fails. An empty address is never
// opened.
class IQfUrlButton : public igraphics::IContactControl {
 public:
  IQfUrlButton(iplug::IPlugBase* plug, int x, int y, const igraphics::BitmapHandle& bitmap,
               std::string address, std::string fallbackAddress);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

  void SetAddresses(std::string address, std::string fallbackAddress);
  const std::string& Address() const { return address; }
  const std::string& FallbackAddress() const { return fallbackAddress; }

 private:
  std::string address;
  std::string fallbackAddress;
};
