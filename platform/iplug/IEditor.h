#pragma once

namespace iplug {

class IPlugBase;

// The editor as the plug-in's framework base knows it. The framework base owns the editor once it
// is attached and deletes it in its own destructor; the editor library implements this base and
// never the reverse, so the framework base links no drawing code.
class IEditor {
 public:
  IEditor(IPlugBase* plug, int width, int height, int framesPerSecond)
      : plug_(plug), width_(width), height_(height), framesPerSecond_(framesPerSecond) {}
  virtual ~IEditor() = default;
  IEditor(const IEditor&) = delete;
  IEditor& operator=(const IEditor&) = delete;

  // Every control bound to parameter index takes the value (normalised when normalized is true).
  virtual void PushParameterToControls(int index, double value, bool normalized) = 0;
  // From now on no tick, paint or event reaches a control: the plug-in calls it before it tears down
  // the members that the controls point to.
  virtual void CloseToTicksAndEvents() = 0;

  IPlugBase* Plug() const { return plug_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FramesPerSecond() const { return framesPerSecond_; }

 private:
  IPlugBase* plug_;
  int width_;
  int height_;
  int framesPerSecond_;
};

}  // namespace iplug
