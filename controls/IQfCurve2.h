#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/PluginOperations.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/PopupMenuModel.h"

// The distortion curve's drawing surface (and, smaller, its signal preview): shows the distortion
// unit's and the dynamic shaper's arrays, one bright in front of the other dim, takes a drawing with
// the left button into one point per pixel column and opens the curve menu on a right click. The
// audio block sees only the points, the changed flag and the display mode.
class IQfCurve2 : public igraphics::IControl {
 public:
  // The curve menu's entries, separator included.
  enum MenuEntry {
    kRestoreCurve = 0,
    kSmoothCurve = 1,
    kAddNoise = 2,
    kSmoothZeroCrossing = 3,
    kResetLinear = 4,
    kSeparator = 5,
    kImportCsv = 6,
    kExportCsv = 7,
  };

  // The curve files' type in the file dialog.
  static constexpr const char* kCurveFileTypes = "csv";

  // points start as a straight line from +1 at the left edge down towards -1.
  IQfCurve2(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
            const double* curveA, const double* curveB, int32_t count);

  // Applies a drawing not yet applied while no blocks run, then draws the array behind dim and the
  // one in front bright.
  bool Paint(igraphics::IGraphics* graphics) override;
  // Right button: the curve menu. Otherwise the distortion curve comes to the front and the left
  // button writes the point under the mouse.
  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;
  // With the left button inside the columns: the point, its neighbours blended and, for a fast
  // stroke, the columns passed over.
  void MouseDrag(int x, int y, int dX, int dY, const igraphics::MouseModifiers* mod) override;
  // The curve menu's answer: runs the chosen entry.
  void PopupMenuClosed(igraphics::PopupMenuModel* chosen) override;

  // The curve command that a menu entry runs, or -1 for the separator and the file entries.
  static int32_t CommandOfEntry(int entry);
  // Runs menu entry (as chosen from the popup); an entry outside the menu is refused.
  void RunMenuEntry(int entry);
  const igraphics::PopupMenuModel& Menu() const { return menu; }

  const bool clamp = true;  // arrays are drawn limited to -1..1
  double width;
  double amplitude;
  double centre;
  const double* curveA;                 // the distortion unit's array
  const double* curveB;                 // the dynamic shaper's array of the same kind
  std::atomic<int32_t> displayMode{0};  // 0 the distortion curve in front, 1 the shaper's
  int32_t count;
  // One point per pixel column, -1 at the top edge to +1 at the bottom edge: the curve's values
  // appear with their sign inverted.
  std::vector<double> points;
  std::atomic<bool> changed{false};          // set when a gesture wrote a point, cleared once applied
  std::string csvFolder;                     // the folder of the last CSV dialog
  igraphics::IControl* companion = nullptr;  // repainted with this control

 private:
  // Writes v into column j; false when j is no column.
  bool WritePoint(int j, double v);
  // The value of row y: -1 at the top edge, +1 at the bottom edge, not limited.
  double ValueAt(int y) const;
  void MarkWithCompanion();
  void ChooseCsv(bool save);

  PluginOperations* plugin;
  igraphics::PopupMenuModel menu;
};
