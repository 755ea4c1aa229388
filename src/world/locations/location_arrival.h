// Leaving the map through a location and arriving on the linked map: the
// target by link type, position type and direction type, the return stack,
// the map change, and the arrival position with its fallbacks (the map's
// alternative start, the collision shift, clamping into the map).
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/rules/facing.h"

class CGame;

// What a use reads of a location and its definition, taken before the
// location's script or the map change can free the location list.
struct CLocationLink {
  uint8_t type = 1;  // kLink*, the definition's activation filled in
  uint16_t map = 0;
  int16_t x = -1;
  int16_t y = -1;
  uint8_t facing = kFacingNone;
  uint8_t shift = 0;  // CSHIFT
  uint8_t posType = 0;
  uint8_t dirType = 0;
  uint8_t flags = 0;  // kLocationEnter ...
  std::string message;  // LMESSAGE
  uint8_t hasMessage = 0;
  uint8_t doTriggers = 0;
  uint8_t doAutosave = 0;
  uint16_t script = 0;
  uint16_t linkObject = 0;
  // Of the definition.
  uint8_t defFlags = 0;
  std::string beforeMessage;
  std::string afterMessage;
  uint8_t hasAfterMessage = 0;
  uint16_t sounds[2] = {};
  uint16_t fx[2] = {};
  uint16_t wait = 0;
  uint8_t buffering = 0;
};

// The steps of UseLocation from the choice of target map on. 1 done, 0 on
// a failure; failures after the map change only set the result, so the
// party still arrives.
int FollowLinkToMap(CGame* game, const CLocationLink& link);
