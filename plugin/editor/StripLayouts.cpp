// The program strip and the information strip of the synth page.
#include "plugin/editor/SectionLayout.h"

namespace {

using namespace layout;
using K = ControlKind;
using S = StyleRef;

// Every button image is loaded with two frames, which the on/off file names suggest are the off
// and on states.
constexpr LayoutImage kButtonImage(int id, const char* file) { return {id, file, 2}; }

// Rows are created in this order, so later rows paint above earlier ones. The preset menu at
// 664,555 sits inside the display image at 664,551, which puts the menu text over that display.
// The trailing 0 and 1 tell the two file selectors apart.
constexpr ControlRow kProgramStripRows[] = {
    Image(664, 551, {2012, "displays/preset_display_185x20.png", 1}),
    Action(K::kPresetSwitch, 647, 551, kPreviousButton, kBackward),
    Action(K::kPresetSwitch, 846, 551, kNextButton, kForward),
    Action(K::kRestorePresetButton, 868, 551, kRestoreButton),
    Action(K::kFileSelector, 916, 551, kButtonImage(1019, "buttons/load_on_off_48x40.png"), 0)
        .Tip("Program Load Button"),
    Action(K::kFileSelector, 964, 551, kButtonImage(1030, "buttons/save_on_off_48x40.png"), 1)
        .Tip("Program Save Button"),
    Menu(K::kPresetMenu, 664, 555, 182, 16, 0, S::kCaption).Tip("Factory Preset Selection"),
    Action(K::kPlayButton, 1012, 551, kButtonImage(1023, "buttons/play_on_off_48x40.png"))
        .Kept(Keep::kPlayButton),
};

// The host-info and max-level texts are kept for later marking. The max-level text starts with the
// value it shows before any level has been measured.
constexpr ControlRow kInfoStripRows[] = {
    Image(200, 735, {2013, "displays/info_display.png", 1}),
    Boxed(K::kHostInfoText, 220, 759, 480, 16, S::kInfo0).Kept(Keep::kHostInfoText),
    Boxed(K::kMaxLevelText, 804, 759, 220, 16, S::kInfo1)
        .Saying("MAXIMUM AUDIO LEVEL: -oo dB")
        .Kept(Keep::kMaxLevelText),
    Action(K::kResetButton, 742, 756, kButtonImage(1028, "buttons/reset_on_off_48x40.png"))
        .Tip("Reset Max Signal Level"),
};

}  // namespace

// Both tables wrap the row arrays above. SynthEditor's strip builders pass them to
// AddSectionControls.
const SectionTable kProgramStripLayout{kProgramStripRows};
const SectionTable kInfoStripLayout{kInfoStripRows};
