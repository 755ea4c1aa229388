// CMDisplay's full-screen buffer: the whole grid as one bottom-up picture, so
// that a large grid is drawn with one blit. Screen row r is the band of lines
// from (rows - 1 - r) x frame height; a frame's line j is the band's line j.
#include <cstring>
#include <new>

#include "display/overhead/map_display.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"

int CMDisplay::SetFSBMode(int flag) {
  fsbMode_ = flag ? 1 : 0;
  if (fsbMode_ && !fsBuffer_) return CreateFSBuffer();
  return 1;
}

int CMDisplay::CreateFSBuffer() {
  if (fsBuffer_) return 1;
  if (frameWidth_ < 1 || frameHeight_ < 1 || bytesPerPixel_ < 1) return 0;
  // The view's cells times the frame size, checked wide against the one
  // dimension cap before the buffer is asked for.
  const int64_t width = int64_t{columns_} * frameWidth_, height = int64_t{rows_} * frameHeight_;
  if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension) {
    TDPrintLine("ERROR (CMDisplay::CreateFSBuffer): Buffer size %lld x %lld outside 1-%d", static_cast<long long>(width),
                static_cast<long long>(height), kMaxDimension);
    return 0;
  }
  std::unique_ptr<CBArray> buffer(new (std::nothrow) CBArray);
  if (!buffer || !buffer->Create(static_cast<int>(width), static_cast<int>(height), bytesPerPixel_)) return 0;
  buffer->Fill(0);
  fsBuffer_ = std::move(buffer);
  return 1;
}

int CMDisplay::RecreateFSBuffer() {
  fsBuffer_.reset();
  return fsbMode_ ? CreateFSBuffer() : 1;
}

int CMDisplay::RenderFSBuffer() {
  if (!fsbMode_) return 1;
  if (!fsBuffer_ || !HasScreenMaps()) return 0;
  int width, height, bytes;
  fsBuffer_->GetSize(&width, &height, &bytes);
  if (width != columns_ * frameWidth_ || height != rows_ * frameHeight_ || bytes != bytesPerPixel_) return 0;
  const size_t lineBytes = static_cast<size_t>(frameWidth_) * bytesPerPixel_;
  const size_t bufferLine = static_cast<size_t>(width) * bytesPerPixel_;
  unsigned char* pixels = fsBuffer_->GetBuffer();
  for (int row = 0; row < rows_; ++row) {
    size_t band = static_cast<size_t>(rows_ - 1 - row) * frameHeight_;
    for (int col = 0; col < columns_; ++col) {
      const unsigned char* frame = screenFrames_[Cell(col, row)];
      unsigned char* at = pixels + band * bufferLine + static_cast<size_t>(col) * lineBytes;
      for (int line = 0; line < frameHeight_; ++line, at += bufferLine) {
        if (frame)
          std::memcpy(at, frame + line * lineBytes, lineBytes);
        else
          std::memset(at, 0, lineBytes);
      }
    }
  }
  return 1;
}

int CMDisplay::DisplayFSBuffer() {
  if (!fsBuffer_) return 0;
  int width, height;
  fsBuffer_->GetSize(&width, &height, nullptr);
  return DisplayScaledBitmap(fsBuffer_->GetBuffer(), width, height, windowX_, windowY_, scale_, scale_);
}
