/*
 * A press button holding a primary and a fallback web address, both replaceable through
 * SetAddresses. A press asks the GUI to open the primary address. If that address is empty or
 * OpenWebPage reports failure, it opens the fallback.
 */
#include "controls/IQfUrlButton.h"

#include <utility>

#include "platform/igraphics/IGraphics.h"

IQfUrlButton::IQfUrlButton(iplug::IPlugBase* plug, int x, int y, const igraphics::BitmapHandle& bitmap,
                           std::string address, std::string fallbackAddress)
    : igraphics::IContactControl(plug, x, y, bitmap),
      address(std::move(address)),
      fallbackAddress(std::move(fallbackAddress)) {}

void IQfUrlButton::SetAddresses(std::string newAddress, std::string newFallback) {
  address = std::move(newAddress);
  fallbackAddress = std::move(newFallback);
}

void IQfUrlButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(1.0);
  igraphics::IGraphics* graphics = GetGUI();
  if (graphics != nullptr) {
    // The && skips OpenWebPage for an empty address and counts it as not opened.
    const bool opened = !address.empty() && graphics->OpenWebPage(address.c_str());
    // The fallback is tried once and its result is ignored.
    if (!opened && !fallbackAddress.empty()) graphics->OpenWebPage(fallbackAddress.c_str());
  }
  MarkChanged(true);
}
