/*
 * Draws 32-bit image arrays in the window through DisplayScaledBitmap, either directly or from a
 * position, scale and pixel pointer kept between calls. Attach borrows the image's buffer without
 * copying it, so the image must outlive its use here and be attached again if its buffer is
 * replaced.
 */
#include "display/maps/screen_image.h"

#include "framework/app_shell.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"

namespace {

// The window blits 32-bit pixels; an image of another depth would be over-read.
int HasPicturePixels(const CBArray& image, const char* caller) {
  int bytes = 0;
  image.GetSize(nullptr, nullptr, &bytes);
  if (bytes == kPictureBytesPerPixel) return 1;
  TDPrintLine("ERROR (%s): The image has %d bytes per pixel, not %d", caller, bytes, kPictureBytesPerPixel);
  return 0;
}

}  // namespace

int CScreenImage::SetPos(int x, int y, int scale) {
  windowX_ = x;
  windowY_ = y;
  scale_ = scale;
  return 1;
}

int CScreenImage::SetScaledPos(int x, int y) {
  // Uses the scale of the last SetPos, which must come first because the scale starts at 0: at
  // scale 3, x 10 becomes window x 30.
  windowX_ = x * scale_;
  windowY_ = y * scale_;
  return 1;
}

int CScreenImage::Attach(const CBArray* image) {
  image_ = image;
  // Cleared before the checks, so a null or refused image never leaves the previous image's pixels
  // attached.
  pixels_ = nullptr;
  width_ = height_ = bytesPerPixel_ = 0;
  if (!image) return 0;
  image->GetSize(&width_, &height_, &bytesPerPixel_);
  if (!image->GetBuffer() || !HasPicturePixels(*image, "CScreenImage::Attach")) return 0;
  pixels_ = image->GetBuffer();
  return 1;
}

int CScreenImage::Display() const {
  return DisplayScaledBitmap(pixels_, width_, height_, windowX_, windowY_, scale_, scale_);
}

int DisplayBArray(const CBArray* image, int x, int y, int scale) {
  if (!image || !image->GetBuffer() || !HasPicturePixels(*image, "DisplayBArray")) return 0;
  int width, height;
  image->GetSize(&width, &height, nullptr);
  return DisplayScaledBitmap(image->GetBuffer(), width, height, x, y, scale, scale);
}
