// Values, marks and texts arrive from other threads (the audio block's among them) while the editor
// thread ticks and paints. Run under ThreadSanitizer with the "tsan" preset.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ITextControl.h"

namespace {

TEST(EditorThreads, MarksValuesAndTextsFromAnotherThreadWhileTicking) {
  igraphics::IGraphics graphics(nullptr, 200, 60, 25);
  auto* text = new igraphics::ITextControl(nullptr, igraphics::PixelRect(0, 0, 200, 20),
                                           igraphics::TextStyle(13, {255, 255, 255, 255}), "start");
  auto* other = new igraphics::IControl(nullptr, igraphics::PixelRect(0, 30, 50, 60));
  graphics.AddControl(text);
  graphics.AddControl(other);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    char line[64];
    for (int i = 0; i < 2000; ++i) {
      std::snprintf(line, sizeof line, "MAXIMUM AUDIO LEVEL: %7.3f dB", i * 0.001);
      text->SetText(line);
      other->SetValueFromPlug((i % 10) / 10.0);
      other->GrayOut(i % 3 == 0);
      other->SetHidden(i % 7 == 0);
    }
    done = true;
  });
  int ticks = 0;
  while (!done.load() || ticks < 10) {
    graphics.Tick();
    ++ticks;
  }
  writer.join();
  graphics.Tick();
  EXPECT_EQ(text->GetText(), "MAXIMUM AUDIO LEVEL:   1.999 dB");
}

}  // namespace
