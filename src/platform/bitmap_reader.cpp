// Windows bitmap files through SDL's own reader, converted to the program's
// 32-bit pixels. The path is mapped like every other file name.
#include <SDL.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/bitmap_reader.h"
#include "platform/files.h"

namespace plat {
namespace {

// No bitmap coding packs more than this many pixels into one byte of the
// file (run-length codes give up to 255 pixels for two bytes).
constexpr int64_t kMostPixelsPerByte = 128;

int64_t ReadLittle(const unsigned char* bytes, int count) {
  int64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The file header and the old core header; the newer headers go on to the
// coding field.
constexpr long kCoreHeaderEnd = 26;
constexpr long kCodingEnd = 34;
// The codings of bitmaps the reader knows: plain, run-length in 8 and 4
// bits, and plain with colour masks. Any other (a PNG or JPEG stream among
// them) is no bitmap to decode as pixels.
constexpr int64_t kLastKnownCoding = 3;

// The header must describe a bitmap the reader knows, of a size the file
// can hold, checked before SDL makes a picture of it: a short file that
// claims a huge picture is refused without gigabytes being asked for.
int HeaderFits(FILE* file, long fileSize) {
  unsigned char header[kCodingEnd];
  if (fileSize < kCoreHeaderEnd) return 0;
  const size_t length = static_cast<size_t>(fileSize < kCodingEnd ? kCoreHeaderEnd : kCodingEnd);
  if (fread(header, 1, length, file) != length || fseek(file, 0, SEEK_SET) != 0) return 0;
  int64_t width = 0, height = 0;
  if (ReadLittle(header + 14, 4) == 12) {  // the old core header: 16-bit sizes, no coding field
    width = static_cast<int16_t>(ReadLittle(header + 18, 2));
    height = static_cast<int16_t>(ReadLittle(header + 20, 2));
  } else {
    if (length < static_cast<size_t>(kCodingEnd) || ReadLittle(header + 30, 4) > kLastKnownCoding) return 0;
    width = static_cast<int32_t>(ReadLittle(header + 18, 4));
    height = static_cast<int32_t>(ReadLittle(header + 22, 4));
  }
  if (width < 0) width = -width;
  if (height < 0) height = -height;  // a top-down bitmap
  if (width == 0 || height == 0 || width > INT_MAX / 4 || height > INT_MAX / 4) return 0;
  return width * height <= static_cast<int64_t>(fileSize) * kMostPixelsPerByte && width * height * 4 <= INT_MAX;
}

}  // namespace

int LoadBitmapPixels(const char* path, int* width, int* height, std::vector<unsigned char>* pixels) {
  if (!path || !width || !height || !pixels) return 0;
  pixels->clear();
  FILE* file = OpenFile(path, "rb");
  if (!file) return 0;
  if (!HeaderFits(file, FileSize(path))) {
    fclose(file);
    return 0;
  }
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);  // closes the file
  if (!stream) {
    fclose(file);
    return 0;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(SDL_LoadBMP_RW(stream, 1), SDL_FreeSurface);
  if (!loaded) return 0;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> converted(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_BGRA32, 0), SDL_FreeSurface);
  if (!converted || converted->w <= 0 || converted->h <= 0) return 0;
  const size_t w = static_cast<size_t>(converted->w), h = static_cast<size_t>(converted->h);
  size_t rowBytes = 0, total = 0;
  if (__builtin_mul_overflow(w, size_t{4}, &rowBytes) || __builtin_mul_overflow(rowBytes, h, &total) ||
      total > static_cast<size_t>(INT_MAX) || converted->pitch < 0 ||
      static_cast<size_t>(converted->pitch) < rowBytes)
    return 0;
  pixels->resize(total);
  if (SDL_LockSurface(converted.get()) != 0) {
    pixels->clear();
    return 0;
  }
  const auto* source = static_cast<const unsigned char*>(converted->pixels);
  for (size_t row = 0; row < h; ++row) {
    // SDL's rows run top-down; the program's pictures bottom-up.
    unsigned char* out = pixels->data() + (h - 1 - row) * rowBytes;
    std::memcpy(out, source + row * static_cast<size_t>(converted->pitch), rowBytes);
    for (size_t x = 0; x < w; ++x) out[x * 4 + 3] = 0;
  }
  SDL_UnlockSurface(converted.get());
  *width = converted->w;
  *height = converted->h;
  return 1;
}

}  // namespace plat
