#pragma once

namespace iplug {

class IPlugBase;

// The editor as the framework layer sees it. This headless form owns no window and no controls
// yet, so handing a value to the controls of a parameter reaches nothing.
class IGraphics {
 public:
  IGraphics(IPlugBase* plug, int width, int height, int framesPerSecond)
      : plug_(plug), width_(width), height_(height), framesPerSecond_(framesPerSecond) {}
  virtual ~IGraphics() = default;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Every control bound to parameter index takes the value (normalised when normalized is true).
  virtual void PushParameterToControls(int index, double value, bool normalized) {
    (void)index;
    (void)value;
    (void)normalized;
  }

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
