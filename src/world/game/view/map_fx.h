// Short visual effects on the map views, each held for the length of its
// sound (or FXDELAY without one) and then taken away: an effect at one cell
// or at the party, the whole view in negative, an effect tile animated over
// one cell or the whole view, and effects over a circle of cells. None of
// them changes the map or the game; with the map display switched off they
// only play their sound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CGame;
struct CFXColour;
struct CScriptPos;

// DoCellFX patterns and fill kinds.
inline constexpr int kCellFXCircle = 1;
inline constexpr int kCellFXSolid = 3;
inline constexpr int kCellFXBorder = 4;
inline constexpr int kFillDefault = 0;  // the pattern's own kind
inline constexpr int kFillNone = 1;
inline constexpr int kFillFigure = 2;   // the cell's figure over the pattern
inline constexpr int kFillCutOut = 3;   // the cell's figure cut out in black

// The effect of a type at a map cell: 0 the sound alone; 2 a white disc with
// the figure cut out; 3-6 the figure on white, red, green, blue; 7 a white
// cell with the figure in black; 8 a white frame; any other type the whole
// view in negative. In the first-person view every type but 0 is the view's
// negative. 1 / 0.
int DoFX(CGame* game, uint16_t type, uint16_t sound, int column, int row);
int DoFXAtParty(CGame* game, uint16_t type, uint16_t sound);
// The first-person flash: nothing for sound 0, the sound alone while the map
// display is off, else the view's negative with the sound. 1 / 0.
int DoFPFX(CGame* game, uint16_t type, uint16_t sound);
// One cell worked by pattern and fill kind in the colour; a cell off the view
// or a display switched off plays the sound alone. 1 / 0.
int DoCellFX(CGame* game, int pattern, uint16_t sound, int column, int row, int kind, int red, int green,
             int blue);
int DoViewFX(CGame* game, int pattern, uint16_t sound);
int DoFPViewFX(CGame* game, uint16_t sound);
// The frames of an effect tile laid over one cell (or every cell), cycle by
// cycle: repeat cycles at least, and on while a given sound still plays, at
// most 99. 1 / 0 ("ERROR (TileOLFX)").
int TileOLFX(CGame* game, int column, int row, uint16_t tile, int repeat, uint16_t sound, const CScriptPos* params);
int TileOLFXMulti(CGame* game, uint16_t tile, int repeat, uint16_t sound, const CScriptPos* params);
// A tile (or a cell effect) over the rings 1 to radius around a centre, at
// most 255 cells: cells beyond a non-wrapping edge are passed, and from ring
// 2 on so are cells out of sight of the centre; the centre too when asked.
int FXCircleIterator(CGame* game, int column, int row, int radius, int withCentre, uint16_t tile, uint16_t sound);
int FXCircleIteratorEx(CGame* game, int column, int row, int radius, int withCentre, const CFXColour* definition);

// Plays a sound to its end while sound is on (mode 0). 1 / 0.
int PlayFXSound(CGame* game, uint16_t sound);

// A test seam: while a listener is set, each effect asked for, each sound
// played through PlayFXSound and each moment an effect is held on screen
// are told to it as a line ("FX 4 0 at 5 6", "SOUND 8", "HOLD"), in order.
using FXListener = std::function<void(const std::string& note)>;
void SetFXListener(FXListener listener);
void NoteFX(const std::string& note);
