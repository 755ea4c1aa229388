// A plain PNG writer for screenshots: 8-bit RGB, stored (uncompressed)
// deflate blocks, so it needs no library and gives the same bytes every time.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/file_replace.h"
#include "platform/files.h"

namespace plat {
namespace {

uint32_t Crc(const unsigned char* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void PutBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutBig32(out, Crc(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

int WritePng(const char* path, const uint32_t* pixels, int width, int height) {
  if (!path || !pixels || width < 1 || height < 1) return 0;
  // Filled through a pointer and summed in blocks: a screenshot is about two
  // million bytes, and the e2e runs take dozens of them.
  const size_t rowBytes = static_cast<size_t>(width) * 3 + 1;
  std::string raw(static_cast<size_t>(height) * rowBytes, '\0');
  unsigned char* out = reinterpret_cast<unsigned char*>(raw.data());
  for (int y = 0; y < height; ++y) {
    *out++ = 0;  // no filter
    const uint32_t* row = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      *out++ = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
      *out++ = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
      *out++ = static_cast<unsigned char>(row[x] & 0xFF);
    }
  }
  // Adler-32, reduced every 5552 bytes: the most that cannot overflow 32 bits.
  uint32_t a = 1, b = 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  for (size_t at = 0; at < raw.size();) {
    size_t end = std::min(raw.size(), at + 5552);
    for (; at < end; ++at) {
      a += bytes[at];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  std::string zlib = "\x78\x01";
  zlib.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    size_t length = std::min<size_t>(65535, raw.size() - at);
    bool last = at + length >= raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib.append(raw, at, length);
    if (last) break;
  }
  PutBig32(zlib, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return path && path[0] && ReplaceFileWith(NativePath{path}, png) ? 1 : 0;
}

}  // namespace plat
