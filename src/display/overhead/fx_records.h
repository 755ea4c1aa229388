// Small records of the visual effects: the parameters of the tile-overlay
// effects and the effect definitions of the circle effects. (The revert
// list's records are world/maps/revert_list.h.)
#pragma once

#include <cstdint>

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

// A colour by effect or line type, in the tables that map a type to its colour.
struct CFXTypeColour {
  uint16_t type;
  uint8_t red, green, blue;
};
