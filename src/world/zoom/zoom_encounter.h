// Tactical (zoom-map) encounters: entering a battle map from an attack on a
// map of zoom-map attacks, and leaving it by victory or by retreat. While a
// battle runs, the overland map waits whole in the memory buffers with the
// party's place on top of the return stack; the kill target is not 0.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/utilities/life_marks.h"

class CGame;
class CVPList;
struct CGCreature;
struct CZMEncInfo;

// What chose the battle map; the entry scripts see it as the script object.
struct CZMEntryInfo {
  uint16_t partyTerrain = 0;
  uint16_t enemyTerrain = 0;
  uint16_t targetTile = 0;
  CLifeMark life{this};  // references to it know when it is gone
};

// What a script's entry (EnterZM) hands over: flags (1: no redraw) and, for
// a static battle map, the enemy's terrain.
struct CZMStartParams {
  uint8_t flags = 0;
  uint16_t id = 0;
};
inline constexpr uint8_t kStartNoRedraw = 1;  // CZMStartParams::flags

// Modes of an entry: the party attacked, or the creature attacked.
inline constexpr int kZMPartyAttacked = 1, kZMCreatureAttacked = 2;

// The creature's group fought on a battle map: built on the spot in the
// first-person view, else chosen from zoommapdef0.dat. The caller goes on
// on whatever map is then current.
int StartZoomMapEncounter(CGame* game, int column, int row, CGCreature* creature, int mode);
// The sides worked out from where the enemy stands, then DoDynamicZoomMap. 1 / 0.
int StartDynamicZoomMap(CGame* game, int x, int y, uint16_t defID, int mode);
// 0 only when the party cannot leave its vehicle; a map that cannot be made
// prints "ERROR (DoStaticZoomMap): Failed to create map" and gives 1, with
// the party where it was, on its overland map.
int DoStaticZoomMap(CGame* game, int x, int y, uint16_t defID, uint8_t enemyType, int mode, int defFile,
                    const CZMStartParams* params);
// 1, or 0 after "ERROR (DoDynamicZoomMap): Failed to create map" with the
// party where it was, on its overland map.
int DoDynamicZoomMap(CGame* game, int x, int y, uint16_t defID, int partySide, int enemySide,
                     const CZMStartParams* params);

// After every kill: no encounter or not yet won, won (the party back on its
// overland map), or an error. The kill checks that end in it give the same
// (CheckCreatureKilled, CreatureRetreated). The numbers are those the turn
// results that pass it on use: 0 failed, 1 the player acts next, 2 go on.
enum class [[nodiscard]] EncounterResult { kFailed = 0, kWon = 1, kGoOn = 2 };
[[nodiscard]] EncounterResult ZoomAttackResult(CGame* game, uint8_t resume);
// Leaving the battle by its edge (asked, with the escape roll) or forced.
// 1 in every handled outcome, 0 when the map change failed.
int ZoomMapRetreat(CGame* game, int forced);
// The same with the mode of the callers: 0 the player's retreat, 1 forced.
int RetreatZoomMap(CGame* game, uint8_t mode);
// The escape roll of an unforced retreat. 1 escaped, 0 not.
int RetreatEscapeRoll(CGame* game);
// The party back on the place on top of the return stack. 1 / 0.
int ZoomMapExit(CGame* game);
// CGame::mapBits: the current map is the battle map of the battle that is
// on. Set once the battle map is set up; any later map set-up ends it.
inline constexpr uint8_t kMapBitBattle = 16;
// The party stands on the battle map of the battle that is on.
int OnBattleMap(const CGame* game);
// A map set up after the battle map: the battle is over however its map was
// left (ExitZM, Teleport, a location, a load). The vehicle parked for the
// battle is boarded again; the kill target and the overland creature stay
// as ExitZM leaves them, and only a battle map's kills win.
void EndLeftBattle(CGame* game);
// The place a battle map returns to, as its entry pushed it on the return
// stack; ZoomMapExit uses it up.
void NoteBattleReturn(uint16_t map, int16_t column, int16_t row);
// A map change that leaves the battle map (a Teleport, a location, a spell):
// the battle ends as a retreat no one follows. The battle's place on the
// return stack is used up, the group's survivors go back to the creature
// they stand for on its overland map, so the next battle with it starts with
// them, and the kill target and that creature's index, which name the
// overland map, are cleared. Made before the map is left; nothing changes
// while it is not on a battle map.
class CBattleLeaving {
 public:
  explicit CBattleLeaving(CGame* game);  // counts the survivors while they stand
  ~CBattleLeaving();
  CBattleLeaving(const CBattleLeaving&) = delete;
  CBattleLeaving& operator=(const CBattleLeaving&) = delete;
  // The battle map was left (its save and buffers done): its return entry,
  // while still on top, is popped, before a location pushes its own.
  void MapLeft();
  // The next map stands.
  void Entered();

 private:
  CGame* game_;
  bool leaving_;
  std::unique_ptr<CZMEncInfo> survivors_;
};
// The items of the list onto the party's cell of the current map; the list
// and what is left in it are freed. 1.
int TransferItemList(CGame* game, CVPList* items);
