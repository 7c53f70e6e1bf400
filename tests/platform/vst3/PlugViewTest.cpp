// The "editor" view as a Linux host drives it: created by the edit controller, given a plug frame
// that answers for the host's run loop, attached to the host's window, ticked and fed events by the
// run loop, removed and released.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>

#include "platform/vst3/HostRunLoop.h"
#include "platform/vst3/PlugView.h"
#include "tests/platform/fake/RecordingEditor.h"
#include "tests/platform/vst3/HostedFake.h"

namespace {

using std::chrono::milliseconds;

void* const kParent = reinterpret_cast<void*>(uintptr_t{0x400001});

struct ViewFixture : ::testing::Test {
  ViewFixture() {
    editor = new RecordingEditor(h.plug);
    h.plug->AttachEditor(editor);
    v3_cpp_obj(h.controller)->set_component_handler(h.controller, handler.Interface());
  }
  ~ViewFixture() override { v3_cpp_obj(h.controller)->set_component_handler(h.controller, nullptr); }

  v3_plugin_view** CreateView(const char* name = "editor") {
    return v3_cpp_obj(h.controller)->create_view(h.controller, name);
  }
  static auto* Calls(v3_plugin_view** view) { return v3_cpp_obj(view); }

  HostedFake h;
  RecordingEditor* editor = nullptr;  // owned by the plug-in
  vst3::ComponentHandler handler;
  vst3::HostRunLoop loop;
};

TEST_F(ViewFixture, OnlyTheEditorViewOneAtATime) {
  EXPECT_EQ(CreateView("other"), nullptr);
  EXPECT_EQ(CreateView(nullptr), nullptr);
  v3_plugin_view** view = CreateView();
  ASSERT_NE(view, nullptr);
  // One editor, so one view: another while it lives would take its window away.
  EXPECT_EQ(CreateView(), nullptr);
  void* same = nullptr;
  ASSERT_EQ(vst3::QueryInterface(view, v3_plugin_view_iid, &same), V3_OK);
  EXPECT_EQ(same, view);
  EXPECT_EQ(v3_cpp_obj_unref(view), 1u);
  EXPECT_EQ(v3_cpp_obj_unref(view), 0u);
  view = CreateView();
  ASSERT_NE(view, nullptr);
  v3_cpp_obj_unref(view);
}

TEST_F(ViewFixture, IsAFixedSizeX11EmbedView) {
  v3_plugin_view** view = CreateView();
  ASSERT_NE(view, nullptr);
  auto* calls = Calls(view);
  EXPECT_EQ(calls->is_platform_type_supported(view, V3_VIEW_PLATFORM_TYPE_X11), V3_TRUE);
  for (const char* type : std::initializer_list<const char*>{V3_VIEW_PLATFORM_TYPE_HWND,
                                                             V3_VIEW_PLATFORM_TYPE_NSVIEW, "", nullptr})
    EXPECT_EQ(calls->is_platform_type_supported(view, type), V3_FALSE);
  v3_view_rect rect{1, 2, 3, 4};
  ASSERT_EQ(calls->get_size(view, &rect), V3_OK);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 1220);
  EXPECT_EQ(rect.bottom, 835);
  EXPECT_EQ(calls->can_resize(view), V3_FALSE);
  v3_view_rect proposed{0, 0, 300, 200};
  EXPECT_EQ(calls->check_size_constraint(view, &proposed), V3_OK);
  EXPECT_EQ(proposed.right, 1220);
  EXPECT_EQ(proposed.bottom, 835);
  EXPECT_EQ(calls->on_size(view, &proposed), V3_OK);
  for (auto* sized : {calls->get_size, calls->on_size, calls->check_size_constraint})
    EXPECT_EQ(sized(view, nullptr), V3_INVALID_ARG);
  EXPECT_EQ(calls->removed(view), V3_FALSE) << "never attached";
  v3_cpp_obj_unref(view);
  EXPECT_EQ(editor->calls, "");
}

TEST_F(ViewFixture, RefusesToAttachWithoutWhatItNeeds) {
  v3_plugin_view** view = CreateView();
  auto* calls = Calls(view);
  // No plug frame, so no run loop to tick it.
  EXPECT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_X11), V3_FALSE);
  ASSERT_EQ(calls->set_frame(view, loop.Frame()), V3_OK);
  EXPECT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_HWND), V3_FALSE);
  EXPECT_EQ(calls->attached(view, nullptr, V3_VIEW_PLATFORM_TYPE_X11), V3_INVALID_ARG);
  EXPECT_EQ(calls->attached(view, kParent, nullptr), V3_INVALID_ARG);
  // A parent the editor cannot use (not a window, no display).
  editor->refuse = true;
  EXPECT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_X11), V3_FALSE);
  EXPECT_EQ(loop.HandlerCount() + loop.TimerCount(), 0u);
  EXPECT_EQ(loop.References(), 0) << "the run loop is given back";
  v3_cpp_obj_unref(view);
  EXPECT_EQ(editor->calls, "attach ");
}

TEST_F(ViewFixture, TheHostsRunLoopTicksAndReadsEventsUntilRemoved) {
  v3_plugin_view** view = CreateView();
  auto* calls = Calls(view);
  ASSERT_EQ(calls->set_frame(view, loop.Frame()), V3_OK);
  ASSERT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_X11), V3_OK);
  EXPECT_EQ(editor->parentWindow, 0x400001u);
  ASSERT_EQ(loop.HandlerCount(), 1u);
  ASSERT_EQ(loop.TimerCount(), 1u);
  EXPECT_EQ(loop.TimerPeriod(0), 40u) << "25 ticks a second";
  EXPECT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_X11), V3_FALSE) << "attached already";

  // An event: the descriptor handler reads it; an edit made there reaches the host's handler on
  // this, the host's UI thread.
  editor->onRead = [this] { h.plug->SetParameterFromEditor(0, 0.25); };
  editor->calls.clear();
  editor->SendEvent();
  loop.RunOnce(milliseconds(0));
  EXPECT_EQ(editor->calls, "read ");
  ASSERT_EQ(handler.Records().size(), 3u);
  EXPECT_EQ(handler.Records()[1].call, vst3::ComponentHandler::Call::kPerform);
  EXPECT_EQ(handler.Records()[1].id, 0u);
  EXPECT_DOUBLE_EQ(handler.Records()[1].value, 0.25);

  // The timer: a tick, with what arrived read first.
  editor->onRead = nullptr;
  editor->calls.clear();
  for (int i = 0; i < 50 && editor->calls.find("tick") == std::string::npos; ++i)
    loop.RunOnce(milliseconds(100));
  EXPECT_EQ(editor->calls, "read tick ");

  EXPECT_EQ(calls->removed(view), V3_OK);
  EXPECT_EQ(loop.HandlerCount() + loop.TimerCount(), 0u);
  EXPECT_EQ(loop.References(), 0);
  EXPECT_EQ(editor->window, 0u);
  EXPECT_EQ(calls->removed(view), V3_FALSE);
  // Attached again after removal.
  ASSERT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_X11), V3_OK);
  EXPECT_EQ(calls->removed(view), V3_OK);
  v3_cpp_obj_unref(view);
  EXPECT_EQ(editor->calls, "read tick detach attach detach ");
}

TEST_F(ViewFixture, AWindowThatTicksItselfNeedsNoRunLoopAndTellsTheHostAfterEachTick) {
  // As on Windows: no plug frame, no run loop; the window's own timer ticks.
  editor->ticksItself = true;
  v3_plugin_view** view = CreateView();
  auto* calls = Calls(view);
  ASSERT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_NATIVE), V3_OK);
  EXPECT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_NATIVE), V3_FALSE) << "attached already";
  // An edit made with the mouse reaches the host's handler after the next tick.
  h.plug->SetParameterFromEditor(0, 0.25);
  const size_t before = handler.Records().size();
  editor->FireWindowTimer();
  EXPECT_GT(handler.Records().size(), before);
  EXPECT_EQ(calls->removed(view), V3_OK);
  editor->FireWindowTimer();  // reaches nobody once removed
  EXPECT_EQ(calls->removed(view), V3_FALSE);
  v3_cpp_obj_unref(view);
  EXPECT_EQ(editor->calls, "attach read tick detach ");
}

TEST_F(ViewFixture, ALostWindowLeavesTheRunLoopsDescriptorsAndStopsTicking) {
  v3_plugin_view** view = CreateView();
  auto* calls = Calls(view);
  calls->set_frame(view, loop.Frame());
  ASSERT_EQ(calls->attached(view, kParent, V3_VIEW_PLATFORM_TYPE_X11), V3_OK);
  editor->loseOnRead = true;
  editor->SendEvent();
  loop.RunOnce(milliseconds(0));
  for (int i = 0; i < 50 && loop.HandlerCount() != 0; ++i) loop.RunOnce(milliseconds(100));
  EXPECT_EQ(loop.HandlerCount(), 0u);
  editor->calls.clear();
  loop.RunOnce(milliseconds(60));
  EXPECT_EQ(editor->calls.find("tick"), std::string::npos);
  EXPECT_EQ(calls->removed(view), V3_OK);
  EXPECT_EQ(loop.TimerCount(), 0u);
  v3_cpp_obj_unref(view);
}

}  // namespace

TEST(PlugView, APlugInWithoutEditorHasNoView) {
  HostedFake h;
  EXPECT_EQ(v3_cpp_obj(h.controller)->create_view(h.controller, "editor"), nullptr);
}
