#include "controls/IQfFilterUnitMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/effects/FilterUnit.h"
#include "engine/record/ProgramKeys.h"

namespace {

const char* const kOscillatorFilterNames[] = {"Paul Kellett LP", "Paul Kellett HP", "Paul Kellett BP",
                                              "Butterworth HP", "Butterworth LP"};

const char* OscillatorFilterName(int32_t type) { return kOscillatorFilterNames[type]; }

// One kind of filter menu: its choices' painted names, the names its popup lists (the filter unit's
// are the ones a program file writes) and what a choice outside the list paints.
struct FilterMenuKind {
  int count;
  const char* shortNames[6];
  const char* (*longName)(int32_t type);
  const char* unknown;
};

constexpr FilterMenuKind kOscillatorFilter = {
    5, {"PK LP", "PK HP", "PK BP", "BW HP", "BW LP"}, OscillatorFilterName, "Unknown"};
constexpr FilterMenuKind kUnitFilter1 = {
    4, {"RBJ-LP", "RBJ-HP", "RBJ-BP1", "RBJ-BS"}, Quillfen::FilterUnit::Filter1TypeName, ""};
constexpr FilterMenuKind kUnitFilter2 = {6,
                                         {"CH-HP12", "CH-HP24", "CH-LP12", "CH-LP24", "BW-BP12", "BW-BS12"},
                                         Quillfen::FilterUnit::Filter2TypeName,
                                         ""};
static_assert(kUnitFilter1.count == Quillfen::FilterUnit::kType1Count);
static_assert(kUnitFilter2.count == Quillfen::FilterUnit::kType2Count);

struct FilterMenu {
  const FilterMenuKind* kind;
  int param;
  int unitFilter;  // -1: the choice comes from the parameter's value; else the unit's filter 0 or 1
};

constexpr FilterMenu kMenus[IQfFilterUnitMenu::kMenuCount] = {
    {&kOscillatorFilter, kParamOscFilterType1Left, -1},
    {&kOscillatorFilter, kParamOscFilterType1Right, -1},
    {&kOscillatorFilter, kParamOscFilterType2Left, -1},
    {&kOscillatorFilter, kParamOscFilterType2Right, -1},
    {&kOscillatorFilter, kParamOscFilterType3Left, -1},
    {&kOscillatorFilter, kParamOscFilterType3Right, -1},
    {&kUnitFilter1, kParamFilterMode1, 0},
    {&kUnitFilter2, kParamFilterMode2, 1},
};

}  // namespace

IQfFilterUnitMenu::IQfFilterUnitMenu(iplug::IPlugBase* plug, PluginOperations* plugin, int menu,
                                     const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                                     const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background), index(std::clamp(menu, 0, kMenuCount - 1)) {
  param = kMenus[index].param;
  count = kMenus[index].kind->count;
  ShowParameter(param);
}

int IQfFilterUnitMenu::CurrentEntry() const {
  if (plugin == nullptr) return -1;
  const FilterMenu& menu = kMenus[index];
  if (menu.unitFilter < 0) return IQfChoiceMenu::CurrentEntry();
  // The unit's own type number, used as it is.
  const int32_t type = plugin->FilterUnitType(menu.unitFilter);
  return type >= 0 && type < menu.kind->count ? type : -1;
}

void IQfFilterUnitMenu::ComposeText(char* out, int size) const {
  const FilterMenuKind& kind = *kMenus[index].kind;
  const int choice = CurrentEntry();
  std::snprintf(out, static_cast<size_t>(size), "%s", choice >= 0 ? kind.shortNames[choice] : kind.unknown);
}

std::string IQfFilterUnitMenu::EntryText(int entry) const {
  const FilterMenuKind& kind = *kMenus[index].kind;
  return entry >= 0 && entry < kind.count ? kind.longName(entry) : "";
}
