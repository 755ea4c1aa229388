// Small records of the visual effects and of the tile-change revert list.
#pragma once

#include <cstdint>

class CBArraySet;
class CTileSet;
class CVPIList;
class CVPList;

// Options of the script command TileFX.
struct CTileFXOptions {
  int16_t soundId = -1;  // -1 = none
  uint8_t red = 0, green = 0, blue = 0;
  uint8_t flag = 0;
};

// The parameter record of the tile-overlay effects.
struct CScriptPos {
  int16_t frameDelay = -1;  // -1 = the default delay, 0 = no wait between frames
  uint8_t red = 0, green = 0, blue = 0;  // the colour transparent in the effect tile's frames
  uint8_t skipEmpty = 0;
};

// An effect definition of the circle effects: kind 1 is a cell effect drawn
// by CCellFX, anything else a tile shown in each cell.
struct CFXColour {
  uint8_t kind = 0;
  uint8_t mode = 0;  // the CCellFX mode 1-8
  uint8_t red = 255, green = 255, blue = 255;
  uint16_t tileOrFrame = 0;
  uint16_t soundId = 0;
  uint8_t finishingPass = 0;
};

// One undo entry of the tile-change revert list.
struct CTCRevEntry {
  uint8_t kind = 0;  // 1 frame, 2 tile, 3 sound, 4 creature def, 5 NPC def, 6 vector frame, 7 vector tile
  uint16_t id = 0;
  uint8_t revertType = 0;  // 1 delete the object, 2 put the kept object back
  void* kept = nullptr;    // owned by the entry, of the kind's own type
};

// The sets the revert list works on (none owned; null = absent).
struct CTCRevParams {
  CTileSet* tileSet = nullptr;
  CBArraySet* frameSet = nullptr;
  CVPIList* soundSet = nullptr;
  CVPList* creatureDefs = nullptr;
  CVPList* npcDefs = nullptr;
  CVPIList* vectorFrameSet = nullptr;
  CVPIList* vectorTileSet = nullptr;
};
