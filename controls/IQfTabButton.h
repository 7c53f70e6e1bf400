#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/IBitmapControl.h"

// A page tab: shows its page and keeps its pressed frame until another tab's page switch clears it.
// Pressing the tab of the page shown runs its page switch again.
class IQfTabButton : public igraphics::ISwitchControl {
 public:
  enum Page { kSynthPage = 0, kScopePage = 1, kAboutPage = 2 };

  IQfTabButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
               const igraphics::BitmapHandle& bitmap, int page);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

  int GetPage() const { return page; }

 private:
  PluginOperations* plugin;
  int page;
};
