// The editor's own file dialog, driven through the editor's mouse and key calls as a window drives
// it: browsing, the types filter, the name field's keys, the question before a file is replaced,
// refusals shown on its message line, and the editor behind it left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/igraphics/FileDialog.h"
#include "platform/igraphics/IFileSelectorControl.h"
#include "platform/igraphics/IGraphics.h"
#include "tests/FileHelpers.h"
#include "tests/platform/fake/FakePlugin.h"

namespace {

namespace fs = std::filesystem;
using igraphics::FileDialog;
using igraphics::FileRequest;
using igraphics::IGraphics;
using igraphics::MouseModifiers;
using igraphics::PixelRect;

const MouseModifiers kDialogLeft(true, false);
const MouseModifiers kNone(false, false);

// A folder of the test's own: sub/ with one program, two programs and a text file, a hidden
// program, and a second folder.
struct Tree {
  fs::path root;
  Tree() {
    root = fs::path(testing::TempDir()) / ("file-dialog-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    fs::create_directories(root / "Other");
    WriteAll((root / "sub" / "inner.qf").string(), "inner");
    WriteAll((root / "b.qf").string(), "old b");
    WriteAll((root / "a.BGP").string(), "a");
    WriteAll((root / "notes.txt").string(), "not a program");
    WriteAll((root / ".hidden.qf").string(), "hidden");
  }
  ~Tree() { fs::remove_all(root); }
  std::string operator/(const std::string& name) const { return (root / name).string(); }
};

struct DialogRig {
  FakePlugin plug;
  IGraphics* graphics = new IGraphics(&plug, 1220, 835, 25);
  std::vector<std::string> chosen;  // every answer, "" for a cancel
  std::string reply;                // what the requester answers a path with

  DialogRig() { plug.AttachEditor(graphics); }

  FileDialog* Open(int action, const std::string& folder, const std::string& types = "qf bgp") {
    FileRequest request;
    request.action = action;
    request.title = action == FileRequest::kSave ? "Save program" : "Load program";
    request.folder = folder;
    request.extensions = types;
    graphics->ChooseFile(request, [this](const std::string& path) {
      chosen.push_back(path);
      return path.empty() ? std::string() : reply;
    });
    return graphics->OpenFileDialog();
  }
  FileDialog* Dialog() { return graphics->OpenFileDialog(); }
  void Click(const PixelRect& r) {
    ASSERT_FALSE(r.Empty());
    graphics->OnMouseDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, kDialogLeft);
    graphics->OnMouseUp((r.left + r.right) / 2, (r.top + r.bottom) / 2, kDialogLeft);
  }
  void DoubleClick(const PixelRect& r) {
    Click(r);
    graphics->OnMouseDblClick((r.left + r.right) / 2, (r.top + r.bottom) / 2, kDialogLeft);
    graphics->OnMouseUp((r.left + r.right) / 2, (r.top + r.bottom) / 2, kDialogLeft);
  }
  bool Key(igraphics::KeyEvent::Key key, bool shift = false) {
    igraphics::KeyEvent event;
    event.key = key;
    event.shift = shift;
    return graphics->OnKeyDown(event);
  }
  void Type(const std::string& text) {
    for (char c : text) {
      igraphics::KeyEvent event;
      event.text = std::string(1, c);
      event.character = static_cast<unsigned char>(c);
      graphics->OnKeyDown(event);
    }
  }
  void Control(char c) {
    igraphics::KeyEvent event;
    event.character = static_cast<unsigned char>(c);
    event.control = true;
    graphics->OnKeyDown(event);
  }
  int RowOf(const std::string& name) {
    const std::vector<std::string> rows = Dialog()->Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == name) return static_cast<int>(i);
    return -1;
  }
};

TEST(FileDialog, BrowsesFoldersPlacesAndTypes) {
  Tree tree;
  DialogRig rig;
  rig.graphics->AddFilePlace("Waves", tree / "Other");
  FileDialog* dialog = rig.Open(FileRequest::kOpen, tree.root.string());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Title(), "Load program");
  EXPECT_EQ(dialog->Folder(), tree.root.string());
  // Folders first, then the files of the types in any case; hidden files and other types stay out.
  EXPECT_EQ(dialog->Rows(), (std::vector<std::string>{"..", "Other/", "sub/", "a.BGP", "b.qf"}));
  EXPECT_EQ(dialog->FilterText(), "*.qf *.bgp");
  rig.Click(dialog->FilterRect());
  EXPECT_EQ(dialog->FilterText(), "*.qf");
  EXPECT_EQ(dialog->Rows(), (std::vector<std::string>{"..", "Other/", "sub/", "b.qf"}));
  rig.Click(dialog->FilterRect());
  rig.Click(dialog->FilterRect());
  EXPECT_EQ(dialog->FilterText(), "*.qf *.bgp");

  // A click opens a folder, ".." and the up button its parent, a place its folder.
  rig.Click(dialog->RowRect(rig.RowOf("sub/")));
  EXPECT_EQ(dialog->Folder(), tree / "sub");
  EXPECT_EQ(dialog->Rows(), (std::vector<std::string>{"..", "inner.qf"}));
  rig.Click(dialog->RowRect(0));
  EXPECT_EQ(dialog->Folder(), tree.root.string());
  rig.Click(dialog->PlaceRect(2));
  EXPECT_EQ(dialog->Folder(), tree / "Other");
  rig.Click(dialog->UpButtonRect());
  EXPECT_EQ(dialog->Folder(), tree.root.string());
  // A typed folder opens too.
  rig.Type("sub");
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  EXPECT_EQ(dialog->Folder(), tree / "sub");
  EXPECT_EQ(dialog->Name(), "");

  // A folder that cannot be read is refused on the message line; the list stays.
  rig.Click(dialog->RowRect(0));
  fs::remove_all(tree / "Other");
  rig.Click(dialog->PlaceRect(2));
  EXPECT_EQ(dialog->Folder(), tree.root.string());
  EXPECT_EQ(dialog->Message(), "cannot read folder '" + tree / "Other" + "'");
  EXPECT_TRUE(rig.chosen.empty());
}

TEST(FileDialog, ChoosesByDoubleClickAndEnterAndRefusesWhatIsNotThere) {
  Tree tree;
  DialogRig rig;
  FileDialog* dialog = rig.Open(FileRequest::kOpen, tree.root.string());
  // One click selects a file and names it; the second press of a double click on it opens it.
  rig.Click(dialog->RowRect(rig.RowOf("b.qf")));
  EXPECT_EQ(dialog->Name(), "b.qf");
  EXPECT_EQ(dialog->SelectedRow(), rig.RowOf("b.qf"));
  rig.DoubleClick(dialog->RowRect(rig.RowOf("a.BGP")));
  EXPECT_EQ(rig.chosen, (std::vector<std::string>{tree / "a.BGP"}));
  EXPECT_EQ(rig.graphics->OpenFileDialog(), nullptr);
  EXPECT_EQ(rig.graphics->LastFolder(), tree.root.string());

  // The next dialog without a folder of its own opens in the last folder. A double click on a
  // folder opens the folder and nothing under the pointer in it.
  dialog = rig.Open(FileRequest::kOpen, "");
  EXPECT_EQ(dialog->Folder(), tree.root.string());
  rig.DoubleClick(dialog->RowRect(rig.RowOf("sub/")));
  EXPECT_EQ(dialog->Folder(), tree / "sub");
  EXPECT_EQ(rig.chosen.size(), 1u);
  // Keys move the selection; Enter opens the selected file.
  rig.Key(igraphics::KeyEvent::kKeyDown);
  rig.Key(igraphics::KeyEvent::kKeyDown);
  EXPECT_EQ(dialog->Name(), "inner.qf");
  rig.Type("x");
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  EXPECT_EQ(dialog->Message(), "no such file: '" + tree / "sub/inner.qfx" + "'");
  EXPECT_EQ(rig.chosen.size(), 1u);
  // A file that the requester cannot read keeps the dialog open with its message.
  rig.reply = "cannot read program file '" + tree / "sub/inner.qf" + "'";
  rig.Key(igraphics::KeyEvent::kKeyBackspace);
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  EXPECT_EQ(rig.chosen.back(), tree / "sub/inner.qf");
  EXPECT_EQ(dialog->Message(), rig.reply);
  ASSERT_EQ(rig.graphics->OpenFileDialog(), dialog);
  EXPECT_EQ(rig.graphics->LogLines().back(), rig.reply);
  // Escape cancels.
  rig.Key(igraphics::KeyEvent::kKeyEscape);
  EXPECT_EQ(rig.chosen.back(), "");
  EXPECT_EQ(rig.graphics->OpenFileDialog(), nullptr);
}

TEST(FileDialog, SaveAddsTheTypeAsksBeforeReplacingAndShowsFailures) {
  Tree tree;
  DialogRig rig;
  FileDialog* dialog = rig.Open(FileRequest::kSave, tree.root.string());
  EXPECT_EQ(dialog->Title(), "Save program");
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  EXPECT_EQ(dialog->Message(), "type a name for the file");
  rig.Type("nowhere/kick");
  rig.Click(dialog->AcceptButtonRect());
  EXPECT_EQ(dialog->Message(), "the folder '" + tree / "nowhere" + "' does not exist");
  // A name without a type gets the first of the filter's.
  rig.Click(dialog->NameFieldRect());
  rig.Control('a');
  rig.Type("kick");
  rig.Click(dialog->AcceptButtonRect());
  EXPECT_EQ(rig.chosen, (std::vector<std::string>{tree / "kick.qf"}));
  EXPECT_EQ(rig.graphics->OpenFileDialog(), nullptr);

  // An existing file is replaced only after the question: Escape and its cancel button keep it.
  dialog = rig.Open(FileRequest::kSave, "");
  rig.Type("b");
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  EXPECT_TRUE(dialog->Confirming());
  rig.Key(igraphics::KeyEvent::kKeyEscape);
  EXPECT_FALSE(dialog->Confirming());
  rig.Click(dialog->AcceptButtonRect());
  ASSERT_TRUE(dialog->Confirming());
  rig.Type("zz");  // keys go to the question, not the name
  EXPECT_EQ(dialog->Name(), "b");
  rig.Click(dialog->CancelButtonRect());  // the dialog's own buttons wait behind the question
  EXPECT_TRUE(dialog->Confirming());
  rig.Click(dialog->KeepButtonRect());
  EXPECT_FALSE(dialog->Confirming());
  EXPECT_EQ(rig.graphics->OpenFileDialog(), dialog);
  EXPECT_EQ(rig.chosen.size(), 1u);
  EXPECT_EQ(ReadAll(tree / "b.qf"), "old b");
  // A save that fails shows why, and the dialog stays; one that works closes it.
  rig.reply = "cannot write program file '" + tree / "b.qf" + "'";
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  EXPECT_EQ(rig.chosen.back(), tree / "b.qf");
  EXPECT_EQ(dialog->Message(), rig.reply);
  rig.reply.clear();
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  rig.Click(dialog->ReplaceButtonRect());
  EXPECT_EQ(rig.chosen.size(), 3u);
  EXPECT_EQ(rig.graphics->OpenFileDialog(), nullptr);
}

TEST(FileDialog, NameFieldKeysSelectionAndPaste) {
  Tree tree;
  DialogRig rig;
  FileDialog* dialog = rig.Open(FileRequest::kSave, tree.root.string());
  rig.Type("kick");
  igraphics::KeyEvent accented;
  accented.text = "\xC3\xA9";  // one character, two bytes
  rig.graphics->OnKeyDown(accented);
  EXPECT_EQ(dialog->Name(), "kick\xC3\xA9");
  rig.Key(igraphics::KeyEvent::kKeyLeft);
  EXPECT_EQ(dialog->Cursor(), 4);
  rig.Key(igraphics::KeyEvent::kKeyLeft, true);
  rig.Key(igraphics::KeyEvent::kKeyLeft, true);
  EXPECT_EQ(dialog->Cursor(), 2);
  EXPECT_EQ(dialog->SelectionAnchor(), 4);
  rig.Type("n");  // replaces "ck"
  EXPECT_EQ(dialog->Name(), "kin\xC3\xA9");
  rig.Key(igraphics::KeyEvent::kKeyEnd);
  rig.Key(igraphics::KeyEvent::kKeyBackspace);
  EXPECT_EQ(dialog->Name(), "kin");
  rig.Key(igraphics::KeyEvent::kKeyHome);
  rig.Key(igraphics::KeyEvent::kKeyDelete);
  EXPECT_EQ(dialog->Name(), "in");
  // A paste asks the window for the clipboard (none offscreen); the text that comes back goes in at
  // the cursor, up to its first line end.
  rig.Control('v');
  EXPECT_EQ(dialog->Name(), "in");
  rig.graphics->OnClipboardText(
      "bass-\x01"
      "drum\nsecond line");
  EXPECT_EQ(dialog->Name(), "bass-drumin");
  EXPECT_EQ(dialog->Cursor(), 9);
  // A double click in the field selects the name, which typing then replaces.
  rig.DoubleClick(dialog->NameFieldRect());
  rig.Type("x");
  EXPECT_EQ(dialog->Name(), "x");
}

TEST(FileDialog, ListScrollsByWheelKeysAndBar) {
  Tree tree;
  for (int i = 0; i < 40; ++i) WriteAll(tree / ("p" + std::to_string(100 + i) + ".qf"), "");
  DialogRig rig;
  FileDialog* dialog = rig.Open(FileRequest::kOpen, tree.root.string());
  const int rows = static_cast<int>(dialog->Rows().size());
  ASSERT_EQ(rows, 45);
  const PixelRect first = dialog->RowRect(0);
  rig.graphics->OnMouseWheel(first.left + 5, first.top + 5, kNone, -2.0);
  EXPECT_EQ(dialog->FirstShownRow(), 2 * FileDialog::kWheelRows);
  rig.graphics->OnMouseWheel(first.left + 5, first.top + 5, kNone, 100.0);
  EXPECT_EQ(dialog->FirstShownRow(), 0);
  rig.Key(igraphics::KeyEvent::kKeyEnd);  // the name's end: the list stays
  EXPECT_EQ(dialog->FirstShownRow(), 0);
  rig.Key(igraphics::KeyEvent::kKeyPageDown);
  rig.Key(igraphics::KeyEvent::kKeyPageDown);
  EXPECT_GT(dialog->FirstShownRow(), 0);
  EXPECT_FALSE(dialog->RowRect(dialog->SelectedRow()).Empty());  // the selection stays in view
  // A press on the bar's track below the thumb turns a page; the last row can come into view.
  for (int i = 0; i < 5; ++i) {
    const PixelRect last = dialog->RowRect(dialog->FirstShownRow());
    rig.graphics->OnMouseDown(last.right + 6, dialog->Rect().top + FileDialog::kBoxBottom - 4, kDialogLeft);
    rig.graphics->OnMouseUp(last.right + 6, dialog->Rect().top + FileDialog::kBoxBottom - 4, kDialogLeft);
  }
  EXPECT_FALSE(dialog->RowRect(rows - 1).Empty());
}

TEST(FileDialog, TheEditorBehindTakesNothingAndTheButtonShowsTheDialogOpen) {
  Tree tree;
  DialogRig rig;
  struct Counter : igraphics::IControl {
    using IControl::IControl;
    void MouseDown(int, int, const MouseModifiers*) override { ++presses; }
    int presses = 0;
  };
  auto* behind = new Counter(&rig.plug, PixelRect(0, 0, 1220, 835));
  rig.graphics->AddControl(behind);
  auto* button =
      new igraphics::IFileSelectorControl(&rig.plug, PixelRect(0, 0, 10, 10), -1, igraphics::BitmapHandle(),
                                          1, tree.root.string().c_str(), "qf bgp", "Save program");
  rig.graphics->AddControl(button);
  rig.graphics->OnMouseDown(5, 5, kDialogLeft);
  rig.graphics->OnMouseUp(5, 5, kDialogLeft);
  ASSERT_NE(rig.Dialog(), nullptr);
  EXPECT_EQ(button->GetState(), igraphics::IFileSelectorControl::kFileDialogOpen);
  rig.graphics->OnMouseDown(5, 5, kDialogLeft);  // outside the dialog, over the editor
  rig.graphics->OnMouseUp(5, 5, kDialogLeft);
  rig.graphics->OnMouseWheel(5, 5, kNone, 1.0);
  EXPECT_EQ(behind->presses, 0);
  rig.graphics->Tick();  // the open state stays while the dialog is open
  EXPECT_EQ(button->GetState(), igraphics::IFileSelectorControl::kFileDialogOpen);
  rig.Type("kick");
  rig.Key(igraphics::KeyEvent::kKeyEnter);
  EXPECT_EQ(button->GetLastSelectedFile(), tree / "kick.qf");
  EXPECT_EQ(button->GetFolder(), tree.root.string());
  // Closed, and back to rest once the editor asked whether to repaint it.
  EXPECT_EQ(button->GetState(), igraphics::IFileSelectorControl::kFileDialogClosed);
  rig.graphics->Tick();
  EXPECT_EQ(button->GetState(), igraphics::IFileSelectorControl::kNone);
  // Keys without a dialog are not the editor's.
  EXPECT_FALSE(rig.Key(igraphics::KeyEvent::kKeyEnter));
  rig.graphics->OnMouseDown(5, 5, kDialogLeft);
  EXPECT_EQ(behind->presses, 0);  // the button lies on top
}

}  // namespace
