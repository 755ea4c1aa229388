// UseLocation and its step use (use_location.h). The arrival on another map
// is in location_arrival.cpp.
#include "world/locations/use_location.h"

#include <optional>
#include <string>

#include "display/maps/map.h"
#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "gamedata/scripts/script_keywords.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/game/view/screen_lock.h"
#include "world/locations/location_arrival.h"
#include "world/maps/map_switch.h"
#include "world/objects/location_list.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/turns/border_move.h"

namespace {


// The location's own fields and its definition's, copied for the whole
// use: its script or the map change may free the location list.
CLocationLink CopyLink(const CGLocation& location) {
  // Members not set below keep their defaults, so a location without a definition has no
  // definition flags, texts, sounds, effects or wait.
  CLocationLink link;
  const CGLocationDef* def = location.def;
  link.type = location.linkType;
  // The location's own type wins, then the definition's activation, then NORMAL: 0 with activation
  // 4 gives BORDER, and 0 with 0 gives NORMAL. The copy's type is therefore never 0.
  if (link.type == 0 && def) link.type = def->activation;
  if (link.type == 0) link.type = kLinkNormal;
  link.map = location.linkMap;
  link.x = location.linkX;
  link.y = location.linkY;
  link.facing = location.linkFacing;
  link.shift = location.screenShift;
  link.posType = location.posType;
  link.dirType = location.dirType;
  link.flags = location.flags;
  if (location.message) link.message = location.message;
  // Kept apart from the text because the string alone cannot tell a missing message from an empty
  // one.
  link.hasMessage = location.message != nullptr;
  link.doTriggers = location.doTriggers;
  link.doAutosave = location.doAutosave;
  link.script = location.script;
  link.linkObject = location.linkObject;
  if (def) {
    link.defFlags = def->locationFlags;
    if (def->beforeMessage) link.beforeMessage = def->beforeMessage;
    if (def->afterMessage) link.afterMessage = def->afterMessage;
    link.hasAfterMessage = def->afterMessage != nullptr;
    link.sounds[0] = def->sound[0];
    link.sounds[1] = def->sound[1];
    link.fx[0] = def->fx[0];
    link.fx[1] = def->fx[1];
    link.wait = def->wait;
    link.buffering = def->buffering;
  }
  return link;
}

// Passes null when the definition has no arrival message, so that only the effect and sound are
// played.
int ShowArrival(CGame* game, const CLocationLink& link) {
  return ShowLocationArrival(game, link.hasAfterMessage ? link.afterMessage.c_str() : nullptr, link.fx[1],
                             link.sounds[1], link.defFlags);
}

// A link on the current map: the party moves there and nothing else of the
// map changes.
int MoveOnMap(CGame* game, const CLocationLink& link) {
  // Both coordinates are checked before anything moves. The default of -1 fails here, so a link
  // within the map must give a full position; unlike an arrival on another map, nothing is
  // clamped.
  if (link.x < 0 || link.x >= game->mapWidth) {
    TDPrintLine("ERROR (Use Location): X position %d out of bounds", link.x);
    return 0;
  }
  if (link.y < 0 || link.y >= game->mapHeight) {
    TDPrintLine("ERROR (Use Location): Y position %d out of bounds", link.y);
    return 0;
  }
  SetPartyCell(game, link.x, link.y);
  SetPartyFacingOrKeep(game, link.facing);
  if (!MoveViewLocked(game, game->partyColumn, game->partyRow)) {
    TDPrintLine("ERROR (Use Location): Display move failed (%d, %d)", game->partyColumn, game->partyRow);
    return 0;
  }
  MoveActiveBodyToPartyCell(game);
  if (!game->RedrawAll()) {
    TDPrintLine("ERROR (Use Location): Redraw failed");
    return 0;
  }
  // The result is ignored: an effect that does not play does not undo the move.
  ShowArrival(game, link);
  return 1;
}

// The rules of a split party: kRefused when the member may not leave here,
// kDone when it left alone (the others follow later), none to go on with the
// whole party.
std::optional<LocationUse> SplitPartyLeaves(CGame* game) {
  // No split slot means the rules do not apply and the whole party goes on.
  if (game->splitSlot == 0) return std::nullopt;
  if (!game->mapGameData || game->mapGameData->partySplit != kSplitAlways) {
    TDPrintLine("You may not exit here when the party is split");
    return LocationUse::kRefused;
  }
  // The first member to leave fixes the kind of exit. The others may follow through a location
  // only if that was kExitByLocation, or if nobody has left yet.
  if (game->partyExitDirection != kExitNone && game->partyExitDirection != kExitByLocation) {
    TDPrintLine("You must use the same exit as the rest of your party");
    return LocationUse::kRefused;
  }
  // While more than one member is counted, the active one just goes off the map and the map change
  // waits. When the count is down to one, the bodies are put back and the empty result lets
  // UseLocation take the whole party along.
  if (CountPartyMembers(game->party, 0) > 1) {
    if (game->activeChar && game->activeChar->body) game->activeChar->body->head.state = kObjectOffMap;
    game->partyExitDirection = kExitByLocation;
    // The way is this location's; a climb or descent marks its own after.
    SetBorderDirection(game, kBorderNone);
    return LocationUse::kDone;
  }
  RestorePartyBodies(game->party);
  return std::nullopt;
}

}  // namespace

// Order of a use: copy the link, run the location's script, check the target map, run the exit
// script, show the departure, then move within the map or leave it. Each script may take the party
// elsewhere, so the map context is tested after both.
LocationUse UseLocation(CGame* game, CGLocation* location) {
  if (!game || !location) {
    TDPrintLine("ERROR (Use Location): Missing parameter");
    return LocationUse::kFailed;
  }
  const CLocationLink link = CopyLink(*location);
  location = nullptr;  // from here on only the copy is read
  // A script that took the party elsewhere ends the use: the link is the
  // left map's.
  const CMapContext context;
  if (link.script) {
    if (!RunScriptByID(game, link.script, kScriptTypeNone)) {
      TDPrintLine("ERROR (UseLocation): Location script failed (%d)", link.script);
      return LocationUse::kFailed;
    }
    // A script ending in one of these states stops the use but still counts as done, so
    // ClimbDescend and Enter end the turn instead of prompting.
    if (game->lastScriptState >= kScriptError && game->lastScriptState <= kScriptInc) return LocationUse::kDone;
    if (context.IsLeft()) return LocationUse::kDone;
  }
  // A map it leads to that cannot be entered is known before this one's
  // exit script runs: the party stays, told why.
  const uint16_t fromMap = game->map ? game->map->id : 0;
  const bool toOtherMap = link.map != 0 && link.map != fromMap;
  // EXIT is left out because its map comes from the return stack and not from link.map;
  // FollowLinkToMap checks that one after ChooseTarget has read it.
  if (toOtherMap && link.type != kLinkExit && !CheckMapArrival(game, link.map, 0, 0)) return LocationUse::kFailed;
  RunMapExitScript(game);
  if (context.IsLeft()) return LocationUse::kDone;
  if (!link.beforeMessage.empty()) {
    TDPrintLines(link.beforeMessage.c_str());
    TDNewLine();
  }
  // Played at the cell being left, before the wait and the move; index 1 is kept for the arrival.
  DoFXAtParty(game, link.fx[0], link.sounds[0]);
  if (link.wait) ASleep(link.wait);

  const uint16_t currentMap = game->map ? game->map->id : 0;
  // Map 0 means the current map for a NORMAL link. This is decided ahead of the split rules, so a
  // member of a split party can still use links within the map. Other types go on to
  // FollowLinkToMap.
  if (link.type == kLinkNormal && (link.map == 0 || link.map == currentMap)) return MoveOnMap(game, link) ? LocationUse::kDone : LocationUse::kFailed;

  // A value ends the use here, either refused or with this member gone alone; an empty result
  // means the party leaves together.
  if (const std::optional<LocationUse> split = SplitPartyLeaves(game)) return *split;
  if (game->party) ClearPartyDelays(game->party);
  return FollowLinkToMap(game, link) ? LocationUse::kDone : LocationUse::kFailed;
}

int ShowLocationArrival(CGame* game, const char* message, uint16_t effectType, uint16_t sound, uint8_t defFlags) {
  if (!game) return 0;
  if (message && (!(defFlags & kLocationDefDarkMessage) || game->dark)) {
    TDPrintLines(message);
    TDNewLine();
  }
  return DoFXAtParty(game, effectType, sound);
}

int UseLocationAtParty(CGame* game) {
  if (!game) return 0;
  CGLocation* location = GetLocationAt(game, game->partyColumn, game->partyRow, 1);
  if (!location) return 0;
  // During automatic turns the location is left unused, yet 1 is returned because nothing failed.
  if (game->autoTurns) return 1;
  // Drawn before the question and the use, so the screen shows the party on the location's cell.
  if (!game->RedrawAll()) return 0;
  // The question is asked only if the party has not moved this turn. Answering no counts as
  // handled and returns 1.
  if (game->movedThisTurn == kNotMoved && (location->flags & kLocationVerify)) {
    TDPrint("Do you wish to use this location (%s)? ", location->GetName());
    if (!AskYesNo()) return 1;
  }
  const uint16_t currentMap = game->map ? game->map->id : 0;
  // The same rule as in SplitPartyLeaves, applied before the location's script can run, and here
  // the party is also moved off the cell. Links without a map or to the current one are let
  // through.
  if (game->splitSlot && game->partyExitDirection != kExitNone && game->partyExitDirection != kExitByLocation &&
      location->linkMap != 0 && location->linkMap != currentMap) {
    TDPrintLine("You must use the same exit as the rest of your party");
    // Back one cell against the last move.
    static const int kBack[5][2] = {{0, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    // Codes beyond kMovedLastStep are not single steps and would index past the table, so they use
    // the kNotMoved entry. With code 1 at (5, 4), kBack[1] is {0, 1} and the party returns to (5,
    // 5).
    const int moved = game->movedThisTurn <= kMovedLastStep ? game->movedThisTurn : static_cast<int>(kNotMoved);
    SetPartyCell(game, game->partyColumn + kBack[moved][0], game->partyRow + kBack[moved][1]);
    MoveActiveBodyToPartyCell(game);
    return 1;
  }
  // A refusal counts as handled, so only kFailed gives 0.
  return UseLocation(game, location) != LocationUse::kFailed;
}

int UseLocationTrigger(CGame* game, CGCreature*) { return UseLocationAtParty(game); }

// ClimbDescend and CGame::Enter call this before UseLocation, which does not look at vehicles
// itself. A location without a definition has no flags and so takes none.
int CheckVehicleUseLocation(CGame* game, const CGLocation* location) {
  if (!game || !location) {
    TDNewLine();
    TDPrintLine("ERROR (CheckVehicleUseLocation): Missing param(s)");
    return 0;
  }
  const uint8_t defFlags = location->def ? location->def->locationFlags : 0;
  if (game->activeChar && game->activeChar->vehicle && !(defFlags & kLocationDefVehicles)) {
    TDPrintLine("-ONLY ON FOOT!");
    return 0;
  }
  return 1;
}

// SplitPartyLeaves calls this before the last member takes the party along. Slots count from 1;
// empty slots, members without a body and bodies in any state other than off the map are left
// alone.
void RestorePartyBodies(CVPList* party) {
  if (!party) return;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    auto* member = static_cast<CGPC*>(party->Get(slot));
    if (member && member->body && member->body->hp > 0 && member->body->head.state == kObjectOffMap)
      member->body->head.state = kObjectOnMap;
  }
}
