#pragma once

#include <cstdint>
#include <span>
#include <string>

// What became of a program-file request of the editor.
enum class ProgramFileResult {
  kDone,
  kFailed,      // the file could not be written or read in full; nothing changed on a load
  kFxpRefused,  // an FXP path, which this deliverable neither reads nor writes: nothing touched
};

// The plug-in's operations that the editor's controls call. The plug-in implements them; the
// controls know the plug-in only through this interface and the framework's IPlugBase, as the voice
// pool knows its owner through Quillfen::NotePoolOwner. All run on the editor thread.
class PluginOperations {
 public:
  // Page switches: shows the page's controls, hides the other pages' and clears the other tabs.
  virtual void ShowSynthPage() = 0;
  virtual void ShowScopePage() = 0;
  virtual void ShowAboutPage() = 0;

  virtual void SetScopeFrozen(bool frozen) = 0;
  virtual void ZoomScope(bool zoomIn, double steps) = 0;
  // target 0 tunes the ring modulator to factor times the last note; 1..3 re-syncs that LFO.
  virtual void SyncToTempo(int32_t target, double factor) = 0;
  // Lets the meter levels fall while no block feeds them.
  virtual void DecayMeters() = 0;
  // The value of parameter index in the plug-in's live record.
  virtual double LiveValue(int index) const = 0;
  // The names of parameter index's choices, in choice order, as the parameter table gives them (a
  // menu's popup entries), and the shorter names a menu paints; empty where the table has none.
  virtual std::span<const char* const> ChoiceNames(int index) const = 0;
  virtual std::span<const char* const> PaintedChoiceNames(int index) const = 0;
  // Whether the host runs audio blocks; requests are posted to the next block only then.
  virtual bool IsProcessing() const = 0;

  // The distortion type that the display distortion unit holds.
  virtual int32_t DisplayDistortionType() const = 0;
  // The effect chain's filter unit's type number of its first (which 0) or second (1) filter.
  virtual int32_t FilterUnitType(int32_t which) const = 0;

  // A distortion curve command (0..7): posted while processing, else carried out at once.
  virtual void RunCurveCommand(int32_t command) = 0;
  // The curve editor's drawing not yet applied goes into both distortion units under the mutex;
  // nothing when there is none. For paints while no blocks run.
  virtual void ApplyCurveDrawing() = 0;
  // A curve CSV file into both distortion units under the mutex; false, and nothing changed, when it
  // cannot be read or holds fewer than 512 finite values.
  virtual bool ImportCurveCsv(const std::string& path) = 0;
  // The display unit's current curve as a curve CSV file, for names holding ".csv" or ".CSV".
  virtual bool ExportCurveCsv(const std::string& path) = 0;
  // The two output peaks to 0: posted while processing, else at once.
  virtual void ResetPeaks() = 0;
  // The larger of the two output peaks since the last reset.
  virtual double MaxPeak() const = 0;

  // The program-file buttons: a save first keeps the file it overwrites as a time-stamped backup.
  virtual ProgramFileResult SaveProgramFileFromEditor(const std::string& path) = 0;
  virtual ProgramFileResult LoadProgramFileFromEditor(const std::string& path) = 0;

 protected:
  ~PluginOperations() = default;
};
