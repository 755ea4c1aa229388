// Text display: font presets and the search for a usable fixed-pitch font.
#include "framework/text/text_display.h"

#include "platform/fonts.h"
#include "platform/window_events.h"

namespace {

struct FontPreset {
  unsigned char stockFontNumber;
  const char* faceName;
  unsigned char height;
  uint16_t weight;
  unsigned char flags;
};

constexpr unsigned char kSystemFixedFont = 16;
constexpr unsigned char kAnsiFixedFont = 11;
// After this many fallbacks the font is taken whatever its pitch.
constexpr int kMaxFontFallbacks = 8;

// Fallback order, best first. The last row repeats the first face but accepts any pitch, so a
// search that gets there ends with it, provided it can be measured.
const FontPreset kFontPresets[] = {
    {kSystemFixedFont, "Fixedsys", 15, 0, 0},
    {0, "Courier New", 15, 700, kFontFlagBlankWidth},
    {kAnsiFixedFont, "Courier", 13, 700, kFontFlagBlankWidth},
    {kSystemFixedFont, "Fixedsys", 15, 0, kFontFlagProportional},
};

// A stock font has one fixed size and weight, so scaling or a weight request needs a created font.
// The Courier row has stock number 11 but weight 700, so it is created by name.
int UsesStockFont(const CFontDesc& description, int sizeFactor) {
  return description.stockFontNumber && sizeFactor == 1 && description.weight == 0;
}

}  // namespace

void DeleteFontDesc(CFontDesc* description) { delete description; }

// Overwrites the whole description; a preset outside 1 to 4, such as 0 or 5, gives preset 1.
void CTextDisplay::GetFontPreset(CFontDesc* description, int preset) {
  if (!description) return;
  if (preset < 1 || preset > 4) preset = 1;
  const FontPreset& chosen = kFontPresets[preset - 1];
  description->stockFontNumber = chosen.stockFontNumber;
  description->faceName = chosen.faceName;
  description->height = chosen.height;
  description->weight = chosen.weight;
  description->flags = chosen.flags;
}

// Rewrites the caller's description on fallback, so on success it describes the font in use.
int CTextDisplay::SetFont(CFontDesc* description, int sizeFactor, int* fallbackCount) {
  int fallbacks = 0;
  if (fallbackCount) *fallbackCount = 0;
  if (!description || !window_ || !plat::IsWindow(window_)) return 0;
  if (sizeFactor == 0) sizeFactor = 1;
  if (description->faceName.empty() && !description->stockFontNumber) {
    GetFontPreset(description, 1);
    // Preset 1 already counts as a fallback, so if it is rejected the loop goes on to preset 2
    // instead of trying it again.
    fallbacks = 1;
  }
  int stock = UsesStockFont(*description, sizeFactor);
  for (;;) {
    // Only created fonts are owned and deleted here; a stock font is remembered by number alone.
    if (createdFont_) plat::DeleteFont(createdFont_);
    createdFont_ = 0;
    plat::FontId font = 0;
    if (stock) {
      stockFontNumber_ = description->stockFontNumber;
      font = plat::GetStockFont(stockFontNumber_);
    } else {
      stockFontNumber_ = 0;
      createdFont_ = plat::CreateFont(description->faceName.c_str(), description->height * sizeFactor,
                                      description->weight);
      font = createdFont_;
    }
    plat::FontMetrics metrics;
    // Only a wrong pitch leads to a fallback. A font that cannot be obtained or measured ends the
    // search, with the earlier created font already gone.
    if (!font || !plat::GetFontMetrics(font, &metrics)) {
      if (fallbackCount) *fallbackCount = fallbacks;
      return 0;
    }
    charHeight_ = static_cast<int16_t>(metrics.height);
    charWidth_ = static_cast<int16_t>(metrics.maxCharWidth);
    if ((description->flags & kFontFlagBlankWidth) && metrics.blankWidth)
      charWidth_ = static_cast<int16_t>(metrics.blankWidth);
    if ((description->flags & kFontFlagProportional) || metrics.fixedPitch || fallbacks > kMaxFontFallbacks) break;
    ++fallbacks;
    GetFontPreset(description, fallbacks);
    // The new preset may change the kind of font: at factor 1, preset 1 is stock while preset 2 is
    // created.
    stock = UsesStockFont(*description, sizeFactor);
  }
  if (fallbackCount) *fallbackCount = fallbacks;
  return 1;
}

int CTextDisplay::SetFontFromDesc(const CFontDesc* description, int sizeFactor, int* fallbackCount) {
  if (!description) return 0;
  // SetFont may replace the request with a preset, so it works on a copy.
  CFontDesc copy = *description;
  return SetFont(&copy, sizeFactor, fallbackCount);
}

int CTextDisplay::SetFontPreset(int preset, int sizeFactor) {
  CFontDesc description;
  GetFontPreset(&description, preset);
  return SetFont(&description, sizeFactor, nullptr);
}

int CTextDisplay::SetDefaultFont(int sizeFactor, int* fallbackCount) {
  // The empty description makes SetFont start at preset 1, so a successful call reports at least
  // one fallback.
  CFontDesc description;
  return SetFont(&description, sizeFactor, fallbackCount);
}
