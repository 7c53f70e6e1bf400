/*
 * Stores menu entries and turns an entry's index into its shown text, numbered from 01 when
 * numbering is on.
 */
#include "platform/igraphics/PopupMenuModel.h"

#include <cstdio>

namespace igraphics {

void PopupMenuModel::AddItem(const char* text, int flags) {
  entries_.push_back(Entry{text != nullptr ? text : "", flags});
}

std::string PopupMenuModel::ShownText(int index) const {
  const Entry& entry = GetItem(index);
  if (numbering_ != kNumbered || (entry.flags & kSeparator) != 0) return entry.text;
  char number[16];
  // Separators get no number but still count: after one at index 2, index 3 shows "04: ".
  std::snprintf(number, sizeof number, "%02d: ", index + 1);
  return number + entry.text;
}

}  // namespace igraphics
