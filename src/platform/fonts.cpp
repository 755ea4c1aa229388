// Fonts for single-byte text in character cells. Face names are resolved with
// fontconfig; each of a font's 256 glyphs is rendered once with SDL_ttf, when
// it is first drawn, into a coverage map of one cell, so drawing is a blend
// and comes out the same on every run.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/colours.h"
#include "platform/files.h"
#include "platform/fonts.h"

namespace plat {
namespace {

// A font file's bytes, read once for every face opened from it: a face read
// through a file stream seeks and reads for each table and glyph.
// The largest font file read: the largest system fonts are a few tens of MB.
constexpr size_t kFontFileLimit = 256u << 20;

class FontFile {
 public:
  explicit FontFile(const std::string& path) {
    if (!ReadFileBytes(NativePath{path}, &bytes_, kFontFileLimit)) bytes_.clear();
  }

  // The face at a point size, or nullptr.
  TTF_Font* Open(int size) const {
    if (bytes_.empty()) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    return stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
  }

 private:
  std::string bytes_;
};

constexpr unsigned char kInk = 1, kBlank = 2;

struct CloseFace {
  void operator()(TTF_Font* face) const { TTF_CloseFont(face); }
};

struct Font {
  int cellWidth = 0, cellHeight = 0;
  int fixedPitch = 1;
  int aveWidth = 0, blankWidth = 0;
  // The face the glyphs are rendered from, kept open until all are.
  std::unique_ptr<TTF_Font, CloseFace> face;
  int solid = 0;  // ink or paper only, no shades between
  int top = 0;    // the face's first row in the cell
  std::vector<unsigned char> coverage;  // 256 cells of cellWidth x cellHeight
  // Per glyph: 0 until its coverage is made, then kInk or kBlank.
  std::vector<unsigned char> rendered;
  int leftToRender = 256;
  // The glyphs blended for the two ink and paper pairs drawn last, each made
  // on its first use: text is drawn in long runs of one pair, and colour
  // swaps go back and forth between two.
  struct Tint {
    COLORREF ink = 1u << 31, paper = 1u << 31;
    std::vector<uint32_t> pixels;  // 256 cells, as coverage
    std::vector<unsigned char> made;
    uint64_t used = 0;
  } tints[2];
};

// Declared before the fonts, whose faces read them, so they go after them.
std::map<std::string, std::unique_ptr<FontFile>> g_fontFiles;
std::map<FontId, std::unique_ptr<Font>> g_fonts;
std::map<int, FontId> g_stockFonts;
FontId g_nextFont = 1;
int g_ttfReady = 0;

// The cell height of the system's default font.
constexpr int kDefaultFontHeight = 16;

// The file of the face fontconfig matches for a family (monospace preferred).
std::string FindFontFile(const char* family, int bold, int monospace) {
  if (!FcInit()) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (monospace) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

int Advance(TTF_Font* font, uint32_t codepoint) {
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
  return advance;
}

const FontFile& FontFileAt(const std::string& path) {
  std::unique_ptr<FontFile>& file = g_fontFiles[path];
  if (!file) file = std::make_unique<FontFile>(path);
  return *file;
}

// Makes a face's font of cells; a cell of the given size is kept when
// cellWidth > 0 (the Fixedsys-like faces), else the face's own size. The
// glyphs are rendered as they are first drawn.
std::unique_ptr<Font> MakeFont(const std::string& file, int height, int cellWidth, int solid) {
  if (!g_ttfReady) {
    if (TTF_Init() != 0) return nullptr;
    g_ttfReady = 1;
  }
  const FontFile& bytes = FontFileAt(file);
  // The largest size whose line fits the cell.
  TTF_Font* face = nullptr;
  for (int size = height; size >= 4 && !face; --size) {
    TTF_Font* candidate = bytes.Open(size);
    if (!candidate) return nullptr;
    int fits = TTF_FontHeight(candidate) <= height &&
               (cellWidth <= 0 || Advance(candidate, 'M') <= cellWidth);
    if (fits)
      face = candidate;
    else
      TTF_CloseFont(candidate);
  }
  if (!face) return nullptr;
  auto font = std::make_unique<Font>();
  font->face.reset(face);
  TTF_SetFontHinting(face, TTF_HINTING_MONO);
  // The face says whether it is fixed pitch: hinting may leave a glyph or two
  // of a monospace face a pixel wider, which makes it no less monospace.
  font->fixedPitch = TTF_FontFaceIsFixedWidth(face) ? 1 : 0;
  int widest = 0;
  if (cellWidth <= 0) {
    for (int ch = 32; ch < 256; ++ch) {
      uint32_t codepoint = Cp1252ToUnicode(static_cast<unsigned char>(ch));
      if (!codepoint || !TTF_GlyphIsProvided32(face, codepoint)) continue;
      widest = std::max(widest, Advance(face, codepoint));
    }
  }
  font->cellHeight = height;
  font->cellWidth = cellWidth > 0 ? cellWidth : std::max(1, widest);
  font->blankWidth = cellWidth > 0 ? cellWidth : Advance(face, ' ');
  font->aveWidth = cellWidth > 0 ? cellWidth : Advance(face, 'x');
  if (cellWidth > 0) font->fixedPitch = 1;
  font->top = (height - TTF_FontHeight(face)) / 2;
  font->solid = solid;
  font->coverage.assign(static_cast<size_t>(256) * font->cellWidth * font->cellHeight, 0);
  font->rendered.assign(256, 0);
  return font;
}

// The coverage of one glyph, rendered on its first use; the face is closed
// once every glyph is made.
const unsigned char* Coverage(Font& font, unsigned char ch) {
  unsigned char* cell = font.coverage.data() + static_cast<size_t>(ch) * font.cellWidth * font.cellHeight;
  if (font.rendered[ch]) return cell;
  TTF_Font* face = font.face.get();
  uint32_t codepoint = ch < 33 ? 0 : Cp1252ToUnicode(ch);
  if (face && codepoint && TTF_GlyphIsProvided32(face, codepoint)) {
    SDL_Color white = {255, 255, 255, 255}, black = {0, 0, 0, 255};
    SDL_Surface* glyph = font.solid ? TTF_RenderGlyph32_Solid(face, codepoint, white)
                                    : TTF_RenderGlyph32_Shaded(face, codepoint, white, black);
    if (glyph) {
      int left = (font.cellWidth - glyph->w) / 2;
      SDL_LockSurface(glyph);
      for (int y = 0; y < glyph->h; ++y) {
        int cy = y + font.top;
        if (cy < 0 || cy >= font.cellHeight) continue;
        const unsigned char* row = static_cast<const unsigned char*>(glyph->pixels) + y * glyph->pitch;
        for (int x = 0; x < glyph->w; ++x) {
          int cx = x + left;
          if (cx < 0 || cx >= font.cellWidth) continue;
          // Solid glyphs use index 1 for ink; shaded ones 0..255 from background to ink.
          unsigned char value = font.solid ? (row[x] ? 255 : 0) : row[x];
          cell[cy * font.cellWidth + cx] = value;
        }
      }
      SDL_UnlockSurface(glyph);
      SDL_FreeSurface(glyph);
    }
  }
  const size_t cellSize = static_cast<size_t>(font.cellWidth) * font.cellHeight;
  font.rendered[ch] = std::all_of(cell, cell + cellSize, [](unsigned char value) { return value == 0; }) ? kBlank : kInk;
  if (--font.leftToRender == 0) font.face.reset();
  return cell;
}

FontId Keep(std::unique_ptr<Font> font) {
  if (!font) return 0;
  FontId id = g_nextFont++;
  g_fonts[id] = std::move(font);
  return id;
}

int IsFixedsys(const char* face) {
  return strcasecmp(face, "Fixedsys") == 0 || strcasecmp(face, "System") == 0 ||
         strcasecmp(face, "Terminal") == 0;
}

}  // namespace

FontId CreateFont(const char* face, int height, int weight) {
  // As the system's font creation: 0 or less asks for the default height.
  if (height < 1) height = kDefaultFontHeight;
  if (!face || height > 512) return 0;
  int bold = weight >= 600;
  if (IsFixedsys(face)) {
    // Fixedsys has 8 x 15 cells; a larger height scales the cell.
    int cellWidth = std::max(1, (height * 8 + 7) / 15);
    std::string file = FindFontFile("DejaVu Sans Mono", bold, 1);
    return file.empty() ? 0 : Keep(MakeFont(file, height, cellWidth, 1));
  }
  int monospace = strcasestr(face, "courier") || strcasestr(face, "mono") || strcasestr(face, "consol");
  std::string file = FindFontFile(face, bold, monospace);
  return file.empty() ? 0 : Keep(MakeFont(file, height, 0, 0));
}

FontId GetStockFont(int stockNumber) {
  int which = stockNumber == 11 ? 11 : 16;
  auto found = g_stockFonts.find(which);
  if (found != g_stockFonts.end()) return found->second;
  FontId font = which == 11 ? CreateFont("Courier", 13, 400) : CreateFont("Fixedsys", 15, 400);
  if (font) g_stockFonts[which] = font;
  return font;
}

void DeleteFont(FontId font) {
  for (const auto& [number, id] : g_stockFonts)
    if (id == font) return;  // stock fonts are never deleted
  g_fonts.erase(font);
}

int GetFontMetrics(FontId id, FontMetrics* out) {
  auto found = g_fonts.find(id);
  if (found == g_fonts.end() || !out) return 0;
  const Font& font = *found->second;
  out->height = font.cellHeight;
  out->maxCharWidth = font.cellWidth;
  out->aveCharWidth = font.aveWidth;
  out->blankWidth = font.blankWidth;
  out->fixedPitch = font.fixedPitch;
  return 1;
}

// The 256 blends of one ink and paper, kept for the pair drawn last (text is
// drawn in long runs of the same colours).
const uint32_t* BlendTable(COLORREF ink, COLORREF paper) {
  static uint32_t table[256];
  static COLORREF lastInk = 1u << 31, lastPaper = 1u << 31;
  if (ink != lastInk || paper != lastPaper) {
    for (int a = 0; a < 256; ++a) {
      uint32_t pixel = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        int i = static_cast<int>((ink >> shift) & 0xFF), p = static_cast<int>((paper >> shift) & 0xFF);
        // COLORREF holds red lowest; the framebuffer holds blue lowest.
        pixel |= static_cast<uint32_t>((i * a + p * (255 - a)) / 255) << (16 - shift);
      }
      table[a] = pixel;
    }
    lastInk = ink;
    lastPaper = paper;
  }
  return table;
}

namespace {

// The tint of the pair, made (empty) in the slot used longest ago when
// neither holds it.
Font::Tint& TintFor(Font& font, COLORREF ink, COLORREF paper) {
  static uint64_t clock = 0;
  Font::Tint* tint = nullptr;
  for (Font::Tint& held : font.tints)
    if (held.ink == ink && held.paper == paper) tint = &held;
  if (!tint) {
    tint = font.tints[0].used <= font.tints[1].used ? &font.tints[0] : &font.tints[1];
    tint->ink = ink;
    tint->paper = paper;
    tint->pixels.resize(font.coverage.size());
    tint->made.assign(256, 0);
  }
  tint->used = ++clock;
  return *tint;
}

// The blended pixels of one glyph cell.
const uint32_t* TintedGlyph(Font& font, Font::Tint& tint, unsigned char ch) {
  size_t cellSize = static_cast<size_t>(font.cellWidth) * font.cellHeight;
  uint32_t* cell = tint.pixels.data() + ch * cellSize;
  if (!tint.made[ch]) {
    const unsigned char* coverage = Coverage(font, ch);
    const uint32_t* blend = BlendTable(tint.ink, tint.paper);
    for (size_t i = 0; i < cellSize; ++i) cell[i] = blend[coverage[i]];
    tint.made[ch] = 1;
  }
  return cell;
}

}  // namespace

int DrawText(FontId id, int x, int y, const char* text, int count, COLORREF textColour,
             COLORREF backColour) {
  auto found = g_fonts.find(id);
  if (found == g_fonts.end() || !text || count < 0) return 0;
  Font& font = *found->second;
  int width = 0, height = 0;
  if (!FramebufferPixels(&width, &height)) return 0;
  Font::Tint& tint = TintFor(font, textColour & 0xFFFFFF, backColour & 0xFFFFFF);
  int top = std::max(0, y), bottom = std::min(height, y + font.cellHeight);
  if (top >= bottom) return 1;
  // Blank cells over pixels that hold only their paper colour change
  // nothing: the first screens are whole windows of them over a blank
  // picture, whose pages are then never touched, and a line of text is
  // mostly blanks over the paper of the line it replaces.
  const uint32_t paper = BlendTable(tint.ink, tint.paper)[0];
  int paperFrom = 0, paperTo = 0;
  UniformSpan(top, bottom, paper, &paperFrom, &paperTo);
  const int spanLeft = std::max(0, x);
  const int spanRight = static_cast<int>(std::min<int64_t>(width, x + int64_t{count} * font.cellWidth));
  int inkRight = spanLeft;  // right of the last cell with ink
  uint32_t* pixels = nullptr;
  for (int i = 0; i < count; ++i) {
    int left = x + i * font.cellWidth;
    int from = std::max(0, left), to = std::min(width, left + font.cellWidth);
    if (from >= to) continue;
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (!font.rendered[ch]) Coverage(font, ch);
    if (font.rendered[ch] == kBlank) {
      if (from >= paperFrom && to <= paperTo) continue;
    } else {
      inkRight = to;
    }
    if (!pixels) pixels = FramebufferArea(spanLeft, top, spanRight, bottom);
    const size_t span = static_cast<size_t>(to - from), glyphStride = static_cast<size_t>(font.cellWidth);
    const uint32_t* glyphRow = TintedGlyph(font, tint, ch) + static_cast<size_t>(top - y) * glyphStride + (from - left);
    uint32_t* target = pixels + static_cast<size_t>(top) * width + from;
    const uint32_t* const end = target + static_cast<size_t>(bottom - top) * width;
    // Stepped by pointers: the copy of a cell's row is the whole work, and
    // the stock cells are eight wide, a copy of known size is a few moves.
    if (span == 8) {
      for (; target != end; target += width, glyphRow += glyphStride)
        std::memcpy(target, glyphRow, 8 * sizeof(uint32_t));
    } else {
      for (; target != end; target += width, glyphRow += glyphStride) std::copy_n(glyphRow, span, target);
    }
  }
  // The blank cells after the last ink hold only paper.
  NoteUniform(inkRight, top, spanRight, bottom, paper);
  return 1;
}

void FontsShutdown() {
  g_fonts.clear();
  g_stockFonts.clear();
  g_fontFiles.clear();
  if (g_ttfReady) TTF_Quit();
  g_ttfReady = 0;
  FcFini();
}

}  // namespace plat
