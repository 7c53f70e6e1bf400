#pragma once

#include <string>
#include <vector>

namespace igraphics {

// The entries of a popup menu and, once shown, the entry chosen. Separators are entries too and
// count in the indices.
class PopupMenuModel {
 public:
  enum Flags { kNoFlags = 0, kDisabled = 1, kTitle = 2, kChecked = 4, kSeparator = 8 };
  enum Numbering { kNoNumbers = 0, kNumbered = 2 };  // kNumbered shows "%02d: %s" from 01

  struct Entry {
    std::string text;
    int flags = kNoFlags;
  };

  explicit PopupMenuModel(int numbering = kNoNumbers) : numbering_(numbering) {}

  void AddItem(const char* text, int flags = kNoFlags);
  void AppendSeparator() { entries_.push_back(Entry{"", kSeparator}); }

  int NItems() const { return static_cast<int>(entries_.size()); }
  const Entry& GetItem(int index) const { return entries_[static_cast<size_t>(index)]; }
  bool IsSeparator(int index) const { return (GetItem(index).flags & kSeparator) != 0; }
  int Numbering() const { return numbering_; }
  // The text shown for an entry: numbered by its position among the entries when numbering is on.
  std::string ShownText(int index) const;

  int GetChosenItemIdx() const { return chosen_; }
  void SetChosenItemIdx(int index) { chosen_ = index; }

 private:
  std::vector<Entry> entries_;
  int numbering_;
  int chosen_ = -1;
};

}  // namespace igraphics
