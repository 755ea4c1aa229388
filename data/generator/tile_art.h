// Tile art: frames drawn as text, one palette character per pixel.
//
//   frame <id> [on <ground id>]
//   <kFrameSize rows of kFrameSize characters>
//
//   frame <id> as <figure id> on <ground id>
//
// Comment and blank lines may stand between frames, not inside one. The
// overhead view draws an object's frame in place of its cell's, so a frame
// "on" a ground frame shows that ground wherever it leaves the ground
// character ('.') open. A frame "as" another is that frame's figure, drawn
// again on another ground: an object that stands on several grounds gets
// one frame for each without its picture drawn twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/palette.h"

namespace demo {

inline constexpr int kFrameSize = 32;   // the overhead frame set's cells
inline constexpr int kViewMapSize = 6;  // the view map's cells: 64 of them fit the map area

inline constexpr char kGroundCharacter = '.';

struct CFrameArt {
  uint16_t id = 0;
  uint16_t ground = 0;          // the frame it stands on; 0 for none
  uint16_t figure = 0;          // the frame whose figure it repeats; 0 when drawn here
  int line = 0;                 // of its frame line, for messages
  std::vector<uint8_t> pixels;  // kFrameSize x kFrameSize pixels, row by row, 4 bytes each
  std::vector<uint8_t> open;    // one a pixel: 1 where the ground shows
};

// Appends the file's frames. 1 / 0 with the reason in *error.
int ReadTileArt(const std::string& path, const CPalette& palette, std::vector<CFrameArt>* frames,
                std::string* error);
// Gives every "as" frame its figure's pixels, then paints every frame's open
// pixels with its ground frame's. 0 with the reason in *error for a figure
// or a ground that is not drawn here, or a ground that stands on another.
int PaintGrounds(const std::string& folder, std::vector<CFrameArt>* frames, std::string* error);
// The frame reduced to size x size pixels, each the mean of the block it covers.
std::vector<uint8_t> ShrinkFrame(const std::vector<uint8_t>& pixels, int from, int to);
// Writes size x size pixels (top row first) as an image-array file, whose
// pictures lie bottom row first. 1 / 0 with the reason in *error.
int SaveFrame(const std::vector<uint8_t>& pixels, int size, const std::string& path, std::string* error);

}  // namespace demo
