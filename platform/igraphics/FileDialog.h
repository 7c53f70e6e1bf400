#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/igraphics/EditorLayer.h"
#include "platform/igraphics/Types.h"

namespace igraphics {

class IGraphics;

// What a file request asks for.
struct FileRequest {
  enum Action { kOpen = 0, kSave = 1 };
  int action = kOpen;
  std::string title;
  // Where the dialog opens; empty: the last folder a dialog of the editor used, else home.
  std::string folder;
  // Space-separated types without dots; the first is the extension a saved name without one gets.
  std::string extensions;
  // A line that the question before replacing a file adds (what happens to the old one).
  std::string replaceNote;
};

// A folder the dialog offers beside its list; an empty path offers nothing.
struct FilePlace {
  std::string name;
  std::string path;
};

// Called with the chosen full path, or "" when the request was cancelled. For a path it returns ""
// when the file was read or written, else the message that tells why not; the dialog then shows the
// message and stays open.
using FileChosen = std::function<std::string(const std::string& path)>;

// The folder that holds path ("" for a bare name).
std::string FolderOfPath(const std::string& path);

// The editor's own file dialog, a modal layer over the shaded controls driven by the editor's mouse
// and key calls, so it looks the same in every host and offscreen: a title, the folder shown and its
// path, places, a list of the folder's subfolders and of its files of the chosen types, the name,
// the types filter, a message line, the two buttons and, before a save replaces a file, a question.
// It closes itself once a file is chosen or the request cancelled.
class FileDialog : public EditorLayer {
 public:
  // The layout, relative to the dialog's top-left corner.
  static constexpr int kWidth = 760;
  static constexpr int kHeight = 500;
  static constexpr int kTitleHeight = 32;
  static constexpr int kRowHeight = 20;
  static constexpr int kPlaceHeight = 24;
  static constexpr int kBoxTop = 98;
  static constexpr int kBoxBottom = 374;
  static constexpr int kPlacesLeft = 14;
  static constexpr int kPlacesRight = 150;
  static constexpr int kListLeft = 160;
  static constexpr int kListRight = kWidth - 14;
  static constexpr int kScrollBarWidth = 10;
  static constexpr int kFieldLeft = 80;
  static constexpr int kNameTop = 386;
  static constexpr int kTypesTop = 418;
  static constexpr int kLineHeight = 24;
  static constexpr int kButtonTop = 456;
  static constexpr int kButtonHeight = 28;
  static constexpr int kButtonWidth = 100;
  static constexpr int kWheelRows = 3;

  // Opens in folder (home when it cannot be read), centred in the editor's area.
  FileDialog(IGraphics& graphics, const FileRequest& request, const std::string& folder,
             std::vector<FilePlace> places, FileChosen chosen, const PixelRect& editor);

  // The dialog itself; its layer covers the whole editor, which it shades.
  const PixelRect& Rect() const { return rect_; }

  PixelRect Area() const override { return editor_; }
  void Paint(IGraphics& graphics) override;
  void MouseDown(int x, int y, const MouseModifiers& mod) override;
  void MouseDrag(int x, int y, const MouseModifiers& mod) override;
  void MouseUp(int x, int y, const MouseModifiers& mod) override;
  void MouseDoubleClick(int x, int y, const MouseModifiers& mod) override;
  void MouseWheel(int x, int y, double delta) override;
  bool KeyDown(const KeyEvent& key) override;
  // Replaces the name's selection by the text's first line (Control+V asked for it).
  void ClipboardText(const std::string& text) override;
  // Closed by the editor: the request is cancelled.
  void Dismiss() override;

  // Once finished (chosen or cancelled) the dialog takes no more input.
  bool Finished() const { return finished_; }
  // The chosen full path, "" when cancelled.
  const std::string& ChosenPath() const { return chosenPath_; }

  // What it shows.
  const std::string& Title() const { return request_.title; }
  const std::string& Folder() const { return folder_; }
  // The rows of the list as shown: ".." first where the folder has a parent, folders with "/".
  std::vector<std::string> Rows() const;
  int SelectedRow() const { return selected_; }
  int FirstShownRow() const { return top_; }
  const std::string& Name() const { return name_; }
  // The name's cursor and the other end of its selection, as byte offsets.
  int Cursor() const { return cursor_; }
  int SelectionAnchor() const { return anchor_; }
  const std::string& Message() const { return message_; }
  // The types the list shows now, as the filter button writes them ("*.qf *.bgp").
  std::string FilterText() const;
  bool Confirming() const { return !confirmPath_.empty(); }

  // Where to click, in editor coordinates: a row of the list (by its index among all rows; empty
  // when not shown), a place by index, the buttons, the name field and the filter.
  PixelRect RowRect(int row) const;
  PixelRect PlaceRect(int index) const;
  PixelRect AcceptButtonRect() const;
  PixelRect CancelButtonRect() const;
  PixelRect UpButtonRect() const;
  PixelRect NameFieldRect() const;
  PixelRect FilterRect() const;
  // The question's two buttons.
  PixelRect ReplaceButtonRect() const;
  PixelRect KeepButtonRect() const;

 private:
  struct Row {
    std::string name;
    bool folder = false;
    bool parent = false;
    std::uintmax_t size = 0;
  };
  enum class Pressed { kNone, kAccept, kCancel, kUp, kFilter, kConfirmYes, kConfirmNo, kThumb, kName };

  // Reads folder into the list; false, with the message set and nothing changed, when it cannot be
  // read.
  bool Enter(const std::string& folder);
  void Refresh();
  void Select(int row);
  void ScrollTo(int row);
  int VisibleRows() const;
  int RowAt(int x, int y) const;
  int PlaceAt(int x, int y) const;
  Pressed ButtonAt(int x, int y) const;
  void ReleaseButton(Pressed button);
  void PressRow(int row);
  // Enter: a folder named or selected is opened, a file chosen.
  void Accept();
  void Choose(const std::string& path);
  void Cancel();
  std::string Resolve(const std::string& typed) const;
  bool Matches(const std::string& fileName) const;
  const std::string& DefaultExtension() const;

  // The name field.
  int CursorAt(int x) const;
  void SetName(const std::string& name);
  void InsertText(const std::string& text);
  void EraseSelection();
  void MoveCursor(int to, bool extend);

  // Schedules a repaint of the dialog.
  void Touch();
  PixelRect At(int left, int top, int right, int bottom) const;
  PixelRect ListRect() const;
  PixelRect ScrollTrack() const;
  PixelRect ScrollThumb() const;
  PixelRect ConfirmRect() const;

  IGraphics& graphics_;
  PixelRect editor_;
  FileRequest request_;
  std::vector<FilePlace> places_;
  FileChosen chosen_;
  std::vector<std::vector<std::string>> filters_;  // all the types first, then each alone
  int filter_ = 0;
  PixelRect rect_;
  std::string folder_;
  std::vector<Row> rows_;
  // Counts the listings, so that the second press of a double click on a list that changed since
  // the first one chooses nothing.
  int listing_ = 0;
  int selected_ = -1;
  int top_ = 0;
  int pressedRow_ = -1;
  int pressedListing_ = -1;
  Pressed pressed_ = Pressed::kNone;
  bool pressedInside_ = false;
  int thumbGrab_ = 0;
  std::string name_;
  int cursor_ = 0;
  int anchor_ = 0;
  std::string message_;
  std::string confirmPath_;
  bool finished_ = false;
  std::string chosenPath_;
};

}  // namespace igraphics
