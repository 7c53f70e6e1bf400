#include "platform/vst3/PlugView.h"

#include <cstring>

#include "platform/vst3/PluginInstance.h"

namespace vst3 {

struct PlugView::Calls {
  static PlugView* Self(void* self) { return static_cast<Face*>(self)->owner; }

  // Every face answers for the whole view.
  static v3_result QueryInterface(void* self, const v3_tuid iid, void** object) {
    if (object == nullptr) return V3_INVALID_ARG;
    *object = Self(self)->Query(reinterpret_cast<const uint8_t*>(iid));
    return *object != nullptr ? V3_OK : V3_NO_INTERFACE;
  }
  static uint32_t Ref(void* self) { return Self(self)->Ref(); }
  static uint32_t Unref(void* self) { return Self(self)->Unref(); }

  static v3_result IsPlatformTypeSupported(void*, const char* type) {
    return type != nullptr && std::strcmp(type, V3_VIEW_PLATFORM_TYPE_NATIVE) == 0 ? V3_TRUE : V3_FALSE;
  }
  static v3_result Attached(void* self, void* parent, const char* type) {
    return Self(self)->Attached(parent, type);
  }
  static v3_result Removed(void* self) { return Self(self)->Removed(); }
  // The window reads the mouse and the keys from the X connection itself.
  static v3_result OnWheel(void*, float) { return V3_FALSE; }
  static v3_result OnKey(void*, int16_t, int16_t, int16_t) { return V3_FALSE; }
  static v3_result GetSize(void* self, v3_view_rect* rect) { return Self(self)->GetSize(rect); }
  // The size is fixed: any size the host sets leaves the editor as it is.
  static v3_result OnSize(void*, v3_view_rect* rect) { return rect != nullptr ? V3_OK : V3_INVALID_ARG; }
  static v3_result OnFocus(void*, v3_bool) { return V3_OK; }
  static v3_result SetFrame(void* self, v3_plugin_frame** frame) { return Self(self)->SetFrame(frame); }
  static v3_result CanResize(void*) { return V3_FALSE; }
  static v3_result CheckSizeConstraint(void* self, v3_view_rect* rect) {
    // Whatever the host proposes, the editor's own size is the only one.
    return Self(self)->GetSize(rect);
  }

  static void OnDescriptor(void* self, int) { Self(self)->OnDescriptor(); }
  static void OnTimer(void* self) { Self(self)->OnTimer(); }

  static constexpr v3_funknown kUnknown{QueryInterface, Ref, Unref};
  static const v3_plugin_view_cpp kView;
  static const v3_event_handler_cpp kEventHandler;
  static const v3_timer_handler_cpp kTimer;
};

const v3_plugin_view_cpp PlugView::Calls::kView{
    kUnknown, v3_plugin_view{IsPlatformTypeSupported, Attached, Removed, OnWheel, OnKey, OnKey, GetSize,
                             OnSize, OnFocus, SetFrame, CanResize, CheckSizeConstraint}};
const v3_event_handler_cpp PlugView::Calls::kEventHandler{kUnknown, v3_event_handler{OnDescriptor}};
const v3_timer_handler_cpp PlugView::Calls::kTimer{kUnknown, v3_timer_handler{OnTimer}};

v3_plugin_view** PlugView::Create(PluginInstance* instance, iplug::IEditor* editor) {
  if (instance == nullptr || editor == nullptr) return nullptr;
  PlugView* view = new PlugView(instance, editor);
  return reinterpret_cast<v3_plugin_view**>(&view->view_);
}

PlugView::PlugView(PluginInstance* instance, iplug::IEditor* editor)
    : view_{&Calls::kView, this},
      eventHandler_{&Calls::kEventHandler, this},
      timer_{&Calls::kTimer, this},
      instance_(instance),
      embedding_(editor) {
  instance_->Ref();
  // Edits made with the mouse reach the host's handler after each tick of a window that ticks itself.
  embedding_.SetTickListener([this] { instance_->NotifyHost(); });
}

PlugView::~PlugView() {
  // A host that lets go of a view it did not remove: the window and the run loop's calls go first.
  Removed();
  SetFrame(nullptr);
  instance_->ViewGone();
  instance_->Unref();
}

void* PlugView::Query(const uint8_t* iid) {
  Face* face = nullptr;
  if (SameId(iid, v3_funknown_iid) || SameId(iid, v3_plugin_view_iid))
    face = &view_;
  else if (SameId(iid, v3_event_handler_iid))
    face = &eventHandler_;
  else if (SameId(iid, v3_timer_handler_iid))
    face = &timer_;
  if (face == nullptr) return nullptr;
  Ref();
  return face;
}

uint32_t PlugView::Unref() {
  const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

v3_result PlugView::GetSize(v3_view_rect* rect) const {
  if (rect == nullptr) return V3_INVALID_ARG;
  rect->left = 0;
  rect->top = 0;
  rect->right = embedding_.Width();
  rect->bottom = embedding_.Height();
  return V3_OK;
}

v3_result PlugView::SetFrame(v3_plugin_frame** frame) {
  // The frame is the host's and lives as long as the view; the view keeps no reference to it.
  frame_ = frame;
  return V3_OK;
}

v3_result PlugView::Attached(void* parent, const char* type) {
  if (parent == nullptr || type == nullptr) return V3_INVALID_ARG;
  if (std::strcmp(type, V3_VIEW_PLATFORM_TYPE_NATIVE) != 0) return V3_FALSE;
  if (selfTicking_ || runLoop_ != nullptr) return V3_FALSE;
  if (embedding_.TicksItself()) {
    // The window's own timer ticks the editor and its events come through the host's message loop:
    // no run loop is needed.
    selfTicking_ = embedding_.Open(reinterpret_cast<uintptr_t>(parent));
    return selfTicking_ ? V3_OK : V3_FALSE;
  }
  if (frame_ == nullptr) return V3_FALSE;
  // Without the host's run loop nothing would tick or read the window's events.
  void* loop = nullptr;
  if (QueryInterface(frame_, v3_run_loop_iid, &loop) != V3_OK || loop == nullptr) return V3_FALSE;
  runLoop_ = static_cast<v3_run_loop**>(loop);
  if (!embedding_.Open(reinterpret_cast<uintptr_t>(parent))) {
    LeaveRunLoop();
    return V3_FALSE;
  }
  handlerRegistered_ =
      v3_cpp_obj(runLoop_)->register_event_handler(
          runLoop_, reinterpret_cast<v3_event_handler**>(&eventHandler_), embedding_.Descriptor()) == V3_OK;
  timerRegistered_ =
      v3_cpp_obj(runLoop_)->register_timer(runLoop_, reinterpret_cast<v3_timer_handler**>(&timer_),
                                           static_cast<uint64_t>(embedding_.TickMilliseconds())) == V3_OK;
  if (!timerRegistered_) {
    LeaveRunLoop();
    embedding_.Close();
    return V3_FALSE;
  }
  return V3_OK;
}

v3_result PlugView::Removed() {
  const bool attached = runLoop_ != nullptr || selfTicking_;
  selfTicking_ = false;
  LeaveRunLoop();
  embedding_.Close();
  return attached ? V3_OK : V3_FALSE;
}

void PlugView::LeaveRunLoop() {
  if (runLoop_ == nullptr) return;
  if (handlerRegistered_)
    v3_cpp_obj(runLoop_)->unregister_event_handler(runLoop_,
                                                   reinterpret_cast<v3_event_handler**>(&eventHandler_));
  if (timerRegistered_)
    v3_cpp_obj(runLoop_)->unregister_timer(runLoop_, reinterpret_cast<v3_timer_handler**>(&timer_));
  handlerRegistered_ = false;
  timerRegistered_ = false;
  v3_cpp_obj_unref(runLoop_);
  runLoop_ = nullptr;
}

void PlugView::OnDescriptor() {
  embedding_.ReadEvents();
  // Edits made with the mouse reach the host's handler from here, its UI thread.
  instance_->NotifyHost();
}

void PlugView::OnTimer() {
  embedding_.Tick();
  instance_->NotifyHost();
  // A window lost with its parent or its display: the closed descriptor leaves the run loop.
  if (!embedding_.IsOpen() && handlerRegistered_) {
    v3_cpp_obj(runLoop_)->unregister_event_handler(runLoop_,
                                                   reinterpret_cast<v3_event_handler**>(&eventHandler_));
    handlerRegistered_ = false;
  }
}

}  // namespace vst3
