/*
 * Runs an IEditor's window for a host. Open attaches the window under the host's parent and
 * registers WindowTick. The open_ flag, re-checked against GetWindow, gates every later call. Idle
 * paces ticks on the Now clock through nextTick_.
 */
#include "platform/iplug/EditorEmbedding.h"

#include <algorithm>

namespace iplug {

bool EditorEmbedding::Open(uint64_t parent) {
  Close();
  if (editor_ == nullptr || parent == 0) return false;
  // The tick call is registered before Attach so a window that ticks itself reaches WindowTick
  // from its first tick, and it is undone when Attach fails.
  editor_->SetWindowTickCall(&EditorEmbedding::WindowTick, this);
  open_ = editor_->Attach(parent);
  if (!open_) editor_->SetWindowTickCall(nullptr, nullptr);
  nextTick_ = Now() + std::chrono::milliseconds(TickMilliseconds());
  return open_;
}

void EditorEmbedding::Close() {
  if (!open_) return;
  open_ = false;
  editor_->Detach();
  editor_->SetWindowTickCall(nullptr, nullptr);
}

void EditorEmbedding::WindowTick(void* self) {
  auto* embedding = static_cast<EditorEmbedding*>(self);
  embedding->Tick();
  if (embedding->tickListener_) embedding->tickListener_();
}

bool EditorEmbedding::IsOpen() {
  // A window whose parent went away was dropped by the editor itself.
  if (open_ && editor_->GetWindow() == 0) open_ = false;
  return open_;
}

int EditorEmbedding::TickMilliseconds() const {
  const int fps = editor_ != nullptr ? editor_->FramesPerSecond() : 0;
  // At 25 fps this gives 40 ms, above 1000 fps the quotient 0 becomes 1 ms, and with no rate it
  // gives 1000 ms.
  return fps > 0 ? std::max(1000 / fps, 1) : 1000;
}

int EditorEmbedding::Descriptor() { return IsOpen() ? editor_->GetXDescriptor() : -1; }

void EditorEmbedding::ReadEvents() {
  if (IsOpen()) editor_->ReadEvents();
}

void EditorEmbedding::Tick() {
  if (!IsOpen()) return;
  editor_->ReadEvents();
  // Checked again because ReadEvents may drop a lost window.
  if (IsOpen()) editor_->Tick();
}

void EditorEmbedding::Idle() {
  if (!IsOpen()) return;
  editor_->ReadEvents();
  const Clock::time_point now = Now();
  if (now < nextTick_ || !IsOpen() || editor_->WindowTicksItself()) return;
  editor_->Tick();
  const auto period = std::chrono::milliseconds(TickMilliseconds());
  // Advancing from the previous due time keeps a steady cadence when calls arrive slightly late.
  nextTick_ += period;
  // A host that stalled gets one tick now, not a burst to catch up.
  if (nextTick_ <= now) nextTick_ = now + period;
}

}  // namespace iplug
