/*
 * The editor side of the curve drawing. Mouse events write into points and set changed, while
 * Paint hands a pending drawing to the plug-in only when no block is processing, then clears the
 * flag. A right click shows the curve menu, whose answer returns through PopupMenuClosed to
 * RunMenuEntry: the first five entries become plug-in curve commands, and the last two open the
 * CSV dialog. Every change also repaints the companion control.
 */
#include "controls/IQfCurve2.h"

#include "controls/CurvePolyline.h"
#include "controls/FileMessages.h"
#include "engine/effects/DistortionType.h"
#include "platform/igraphics/IGraphics.h"

namespace {

// A dragged point's pull on its two neighbours, and what they keep of their own value.
constexpr double kDragPull = 0.7;
constexpr double kDragKeep = 0.3;

// The curve commands of the menu's first five entries, by their texts.
constexpr int32_t kEntryCommands[] = {Quillfen::kCurveCommandRestore, Quillfen::kCurveCommandSmooth,
                                      Quillfen::kCurveCommandAddNoise, Quillfen::kCurveCommandTaperCentre,
                                      Quillfen::kCurveCommandResetLinear};

}  // namespace

IQfCurve2::IQfCurve2(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                     const double* curveA, const double* curveB, int32_t count)
    : igraphics::IControl(plug, rect, -1, igraphics::DrawBlend(igraphics::DrawBlend::kBlendNone, 1.0f)),
      width(rect.W()),
      amplitude(rect.H() / 2),
      centre(rect.H() / 2),
      curveA(curveA),
      curveB(curveB),
      count(count),
      plugin(plugin),
      menu(igraphics::PopupMenuModel::kNoNumbers) {
  // A rectangle of zero or negative width gets no columns, so every write is refused.
  const int columns = rect.W() > 0 ? rect.W() : 0;
  points.resize(static_cast<size_t>(columns));
  // With width 200, column 0 is 1.0, column 100 is 0.0 and column 199 is -0.99; the line never
  // quite reaches -1.
  for (int i = 0; i < columns; ++i) points[static_cast<size_t>(i)] = 1.0 - 2.0 * i / width;
  menu.AddItem("Restore Curve");
  menu.AddItem("Smooth Curve");
  menu.AddItem("Add Noise");
  menu.AddItem("Smooth Zero-Crossing");
  menu.AddItem("Reset (Restore Linear)");
  menu.AppendSeparator();
  menu.AddItem("Import Curve from CSV");
  menu.AddItem("Export Curve to CSV");
}

bool IQfCurve2::Paint(igraphics::IGraphics* graphics) {
  // While a block is processing, the drawing stays pending with the flag still set, and a later
  // paint applies it; the acquire load pairs with the release stores in the mouse handlers, so the
  // written points are visible here.
  if (plugin != nullptr && changed.load(std::memory_order_acquire) && !plugin->IsProcessing()) {
    plugin->ApplyCurveDrawing();
    changed.store(false, std::memory_order_release);
  }
  const CurveGeometry geometry{rect_, width, amplitude, centre};
  // The back array is drawn first, so the front array's bright lines lie over it.
  const bool shaperInFront = displayMode.load(std::memory_order_relaxed) == 1;
  DrawCurvePolyline(graphics, geometry, shaperInFront ? curveA : curveB, count, CurveShade::kDim);
  DrawCurvePolyline(graphics, geometry, shaperInFront ? curveB : curveA, count, CurveShade::kBright);
  return true;
}

double IQfCurve2::ValueAt(int y) const {
  // For top 10 and bottom 110, y = 35 gives 25 / 100 = 0.25, less 0.5 is -0.25, times 2 is -0.5;
  // rows outside the rectangle give values beyond -1..1.
  return (static_cast<double>(y - rect_.top) / (rect_.bottom - rect_.top) - 0.5) * 2.0;
}

bool IQfCurve2::WritePoint(int j, double v) {
  if (j < 0 || j >= static_cast<int>(points.size())) return false;
  points[static_cast<size_t>(j)] = v;
  return true;
}

void IQfCurve2::MarkWithCompanion() {
  MarkChanged(true);
  if (companion != nullptr) companion->MarkChanged(true);
}

void IQfCurve2::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  if (mod != nullptr && mod->right) {
    if (graphics_ == nullptr) return;
    graphics_->ShowPopupMenu(menu, rect_, this);
    return;
  }
  // Any press that is not a right click brings the distortion curve to the front, even without the
  // left button.
  displayMode.store(0, std::memory_order_relaxed);
  // Only a written point counts as a drawing: applying an unchanged drawing would still smooth a
  // detailed curve through the columns' interpolation.
  if (mod != nullptr && mod->left && WritePoint(x - rect_.left, ValueAt(y)))
    changed.store(true, std::memory_order_release);
  MarkWithCompanion();
}

void IQfCurve2::MouseDrag(int x, int y, int dX, int dY, const igraphics::MouseModifiers* mod) {
  (void)dY;
  const int j = x - rect_.left;
  const int n = static_cast<int>(points.size());
  // A drag outside the columns writes nothing but still repaints.
  if (mod != nullptr && mod->left && j >= 0 && j < n) {
    const double v = ValueAt(y);
    points[static_cast<size_t>(j)] = v;
    if (j > 0) {
      double& left = points[static_cast<size_t>(j - 1)];
      // With v = 0.5 and an old left neighbour of -1, the neighbour becomes 0.35 - 0.3 = 0.05.
      left = kDragPull * v + kDragKeep * left;
    }
    if (j + 1 < n) {
      double& right = points[static_cast<size_t>(j + 1)];
      right = kDragKeep * right + kDragPull * v;
    }
    // A fast stroke fills the columns it passed over ahead of the pointer; the next event writes
    // from its own column on.
    if (dX > 1) {
      // With j = 50 and dX = 4, columns 51..54 take v, overwriting the blended right neighbour;
      // the fill stops at the last column.
      for (int c = j + 1; c <= j + dX && c < n; ++c) points[static_cast<size_t>(c)] = v;
    } else if (dX < -1) {
      for (int c = j - 1; c >= j + dX && c >= 0; --c) points[static_cast<size_t>(c)] = v;
    }
    changed.store(true, std::memory_order_release);
  }
  MarkWithCompanion();
}

void IQfCurve2::PopupMenuClosed(igraphics::PopupMenuModel* chosen) {
  // A popup closed without a choice passes its index on, and RunMenuEntry refuses it.
  if (chosen != nullptr) RunMenuEntry(chosen->GetChosenItemIdx());
}

int32_t IQfCurve2::CommandOfEntry(int entry) {
  // The separator (5), the file entries (6, 7) and negative indexes all fall outside 0..4 and give
  // -1.
  return entry >= kRestoreCurve && entry <= kResetLinear ? kEntryCommands[entry] : -1;
}

void IQfCurve2::RunMenuEntry(int entry) {
  if (plugin == nullptr) return;
  const int32_t command = CommandOfEntry(entry);
  if (command >= 0) {
    plugin->RunCurveCommand(command);
  } else if (entry == kImportCsv) {
    ChooseCsv(false);
  } else if (entry == kExportCsv) {
    ChooseCsv(true);
  } else {
    // The separator and unknown indexes return without repainting.
    return;
  }
  MarkWithCompanion();
}

// Import and export share the dialog, the remembered folder and the refusal of names without
// ".csv"; only the title, the action and what the chosen file is used for differ.
void IQfCurve2::ChooseCsv(bool save) {
  if (graphics_ == nullptr) return;
  igraphics::FileRequest request;
  request.action = save ? igraphics::FileRequest::kSave : igraphics::FileRequest::kOpen;
  request.title = save ? "Export curve" : "Import curve";
  request.folder = csvFolder;
  request.extensions = kCurveFileTypes;
  graphics_->ChooseFile(request, [this, save](const std::string& path) {
    // An empty path, as from a cancelled dialog, returns no message and leaves the folder
    // unchanged.
    if (path.empty()) return std::string();
    // The folder is remembered even when the name is then refused.
    csvFolder = igraphics::FolderOfPath(path);
    if (path.find(".csv") == std::string::npos && path.find(".CSV") == std::string::npos)
      return CurveNameRefusal(path);
    if (save) return plugin->ExportCurveCsv(path) ? std::string() : CurveFileFailure(true, path);
    // Only a successful import repaints, since only it changes the arrays.
    if (!plugin->ImportCurveCsv(path)) return CurveFileFailure(false, path);
    MarkWithCompanion();
    return std::string();
  });
}
