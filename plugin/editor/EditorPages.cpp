// The editor's pages: the three tabs, the about and scope pages, and the page switches.
#include <algorithm>
#include <cstring>

#include "controls/IQfScopeHollowFilledSelectionButton.h"
#include "controls/IQfScopeWaveSelectionButton.h"
#include "controls/IQfZoomSwitch.h"
#include "plugin/editor/SynthEditor.h"
#include "plugin/editor/TextStyles.h"

namespace {

using igraphics::BitmapHandle;
using igraphics::PixelRect;

// An image of the editor: id, file name (the cache key) and frame count.
struct PageImage {
  // Resource id passed to LoadBitmapResource together with the file name and the frame count.
  int id;
  const char* fileName;
  // Number of frames in the image: 2 for the tabs, toggles and zoom switches, 3 for the draw-mode
  // button, 1 for still pictures.
  int frames;
};

// The editor's graphics is used without a null check, so this may only run while the editor has a
// graphics context.
BitmapHandle Load(igraphics::IGraphics* graphics, const PageImage& image) {
  return graphics->LoadBitmapResource(image.id, image.fileName, image.frames);
}

// The tabs, each at its place with its image; added in the order synth, scope, about.
struct Tab {
  // The page number is used three ways: it is passed to the tab button, it indexes BuildPageTabs'
  // stored array and it selects the control list in ShowPage. So kSynthPage, kScopePage and
  // kAboutPage must be 0, 1 and 2 in that order.
  int page;
  int x;
  int y;
  PageImage image;
};
// All tabs share y 793 and step right by 85 pixels (482, 567, 652).
constexpr Tab kTabs[] = {
    {IQfTabButton::kSynthPage, 482, 793, {10016, "resources/img/quillfen/buttons/tab_synth_85x50.png", 2}},
    {IQfTabButton::kScopePage, 567, 793, {10015, "resources/img/quillfen/buttons/tab_scope_85x50.png", 2}},
    {IQfTabButton::kAboutPage, 652, 793, {10014, "resources/img/quillfen/buttons/tab_about_85x50.png", 2}},
};

// The about page.
constexpr PageImage kInfoImage{10002, "resources/img/quillfen/QF_Info_Text.png", 1};
constexpr int kInfoX = 240, kInfoY = 490;
// The two meter eyes are each 88 by 44 pixels on the same row, one starting at x 482 and the other
// at x 649.
const PixelRect kLeftEyeRect{482, 194, 482 + 88, 194 + 44};
const PixelRect kRightEyeRect{649, 194, 649 + 88, 194 + 44};
constexpr PageImage kTeamImage{10005, "resources/img/quillfen/QF_Team_Text.png", 1};
constexpr int kTeamX = 460, kTeamY = 620;
// The format's logo centred on this column.
constexpr int kLogoCentre = 610;
// This is the top of the format logo. Its left edge is worked out at build time from the loaded
// width, so a 180 pixel wide logo starts at 610 - 90 = 520.
constexpr int kFormatLogoY = 690;
constexpr PageImage kVst3Logo{10018, "resources/img/quillfen/vst3_logo.png", 1};
constexpr PageImage kVst2Logo{10019, "resources/img/quillfen/VST_Logo.png", 1};
constexpr PageImage kMakerLogo{10004, "resources/img/quillfen/Quillfen_logo_txt_740x450.png", 1};
constexpr int kMakerLogoX = 240, kMakerLogoY = 35;
constexpr PageImage kSocialIcon{10009, "resources/img/quillfen/FB_URL_icon.png", 1};
constexpr int kSocialX = 1030, kSocialY = 673;
constexpr PageImage kProductIcon{10006, "resources/img/quillfen/QF_URL_icon.png", 1};
constexpr int kProductX = 940, kProductY = 680;
// Both link captions are 100 by 16 pixels at y 675. Each one starts at the x of its own icon.
const PixelRect kProductTextRect{940, 675, 940 + 100, 675 + 16};
const PixelRect kSocialTextRect{1030, 675, 1030 + 100, 675 + 16};
constexpr const char* kSocialText = "Like us on FB!";

// The scope page.
constexpr PageImage kScopeDisplay{2016, "resources/img/quillfen/displays/wave_display.png", 1};
constexpr int kScopeDisplayX = 90, kScopeDisplayY = 90;
constexpr PageImage kZoomDisplay{2017, "resources/img/quillfen/displays/zoom_display.png", 1};
constexpr int kZoomDisplayX = 974, kZoomDisplayY = 432;
// The scope trace area is 1000 by 320 pixels, from (109, 110) to (1109, 430). The freeze button's
// top sits on its lower edge at y 430.
const PixelRect kScopeRect{109, 110, 109 + 1000, 110 + 320};
constexpr PageImage kFreezeImage{1009, "resources/img/quillfen/buttons/freeze_scope_button.png", 2};
constexpr int kFreezeX = 109, kFreezeY = 430;
constexpr PageImage kMinusImage{5002, "resources/img/quillfen/switches/minus_25px.png", 2};
// The minus and plus switches share this row. Plus sits 125 pixels right of minus, at 1079, and
// the 100 pixel zoom text at 980 lies between them.
constexpr int kMinusX = 954, kZoomButtonY = 435;
constexpr PageImage kPlusImage{5008, "resources/img/quillfen/switches/plus_25px.png", 2};
constexpr int kPlusX = 1079;
const PixelRect kZoomTextRect{980, 441, 980 + 100, 441 + 16};
// Text that the zoom readout is created with.
constexpr const char* kZoomText = "100 %";
// One scope trace toggle: the IQfWaveDrawer trace it selects and its x along kTraceButtonY.
struct TraceButton {
  int trace;
  int x;
  PageImage image;
};
constexpr int kTraceButtonY = 435;
// Six toggles, 64 pixels apart from x 262 to 582, added after the zoom controls in this order.
constexpr TraceButton kTraceButtons[] = {
    {IQfWaveDrawer::kLfo1, 262, {1014, "resources/img/quillfen/buttons/lfo1_on_off.png", 2}},
    {IQfWaveDrawer::kLfo2, 326, {1015, "resources/img/quillfen/buttons/lfo2_on_off.png", 2}},
    {IQfWaveDrawer::kLfo3, 390, {1016, "resources/img/quillfen/buttons/lfo3_on_off.png", 2}},
    {IQfWaveDrawer::kVolumeEnvelope, 454, {1034, "resources/img/quillfen/buttons/volume_env_on_off.png", 2}},
    {IQfWaveDrawer::kFilterEnvelope, 518, {1005, "resources/img/quillfen/buttons/filter_env_on_off.png", 2}},
    {IQfWaveDrawer::kOutput, 582, {1022, "resources/img/quillfen/buttons/output_on_off.png", 2}},
};
// A three-frame image, unlike the two-frame trace toggles.
constexpr PageImage kDrawModeImage{1010, "resources/img/quillfen/buttons/hollow_half_filled_scope_button.png",
                                   3};
constexpr int kDrawModeX = 198, kDrawModeY = 435;

}  // namespace

// Creates the three tab buttons from kTabs, stores each in the member for its page and adds it to
// the graphics. ShowPage and PageTab skip tabs that are still null, so before this runs they leave
// the tabs alone.
void SynthEditor::BuildPageTabs() {
  // Addresses of the three tab members, indexed by page number; writing through them fills
  // synthTabButton, scopeTabButton and aboutTabButton.
  IQfTabButton** stored[] = {&synthTabButton, &scopeTabButton, &aboutTabButton};
  for (const Tab& tab : kTabs) {
    auto* button = new IQfTabButton(&plug, &operations, tab.x, tab.y, Load(graphics, tab.image), tab.page);
    *stored[tab.page] = button;
    graphics->AddControl(button);
  }
  // The synth page is shown first.
  synthTabButton->SetValue(1.0);
}

// Every control goes through add, which records its graphics index in aboutPageControls. The whole
// page is hidden at the end, so only ShowPage reveals it. The api argument selects which format
// logo is loaded.
void SynthEditor::BuildAboutPage(iplug::PluginApi api) {
  const auto add = [this](igraphics::IControl* control) {
    aboutPageControls.push_back(graphics->AddControl(control));
  };
  // The blend given to both eyes: kBlendNone at weight 1.0.
  const igraphics::DrawBlend blend(igraphics::DrawBlend::kBlendNone, 1.0f);
  add(new igraphics::IBitmapControl(&plug, kInfoX, kInfoY, Load(graphics, kInfoImage)));
  // Both eyes follow the same meter follower in sources. The bool is true for the left eye and
  // false for the right one.
  meterEyes[0] = new IQfVuEyeDrawer(&plug, &operations, kLeftEyeRect, &sources.meterFollower, true, blend);
  add(meterEyes[0]);
  meterEyes[1] = new IQfVuEyeDrawer(&plug, &operations, kRightEyeRect, &sources.meterFollower, false, blend);
  add(meterEyes[1]);
  add(new igraphics::IBitmapControl(&plug, kTeamX, kTeamY, Load(graphics, kTeamImage)));
  // The kVst2 API loads kVst2Logo; any other API value gets kVst3Logo.
  const BitmapHandle formatLogo = Load(graphics, api == iplug::PluginApi::kVst2 ? kVst2Logo : kVst3Logo);
  // Centres the logo on kLogoCentre using its loaded width. With integer division, an odd width
  // such as 181 gives a left edge of 610 - 90 = 520.
  add(new igraphics::IBitmapControl(&plug, kLogoCentre - formatLogo.width / 2, kFormatLogoY, formatLogo));
  add(new igraphics::IBitmapControl(&plug, kMakerLogoX, kMakerLogoY, Load(graphics, kMakerLogo)));
  // Each link button receives its page's address and its fallback address.
  socialLinkButton = new IQfUrlButton(&plug, kSocialX, kSocialY, Load(graphics, kSocialIcon),
                                      socialWebPage.address, socialWebPage.fallbackAddress);
  add(socialLinkButton);
  productLinkButton = new IQfUrlButton(&plug, kProductX, kProductY, Load(graphics, kProductIcon),
                                       productWebPage.address, productWebPage.fallbackAddress);
  add(productLinkButton);
  // The product caption shows the fallback address text.
  productLinkText = new igraphics::ITextControl(&plug, kProductTextRect, TextStyleOf(StyleRef::kCaption),
                                                productWebPage.fallbackAddress.c_str());
  add(productLinkText);
  add(new igraphics::ITextControl(&plug, kSocialTextRect, TextStyleOf(StyleRef::kCaption), kSocialText));
  // Hides every control added above, including the eyes and the links; ShowPage with the about
  // page number unhides them.
  for (int32_t index : aboutPageControls) graphics->GetControl(index)->SetHidden(true);
}

// Builds the scope page the same way, into scopePageControls. The two display backdrops are added
// before the drawer and the buttons that sit on them.
void SynthEditor::BuildScopePage() {
  const auto add = [this](igraphics::IControl* control) {
    scopePageControls.push_back(graphics->AddControl(control));
  };
  add(new igraphics::IBitmapControl(&plug, kScopeDisplayX, kScopeDisplayY, Load(graphics, kScopeDisplay)));
  add(new igraphics::IBitmapControl(&plug, kZoomDisplayX, kZoomDisplayY, Load(graphics, kZoomDisplay)));
  // The drawer reads sources.scopeRing. It must exist before the trace and draw-mode buttons
  // below, which are given its pointer.
  waveDrawer = new IQfWaveDrawer(&plug, &operations, kScopeRect, &sources.scopeRing);
  add(waveDrawer);
  freezeButton = new IQfFreezeButton(&plug, &operations, kFreezeX, kFreezeY, Load(graphics, kFreezeImage));
  add(freezeButton);
  // Both zoom switches use the same class: true makes the minus switch, false the plus switch.
  add(new IQfZoomSwitch(&plug, &operations, kMinusX, kZoomButtonY, Load(graphics, kMinusImage), true));
  add(new IQfZoomSwitch(&plug, &operations, kPlusX, kZoomButtonY, Load(graphics, kPlusImage), false));
  zoomText =
      new IZoomTextControl(&plug, &operations, kZoomTextRect, TextStyleOf(StyleRef::kScope), kZoomText);
  add(zoomText);
  // Adds one toggle per kTraceButtons entry, each tied to waveDrawer with its trace constant.
  for (const TraceButton& button : kTraceButtons) {
    add(new IQfScopeWaveSelectionButton(&plug, waveDrawer, button.x, kTraceButtonY,
                                        Load(graphics, button.image), button.trace));
  }
  add(new IQfScopeHollowFilledSelectionButton(&plug, waveDrawer, kDrawModeX, kDrawModeY,
                                              Load(graphics, kDrawModeImage)));
  // The scope page starts hidden, like the about page.
  for (int32_t index : scopePageControls) graphics->GetControl(index)->SetHidden(true);
}

// Records the page, shows that page's controls, hides the other two lists and clears every other
// tab. Without graphics only the page number and the tab values change. A page outside 0 to 2
// hides all three lists and clears all tabs.
void SynthEditor::ShowPage(int32_t page) {
  // Relaxed ordering: readers see the number, but it orders nothing else.
  currentPage.store(page, std::memory_order_relaxed);
  if (graphics != nullptr) {
    // The lists are in page-number order, so the list index equals the page.
    const std::vector<int32_t>* lists[] = {&synthPageControls, &scopePageControls, &aboutPageControls};
    for (int list = 0; list < 3; ++list) {
      for (int32_t index : *lists[list]) {
        // Indices that no longer resolve to a control are skipped.
        if (igraphics::IControl* control = graphics->GetControl(index)) control->SetHidden(list != page);
      }
    }
  }
  IQfTabButton* tabs[] = {synthTabButton, scopeTabButton, aboutTabButton};
  for (int tab = 0; tab < 3; ++tab) {
    // The chosen tab's own value is left as it is, and tabs that are not built yet are skipped.
    if (tab == page || tabs[tab] == nullptr) continue;
    tabs[tab]->SetValue(0.0);
    tabs[tab]->MarkChanged(true);
  }
}

// Maps a page name to the graphics index of its tab, by exact, case-sensitive comparison with
// "synth", "scope" or "about". Returns -1 for a null name, when there is no graphics, for an
// unknown name or for a tab not built yet.
int SynthEditor::PageTab(const char* page) const {
  if (page == nullptr || graphics == nullptr) return -1;
  const char* names[] = {"synth", "scope", "about"};
  const IQfTabButton* tabs[] = {synthTabButton, scopeTabButton, aboutTabButton};
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(page, names[i]) == 0 && tabs[i] != nullptr) return graphics->IndexOf(tabs[i]);
  }
  return -1;
}
