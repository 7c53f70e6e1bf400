/*
 * Runs the plug-in editor. It keeps the controls in paint order, a table from parameter number to
 * the controls that show it, and a stack of layers (popup menus, text boxes, file dialogs,
 * notices) drawn over the controls. Host events arrive through the iplug entry points and become
 * mouse and key calls. Each call goes to the topmost modal layer if there is one, else to the
 * control under the pointer, which keeps the gesture through capture_. Each Tick lets controls and
 * layers tick, gathers their changed areas, repaints that region into the surface and presents it;
 * once closed_ is set, most entry points do nothing.
 */
#include "platform/igraphics/IGraphics.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "platform/igraphics/NoticeLayer.h"
#include "platform/igraphics/PopupMenuLayer.h"
#include "platform/igraphics/Text.h"
#include "platform/igraphics/TextEntryLayer.h"
#include "platform/iplug/IPlugBase.h"
#include "platform/lice/Draw.h"

namespace igraphics {

static_assert(EditorWindow::kPopupInEditor == iplug::kEditorPopupInEditor);
// KeyDown casts the plug-in's key numbers straight to KeyEvent::Key, so the two enumerations must
// agree at both ends of the range it accepts.
static_assert(static_cast<int>(KeyEvent::kKeyNone) == iplug::kEditorKeyText &&
              static_cast<int>(KeyEvent::kKeyEscape) == iplug::kEditorKeyEscape &&
              static_cast<int>(KeyEvent::kKeyPageDown) == iplug::kEditorKeyPageDown);

namespace {

// snprintf cuts the text to size - 1 bytes and always terminates it; a size of 0 writes nothing.
void CopyText(char* out, std::size_t size, const std::string& text) {
  if (size == 0) return;
  std::snprintf(out, size, "%s", text.c_str());
}

std::string ClassNameOf(const IControl& control) {
  const char* mangled = typeid(control).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // If demangling fails, the raw type name is used; free accepts the null that a failed demangle
  // returns.
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  std::free(demangled);
  // The class's own name, without its namespace.
  const std::size_t colon = name.rfind("::");
  // For example, "igraphics::IFaderControl" becomes "IFaderControl".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The first character of a UTF-8 text, 0 for an empty or malformed one.
char32_t FirstCharacter(const std::string& text) {
  if (text.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  int length = 0;
  char32_t code = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A lead byte that promises more bytes than the text holds gives 0.
  if (text.size() < static_cast<size_t>(length)) return 0;
  for (int i = 1; i < length; ++i) {
    if ((byte(static_cast<size_t>(i)) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits. For the bytes C3 A9, the lead gives 3, then (3 << 6) |
    // 0x29 = 0xE9.
    code = (code << 6) | (byte(static_cast<size_t>(i)) & 0x3F);
  }
  return code;
}

std::string RectText(const PixelRect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
  return text;
}

}  // namespace

IGraphics::IGraphics(iplug::IPlugBase* plug, int width, int height, int framesPerSecond)
    : iplug::IEditorView(plug, width, height, framesPerSecond) {}

IGraphics::~IGraphics() {
  // The window goes before the controls it shows, the layers (which may point at controls) first.
  layers_.clear();
  closedLayers_.clear();
  window_.reset();
}

int IGraphics::AddControl(IControl* control) {
  // The control learns its editor before it is indexed, so later ShowParameter calls index it at
  // once.
  control->SetGUI(this);
  controls_.emplace_back(control);
  IndexParameters(control);
  // Controls are painted in list order and hit-tested from the end, so the newest control sits on
  // top.
  return NControls() - 1;
}

int IGraphics::InsertControlAtFront(IControl* control) {
  control->SetGUI(this);
  // The control is painted first and is hit last; every earlier control's index grows by one.
  controls_.emplace(controls_.begin(), control);
  IndexParameters(control);
  return 0;
}

void IGraphics::IndexParameters(IControl* control) {
  IndexParameter(control, control->ParamIdx());
  for (int index : control->ShownParameters()) IndexParameter(control, index);
}

void IGraphics::IndexParameter(IControl* control, int index) {
  if (index < 0) return;
  // The table grows on demand: index 5 in a table of 2 entries resizes it to 6, leaving empty
  // lists between.
  if (static_cast<size_t>(index) >= parameterControls_.size())
    parameterControls_.resize(static_cast<size_t>(index) + 1);
  std::vector<IControl*>& reached = parameterControls_[static_cast<size_t>(index)];
  // A control reached twice, bound and shown for the same parameter, appears once, so a push never
  // updates it twice.
  if (std::find(reached.begin(), reached.end(), control) == reached.end()) reached.push_back(control);
}

lice::Surface& IGraphics::Surface() {
  // Made on the first paint: an instance whose editor never opens needs no pixels.
  if (surface_.Width() != Width() || surface_.Height() != Height()) surface_.Resize(Width(), Height());
  return surface_;
}

IControl* IGraphics::GetControl(int index) const {
  return index >= 0 && index < NControls() ? controls_[static_cast<size_t>(index)].get() : nullptr;
}

int IGraphics::IndexOf(const IControl* control) const {
  for (int i = 0; i < NControls(); ++i) {
    if (controls_[static_cast<size_t>(i)].get() == control) return i;
  }
  return -1;
}

BitmapHandle IGraphics::LoadBitmapResource(int id, const char* fileName, int frames) {
  BitmapHandle handle = LoadImageResource(id, fileName, frames);
  if (handle.Empty())
    Log("image " + std::to_string(id) + " \"" + (fileName ? fileName : "") + "\" not found");
  return handle;
}

void IGraphics::PushParameterToControls(int index, double value, bool normalized) {
  if (closed_.load(std::memory_order_acquire)) return;
  double v = value;
  // A plain value goes through the parameter's own normalisation, which is why this path needs the
  // plug-in and a valid index.
  if (!normalized) {
    iplug::IPlugBase* plug = Plug();
    if (plug == nullptr || index < 0 || index >= plug->NParams()) return;
    v = plug->GetParam(index)->ToNormalized(value);
  }
  if (index < 0 || static_cast<size_t>(index) >= parameterControls_.size()) return;
  for (IControl* control : parameterControls_[static_cast<size_t>(index)]) {
    // The bound control takes the value; controls that only display this parameter just get marked
    // for a repaint.
    if (control->ParamIdx() == index)
      control->SetValueFromPlug(v);
    else
      control->MarkChanged();
  }
}

void IGraphics::PresetChanged() {
  if (closed_.load(std::memory_order_acquire)) return;
  for (const auto& control : controls_) {
    // Only controls that asked through ShowPreset are marked.
    if (control->ShowsPreset()) control->MarkChanged();
  }
}

void IGraphics::CloseToTicksAndEvents() {
  // The flag is raised first with release order, so pushes from other threads stop before the
  // layers and window go.
  closed_.store(true, std::memory_order_release);
  // No answers any more: the plug-in is going.
  layers_.clear();
  window_.reset();
  capture_ = -1;
}

bool IGraphics::DrawBitmap(const BitmapHandle& bitmap, const PixelRect& dest, int frame,
                           const DrawBlend* blend) {
  const lice::Image& image = bitmap.Pixels();
  if (image.Empty()) return true;
  const int frames = std::max(bitmap.frames, 1);
  // The frames are stacked vertically. A 300-pixel image with 3 frames gives 100-pixel frames, and
  // frame 2 starts at row 100.
  const int frameHeight = image.height / frames;
  const int f = std::clamp(frame, 1, frames);
  // The copy is limited to both the destination and one frame, so a small rectangle shows the
  // frame's top-left part.
  const int w = std::min(dest.W(), image.width);
  const int h = std::min(dest.H(), frameHeight);
  const int srcY = (f - 1) * frameHeight;
  const double weight = blend != nullptr ? blend->weight : 1.0;
  // An opaque copy is used only at full strength; a greyed control (factor 0.25) always blends.
  if (blend != nullptr && blend->method == DrawBlend::kBlendOpaque && paintFactor_ == 1.0)
    lice::BlitOpaque(surface_, image, dest.left, dest.top, 0, srcY, w, h);
  else
    lice::BlitBlend(surface_, image, dest.left, dest.top, 0, srcY, w, h, weight * paintFactor_);
  return true;
}

bool IGraphics::DrawBitmapRegion(const BitmapHandle& bitmap, const PixelRect& dest, int srcX, int srcY,
                                 const DrawBlend* blend) {
  const lice::Image& image = bitmap.Pixels();
  if (image.Empty()) return true;
  const double weight = blend != nullptr ? blend->weight : 1.0;
  // A region always blends, whatever the blend method, and it is scaled by the greyed-out factor
  // like every other drawing call.
  lice::BlitBlend(surface_, image, dest.left, dest.top, srcX, srcY, dest.W(), dest.H(),
                  weight * paintFactor_);
  return true;
}

bool IGraphics::FillArea(const ArgbColor& colour, const PixelRect& rect) {
  lice::FillRect(surface_, rect.ToBox(), colour.Packed(), paintFactor_);
  return true;
}

bool IGraphics::DrawTextInRect(const TextStyle& style, const char* text, const PixelRect& rect,
                               bool measure) {
  (void)measure;
  // The measuring flag is ignored; the text is always drawn.
  return DrawText(surface_, style, text, rect, paintFactor_);
}

bool IGraphics::PaintTriangle(const ArgbColor& colour, int x1, int y1, int x2, int y2, int x3, int y3,
                              const DrawBlend* blend) {
  const double weight = blend != nullptr ? blend->weight : 1.0;
  lice::FillTriangle(surface_, x1, y1, x2, y2, x3, y3, colour.Packed(), weight * paintFactor_);
  return true;
}

void IGraphics::ShowPopupMenu(const PopupMenuModel& menu, const PixelRect& anchor, IControl* caller) {
  const int count = menu.NItems();
  const std::string where = "popup " + std::to_string(count) + " entries at " + RectText(anchor);
  // The answer, logged and handed to the caller with its own copy of the model.
  const auto answer = [this, where, caller](PopupMenuModel model, int chosen, const char* how) {
    // Any index outside the menu, or one that names a separator, counts as no choice.
    if (chosen < 0 || chosen >= model.NItems() || model.IsSeparator(chosen)) chosen = -1;
    Log(where + " (" + how + "): " +
        (chosen >= 0 ? std::to_string(chosen) + " \"" + model.ShownText(chosen) + "\""
                     : std::string("none")));
    model.SetChosenItemIdx(chosen);
    // The caller sees the model with the chosen entry set, or null when nothing was chosen.
    if (caller != nullptr) caller->PopupMenuClosed(chosen >= 0 ? &model : nullptr);
  };
  // A closed editor or an empty menu answers "none" at once, without asking the host.
  if (IsClosed() || count == 0) {
    answer(menu, -1, "declined");
    return;
  }
  // kPopupInEditor means nobody has answered yet. The hook, then the window, may return it to hand
  // the menu on; a null hook leaves it so.
  int chosen = EditorWindow::kPopupInEditor;
  const char* how = "editor";
  if (hooks_.popup != nullptr) {
    // The strings are kept in their own vector so the c_str pointers stay valid while the hook
    // reads them.
    std::vector<std::string> shown(static_cast<size_t>(count));
    std::vector<const char*> texts(static_cast<size_t>(count));
    std::vector<int32_t> flags(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      shown[static_cast<size_t>(i)] = menu.ShownText(i);
      texts[static_cast<size_t>(i)] = shown[static_cast<size_t>(i)].c_str();
      flags[static_cast<size_t>(i)] = menu.GetItem(i).flags;
    }
    iplug::EditorPopupRequest request;
    request.entries = texts.data();
    request.flags = flags.data();
    request.count = count;
    request.anchorLeft = anchor.left;
    request.anchorTop = anchor.top;
    request.anchorRight = anchor.right;
    request.anchorBottom = anchor.bottom;
    chosen = hooks_.popup(hooks_.context, &request);
    how = "hook";
  }
  if (chosen == EditorWindow::kPopupInEditor && window_ != nullptr) {
    // The window is asked only when there is no hook or the hook passed the menu on.
    chosen = window_->Popup(menu, anchor);
    how = "window";
  }
  if (chosen != EditorWindow::kPopupInEditor) {
    answer(menu, chosen, how);
    return;
  }
  // Drawn over the controls; the editor's events choose from it.
  auto layer = std::make_unique<PopupMenuLayer>(*this, menu, anchor, PixelRect(0, 0, Width(), Height()),
                                                pressing_, lastX_, lastY_, nullptr);
  PopupMenuLayer* popup = layer.get();
  const PixelRect shown = popup->Area();
  // The model is copied before CloseLayer, so the answer holds its own copy whatever later becomes
  // of the layer.
  popup->SetAnswer([this, popup, answer](int index) {
    PopupMenuModel model = popup->Menu();
    CloseLayer(popup);
    answer(std::move(model), index, "editor");
  });
  const int first = popup->FirstShown();
  Log(where + " (editor): open at " + RectText(shown) + ", entries " + std::to_string(first) + " to " +
      std::to_string(first + popup->RowsShown() - 1) + " shown in rows of " +
      std::to_string(PopupMenuLayer::kRowHeight) + " pixels from y " +
      std::to_string(popup->EntryRect(first).top));
  OpenLayer(std::move(layer));
}

PopupMenuLayer* IGraphics::OpenPopupMenu() const {
  // The search runs from the top, so the newest open popup is found.
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    if (auto* popup = dynamic_cast<PopupMenuLayer*>(it->get())) return popup;
  }
  return nullptr;
}

void IGraphics::ShowTextEditor(IControl* control, const TextStyle& style, const PixelRect& rect,
                               const char* initial, int paramIdx) {
  (void)paramIdx;
  if (control == nullptr) return;
  const char* start = initial != nullptr ? initial : "";
  // A negative entry length counts as 0.
  const int limit = std::max(control->GetTextEntryLength(), 0);
  const std::string where =
      "text editor at " + RectText(rect) + " \"" + start + "\" limit " + std::to_string(limit);
  // The answer, cut to the limit, logged and handed to the control.
  const auto answer = [this, where, control, limit](bool answered, std::string text, const char* how) {
    if (answered && static_cast<int>(text.size()) > limit) {
      // Cut at the start of a character.
      size_t end = static_cast<size_t>(limit);
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      text.resize(end);
    }
    Log(where + " (" + how + "): " + (answered ? "\"" + text + "\"" : std::string("none")));
    if (answered) control->TextEntered(text.c_str());
  };
  if (IsClosed()) {
    answer(false, {}, "declined");
    return;
  }
  if (hooks_.text != nullptr) {
    // The hook writes into a 4096-byte buffer, and its text is taken only when it reports an
    // answer.
    std::vector<char> out(4096, '\0');
    const bool answered =
        hooks_.text(hooks_.context, start, limit, out.data(), static_cast<int32_t>(out.size()));
    // The last byte is forced to 0, so a hook that fills the whole buffer still yields a
    // terminated string.
    out.back() = '\0';
    answer(answered, answered ? std::string(out.data()) : std::string(), "hook");
    return;
  }
  if (window_ != nullptr) {
    std::string text;
    const int entered = window_->EditText(style, rect, start, limit, &text);
    // kTextInEditor passes the job to the editor's own box; otherwise 1 means entered and any
    // other value means cancelled.
    if (entered != EditorWindow::kTextInEditor) {
      answer(entered == 1, text, "window");
      return;
    }
  }
  // A box the editor draws over the control; the editor's keys fill it.
  auto layer = std::make_unique<TextEntryLayer>(style, rect, PixelRect(0, 0, Width(), Height()), start, limit,
                                                nullptr);
  TextEntryLayer* box = layer.get();
  // The box needs the editor before it opens, so it can reach it from its key handling.
  box->SetGraphics(this);
  box->SetAnswer([this, box, answer](bool entered, const std::string& text) {
    const std::string kept = text;
    CloseLayer(box);
    answer(entered, kept, "editor");
  });
  Log(where + " (editor): open at " + RectText(box->Area()));
  OpenLayer(std::move(layer));
}

void IGraphics::ChooseFile(const FileRequest& request, FileChosen chosen) {
  const std::string verb = request.action == FileRequest::kSave ? "save" : "open";
  // An empty requested folder falls back to the folder of the last file chosen in this editor.
  const std::string start = !request.folder.empty() ? request.folder : lastFolder_;
  const std::string asked = "file " + verb + " in \"" + start + "\" types \"" + request.extensions + "\"";
  // The log line, the last folder and the requester's answer, for a hook now or the dialog later.
  auto answer = [this, asked, chosen](const std::string& path, const std::string& how) {
    Log(asked + " (" + how + "): " + (path.empty() ? std::string("none") : "\"" + path + "\""));
    // Every answer with a path moves lastFolder_, whichever of hook, window or dialog gave it.
    if (!path.empty()) lastFolder_ = FolderOfPath(path);
    const std::string message = chosen ? chosen(path) : std::string();
    if (!path.empty() && !message.empty()) Log(message);
    return message;
  };
  // A hook is asked even when the editor is closed or a dialog is already open.
  if (hooks_.file != nullptr) {
    std::vector<char> out(4096, '\0');
    const bool answered =
        hooks_.file(hooks_.context, request.action, start.c_str(), request.extensions.c_str(), out.data(),
                    static_cast<int32_t>(out.size()));
    out.back() = '\0';
    answer(answered ? out.data() : "", "hook");
    return;
  }
  // Only one editor file dialog at a time: a second request answers "none".
  if (IsClosed() || OpenFileDialog() != nullptr) {
    answer("", "declined");
    return;
  }
  if (window_ != nullptr) {
    std::string path;
    const int picked = window_->ChooseFile(request, start, &path);
    if (picked != EditorWindow::kFileInEditor) {
      const std::string message = answer(picked == 1 ? path : "", "window");
      // The window's dialog has already closed, so a refusal from the requester is shown as a
      // notice instead.
      if (!message.empty()) ShowNotice(message);
      return;
    }
  }
  const char* home = std::getenv("HOME");
  // Home and the last folder come first, then the places added through AddFilePlace in their
  // order.
  std::vector<FilePlace> places{{"Home", home != nullptr ? home : ""}, {"Last folder", lastFolder_}};
  places.insert(places.end(), filePlaces_.begin(), filePlaces_.end());
  OpenLayer(std::make_unique<FileDialog>(
      *this, request, start, std::move(places),
      [answer](const std::string& path) { return answer(path, "dialog"); },
      PixelRect(0, 0, Width(), Height())));
}

void IGraphics::AddFilePlace(const std::string& name, const std::string& path) {
  filePlaces_.push_back(FilePlace{name, path});
}

FileDialog* IGraphics::OpenFileDialog() const {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    if (auto* dialog = dynamic_cast<FileDialog*>(it->get())) return dialog;
  }
  return nullptr;
}

void IGraphics::RequestClipboardText() {
  if (window_ != nullptr) window_->RequestClipboardText();
}

void IGraphics::OnClipboardText(const std::string& text) {
  if (IsClosed()) return;
  ReleaseClosedLayers();
  // The text goes to the topmost modal layer; without one it is dropped.
  if (EditorLayer* layer = TopModalLayer()) layer->ClipboardText(text);
}

bool IGraphics::OpenWebPage(const char* address) {
  const char* a = address != nullptr ? address : "";
  bool opened = false;
  std::string how;
  if (hooks_.web != nullptr) {
    // The hook, when there is one, replaces the window entirely, even if it fails.
    opened = hooks_.web(hooks_.context, a);
    how = "hook";
  } else if (window_ != nullptr) {
    opened = window_->OpenWebPage(a);
    how = "window";
  } else {
    how = "declined";
  }
  Log(std::string("web \"") + a + "\" (" + how + "): " + (opened ? "opened" : "not opened"));
  // A fallback that opens takes the place of the notice about the first address.
  if (opened)
    CloseNotice();
  else if (*a != '\0')
    ShowNotice(std::string(kWebPageNotice) + a);
  return opened;
}

void IGraphics::WebPageFailed(const std::string& address) {
  Log("web \"" + address + "\" (window): the opener failed");
  // The window reports a failure after OpenWebPage already returned.
  ShowNotice(kWebPageNotice + address);
}

void IGraphics::ShowNotice(const std::string& text) {
  if (IsClosed()) return;
  // Only one notice is open at a time: a new one replaces the old one.
  CloseNotice();
  OpenLayer(std::make_unique<NoticeLayer>(*this, text, PixelRect(0, 0, Width(), Height())));
}

void IGraphics::CloseNotice() {
  for (const auto& layer : layers_) {
    if (dynamic_cast<NoticeLayer*>(layer.get()) != nullptr) {
      CloseLayer(layer.get());
      return;
    }
  }
}

std::string IGraphics::NoticeText() const {
  for (const auto& layer : layers_) {
    if (const auto* notice = dynamic_cast<const NoticeLayer*>(layer.get())) return notice->Text();
  }
  return {};
}

void IGraphics::OpenLayer(std::unique_ptr<EditorLayer> layer) {
  if (layer == nullptr || IsClosed()) return;
  // A modal layer ends the current control gesture, so a later release or drag reaches the layer
  // instead.
  if (layer->Modal()) {
    // The layer takes the rest of the gesture; the control that took the press gets no more of it.
    capture_ = -1;
  }
  // The layer's area is repainted at the next tick or ShowLayerChanges.
  InvalidateArea(layer->Area());
  layers_.push_back(std::move(layer));
  UpdateKeyFocus();
}

void IGraphics::CloseLayer(EditorLayer* layer) {
  for (auto it = layers_.begin(); it != layers_.end(); ++it) {
    if (it->get() != layer) continue;
    InvalidateArea(layer->Area());
    // The layer is parked in closedLayers_, not destroyed, because it may be closing itself from
    // its own callback. ReleaseClosedLayers frees it at the start of the next event or tick.
    closedLayers_.push_back(std::move(*it));
    layers_.erase(it);
    // The return right after erase keeps the loop from touching the invalidated iterator.
    UpdateKeyFocus();
    return;
  }
}

EditorLayer* IGraphics::GetLayer(int index) const {
  return index >= 0 && index < NLayers() ? layers_[static_cast<size_t>(index)].get() : nullptr;
}

EditorLayer* IGraphics::TopModalLayer() const {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    // Non-modal layers such as notices are skipped; they never take input from here.
    if ((*it)->Modal()) return it->get();
  }
  return nullptr;
}

void IGraphics::InvalidateArea(const PixelRect& area) {
  // Only the part inside the editor counts, and areas accumulate until the next repaint clears
  // them.
  layerDirty_ = layerDirty_.Union(area.Intersect(PixelRect(0, 0, Width(), Height())));
}

void IGraphics::DismissLayers() {
  // Each answer may close further layers or open new ones; those opened now go too.
  while (!layers_.empty()) {
    EditorLayer* layer = layers_.back().get();
    // Dismiss may already close the layer or open others; CloseLayer then finds nothing or leaves
    // the new one for the next round, so the loop ends only when the stack is empty.
    layer->Dismiss();
    CloseLayer(layer);
  }
}

void IGraphics::UpdateKeyFocus() {
  // The window is told to take keyboard focus exactly while a modal layer is open.
  if (window_ != nullptr) window_->TakeKeys(TopModalLayer() != nullptr);
}

void IGraphics::ShowLayerChanges() {
  const PixelRect area = layerDirty_;
  if (area.Empty() || IsClosed()) return;
  // The pending area is cleared before painting, so areas invalidated during the paint wait for
  // the next call.
  layerDirty_ = PixelRect();
  PaintRegion(area);
  if (window_ != nullptr) window_->Present(area);
}

void IGraphics::Log(const std::string& line) {
  // The log takes lines from any thread, so every access holds the mutex.
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.push_back(line);
}

std::vector<std::string> IGraphics::LogLines() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  // Callers get a copy, taken under the lock.
  return log_;
}

void IGraphics::AssignParamNameToolTips() {
  iplug::IPlugBase* plug = Plug();
  if (plug == nullptr) return;
  for (const auto& control : controls_) {
    const int p = control->ParamIdx();
    // Controls without a valid parameter keep their tooltip.
    if (p >= 0 && p < plug->NParams()) control->SetTooltip(plug->GetParam(p)->GetName());
  }
}

int IGraphics::TooltipControlAt(int x, int y) const {
  if (!tooltips_) return -1;
  // The search runs from the topmost control; hidden controls are skipped, but greyed ones still
  // show their tooltip.
  for (int i = NControls() - 1; i >= 0; --i) {
    const IControl& c = *controls_[static_cast<size_t>(i)];
    if (c.IsHidden() || !c.GetRECT().Contains(x, y)) continue;
    if (!c.GetTooltip().empty()) return i;
    if (c.TakesMouse()) return -1;  // the topmost control that takes the mouse has no tooltip
  }
  return -1;
}

int IGraphics::ControlAt(int x, int y) const {
  for (int i = NControls() - 1; i >= 0; --i) {
    const IControl& c = *controls_[static_cast<size_t>(i)];
    // A control is hit only if it is visible, not greyed, takes the mouse and contains the point;
    // the topmost such control wins.
    if (!c.IsHidden() && !c.IsGrayed() && c.TakesMouse() && c.GetRECT().Contains(x, y)) return i;
  }
  return -1;
}

void IGraphics::OnMouseDown(int x, int y, const MouseModifiers& mod) {
  if (IsClosed()) return;
  ReleaseClosedLayers();
  lastX_ = x;
  lastY_ = y;
  // An open modal layer takes every press, even outside the editor, and no control sees it.
  if (EditorLayer* layer = TopModalLayer()) {
    pressing_ = true;
    layer->MouseDown(x, y, mod);
    return;
  }
  if (!Inside(x, y)) return;
  pressing_ = true;
  // The control hit here keeps the gesture: drags and the release go to it by index.
  capture_ = ControlAt(x, y);
  if (capture_ >= 0) controls_[static_cast<size_t>(capture_)]->MouseDown(x, y, &mod);
}

void IGraphics::OnMouseUp(int x, int y, const MouseModifiers& mod) {
  if (IsClosed()) return;
  ReleaseClosedLayers();
  pressing_ = false;
  const int captured = capture_;
  // The capture is cleared before dispatch, so a release handler that opens a layer starts from a
  // clean gesture.
  capture_ = -1;
  if (EditorLayer* layer = TopModalLayer()) {
    layer->MouseUp(x, y, mod);
    return;
  }
  // The control that took the press takes its release, wherever the pointer is.
  if (captured >= 0 && captured < NControls()) controls_[static_cast<size_t>(captured)]->MouseUp(x, y, &mod);
}

void IGraphics::OnMouseDrag(int x, int y, const MouseModifiers& mod) {
  if (IsClosed()) return;
  ReleaseClosedLayers();
  if (EditorLayer* layer = TopModalLayer()) {
    lastX_ = x;
    lastY_ = y;
    layer->MouseDrag(x, y, mod);
    return;
  }
  // A drag point that Inside rejects is dropped without updating lastX_, so the next accepted
  // point carries the whole movement: from 10 to an accepted 30 gives dX 20.
  if (capture_ < 0 || capture_ >= NControls() || !Inside(x, y)) return;
  const int dX = x - lastX_;
  const int dY = y - lastY_;
  lastX_ = x;
  lastY_ = y;
  // A repeated position sends no drag.
  if (dX != 0 || dY != 0) controls_[static_cast<size_t>(capture_)]->MouseDrag(x, y, dX, dY, &mod);
}

void IGraphics::OnMouseDblClick(int x, int y, const MouseModifiers& mod) {
  if (IsClosed()) return;
  ReleaseClosedLayers();
  lastX_ = x;
  lastY_ = y;
  if (EditorLayer* layer = TopModalLayer()) {
    pressing_ = true;
    layer->MouseDoubleClick(x, y, mod);
    return;
  }
  if (!Inside(x, y)) return;
  pressing_ = true;
  capture_ = ControlAt(x, y);
  if (capture_ >= 0) controls_[static_cast<size_t>(capture_)]->MouseDoubleClick(x, y, &mod);
}

void IGraphics::OnMouseWheel(int x, int y, const MouseModifiers& mod, double delta) {
  // A NaN or infinite wheel delta is ignored before it reaches any control.
  if (IsClosed() || !std::isfinite(delta)) return;
  ReleaseClosedLayers();
  if (EditorLayer* layer = TopModalLayer()) {
    layer->MouseWheel(x, y, delta);
    return;
  }
  if (!Inside(x, y)) return;
  const int index = ControlAt(x, y);
  if (index >= 0) controls_[static_cast<size_t>(index)]->MouseWheel(x, y, &mod, delta);
}

void IGraphics::OnMouseOver(int x, int y) {
  if (IsClosed()) return;
  ReleaseClosedLayers();
  // Hover reaches only a modal layer; controls get no hover calls.
  if (EditorLayer* layer = TopModalLayer()) layer->MouseOver(x, y);
}

bool IGraphics::OnKeyDown(const KeyEvent& key) {
  if (IsClosed()) return false;
  ReleaseClosedLayers();
  EditorLayer* layer = TopModalLayer();
  // Without a modal layer, keys are reported as not handled, so the host may use them.
  return layer != nullptr && layer->KeyDown(key);
}

MouseModifiers IGraphics::ModifiersOf(int32_t flags) {
  return MouseModifiers((flags & iplug::kEditorMouseLeft) != 0, (flags & iplug::kEditorMouseRight) != 0,
                        (flags & iplug::kEditorMouseShift) != 0, (flags & iplug::kEditorMouseControl) != 0,
                        (flags & iplug::kEditorMouseAlt) != 0);
}

bool IGraphics::Open() {
  if (IsClosed()) return false;
  PaintAll();
  return true;
}

void IGraphics::Close() { Detach(); }

bool IGraphics::Attach(uint64_t parent) {
  if (IsClosed()) return false;
  // The old window is closed before a new one is made, so a failed attempt leaves the editor
  // without a window.
  window_.reset();
  // Parent 0: a top-level window of the editor's own.
  window_ = OpenEditorWindow(this, parent, "ThwonkVorrim");
  if (window_ == nullptr) return false;
  PaintAll();
  // The first frame is painted and shown in full, not just the dirty areas.
  window_->Present(PixelRect(0, 0, Width(), Height()));
  return true;
}

void IGraphics::Detach() {
  // What was open in the window closes with it, answering nothing.
  if (window_ != nullptr) DismissLayers();
  window_.reset();
  capture_ = -1;
  pressing_ = false;
}

uint64_t IGraphics::GetWindow() { return window_ != nullptr ? window_->Id() : 0; }

int32_t IGraphics::GetXDescriptor() { return window_ != nullptr ? window_->Descriptor() : -1; }

void IGraphics::DropLostWindow() {
  // A window that died on its own side is detached, which dismisses its layers.
  if (window_ != nullptr && !window_->Alive()) Detach();
}

void IGraphics::ReadEvents() {
  if (IsClosed() || window_ == nullptr) return;
  window_->ReadEvents();
  // Events may open or close layers, so their areas are shown right away rather than at the next
  // tick.
  ShowLayerChanges();
  DropLostWindow();
}

void IGraphics::Tick() {
  if (IsClosed()) return;
  ReleaseClosedLayers();
  for (const auto& control : controls_) control->IdleTick();
  // A layer may close itself (or another) while ticking.
  std::vector<EditorLayer*> ticking;
  for (const auto& layer : layers_) ticking.push_back(layer.get());
  // Each layer ticks only if it is still open when its turn comes, since an earlier tick may have
  // closed it.
  for (EditorLayer* layer : ticking) {
    for (const auto& open : layers_) {
      if (open.get() == layer) {
        layer->Tick();
        break;
      }
    }
  }
  PixelRect area = layerDirty_;
  layerDirty_ = PixelRect();
  // Hidden controls that changed count too: where they were must be repainted.
  for (const auto& control : controls_) {
    // TakeDirty clears each mark as it is read, so a control repaints once per change.
    if (control->TakeDirty()) area = area.Union(control->DrawArea());
  }
  area = area.Intersect(PixelRect(0, 0, Width(), Height()));
  if (!area.Empty()) PaintRegion(area);
  if (window_ != nullptr) {
    // Present is called even when nothing changed.
    window_->Present(area);
    DropLostWindow();
  }
}

void IGraphics::OnWindowTimer() {
  // A registered tick call replaces Tick; it is then up to that call to tick the editor.
  if (tickCall_ != nullptr)
    tickCall_(tickContext_);
  else
    Tick();
}

void IGraphics::PaintAll() {
  if (IsClosed()) return;
  // A full repaint covers every pending change, so all marks and pending areas are cleared without
  // use.
  for (const auto& control : controls_) control->TakeDirty();
  layerDirty_ = PixelRect();
  PaintRegion(PixelRect(0, 0, Width(), Height()));
}

void IGraphics::PaintRegion(const PixelRect& region) {
  const PixelRect area = region.Intersect(PixelRect(0, 0, Width(), Height()));
  if (area.Empty()) return;
  Surface();
  // Under an opaque layer that covers the area nothing below it shows.
  size_t firstLayer = layers_.size();
  // The search runs from the top down and stops at the first opaque layer that covers the whole
  // area. With layers [A, B opaque and covering, C], only B and C are painted.
  for (size_t i = layers_.size(); i-- > 0 && firstLayer == layers_.size();) {
    if (layers_[i]->Opaque() && layers_[i]->Area().Intersect(area) == area) firstLayer = i;
  }
  if (firstLayer == layers_.size()) {
    firstLayer = 0;
    surface_.SetClip(area.ToBox());
    // The background is opaque black; controls draw over it in list order, each clipped to its own
    // area.
    lice::FillRect(surface_, area.ToBox(), 0xFF000000u, 1.0);
    for (const auto& control : controls_) {
      if (control->IsHidden()) continue;
      const PixelRect clip = control->DrawArea().Intersect(area);
      if (clip.Empty()) continue;
      surface_.SetClip(clip.ToBox());
      // A greyed control is drawn at a quarter strength.
      paintFactor_ = control->IsGrayed() ? 0.25 : 1.0;
      control->Paint(this);
    }
    paintFactor_ = 1.0;
  }
  for (size_t i = firstLayer; i < layers_.size(); ++i) {
    const PixelRect clip = layers_[i]->Area().Intersect(area);
    if (clip.Empty()) continue;
    surface_.SetClip(clip.ToBox());
    layers_[i]->Paint(*this);
  }
  surface_.ResetClip();
}

void IGraphics::MouseDown(int32_t x, int32_t y, int32_t flags) { OnMouseDown(x, y, ModifiersOf(flags)); }
void IGraphics::MouseUp(int32_t x, int32_t y, int32_t flags) { OnMouseUp(x, y, ModifiersOf(flags)); }
void IGraphics::MouseMove(int32_t x, int32_t y, int32_t flags) {
  // Movement with a button held is a drag; otherwise it is hover.
  if ((flags & (iplug::kEditorMouseLeft | iplug::kEditorMouseRight)) != 0)
    OnMouseDrag(x, y, ModifiersOf(flags));
  else
    OnMouseOver(x, y);
}
void IGraphics::MouseDoubleClick(int32_t x, int32_t y, int32_t flags) {
  OnMouseDblClick(x, y, ModifiersOf(flags));
}
void IGraphics::MouseWheel(int32_t x, int32_t y, int32_t flags, double delta) {
  OnMouseWheel(x, y, ModifiersOf(flags), delta);
}

bool IGraphics::KeyDown(int32_t key, const char* text, int32_t flags) {
  KeyEvent event;
  // Key numbers outside the plug-in's known range are refused before the cast.
  if (key < iplug::kEditorKeyText || key > iplug::kEditorKeyPageDown) return false;
  event.key = static_cast<KeyEvent::Key>(key);
  event.shift = (flags & iplug::kEditorMouseShift) != 0;
  event.control = (flags & iplug::kEditorMouseControl) != 0;
  event.alt = (flags & iplug::kEditorMouseAlt) != 0;
  if (event.key == KeyEvent::kKeyNone) {
    const std::string typed = text != nullptr ? text : "";
    event.character = FirstCharacter(typed);
    // A text key without a readable first character is refused.
    if (event.character == 0) return false;
    // With Control or Alt held, the text is left empty, so a shortcut does not type into a text
    // box.
    if (!event.control && !event.alt) event.text = typed;
  }
  return OnKeyDown(event);
}

void IGraphics::SetHooks(const iplug::EditorHooks* hooks) {
  // The hooks are copied, and null clears every hook at once.
  hooks_ = hooks != nullptr ? *hooks : iplug::EditorHooks{};
}

int32_t IGraphics::GetPageTab(const char* page) {
  // Without a plug-in or a page name, the tab is -1.
  return Plug() != nullptr && page != nullptr ? Plug()->EditorPageTab(page) : -1;
}

bool IGraphics::GetControlInfo(int32_t index, iplug::EditorControlInfo* info) {
  const IControl* c = GetControl(index);
  if (c == nullptr || info == nullptr) return false;
  *info = iplug::EditorControlInfo{};
  info->index = index;
  CopyText(info->className, sizeof info->className, ClassNameOf(*c));
  info->left = c->GetRECT().left;
  info->top = c->GetRECT().top;
  info->right = c->GetRECT().right;
  info->bottom = c->GetRECT().bottom;
  info->parameter = c->ParamIdx();
  const char* page = Plug() != nullptr ? Plug()->EditorPageOf(index) : nullptr;
  CopyText(info->page, sizeof info->page, page != nullptr ? page : "");
  info->hidden = c->IsHidden();
  info->greyed = c->IsGrayed();
  info->value = c->GetValue();
  CopyText(info->text, sizeof info->text, c->DescribeText());
  CopyText(info->tooltip, sizeof info->tooltip, c->GetTooltip());
  return true;
}

int32_t IGraphics::GetLogCount() {
  std::lock_guard<std::mutex> lock(logMutex_);
  return static_cast<int32_t>(log_.size());
}

bool IGraphics::GetLogLine(int32_t index, char* text, int32_t size) {
  std::lock_guard<std::mutex> lock(logMutex_);
  // An index out of range, a null buffer or a non-positive size gives false and writes nothing.
  if (index < 0 || index >= static_cast<int32_t>(log_.size()) || text == nullptr || size <= 0) return false;
  CopyText(text, static_cast<std::size_t>(size), log_[static_cast<size_t>(index)]);
  return true;
}

int32_t IGraphics::GetImageCount() { return RegisteredImageCount(); }

bool IGraphics::GetImageInfo(int32_t index, iplug::EditorImageInfo* info) {
  ImageRegistration image;
  // The record is filled only for an index the image registry knows.
  if (info == nullptr || !RegisteredImage(index, &image)) return false;
  *info = iplug::EditorImageInfo{};
  info->id = image.id;
  CopyText(info->fileName, sizeof info->fileName, image.fileName);
  info->frames = image.frames;
  info->png = image.png;
  info->pngSize = image.size;
  return true;
}

}  // namespace igraphics
