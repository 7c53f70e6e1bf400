#pragma once

#include <string>

#include "controls/PluginOperations.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/PopupMenuModel.h"

namespace igraphics {
class IGraphics;
}

// What the six choice menus share: bound to no parameter, they paint their setting's current choice
// as a short text over a fill and, when clicked, open a numbered popup of every choice with the
// current one checked. Each paint reads the value again; the menu keeps no choice of its own.
class IQfChoiceMenu : public igraphics::IControl {
 public:
  static constexpr int kTextLength = 32;
  static constexpr int kTextEntryLimit = 253;

  IQfChoiceMenu(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                const igraphics::TextStyle& style, const igraphics::ArgbColor& background);

  // Fills the rectangle and draws the current choice's text, cut to 32 characters, within it;
  // nothing while the menu has no plug-in.
  bool Paint(igraphics::IGraphics* graphics) override;
  // Opens the popup; the menu is marked then and again once the popup closes, chosen or not.
  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;
  // Runs Choose for the entry chosen from the popup.
  void PopupMenuClosed(igraphics::PopupMenuModel* chosen) override;
  std::string DescribeText() const override { return text; }

  // The text of the last paint and the style it is drawn in: the menu's, left-aligned when the
  // text is wider than the menu.
  const char* Text() const { return text; }
  igraphics::TextStyle ShownStyle() const;
  // The popup's entries, in order, and the one checked (-1 when none is); by default the choices of
  // the menu's parameter, the nearest to its live value checked.
  virtual int EntryCount() const { return count; }
  virtual std::string EntryText(int entry) const = 0;
  virtual int CurrentEntry() const;
  // The menu's action for a chosen entry, by default setting the parameter to entry / (count - 1);
  // an entry outside the menu is refused.
  virtual void Choose(int entry) { SetChoice(param, entry, count); }

  // The nearest of n choices for a 0..1 value, or -1 when there is none (outside or no number).
  static int ChoiceOf(double value, int n);

 protected:
  // Writes the current choice's text into out (size bytes); longer texts are cut.
  virtual void ComposeText(char* out, int size) const = 0;
  // Shows the numbered popup; its answer comes to PopupMenuClosed.
  void RunPopup();
  // Sets the parameter to entry / (n - 1), the value that selects choice entry of n.
  void SetChoice(int parameter, int entry, int n);

  PluginOperations* plugin;
  // The parameter the menu sets and the number of its choices (-1 and 0 for the program menu).
  int param = -1;
  int count = 0;
  igraphics::TextStyle style;
  igraphics::ArgbColor background;
  char text[kTextLength + 1] = {};
};
