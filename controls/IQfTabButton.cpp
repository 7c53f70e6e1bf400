/*
 * A press shows the pressed frame and asks the plug-in to show the tab's page. A page outside the
 * three known ones changes only the frame.
 */
#include "controls/IQfTabButton.h"

IQfTabButton::IQfTabButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                           const igraphics::BitmapHandle& bitmap, int page)
    : igraphics::ISwitchControl(plug, x, y, bitmap), plugin(plugin), page(page) {}

void IQfTabButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(1.0);
  if (plugin != nullptr) {
    switch (page) {
      case kSynthPage:
        plugin->ShowSynthPage();
        break;
      case kScopePage:
        plugin->ShowScopePage();
        break;
      case kAboutPage:
        plugin->ShowAboutPage();
        break;
      default:
        break;
    }
  }
  MarkChanged(true);
}
