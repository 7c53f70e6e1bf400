/*
 * One class serves eight filter menus, chosen by index into kMenus. The six oscillator filter type
 * menus follow their parameter's value, while the two filter mode menus show the type that filter
 * unit 0 or 1 reports. Entries and their count come from the parameter's choice names; the painted
 * text uses a separate list of painted names.
 */
#include "controls/IQfFilterUnitMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/record/ProgramKeys.h"

namespace {

// One filter menu: the parameter it sets and where its choice comes from.
struct FilterMenu {
  int param;
  int unitFilter;  // -1: the choice comes from the parameter's value; else the unit's filter 0 or 1
};

constexpr FilterMenu kMenus[IQfFilterUnitMenu::kMenuCount] = {
    {kParamOscFilterType1Left, -1},  {kParamOscFilterType1Right, -1}, {kParamOscFilterType2Left, -1},
    {kParamOscFilterType2Right, -1}, {kParamOscFilterType3Left, -1},  {kParamOscFilterType3Right, -1},
    {kParamFilterMode1, 0},          {kParamFilterMode2, 1},
};

}  // namespace

IQfFilterUnitMenu::IQfFilterUnitMenu(iplug::IPlugBase* plug, PluginOperations* plugin, int menu,
                                     const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                                     const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background), index(std::clamp(menu, 0, kMenuCount - 1)) {
  param = kMenus[index].param;
  // With no plug-in, count stays 0, so the popup is empty and Choose refuses every entry.
  count = plugin != nullptr ? static_cast<int>(plugin->ChoiceNames(param).size()) : 0;
  ShowParameter(param);
}

int IQfFilterUnitMenu::CurrentEntry() const {
  if (plugin == nullptr) return -1;
  const FilterMenu& menu = kMenus[index];
  if (menu.unitFilter < 0) return IQfChoiceMenu::CurrentEntry();
  // The unit's own type number, used as it is.
  const int32_t type = plugin->FilterUnitType(menu.unitFilter);
  // A unit type outside the choices checks no entry.
  return type >= 0 && type < count ? type : -1;
}

void IQfFilterUnitMenu::ComposeText(char* out, int size) const {
  const std::span<const char* const> painted = plugin->PaintedChoiceNames(param);
  const int choice = CurrentEntry();
  // An unknown choice paints "Unknown" for a parameter-driven menu but nothing for a unit-driven
  // one.
  const char* unknown = kMenus[index].unitFilter < 0 ? "Unknown" : "";
  std::snprintf(out, static_cast<size_t>(size), "%s",
                choice >= 0 && static_cast<size_t>(choice) < painted.size() ? painted[choice] : unknown);
}

std::string IQfFilterUnitMenu::EntryText(int entry) const {
  // The entry is checked against count, which was taken from the same list at construction.
  if (plugin == nullptr || entry < 0 || entry >= count) return "";
  return plugin->ChoiceNames(param)[static_cast<size_t>(entry)];
}
