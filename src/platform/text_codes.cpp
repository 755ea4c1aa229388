// Single-byte text is Windows-1252; the systems around us speak Unicode.
#include "platform/backend.h"

namespace plat {
namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page has no character.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Returns 0 for the NUL byte and for the five unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, so
// a caller cannot tell these apart by the result.
uint32_t Cp1252ToUnicode(unsigned char ch) {
  if (ch >= 0x80 && ch < 0xA0) return kHighControls[ch - 0x80];
  return ch;
}

// Returns 0 when the code page has no such character, which includes U+0080 to U+009F; U+0000
// gives 0 as well.
unsigned char UnicodeToCp1252(uint32_t codepoint) {
  if (codepoint < 0x80 || (codepoint >= 0xA0 && codepoint < 0x100)) return static_cast<unsigned char>(codepoint);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] && kHighControls[i] == codepoint) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  for (unsigned char ch : text) {
    uint32_t c = Cp1252ToUnicode(ch);
    if (!c) c = '?';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes are enough, since the table holds 16-bit values: byte 0x80 becomes U+20AC and
      // is written E2 82 AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size() + (extra ? 0 : 1)) {
      out += '?';
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes.
    uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += extra + 1;
    unsigned char single = UnicodeToCp1252(c);
    out += static_cast<char>(single ? single : '?');
  }
  return out;
}

}  // namespace plat
