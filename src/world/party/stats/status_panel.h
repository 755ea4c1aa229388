// The status panel: the sidebar text display beside the map with the active
// character's hit points, food, experience and gold on rows 0 to 3, and the
// two lines the scenario chooses (SBFIELD 4 and 5: torches, wind or spell
// points). Each line is a 5-character label and a value from column 5; a
// value below its maximum is shown with text and background swapped.
#pragma once

#include <cstdint>

class CGame;
struct CGItem;

// Optional line kinds (SBFIELD) and the value kinds of UpdateStatusValue.
inline constexpr uint8_t kStatusHP = 1, kStatusFood = 2, kStatusExp = 3, kStatusGold = 4;
inline constexpr uint8_t kStatusVehicleHP = 5, kStatusTorches = 6, kStatusWind = 7, kStatusSP = 8;

// "%.4d" of the value, or "%.4dK" of its thousands above 99999, into a
// buffer of at least 12 characters.
void FormatStatusNumber(char* buffer, int size, int32_t value);

// Every line from row 0. 1, 0 without sidebar.
int DrawStatusPanel(CGame* game);
// One optional line after a line end; kind 8 sets the S.P.-shown bit.
int DrawStatusOptionalLine(CGame* game, uint8_t kind);
// The value at column 5 of a row: row 0 with the body's maximum hit points,
// row 1 with 100, others without maximum.
int DrawStatusValueAt(CGame* game, int row, int32_t value);
// One value redrawn in place. 1.
int UpdateStatusValue(CGame* game, uint8_t kind, int32_t value);
// Blanks the optional line of kind 6, 7 or 8; other kinds 0.
int ClearStatusLine(CGame* game, uint8_t kind);
// At the cursor's row, column 5: the number plainly, or highlighted below the maximum.
int DrawStatusNumber(CGame* game, int32_t value);
int DrawStatusFraction(CGame* game, int32_t value, int32_t maximum);
// After an item changed: currency, food and light sources update their line.
int UpdateStatusForItem(CGame* game, const CGItem* item);
// A step of the length in the party's facing; 0, 0 for another facing.
void GetFacingOffset(const CGame* game, int* dx, int* dy, int length);
