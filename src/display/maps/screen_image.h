// CScreenImage: one picture (a 32-bit image array) shown at a window position
// and integer pixel scale; DisplayBArray draws any image array the same way.
#pragma once

class CBArray;

class CScreenImage {
 public:
  int SetPos(int x, int y, int scale);
  // The position in unscaled pixels: window x = x x scale.
  int SetScaledPos(int x, int y);
  // 1 when the image has 32-bit pixels (another depth is refused with a
  // message); the size fields follow the image either way.
  int Attach(const CBArray* image);
  const CBArray* GetImage() const { return image_; }
  int Display() const;

 private:
  const CBArray* image_ = nullptr;
  const unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
  int windowX_ = 0, windowY_ = 0;
  int scale_ = 0;
};

// 0 without pixels, or with a message for pixels that are not 32-bit.
int DisplayBArray(const CBArray* image, int x, int y, int scale);
