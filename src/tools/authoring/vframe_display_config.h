// VFDisplay.cfg: what the vector frame display draws (its corridor depth,
// wall, centre and test frames, animation) and where (image size, drawing
// origin, window position, border). Every key is optional.
#pragma once

#include <cstdint>
#include <vector>

struct CVFDisplayConfig {
  int depth = 0;  // DIST: walls at 0 .. depth - 1, the centre wall at depth
  uint8_t showLeftWalls = 1, showRightWalls = 1, showCentreWall = 1;
  uint16_t testFrame = 0;  // 0 = none
  int testFirst = -1, testLast = -1;  // DIST: sets both to depth - 1
  uint16_t centreWall = 0;
  uint16_t leftWall = 0, leftWallLast = 0;    // the second drawn again at the last depth
  uint16_t rightWall = 0, rightWallLast = 0;
  std::vector<uint16_t> animationFrames;  // picture k shows frame k over the test depths
  int animationDelay = 1000;              // ms between pictures
  int originX = 1, originY = 1;           // ROFFSET:
  int width = 258, height = 128;          // SIZE:
  int windowX = 10, windowY = 30;         // POS:, in image pixels before scaling
  uint16_t border = 0;                    // a frame drawn at 0, 0 instead of the outline
};

// Reads the file into the config (its defaults stay for keys it lacks).
// 1 when read; 0 when it cannot be opened, or for an AFRAMES: count of 0,
// a frame ID missing from its list, or a BORDER: value that is no number.
int LoadVFDisplayConfig(const char* path, CVFDisplayConfig* config);
