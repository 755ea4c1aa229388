// The two small prompts the party commands share: an amount and a direction.
#pragma once

// Reads a line: empty gives 0 and stores nothing; "A" (either case) stores
// the maximum; anything else stores its number. 1.
int InputAmount(int* amount, int maximum);

// Directions of GetDirKey.
inline constexpr int kDirKeyNorth = 0;
inline constexpr int kDirKeyEast = 1;
inline constexpr int kDirKeySouth = 2;
inline constexpr int kDirKeyWest = 3;
inline constexpr int kDirKeyHere = 4;

// One key: Up, Right, Down, Left or Space give their direction (the word
// printed as a line) and 1; any other key prints "NONE!" and gives 0.
int GetDirKey(int* direction);
