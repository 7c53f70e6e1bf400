/*
 * A file dialog drawn as a modal layer inside the editor: it lists one folder's subfolders and the
 * files that match the chosen types, with a column of places, a name field, a types button and
 * accept and cancel buttons. Enter builds the listing and resets selection and scroll; the mouse
 * and key handlers change the selection, the scroll position, the name field's cursor_ and
 * anchor_, and pressed_, which follows a button from press to release. Accept turns the typed name
 * into a path and either waits on the replace question through confirmPath_ or hands the path to
 * Choose. Choose calls the chosen_ callback: an empty answer closes the layer, any other answer is
 * shown as the message. Every change calls Touch, and Paint redraws everything from these fields.
 */
#include "platform/igraphics/FileDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"
#include "platform/lice/Draw.h"

namespace igraphics {

namespace fs = std::filesystem;

namespace {

// The editor's own colours: its panels, its black displays, the cyan of its section titles, the
// grey of its buttons' faces and captions.
constexpr uint32_t kShade = 0xA0000000u;
constexpr uint32_t kPanel = 0xFF242424u;
constexpr uint32_t kPanelEdge = 0xFF4A4A4Au;
constexpr uint32_t kTitleBar = 0xFF2F2F2Fu;
constexpr uint32_t kDisplay = 0xFF121317u;
constexpr uint32_t kDisplayEdge = 0xFF3A3A3Au;
constexpr uint32_t kAccent = 0xFF54CBE8u;
constexpr uint32_t kSelection = 0xFF1E5A6Cu;
constexpr uint32_t kFolderIcon = 0xFFF2B858u;
constexpr uint32_t kButtonFace = 0xFF323232u;
constexpr uint32_t kButtonLit = 0xFF404040u;
constexpr uint32_t kButtonPressed = 0xFF747F8Eu;
constexpr uint32_t kButtonEdge = 0xFF1E1E1Eu;
constexpr uint32_t kScrollTrack = 0xFF1A1B1Eu;
constexpr uint32_t kScrollThumb = 0xFF4A4A4Au;

const TextStyle kTitleText = TextStyle::Plain(15, ArgbColor(255, 0x54, 0xCB, 0xE8), TextStyle::kAlignLeft);
const TextStyle kLabelText = TextStyle::Plain(12, ArgbColor(255, 0x96, 0x96, 0x96), TextStyle::kAlignLeft);
const TextStyle kRowText = TextStyle::Plain(13, ArgbColor(255, 255, 255, 255), TextStyle::kAlignLeft);
const TextStyle kSizeText = TextStyle::Plain(12, ArgbColor(255, 0x96, 0x96, 0x96), TextStyle::kAlignRight);
const TextStyle kButtonText = TextStyle::Plain(12, ArgbColor(255, 0xC8, 0xC8, 0xC8), TextStyle::kAlignCentre);
const TextStyle kMessageText = TextStyle::Plain(13, ArgbColor(255, 0xFF, 0x6A, 0x4A), TextStyle::kAlignLeft);
const TextStyle kQuestionText = TextStyle::Plain(13, ArgbColor(255, 255, 255, 255), TextStyle::kAlignLeft);

// Drawn by Fit in place of the text it cuts away.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Lowers byte by byte; the cast to unsigned char keeps bytes above 127 from reaching tolower as
// negative values, which it does not accept.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A UTF-8 continuation byte has 10 as its two top bits (0x80 to 0xBF), so stepping over such bytes
// never stops inside a character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offsets of the characters before and after offset i (UTF-8).
int PreviousCharacter(const std::string& text, int i) {
  // Clamps at the start: for a two-byte character at offset 1, PreviousCharacter(text, 3) is 1 and
  // NextCharacter(text, 1) is 3.
  if (i <= 0) return 0;
  --i;
  while (i > 0 && IsContinuation(text[static_cast<size_t>(i)])) --i;
  return i;
}
int NextCharacter(const std::string& text, int i) {
  const int n = static_cast<int>(text.size());
  if (i >= n) return n;
  ++i;
  while (i < n && IsContinuation(text[static_cast<size_t>(i)])) ++i;
  return i;
}

int Width(const TextStyle& style, const std::string& text) {
  return MeasureText(style, text.c_str(), text.size());
}

// The text cut to width, the cut part replaced by an ellipsis: at its end, or at its start for
// paths, whose end says most.
std::string Fit(const TextStyle& style, const std::string& text, int width, bool keepEnd) {
  // Drops one whole character per pass and measures again, so the result never splits a UTF-8
  // sequence; when not even one character fits beside the ellipsis, the ellipsis alone comes back.
  if (Width(style, text) <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    if (keepEnd)
      cut.erase(0, static_cast<size_t>(NextCharacter(cut, 0)));
    else
      cut.erase(static_cast<size_t>(PreviousCharacter(cut, static_cast<int>(cut.size()))));
    const std::string shown = keepEnd ? kEllipsis + cut : cut + kEllipsis;
    if (Width(style, shown) <= width) return shown;
  }
  return kEllipsis;
}

std::string SizeText(std::uintmax_t bytes) {
  // Rounds to the nearest unit: 1536 bytes give (1536 + 512) / 1024 = 2 KB, while 1535 bytes give
  // 1 KB.
  if (bytes < 1024) return std::to_string(bytes) + " B";
  if (bytes < 1024 * 1024) return std::to_string((bytes + 512) / 1024) + " KB";
  return std::to_string((bytes + 512 * 1024) / (1024 * 1024)) + " MB";
}

std::string Home() {
  const char* home = std::getenv("HOME");
  // HOME is used only when it holds an absolute path; otherwise the listing starts at the root.
  return home != nullptr && home[0] == '/' ? home : "/";
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A rectangle with corners cut by radius, filled.
void FillRounded(lice::Surface& s, const PixelRect& r, int radius, uint32_t colour) {
  // Each pixel row is inset by where a circle of the radius crosses that row's centre: for radius
  // 4 the top row has dy 3.5, sqrt(16 - 12.25) rounds to 2, so the inset is 2; the next row gets 1
  // and the third 0.
  for (int y = r.top; y < r.bottom; ++y) {
    const int fromEdge = std::min(y - r.top, r.bottom - 1 - y);
    int inset = 0;
    if (fromEdge < radius) {
      const double dy = radius - fromEdge - 0.5;
      inset = radius - static_cast<int>(std::floor(std::sqrt(radius * radius - dy * dy) + 0.5));
    }
    lice::FillRect(s, lice::Box{r.left + inset, y, r.right - inset, y + 1}, colour, 1.0);
  }
}

// An edge of one pixel around a rounded rectangle, then its inside.
void FillFramed(lice::Surface& s, const PixelRect& r, int radius, uint32_t edge, uint32_t inside) {
  // The inside is one pixel smaller on every side, so only a ring of the edge colour stays
  // visible; its radius shrinks by one but never below zero.
  FillRounded(s, r, radius, edge);
  FillRounded(s, PixelRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), std::max(radius - 1, 0),
              inside);
}

void DrawButton(lice::Surface& s, const PixelRect& r, const char* label, bool pressed, bool primary) {
  // The pressed colour wins over the primary one, and the light top half is left off while
  // pressed.
  FillFramed(s, r, 4, kButtonEdge, pressed ? kButtonPressed : primary ? kButtonLit : kButtonFace);
  // The light upper half of the editor's buttons.
  if (!pressed)
    lice::FillRect(s, lice::Box{r.left + 2, r.top + 1, r.right - 2, r.top + r.H() / 2}, 0x0CFFFFFFu, 1.0);
  TextStyle style = kButtonText;
  if (primary || pressed) style.colour = ArgbColor(255, 255, 255, 255);
  DrawText(s, style, label, r, 1.0);
}

// A folder as the list draws it: a tab and a body in amber.
void DrawFolderIcon(lice::Surface& s, int x, int y, uint32_t colour) {
  // A 6 by 2 tab above a 14 by 9 body.
  lice::FillRect(s, lice::Box{x, y, x + 6, y + 2}, colour, 1.0);
  lice::FillRect(s, lice::Box{x, y + 2, x + 14, y + 11}, colour, 1.0);
}

void DrawUpArrow(lice::Surface& s, int cx, int cy, uint32_t colour) {
  // The triangle's tip sits 6 pixels above the centre and its base 1 below it, with a stem 5
  // pixels wide reaching 7 below.
  lice::FillTriangle(s, cx - 6, cy + 1, cx + 6, cy + 1, cx, cy - 6, colour, 1.0);
  lice::FillRect(s, lice::Box{cx - 2, cy + 1, cx + 3, cy + 7}, colour, 1.0);
}

}  // namespace

// The folder that holds path, e.g. "/a" for "/a/b.txt".
std::string FolderOfPath(const std::string& path) { return fs::path(path).parent_path().string(); }

FileDialog::FileDialog(IGraphics& graphics, const FileRequest& request, const std::string& folder,
                       std::vector<FilePlace> places, FileChosen chosen, const PixelRect& editor)
    : graphics_(graphics),
      editor_(editor),
      request_(request),
      places_(std::move(places)),
      chosen_(std::move(chosen)) {
  std::vector<std::string> all;
  std::string type;
  // The extensions are split on spaces; the added space ends the last one, and runs of spaces give
  // no empty types. For "wav flac", filters_ becomes {wav, flac}, {wav}, {flac}; with no
  // extensions it is one empty filter, which matches every file.
  for (char c : request_.extensions + " ") {
    if (c != ' ') {
      type += c;
    } else if (!type.empty()) {
      all.push_back(type);
      type.clear();
    }
  }
  filters_.push_back(all);
  if (all.size() > 1)
    for (const std::string& one : all) filters_.push_back({one});
  // The dialog is centred on the editor.
  const int left = editor.left + (editor.W() - kWidth) / 2;
  const int top = editor.top + (editor.H() - kHeight) / 2;
  rect_ = PixelRect(left, top, left + kWidth, top + kHeight);
  // A failed Enter leaves its reason in message_, and a successful Enter of the home folder clears
  // it, so the reason is saved and put back to show why the dialog opened elsewhere.
  if (folder.empty() || !Enter(folder)) {
    const std::string message = message_;
    Enter(Home());
    message_ = message;
  }
}

// Every change repaints the whole dialog rectangle.
void FileDialog::Touch() { graphics_.InvalidateArea(rect_); }

// Turns offsets from the dialog's top-left corner into editor coordinates.
PixelRect FileDialog::At(int left, int top, int right, int bottom) const {
  return PixelRect(rect_.left + left, rect_.top + top, rect_.left + right, rect_.top + bottom);
}
PixelRect FileDialog::ListRect() const { return At(kListLeft, kBoxTop, kListRight, kBoxBottom); }
PixelRect FileDialog::ScrollTrack() const {
  const PixelRect list = ListRect();
  return PixelRect(list.right - kScrollBarWidth - 2, list.top + 2, list.right - 2, list.bottom - 2);
}
PixelRect FileDialog::ScrollThumb() const {
  const PixelRect track = ScrollTrack();
  const int rows = static_cast<int>(rows_.size());
  const int shown = VisibleRows();
  if (rows <= shown) return track;
  // The thumb's height is the shown share of the rows, at least 16 pixels; its position is top_
  // over the largest top_. With a 200-pixel track, 40 rows and 10 shown: height 50, and top_ 15
  // puts it at (200 - 50) * 15 / 30 = 75 below the track's top.
  const int h = std::max(track.H() * shown / rows, 16);
  const int y = track.top + (track.H() - h) * top_ / (rows - shown);
  return PixelRect(track.left, y, track.right, y + h);
}
PixelRect FileDialog::PlaceRect(int index) const {
  // Places stack downward from 4 pixels below the box's top, one kPlaceHeight each.
  const int top = kBoxTop + 4 + index * kPlaceHeight;
  return At(kPlacesLeft + 2, top, kPlacesRight - 2, top + kPlaceHeight);
}
PixelRect FileDialog::AcceptButtonRect() const {
  // The accept button sits left of the cancel button with a gap of 10 pixels.
  return At(kWidth - 14 - 2 * kButtonWidth - 10, kButtonTop, kWidth - 14 - kButtonWidth - 10,
            kButtonTop + kButtonHeight);
}
PixelRect FileDialog::CancelButtonRect() const {
  return At(kWidth - 14 - kButtonWidth, kButtonTop, kWidth - 14, kButtonTop + kButtonHeight);
}
PixelRect FileDialog::UpButtonRect() const { return At(kWidth - 46, 42, kWidth - 14, 42 + kLineHeight); }
PixelRect FileDialog::NameFieldRect() const {
  return At(kFieldLeft, kNameTop, kWidth - 14, kNameTop + kLineHeight);
}
PixelRect FileDialog::FilterRect() const { return At(kFieldLeft, kTypesTop, 340, kTypesTop + kLineHeight); }
PixelRect FileDialog::ConfirmRect() const {
  constexpr int w = 500;
  constexpr int h = 132;
  // A 500 by 132 box centred on the dialog.
  return At((kWidth - w) / 2, (kHeight - h) / 2, (kWidth + w) / 2, (kHeight + h) / 2);
}
PixelRect FileDialog::ReplaceButtonRect() const {
  const PixelRect c = ConfirmRect();
  // Spans from c.right - 24 - 2 * kButtonWidth to c.right - 24 - kButtonWidth: one button wide, 10
  // pixels left of the keep button.
  return PixelRect(c.right - 14 - 2 * kButtonWidth - 10, c.bottom - 14 - kButtonHeight,
                   c.right - 24 - kButtonWidth, c.bottom - 14);
}
PixelRect FileDialog::KeepButtonRect() const {
  const PixelRect c = ConfirmRect();
  return PixelRect(c.right - 14 - kButtonWidth, c.bottom - 14 - kButtonHeight, c.right - 14, c.bottom - 14);
}

// Whole rows only; the 4 pixels are the 2-pixel margins RowRect leaves above and below the rows.
int FileDialog::VisibleRows() const { return (kBoxBottom - kBoxTop - 4) / kRowHeight; }

PixelRect FileDialog::RowRect(int row) const {
  // Rows scrolled out of view or past the end get an empty rectangle.
  if (row < top_ || row >= top_ + VisibleRows() || row >= static_cast<int>(rows_.size())) return PixelRect();
  const PixelRect list = ListRect();
  const int y = list.top + 2 + (row - top_) * kRowHeight;
  return PixelRect(list.left + 2, y, ScrollTrack().left - 2, y + kRowHeight);
}

std::vector<std::string> FileDialog::Rows() const {
  std::vector<std::string> names;
  // Every folder but the parent entry gets a trailing slash.
  for (const Row& row : rows_) names.push_back(row.folder && !row.parent ? row.name + "/" : row.name);
  return names;
}

std::string FileDialog::FilterText() const {
  std::string text;
  // e.g. "*.wav *.flac"; the empty filter shows as "*".
  for (const std::string& type : filters_[static_cast<size_t>(filter_)])
    text += (text.empty() ? "*." : " *.") + type;
  return text.empty() ? "*" : text;
}

const std::string& FileDialog::DefaultExtension() const {
  // A static empty string, so a reference can be returned when the filter has no types.
  static const std::string none;
  const std::vector<std::string>& types = filters_[static_cast<size_t>(filter_)];
  return types.empty() ? none : types.front();
}

bool FileDialog::Matches(const std::string& fileName) const {
  const std::vector<std::string>& types = filters_[static_cast<size_t>(filter_)];
  if (types.empty()) return true;
  const std::string lower = Lower(fileName);
  for (const std::string& type : types) {
    const std::string ending = "." + Lower(type);
    // A case-insensitive match on the ending; the name must be longer than the ending, so
    // "Take.WAV" matches "wav" but a name that is only ".wav" does not.
    if (lower.size() > ending.size() &&
        lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
      return true;
  }
  return false;
}

bool FileDialog::Enter(const std::string& folder) {
  std::error_code error;
  fs::path path = fs::path(folder).lexically_normal();
  // A trailing slash leaves an empty file name, so "/home/u/" becomes "/home/u"; the root keeps
  // its slash.
  if (path.has_filename() == false && path != path.root_path()) path = path.parent_path();
  // The rows are built apart from rows_, so a folder that cannot be read leaves the old listing
  // and folder_ untouched apart from the message.
  std::vector<Row> rows;
  fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, error);
  if (error || !fs::is_directory(path, error)) {
    message_ = "cannot read folder " + Quoted(path.string());
    Touch();
    return false;
  }
  for (; it != fs::directory_iterator(); it.increment(error)) {
    // An error partway through ends the listing with the entries read so far.
    if (error) break;
    const std::string name = it->path().filename().string();
    // Hidden files stay hidden, as in the desktop's own dialogs.
    if (name.empty() || name[0] == '.') continue;
    std::error_code kindError;
    // A failed kind check counts as a file, which then has to pass the type filter; links to
    // folders count as folders.
    const bool folderEntry = it->is_directory(kindError);
    if (folderEntry) {
      rows.push_back(Row{name, true, false, 0});
    } else if (Matches(name)) {
      std::error_code sizeError;
      const std::uintmax_t size = it->file_size(sizeError);
      // A size that cannot be read shows as 0.
      rows.push_back(Row{name, false, false, sizeError ? 0 : size});
    }
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Folders come before files, then names ignoring case; names equal apart from case fall back
    // to byte order, so the order is always the same.
    if (a.folder != b.folder) return a.folder;
    const std::string la = Lower(a.name);
    const std::string lb = Lower(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  // The parent entry goes on top of the sorted rows in every folder but the root.
  if (path != path.root_path()) rows.insert(rows.begin(), Row{"..", true, true, 0});
  folder_ = path.string();
  rows_ = std::move(rows);
  // Counts listings, so a double click can tell whether its first press changed the list.
  ++listing_;
  selected_ = -1;
  top_ = 0;
  message_.clear();
  Touch();
  return true;
}

void FileDialog::Refresh() {
  // Enter clears the selection, the scroll position and the message; they are saved here and put
  // back, the selection by name, since rows may have moved.
  const std::string selectedName = selected_ >= 0 && selected_ < static_cast<int>(rows_.size())
                                       ? rows_[static_cast<size_t>(selected_)].name
                                       : "";
  const int top = top_;
  const std::string message = message_;
  // On failure message_ already holds the reason and the old rows stay.
  if (!Enter(folder_)) return;
  message_ = message;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (!selectedName.empty() && rows_[static_cast<size_t>(i)].name == selectedName) selected_ = i;
  // The old scroll position is clamped to the new row count.
  top_ = std::clamp(top, 0, std::max(0, static_cast<int>(rows_.size()) - VisibleRows()));
}

void FileDialog::ScrollTo(int row) {
  // Scrolls only as far as needed to show row: with 10 rows visible and top_ 0, row 12 makes top_
  // 3.
  const int maxTop = std::max(0, static_cast<int>(rows_.size()) - VisibleRows());
  if (row < top_) top_ = row;
  if (row >= top_ + VisibleRows()) top_ = row - VisibleRows() + 1;
  top_ = std::clamp(top_, 0, maxTop);
  Touch();
}

void FileDialog::Select(int row) {
  if (rows_.empty()) return;
  // Clamping keeps Up on the first row and Down on the last; a selected folder leaves the name
  // field as it was.
  row = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  selected_ = row;
  const Row& r = rows_[static_cast<size_t>(row)];
  // A chosen file's name goes into the name field, ready to be confirmed or changed.
  if (!r.folder) SetName(r.name);
  ScrollTo(row);
}

int FileDialog::RowAt(int x, int y) const {
  // Tests only the rows on screen.
  for (int row = top_; row < top_ + VisibleRows() && row < static_cast<int>(rows_.size()); ++row)
    if (RowRect(row).Contains(x, y)) return row;
  return -1;
}

int FileDialog::PlaceAt(int x, int y) const {
  for (int i = 0; i < static_cast<int>(places_.size()); ++i)
    if (PlaceRect(i).Contains(x, y)) return i;
  return -1;
}

FileDialog::Pressed FileDialog::ButtonAt(int x, int y) const {
  // While the replace question is open only its two buttons answer.
  if (Confirming()) {
    if (ReplaceButtonRect().Contains(x, y)) return Pressed::kConfirmYes;
    if (KeepButtonRect().Contains(x, y)) return Pressed::kConfirmNo;
    return Pressed::kNone;
  }
  if (AcceptButtonRect().Contains(x, y)) return Pressed::kAccept;
  if (CancelButtonRect().Contains(x, y)) return Pressed::kCancel;
  if (UpButtonRect().Contains(x, y)) return Pressed::kUp;
  // The types area is a button only when there is more than one filter to cycle through.
  if (FilterRect().Contains(x, y) && filters_.size() > 1) return Pressed::kFilter;
  return Pressed::kNone;
}

std::string FileDialog::Resolve(const std::string& typed) const {
  std::string text = typed;
  // Only "~" and "~/..." expand to the home folder; "~name" stays a plain relative name.
  if (text == "~" || text.rfind("~/", 0) == 0) text = Home() + text.substr(1);
  // Absolute paths are kept; others are taken from the current folder, so "../x/" typed in
  // "/home/u" resolves to "/home/x" once normalised and stripped of its trailing slash.
  fs::path path = text.rfind('/', 0) == 0 ? fs::path(text) : fs::path(folder_) / text;
  path = path.lexically_normal();
  std::string result = path.string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

void FileDialog::PressRow(int row) {
  // A copy, since Enter replaces rows_ and the reference would dangle.
  const Row entry = rows_[static_cast<size_t>(row)];
  pressedRow_ = row;
  // The row and the listing are recorded for MouseDoubleClick's check.
  pressedListing_ = listing_;
  if (entry.folder) {
    // A folder opens with one click.
    Enter(entry.parent ? fs::path(folder_).parent_path().string()
                       : (fs::path(folder_) / entry.name).string());
  } else {
    Select(row);
  }
}

void FileDialog::MouseDown(int x, int y, const MouseModifiers& mod) {
  if (finished_) return;
  // Any earlier press is forgotten.
  pressed_ = Pressed::kNone;
  Touch();
  const Pressed button = ButtonAt(x, y);
  // Any mouse button arms a button, which acts only on release over itself.
  if (button != Pressed::kNone) {
    pressed_ = button;
    pressedInside_ = true;
    return;
  }
  // While the question is open, and for other mouse buttons, nothing else answers.
  if (Confirming() || !mod.left) return;
  if (ScrollTrack().Contains(x, y) && static_cast<int>(rows_.size()) > VisibleRows()) {
    const PixelRect thumb = ScrollThumb();
    if (thumb.Contains(x, y)) {
      pressed_ = Pressed::kThumb;
      thumbGrab_ = y - thumb.top;
    } else {
      // A press beside the thumb turns a page towards it.
      const int page = VisibleRows() - 1;
      top_ = std::clamp(top_ + (y < thumb.top ? -page : page), 0,
                        std::max(0, static_cast<int>(rows_.size()) - VisibleRows()));
    }
    return;
  }
  const int row = RowAt(x, y);
  if (row >= 0) {
    PressRow(row);
    return;
  }
  const int place = PlaceAt(x, y);
  if (place >= 0) {
    const std::string& path = places_[static_cast<size_t>(place)].path;
    // A place without a path does nothing.
    if (!path.empty()) Enter(path);
    return;
  }
  if (NameFieldRect().Contains(x, y)) {
    pressed_ = Pressed::kName;
    // Starts a selection that dragging extends; shift extends from the current anchor.
    MoveCursor(CursorAt(x), mod.shift);
  }
}

void FileDialog::MouseDrag(int x, int y, const MouseModifiers& mod) {
  (void)mod;
  if (finished_) return;
  if (pressed_ == Pressed::kThumb) {
    const PixelRect track = ScrollTrack();
    const PixelRect thumb = ScrollThumb();
    const int rows = static_cast<int>(rows_.size());
    const int room = track.H() - thumb.H();
    if (room > 0) {
      // thumbGrab_ keeps the point grabbed under the pointer; offset is the thumb's top within the
      // free room of the track.
      const int offset = std::clamp(y - thumbGrab_ - track.top, 0, room);
      // Rounded to the nearest row: with room 150, 30 scrollable rows and offset 75, top_ becomes
      // (2250 + 75) / 150 = 15.
      top_ = (offset * (rows - VisibleRows()) + room / 2) / room;
      Touch();
    }
  } else if (pressed_ == Pressed::kName) {
    MoveCursor(CursorAt(x), true);
  } else if (pressed_ != Pressed::kNone) {
    // Whether the pointer is still over the pressed button decides whether it is drawn pressed; a
    // repaint is asked for only when that changes.
    const bool inside = ButtonAt(x, y) == pressed_;
    if (inside != pressedInside_) Touch();
    pressedInside_ = inside;
  }
}

void FileDialog::MouseUp(int x, int y, const MouseModifiers& mod) {
  (void)mod;
  const Pressed button = pressed_;
  // Cleared first, so a release after the dialog finished leaves nothing armed.
  pressed_ = Pressed::kNone;
  if (finished_ || button == Pressed::kNone) return;
  Touch();
  // A button acts when released over itself, as in every toolkit.
  if (button != Pressed::kThumb && button != Pressed::kName && ButtonAt(x, y) == button)
    ReleaseButton(button);
}

void FileDialog::ReleaseButton(Pressed button) {
  switch (button) {
    case Pressed::kAccept:
      Accept();
      break;
    case Pressed::kCancel:
      Cancel();
      break;
    case Pressed::kUp:
      // At the root the parent is the root itself, so the listing is read again.
      Enter(fs::path(folder_).parent_path().string());
      break;
    case Pressed::kFilter:
      // Cycles through the filters and back to the first, which holds all types; Refresh keeps the
      // selection when the file still matches.
      filter_ = (filter_ + 1) % static_cast<int>(filters_.size());
      Refresh();
      break;
    case Pressed::kConfirmYes: {
      // The path is copied before confirmPath_ is cleared, so Choose gets it after the question
      // has ended.
      const std::string path = confirmPath_;
      confirmPath_.clear();
      Choose(path);
      break;
    }
    case Pressed::kConfirmNo:
      confirmPath_.clear();
      break;
    default:
      break;
  }
}

void FileDialog::MouseDoubleClick(int x, int y, const MouseModifiers& mod) {
  if (finished_) return;
  // While the question is open no row answers.
  const int row = Confirming() ? -1 : RowAt(x, y);
  if (row >= 0) {
    // The second press of a double click on the file that the first one selected chooses it; on a
    // list that the first one changed (a folder opened) it does nothing.
    if (pressedListing_ == listing_ && row == pressedRow_ && !rows_[static_cast<size_t>(row)].folder)
      Accept();
    return;
  }
  if (!Confirming() && NameFieldRect().Contains(x, y)) {
    // A double click in the name field selects the whole name.
    anchor_ = 0;
    cursor_ = static_cast<int>(name_.size());
    Touch();
    return;
  }
  MouseDown(x, y, mod);
}

void FileDialog::MouseWheel(int x, int y, double delta) {
  if (finished_ || Confirming() || !ListRect().Contains(x, y) || !std::isfinite(delta)) return;
  // Positive deltas scroll towards the first row; -1 moves kWheelRows rows down, rounded to whole
  // rows.
  const int steps = static_cast<int>(std::lround(-delta * kWheelRows));
  top_ = std::clamp(top_ + steps, 0, std::max(0, static_cast<int>(rows_.size()) - VisibleRows()));
  Touch();
}

bool FileDialog::KeyDown(const KeyEvent& key) {
  if (finished_) return false;
  Touch();
  if (Confirming()) {
    // Enter replaces, Escape goes back to the dialog, and every key is taken while the question is
    // open.
    if (key.key == KeyEvent::kKeyEnter) {
      ReleaseButton(Pressed::kConfirmYes);
    } else if (key.key == KeyEvent::kKeyEscape) {
      confirmPath_.clear();
    }
    return true;
  }
  const int end = static_cast<int>(name_.size());
  switch (key.key) {
    case KeyEvent::kKeyEnter:
      Accept();
      return true;
    case KeyEvent::kKeyEscape:
      Cancel();
      return true;
    case KeyEvent::kKeyUp:
      // With nothing selected, Up goes to the last row and Down (from -1) to the first.
      Select(selected_ < 0 ? static_cast<int>(rows_.size()) - 1 : selected_ - 1);
      return true;
    case KeyEvent::kKeyDown:
      Select(selected_ + 1);
      return true;
    case KeyEvent::kKeyPageUp:
      // Pages move by one row less than the view, counted from the first row when nothing is
      // selected.
      Select(std::max(selected_, 0) - (VisibleRows() - 1));
      return true;
    case KeyEvent::kKeyPageDown:
      Select(std::max(selected_, 0) + VisibleRows() - 1);
      return true;
    case KeyEvent::kKeyLeft:
      // Without shift, an existing selection collapses to its left or right end instead of moving
      // a character.
      MoveCursor(
          cursor_ != anchor_ && !key.shift ? std::min(cursor_, anchor_) : PreviousCharacter(name_, cursor_),
          key.shift);
      return true;
    case KeyEvent::kKeyRight:
      MoveCursor(
          cursor_ != anchor_ && !key.shift ? std::max(cursor_, anchor_) : NextCharacter(name_, cursor_),
          key.shift);
      return true;
    case KeyEvent::kKeyHome:
      MoveCursor(0, key.shift);
      return true;
    case KeyEvent::kKeyEnd:
      MoveCursor(end, key.shift);
      return true;
    case KeyEvent::kKeyBackspace:
      // With no selection, one character behind the cursor is selected and erased; at the start
      // the selection stays empty and nothing goes.
      if (cursor_ == anchor_) anchor_ = PreviousCharacter(name_, cursor_);
      EraseSelection();
      return true;
    case KeyEvent::kKeyDelete:
      if (cursor_ == anchor_) anchor_ = NextCharacter(name_, cursor_);
      EraseSelection();
      return true;
    // kKeyNone is a press that carries a character, handled below.
    case KeyEvent::kKeyNone:
      break;
    default:
      return true;  // the dialog keeps every key from the editor behind it
  }
  if (key.control) {
    if (key.character == U'a' || key.character == U'A') {
      anchor_ = 0;
      cursor_ = end;
    } else if (key.character == U'v' || key.character == U'V') {
      // The clipboard answers later, through ClipboardText.
      graphics_.RequestClipboardText();
    }
    return true;
  }
  // Characters typed with alt are not inserted.
  if (!key.alt) InsertText(key.text);
  return true;
}

void FileDialog::ClipboardText(const std::string& text) {
  if (finished_ || Confirming()) return;
  // One line: a line end ends what is pasted.
  InsertText(text.substr(0, text.find_first_of("\r\n")));
  Touch();
}

void FileDialog::Dismiss() {
  if (finished_) return;
  finished_ = true;
  chosenPath_.clear();
  // Reports no file with an empty path; the layer is not closed here, since the editor is already
  // closing it.
  if (chosen_) chosen_("");
}

void FileDialog::Accept() {
  message_.clear();
  const bool save = request_.action == FileRequest::kSave;
  if (name_.empty()) {
    // With an empty name, a selected folder opens as if pressed.
    if (selected_ >= 0 && rows_[static_cast<size_t>(selected_)].folder) {
      PressRow(selected_);
      return;
    }
    message_ = save ? "type a name for the file" : "choose a file or type its name";
    return;
  }
  std::string path = Resolve(name_);
  std::error_code error;
  if (fs::is_directory(path, error)) {
    // A typed folder opens, as in the desktop's dialogs.
    if (Enter(path)) SetName("");
    return;
  }
  if (save) {
    const std::string fileName = fs::path(path).filename().string();
    // The first type of the current filter is added only when the name has no dot at all.
    if (fileName.find('.') == std::string::npos && !DefaultExtension().empty())
      path += "." + DefaultExtension();
    const std::string parent = fs::path(path).parent_path().string();
    if (!fs::is_directory(parent, error)) {
      message_ = "the folder " + Quoted(parent) + " does not exist";
      return;
    }
    // An existing file waits on the replace question; a name that became a folder through its
    // added extension is opened instead.
    if (fs::exists(path, error)) {
      if (fs::is_directory(path, error)) {
        Enter(path);
        SetName("");
        return;
      }
      confirmPath_ = path;
      return;
    }
  } else if (!fs::exists(path, error)) {
    message_ = "no such file: " + Quoted(path);
    return;
  }
  Choose(path);
}

void FileDialog::Choose(const std::string& path) {
  // The callback answers with a message; an empty one, or no callback, means the path was taken.
  const std::string message = chosen_ ? chosen_(path) : std::string();
  if (message.empty()) {
    finished_ = true;
    chosenPath_ = path;
    // The chosen file's folder is remembered in folder_.
    folder_ = FolderOfPath(path);
    graphics_.CloseLayer(this);
  } else {
    // A failed save may still have left its backup copy: the list shows what is there now.
    Refresh();
    // Set after Refresh, which would otherwise put the older message back.
    message_ = message;
  }
  Touch();
}

void FileDialog::Cancel() {
  finished_ = true;
  chosenPath_.clear();
  // An empty path tells the callback that no file was chosen.
  if (chosen_) chosen_("");
  graphics_.CloseLayer(this);
}

// The name field.

int FileDialog::CursorAt(int x) const {
  const PixelRect field = NameFieldRect();
  // The same shift as in Paint: text scrolls left once the cursor would pass 10 pixels from the
  // field's right edge.
  const int cursorX = Width(kRowText, name_.substr(0, static_cast<size_t>(cursor_)));
  const int shift = std::max(0, cursorX - (field.W() - 10));
  const int target = x - (field.left + 5 - shift);
  int best = 0;
  int bestDistance = std::abs(target);
  // Offset 0 is the first candidate and ties keep the earlier boundary; each character boundary is
  // measured from the start of the name.
  for (int i = NextCharacter(name_, 0); i <= static_cast<int>(name_.size()); i = NextCharacter(name_, i)) {
    const int distance = std::abs(Width(kRowText, name_.substr(0, static_cast<size_t>(i))) - target);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
    // NextCharacter stays at the end once there, so without this break the loop would never end.
    if (i == static_cast<int>(name_.size())) break;
  }
  return best;
}

void FileDialog::SetName(const std::string& name) {
  name_ = name;
  // The cursor goes to the end, with nothing selected.
  cursor_ = anchor_ = static_cast<int>(name_.size());
  Touch();
}

void FileDialog::EraseSelection() {
  // The selection lies between cursor_ and anchor_ in either order; when they are equal nothing is
  // erased.
  const int from = std::min(cursor_, anchor_);
  const int to = std::max(cursor_, anchor_);
  name_.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  cursor_ = anchor_ = from;
  Touch();
}

void FileDialog::InsertText(const std::string& text) {
  std::string typed;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32 && c != 127) typed += c;
  if (typed.empty()) return;
  EraseSelection();
  name_.insert(static_cast<size_t>(cursor_), typed);
  cursor_ = anchor_ = cursor_ + static_cast<int>(typed.size());
  message_.clear();
}

void FileDialog::MoveCursor(int to, bool extend) {
  cursor_ = std::clamp(to, 0, static_cast<int>(name_.size()));
  // Without extend the anchor follows, so nothing stays selected.
  if (!extend) anchor_ = cursor_;
  Touch();
}

// Painting.

void FileDialog::Paint(IGraphics& graphics) {
  lice::Surface& s = *graphics.GetDrawBitmap();
  // The editor behind is shaded: it takes no input while the dialog is open.
  lice::FillRect(s, lice::Box{0, 0, s.Width(), s.Height()}, kShade, 1.0);
  FillFramed(s, rect_, 6, kPanelEdge, kPanel);
  FillRounded(s, PixelRect(rect_.left + 1, rect_.top + 1, rect_.right - 1, rect_.top + kTitleHeight), 5,
              kTitleBar);
  lice::FillRect(s, At(1, kTitleHeight, kWidth - 1, kTitleHeight + 1).ToBox(), kPanelEdge, 1.0);

  // The title, with the short rule that follows the editor's section titles.
  const PixelRect titleBox = At(14, 0, kWidth - 14, kTitleHeight);
  DrawText(s, kTitleText, request_.title.c_str(), titleBox, 1.0);
  // The short rule starts 8 pixels after the title's measured width.
  const int titleEnd = titleBox.left + Width(kTitleText, request_.title) + 8;
  lice::FillRect(s,
                 lice::Box{titleEnd, titleBox.top + kTitleHeight / 2, titleEnd + 14,
                           titleBox.top + kTitleHeight / 2 + 1},
                 kAccent, 1.0);

  // The folder.
  DrawText(s, kLabelText, "Folder", At(14, 42, kFieldLeft, 42 + kLineHeight), 1.0);
  const PixelRect pathBox = At(kFieldLeft, 42, kWidth - 52, 42 + kLineHeight);
  FillFramed(s, pathBox, 3, kDisplayEdge, kDisplay);
  DrawText(s, kRowText, Fit(kRowText, folder_, pathBox.W() - 12, true).c_str(),
           PixelRect(pathBox.left + 6, pathBox.top, pathBox.right - 6, pathBox.bottom), 1.0);
  const PixelRect up = UpButtonRect();
  DrawButton(s, up, "", pressed_ == Pressed::kUp && pressedInside_, false);
  DrawUpArrow(s, (up.left + up.right) / 2, (up.top + up.bottom) / 2, 0xFFC8C8C8u);

  // The places.
  DrawText(s, kLabelText, "Places", At(kPlacesLeft, kBoxTop - 22, kPlacesRight, kBoxTop - 2), 1.0);
  const PixelRect placesBox = At(kPlacesLeft, kBoxTop, kPlacesRight, kBoxBottom);
  FillFramed(s, placesBox, 3, kDisplayEdge, kDisplay);
  for (int i = 0; i < static_cast<int>(places_.size()); ++i) {
    const FilePlace& place = places_[static_cast<size_t>(i)];
    const PixelRect r = PlaceRect(i);
    std::error_code error;
    const bool usable = !place.path.empty() && fs::is_directory(place.path, error);
    // folder_ never ends in a slash after Enter, so the normalised place path compares equal to
    // it.
    const bool here = usable && fs::path(place.path).lexically_normal() == fs::path(folder_);
    if (here) lice::FillRect(s, r.ToBox(), kSelection, 1.0);
    DrawFolderIcon(s, r.left + 6, r.top + 7, usable ? kFolderIcon : 0xFF5A5040u);
    TextStyle style = kRowText;
    if (!usable) style.colour = ArgbColor(255, 0x60, 0x60, 0x60);
    DrawText(s, style, Fit(style, place.name, r.W() - 30, false).c_str(),
             PixelRect(r.left + 26, r.top, r.right - 4, r.bottom), 1.0);
  }

  // The list.
  DrawText(s, kLabelText, "Folders and files", At(kListLeft, kBoxTop - 22, kListRight, kBoxTop - 2), 1.0);
  const PixelRect list = ListRect();
  FillFramed(s, list, 3, kDisplayEdge, kDisplay);
  for (int row = top_; row < top_ + VisibleRows() && row < static_cast<int>(rows_.size()); ++row) {
    const Row& entry = rows_[static_cast<size_t>(row)];
    const PixelRect r = RowRect(row);
    if (row == selected_) lice::FillRect(s, r.ToBox(), kSelection, 1.0);
    if (entry.parent) {
      DrawUpArrow(s, r.left + 13, r.top + 10, kFolderIcon);
      DrawText(s, kRowText, ".. (parent folder)", PixelRect(r.left + 28, r.top, r.right, r.bottom), 1.0);
      continue;
    }
    if (entry.folder) DrawFolderIcon(s, r.left + 6, r.top + 5, kFolderIcon);
    const std::string size = entry.folder ? std::string() : SizeText(entry.size);
    // Files leave 80 pixels on the right for their size.
    const int sizeWidth = entry.folder ? 0 : 80;
    DrawText(
        s, kRowText,
        Fit(kRowText, entry.folder ? entry.name + "/" : entry.name, r.W() - 36 - sizeWidth, false).c_str(),
        PixelRect(r.left + 28, r.top, r.right - sizeWidth, r.bottom), 1.0);
    if (!entry.folder)
      DrawText(s, kSizeText, size.c_str(), PixelRect(r.right - sizeWidth, r.top, r.right - 6, r.bottom), 1.0);
  }
  // The notice shows when the list holds nothing or only the parent entry.
  if (rows_.size() <= 1 && (rows_.empty() || rows_.front().parent)) {
    TextStyle empty = kLabelText;
    empty.align = TextStyle::kAlignCentre;
    DrawText(s, empty, ("no folders and no " + FilterText() + " files here").c_str(),
             PixelRect(list.left, list.top + 2 * kRowHeight, list.right, list.top + 3 * kRowHeight), 1.0);
  }
  const PixelRect track = ScrollTrack();
  lice::FillRect(s, track.ToBox(), kScrollTrack, 1.0);
  // The thumb is drawn only when the list can scroll, lighter while dragged.
  if (static_cast<int>(rows_.size()) > VisibleRows())
    FillRounded(s, ScrollThumb(), 3, pressed_ == Pressed::kThumb ? 0xFF6A6A6Au : kScrollThumb);

  // The name.
  DrawText(s, kLabelText, "Name", At(14, kNameTop, kFieldLeft, kNameTop + kLineHeight), 1.0);
  const PixelRect field = NameFieldRect();
  FillFramed(s, field, 3, Confirming() ? kDisplayEdge : kAccent, kDisplay);
  {
    const int cursorX = Width(kRowText, name_.substr(0, static_cast<size_t>(cursor_)));
    // With a 300-pixel field and the cursor 350 pixels into the name, shift is 60, so the caret
    // lands 5 pixels inside the field's right edge.
    const int shift = std::max(0, cursorX - (field.W() - 10));
    const int originX = field.left + 5 - shift;
    const lice::Box saved = s.Clip();
    const PixelRect inner(field.left + 2, field.top + 2, field.right - 2, field.bottom - 2);
    // The clip keeps shifted text inside the field and is intersected with the current one so the
    // repaint's own clip still holds; it is restored below.
    s.SetClip(inner.ToBox().Intersect(saved));
    if (cursor_ != anchor_) {
      const int a =
          originX + Width(kRowText, name_.substr(0, static_cast<size_t>(std::min(cursor_, anchor_))));
      const int b =
          originX + Width(kRowText, name_.substr(0, static_cast<size_t>(std::max(cursor_, anchor_))));
      lice::FillRect(s, lice::Box{a, field.top + 4, b, field.bottom - 4}, kSelection, 1.0);
    }
    DrawText(s, kRowText, name_.c_str(), PixelRect(originX, field.top, field.right + shift, field.bottom),
             1.0);
    // No caret while the question is open.
    if (!Confirming())
      lice::FillRect(s, lice::Box{originX + cursorX, field.top + 4, originX + cursorX + 1, field.bottom - 4},
                     0xFFFFFFFFu, 1.0);
    s.SetClip(saved);
  }

  // The types.
  DrawText(s, kLabelText, "Types", At(14, kTypesTop, kFieldLeft, kTypesTop + kLineHeight), 1.0);
  const PixelRect filter = FilterRect();
  DrawButton(s, filter, "", pressed_ == Pressed::kFilter && pressedInside_, false);
  TextStyle filterStyle = kRowText;
  DrawText(s, filterStyle, FilterText().c_str(),
           PixelRect(filter.left + 8, filter.top, filter.right - 20, filter.bottom), 1.0);
  // The arrow shows only when a click can change the types.
  if (filters_.size() > 1) {
    // A small arrow: a click shows the next types.
    const int cx = filter.right - 12;
    const int cy = (filter.top + filter.bottom) / 2;
    lice::FillTriangle(s, cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 3, 0xFFC8C8C8u, 1.0);
  }

  // The message and the buttons.
  if (!message_.empty())
    DrawText(s, kMessageText, Fit(kMessageText, message_, kWidth - 2 * kButtonWidth - 54, false).c_str(),
             At(14, kButtonTop, kWidth - 2 * kButtonWidth - 34, kButtonTop + kButtonHeight), 1.0);
  const bool save = request_.action == FileRequest::kSave;
  DrawButton(s, AcceptButtonRect(), save ? "SAVE" : "OPEN", pressed_ == Pressed::kAccept && pressedInside_,
             true);
  DrawButton(s, CancelButtonRect(), "CANCEL", pressed_ == Pressed::kCancel && pressedInside_, false);

  // The question is drawn last so it covers the dialog.
  if (!Confirming()) return;
  // The question before a file is replaced, over the dialog.
  lice::FillRect(s, rect_.ToBox(), 0x80000000u, 1.0);
  const PixelRect box = ConfirmRect();
  FillFramed(s, box, 6, kPanelEdge, kPanel);
  const std::string fileName = fs::path(confirmPath_).filename().string();
  DrawText(s, kTitleText, "Replace the file?",
           PixelRect(box.left + 16, box.top + 8, box.right - 16, box.top + 32), 1.0);
  DrawText(
      s, kQuestionText,
      Fit(kQuestionText, Quoted(fileName) + " already exists in this folder.", box.W() - 32, false).c_str(),
      PixelRect(box.left + 16, box.top + 38, box.right - 16, box.top + 58), 1.0);
  // A note from the request, shown only when it has one.
  if (!request_.replaceNote.empty())
    DrawText(s, kLabelText, Fit(kLabelText, request_.replaceNote, box.W() - 32, false).c_str(),
             PixelRect(box.left + 16, box.top + 58, box.right - 16, box.top + 78), 1.0);
  DrawButton(s, ReplaceButtonRect(), "REPLACE", pressed_ == Pressed::kConfirmYes && pressedInside_, true);
  DrawButton(s, KeepButtonRect(), "CANCEL", pressed_ == Pressed::kConfirmNo && pressedInside_, false);
}

}  // namespace igraphics
