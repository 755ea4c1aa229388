// The two small prompts the party commands share: an amount and a direction.
#pragma once

// Reads a line: empty gives 0 and stores nothing; "A" (either case) stores
// the maximum; anything else stores its number. 1.
int InputAmount(int* amount, int maximum);

// One key: Up, Right, Down, Left or Space give their direction, a SplitParty
// direction (kSplitNorth to kSplitHere, party_split.h), with the word
// printed as a line, and 1; any other key prints "NONE!" and gives 0.
int GetDirKey(int* direction);
