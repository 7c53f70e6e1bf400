/*
 * Tests the editor's three pages, numbered 0 (synth), 1 (scope) and 2 (about), and the control
 * lists that belong to them. It checks the lists' sizes and hidden states after construction, and
 * the starting values of the scope's trace buttons and the about page's eyes, logo and captions.
 * It checks how page switches show one list, hide the others, reset the tabs and refill the scope
 * ring with gaps. It checks which controls a processed block marks dirty on each page. Zoom, link
 * settings and the envelope-copy arrows are followed through to their controls and parameters.
 * Page lists hold control indices, which are resolved through the editor's graphics.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "controls/IQfArrowActionButton.h"
#include "platform/igraphics/Text.h"
#include "plugin/ThwonkVorrim.h"
#include "plugin/editor/TextStyles.h"

namespace {

// Returns true for an empty list and returns false at the first control whose hidden state differs
// from `hidden`.
bool AllHidden(const ThwonkVorrim& plug, const std::vector<int32_t>& list, bool hidden) {
  for (int32_t index : list) {
    if (plug.Editor().graphics->GetControl(index)->IsHidden() != hidden) return false;
  }
  return true;
}

// After construction the about list holds 10 controls and the scope list 14, both hidden, while
// the synth list is shown.
TEST(EditorPages, BuildersFillTheAboutAndScopePagesHidden) {
  ThwonkVorrim plug;
  ASSERT_EQ(plug.Editor().aboutPageControls.size(), 10u);
  ASSERT_EQ(plug.Editor().scopePageControls.size(), 14u);
  EXPECT_TRUE(AllHidden(plug, plug.Editor().aboutPageControls, true));
  EXPECT_TRUE(AllHidden(plug, plug.Editor().scopePageControls, true));
  EXPECT_TRUE(AllHidden(plug, plug.Editor().synthPageControls, false));
  // The scope: draw mode 1, LFOs and output on, envelopes off; the buttons start in those states.
  ASSERT_NE(plug.Editor().waveDrawer, nullptr);
  EXPECT_EQ(plug.Editor().waveDrawer->GetRECT(), igraphics::PixelRect(109, 110, 1109, 430));
  EXPECT_EQ(plug.Editor().waveDrawer->GetDrawMode(), 1);
  const std::vector<double> traceValues = {1, 1, 1, 0, 0, 1};
  // Scope controls 7 to 12 are the six trace buttons: button 7 + t mirrors trace t + 1, so traces
  // 4 and 5 are off. Control 13 starts at 0.5.
  for (size_t t = 0; t < 6; ++t) {
    EXPECT_EQ(plug.Editor().waveDrawer->TraceShown(static_cast<int>(t) + 1), traceValues[t] == 1.0);
    EXPECT_EQ(plug.Editor().graphics->GetControl(plug.Editor().scopePageControls[7 + t])->GetValue(),
              traceValues[t]);
  }
  EXPECT_EQ(plug.Editor().graphics->GetControl(plug.Editor().scopePageControls[13])->GetValue(), 0.5);
  EXPECT_EQ(plug.Editor().zoomText->GetText(), "100 %");
  // The about page: the information image first, the eyes, and the product's fallback over its link.
  EXPECT_EQ(plug.Editor().graphics->GetControl(plug.Editor().aboutPageControls[1]),
            plug.Editor().meterEyes[0]);
  EXPECT_EQ(plug.Editor().graphics->GetControl(plug.Editor().aboutPageControls[2]),
            plug.Editor().meterEyes[1]);
  EXPECT_EQ(plug.Editor().productLinkText->GetText(), plug.Editor().productWebPage.fallbackAddress);
  // The tabs belong to no page; the synth tab starts pressed.
  EXPECT_EQ(plug.Editor().synthTabButton->GetValue(), 1.0);
  EXPECT_EQ(plug.EditorPageOf(plug.Editor().graphics->IndexOf(plug.Editor().scopeTabButton)), nullptr);
}

// Only the ink matters: each text is centred in its rectangle, so it starts at left + (width −
// text width) / 2. For example, 60 pixels of text in a 100-pixel rectangle start 20 pixels in.
TEST(EditorPages, TheProductAddressEndsBeforeTheSocialCaptionBegins) {
  // The two captions' rectangles overlap by 10 pixels; their centred texts must not.
  ThwonkVorrim plug;
  const auto* social = dynamic_cast<const igraphics::ITextControl*>(
      plug.Editor().graphics->GetControl(plug.Editor().aboutPageControls[9]));
  ASSERT_NE(social, nullptr);
  ASSERT_EQ(social->GetText(), "Like us on FB!");
  const auto inkSpan = [](const igraphics::ITextControl& text) {
    const std::string shown = text.GetText();
    const int width = igraphics::MeasureText(text.Style(), shown.c_str(), shown.size());
    const igraphics::PixelRect& r = text.GetRECT();
    const int left = r.left + (r.W() - width) / 2;
    return std::pair<int, int>(left, left + width);
  };
  // Text measuring must be available, otherwise MeasureText gives no widths worth comparing.
  ASSERT_TRUE(igraphics::TextAvailable());
  EXPECT_LT(inkSpan(*plug.Editor().productLinkText).second, inkSpan(*social).first);
}

// Both the VST3 and the VST2 kind must place about control 4, a bitmap control, with its top at
// 690.
TEST(EditorPages, TheFormatLogoFollowsTheDeliverable) {
  // Without the deliverable's images the logo is empty; its place still follows the kind.
  for (iplug::PluginApi api : {iplug::PluginApi::kVst3, iplug::PluginApi::kVst2}) {
    ThwonkVorrim plug(api);
    const auto* logo = dynamic_cast<const igraphics::IBitmapControl*>(
        plug.Editor().graphics->GetControl(plug.Editor().aboutPageControls[4]));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetRECT().top, 690);
  }
}

// Showing the scope refills all 1000 ring entries with gaps and puts the head at 0, unlike
// unfreezing, which writes only 20.
TEST(EditorPages, SwitchesShowOnePageClearTheOtherTabsAndTurnTheScopeIntoGaps) {
  ThwonkVorrim plug;
  plug.ShowScopePage();
  EXPECT_EQ(plug.Editor().currentPage, 1);
  EXPECT_TRUE(AllHidden(plug, plug.Editor().scopePageControls, false));
  EXPECT_TRUE(AllHidden(plug, plug.Editor().synthPageControls, true));
  EXPECT_TRUE(AllHidden(plug, plug.Editor().aboutPageControls, true));
  EXPECT_EQ(plug.Editor().synthTabButton->GetValue(), 0.0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(plug.scopeRing.At(i).gap) << i;
  EXPECT_EQ(plug.scopeRing.Head(), 0);

  // A click on the about tab must switch the page as ShowAboutPage does: it raises that tab and
  // clears the scope tab.
  plug.Editor().aboutTabButton->MouseDown(0, 0, nullptr);
  EXPECT_EQ(plug.Editor().currentPage, 2);
  EXPECT_EQ(plug.Editor().aboutTabButton->GetValue(), 1.0);
  EXPECT_EQ(plug.Editor().scopeTabButton->GetValue(), 0.0);
  EXPECT_TRUE(AllHidden(plug, plug.Editor().aboutPageControls, false));
  EXPECT_TRUE(AllHidden(plug, plug.Editor().scopePageControls, true));

  plug.ShowSynthPage();
  EXPECT_EQ(plug.Editor().currentPage, 0);
  EXPECT_TRUE(AllHidden(plug, plug.Editor().synthPageControls, false));
  EXPECT_EQ(plug.Editor().aboutTabButton->GetValue(), 0.0);
}

// TakeDirty reads and clears a control's mark, so clearMarks starts each page from nothing and
// every check consumes the mark it reads. A block marks the wave drawer on the scope page and the
// two eyes on the about page, never the controls of another page.
TEST(EditorPages, TheBlockMarksTheLevelTextScopeAndEyesOfItsPage) {
  ThwonkVorrim plug;
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, 64));
  double left[64], right[64];
  double* outputs[2] = {left, right};
  igraphics::IControl* marked[] = {plug.Editor().waveDrawer, plug.Editor().meterEyes[0],
                                   plug.Editor().meterEyes[1]};
  const auto clearMarks = [&marked] {
    for (igraphics::IControl* c : marked) c->TakeDirty();
  };
  plug.ShowScopePage();
  clearMarks();
  plug.ProcessBlock(outputs, 2, 64);
  EXPECT_TRUE(plug.Editor().waveDrawer->TakeDirty());
  EXPECT_FALSE(plug.Editor().meterEyes[0]->TakeDirty());

  plug.ShowAboutPage();
  clearMarks();
  plug.ProcessBlock(outputs, 2, 64);
  EXPECT_TRUE(plug.Editor().meterEyes[0]->TakeDirty());
  EXPECT_TRUE(plug.Editor().meterEyes[1]->TakeDirty());
  EXPECT_FALSE(plug.Editor().waveDrawer->TakeDirty());

  // The level is marked only when the peaks change; a reset while inactive is at once. (The
  // information strip that holds the level text comes with the synth page.)
  plug.Editor().maxLevelText =
      new IQfMaxLevelText(&plug, &plug, igraphics::PixelRect(804, 759, 1024, 775),
                          TextStyleOf(StyleRef::kInfo1), "MAXIMUM AUDIO LEVEL: -oo dB");
  plug.Editor().graphics->AddControl(plug.Editor().maxLevelText);
  // While inactive, ResetPeaks clears at once. While active it is only posted, so the peak still
  // reads 0.5 until the next block clears it and marks the level text. A second block of silence
  // leaves the peaks at 0 and marks nothing.
  plug.peakLeft = 0.5;
  plug.ResetPeaks();
  EXPECT_EQ(plug.MaxPeak(), 0.0);
  plug.ActivationChanged(true);
  plug.peakLeft = 0.5;
  plug.ResetPeaks();
  EXPECT_EQ(plug.MaxPeak(), 0.5);  // posted
  plug.Editor().maxLevelText->TakeDirty();
  plug.ProcessBlock(outputs, 2, 64);
  EXPECT_EQ(plug.MaxPeak(), 0.0);
  EXPECT_TRUE(plug.Editor().maxLevelText->TakeDirty());
  plug.ProcessBlock(outputs, 2, 64);  // silence: no change
  EXPECT_FALSE(plug.Editor().maxLevelText->TakeDirty());

  // While inactive the eyes' idle tick lets the levels fall, and both eyes are marked.
  plug.ActivationChanged(false);
  plug.meterFollower.levelLeft = 0.8;
  plug.Editor().meterEyes[0]->IdleTick();
  plug.Editor().meterEyes[1]->IdleTick();
  // The bound allows two idle ticks of a factor near 0.951 each, with 1e-3 to spare.
  EXPECT_LT(plug.meterFollower.levelLeft.load(), 0.8 * 0.951 * 0.951 + 1e-3);
  EXPECT_TRUE(plug.Editor().meterEyes[1]->TakeDirty());
}

TEST(EditorPages, ZoomRewritesTheZoomText) {
  ThwonkVorrim plug;
  plug.ZoomScope(true, 1.0);
  EXPECT_EQ(plug.Editor().zoomText->GetText(), "110 %");
  // A wheel of −2 on the text zooms out two steps, from 110 to 90 percent.
  plug.Editor().zoomText->MouseWheel(0, 0, nullptr, -2.0);
  EXPECT_EQ(plug.Editor().zoomText->GetText(), "90 %");
}

TEST(EditorPages, WebPageSettingsReachTheLinks) {
  ThwonkVorrim plug;
  // Each pair is an address and its fallback: the first pair for the product link, the second for
  // the social link. The product caption shows the product fallback.
  plug.SetWebPages({"https://p.example", "https://pf.example"}, {"", "https://sf.example"});
  EXPECT_EQ(plug.Editor().productLinkButton->Address(), "https://p.example");
  EXPECT_EQ(plug.Editor().socialLinkButton->FallbackAddress(), "https://sf.example");
  EXPECT_EQ(plug.Editor().productLinkText->GetText(), "https://pf.example");
}

TEST(EditorPages, ArrowsCopyTheEnvelopeTimesAndLeaveVelocityAndAmounts) {
  ThwonkVorrim plug;
  // Parameters 63 to 78 are set to (i − 60) / 20, from 0.15 to 0.9, so every value is distinct and
  // traceable.
  for (int i = 63; i <= 78; ++i) plug.SetParameterFromEditor(i, (i - 60) / 20.0);
  IQfArrowActionButton toFilter(&plug, &plug, 0, 0, igraphics::BitmapHandle(),
                                IQfArrowActionButton::kVolumeToFilter);
  // Volume-to-filter copies 63 to 67 onto 70 to 74. Parameters 68, 69 and 75 to 78 keep their own
  // values.
  toFilter.MouseDown(0, 0, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plug.GetParam(70 + i)->Value(), (63 + i - 60) / 20.0) << i;
  for (int i : {68, 69, 75, 76, 77, 78}) EXPECT_EQ(plug.GetParam(i)->Value(), (i - 60) / 20.0) << i;
  plug.SetParameterFromEditor(70, 0.05);
  IQfArrowActionButton toVolume(&plug, &plug, 0, 0, igraphics::BitmapHandle(),
                                IQfArrowActionButton::kFilterToVolume);
  // Filter-to-volume copies 70 back onto 63, and the copy must reach both the parameter and the
  // live value.
  toVolume.MouseDown(0, 0, nullptr);
  EXPECT_EQ(plug.GetParam(63)->Value(), 0.05);
  EXPECT_EQ(plug.LiveValue(63), 0.05);
}

}  // namespace
