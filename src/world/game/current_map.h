// What the commands ask of the current map most often: its ID, whether a
// position lies on it, and whether it is shown in the first person.
#pragma once

#include <cstdint>

class CGame;

// The current map's ID; 0 without a map (or without a game).
uint16_t CurrentMapID(const CGame* game);
// 1 when the position lies inside the current map's width and height.
int OnMap(const CGame* game, int column, int row);
// 1 when the map is shown in the first-person view.
int IsFirstPerson(const CGame* game);
