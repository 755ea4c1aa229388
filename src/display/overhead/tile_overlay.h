// CTileOL: marks laid over cells of the overhead display (targeting boxes,
// projectile dashes, effect areas). A mark is a frame set of re-painted
// copies of the frames the cell's tile animates through, bound to the display
// as its tile-overlay rectangle, so it stays and animates while the display
// redraws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/maps/tile.h"
#include "framework/containers/array_set.h"

class CBArray;
class CMDisplay;

// The colour and frame of a mark; everything 0 (black) at construction.
struct CTileOLColour {
  uint8_t keep = 0;  // a mark of the same tile and type reuses its frames
  uint16_t frameId = 0;  // the frame laid over the tile by type 7
  uint8_t red = 0, green = 0, blue = 0;
  uint8_t autoContrast = 0;  // types 1 and 2: grey on frames that are white where the box goes
  uint8_t skipEmpty = 0;     // DrawAll: cells without a tile object stay unmarked
};

// The marks DrawCell and DrawAll make; scripts and the effect definitions
// give them as these numbers. Types 4 to 15 but 7 are plus signs in the
// colour of that colour code.
inline constexpr int kMarkBox = 1;
inline constexpr int kMarkCrossedBox = 2;  // a box with its diagonals
inline constexpr int kMarkCross = 3;       // a small plus in the mark's colour
inline constexpr int kMarkTileFrame = 7;   // the marker frame laid over the cell's tile
inline constexpr int kMarkDash = 23;
inline constexpr int kMarkVerticalDash = 24;
inline constexpr int kMarkCrossAll = 25;  // DrawAll: a white plus on every cell

class CTileOL {
 public:
  CTileOL() = default;
  ~CTileOL();
  CTileOL(const CTileOL&) = delete;
  CTileOL& operator=(const CTileOL&) = delete;

  int Init(CMDisplay* display);
  // Marks one screen cell, replacing the previous mark. 1 / 0.
  int DrawCell(int col, int row, int type, const CTileOLColour* spec);
  // Marks every cell (types 7 and 25); capacity 0 counts the frames needed.
  int DrawAll(int type, int capacity, const CTileOLColour* spec);
  // Takes the marks off and redraws; Init is needed again afterwards.
  int Remove();

 private:
  int PaintFrame(CBArray* work, int type, const CTileOLColour* spec, const unsigned char* colour) const;
  int CopyTileFrame(const CTile& tile, int index, CBArray* work, uint16_t* frameId) const;
  int Bind(CTile* const* tiles, int x1, int y1, int x2, int y2, std::unique_ptr<CBArraySet> frames);

  CTile* current_ = nullptr;  // also the one-element tile array of a single-cell mark
  std::unique_ptr<CBArraySet> frames_;
  std::unique_ptr<CTile> defaultTile_;
  const CTile* lastTile_ = nullptr;
  int lastType_ = 0;
  CMDisplay* display_ = nullptr;
  std::vector<CTile*> tileArray_;
};

// The frames a mark of every cell needs: the frame counts of the distinct
// tile objects shown, plus 1 for all empty cells together; 0 without a frame set.
int CountDisplayFrames(const CMDisplay* display);
