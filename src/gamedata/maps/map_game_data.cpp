/*
 * Releases the malloc'd start text with its record; null is harmless.
 */
#include "gamedata/maps/map_game_data.h"

#include <cstdlib>

CGMapGameData::~CGMapGameData() { free(startText); }
