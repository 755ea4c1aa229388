// Keeping creatures bound to live definitions. A creature refers to its
// creature and NPC definitions by ID and by pointer; scripts may delete or
// replace definitions while creatures use them, and the tile-change revert
// list deletes and puts back definitions at map set-ups. After any of these
// the pointers are taken again from the IDs, so no creature is left with a
// freed definition.
#pragma once

#include <vector>

class CGame;
struct CGCreatureDef;
struct CGNPCDef;

// Definitions taken out of their lists by scripts and by the revert list.
// A creature may still refer to one from a map record that no list reaches
// for the moment (the map just left, while the next one is set up), so they
// are freed only at the start of the next processing of the revert list,
// once every creature has been bound again, and with the game.
class CRetiredDefinitions {
 public:
  CRetiredDefinitions() = default;
  ~CRetiredDefinitions() { Free(); }
  CRetiredDefinitions(const CRetiredDefinitions&) = delete;
  CRetiredDefinitions& operator=(const CRetiredDefinitions&) = delete;

  void Add(CGCreatureDef* definition);  // null: nothing
  void Add(CGNPCDef* definition);
  // A definition a script deleted: the creatures bound to it keep it until
  // the next processing of the revert list, even when a new definition
  // stands at its ID by then.
  void AddKeptByCreatures(CGCreatureDef* definition);
  int IsKeptByCreatures(const CGCreatureDef* definition) const;
  // Those definitions become plain retired ones: the next binding lets go.
  void ReleaseKeptByCreatures();
  void Free();

 private:
  std::vector<CGCreatureDef*> creatures_;
  std::vector<CGCreatureDef*> keptByCreatures_;
  std::vector<CGNPCDef*> npcs_;
};

// Takes the definition at the position out of the game's list and retires
// it; 0 when the position is empty or outside the list.
int RetireCreatureDef(CGame* game, int id);
// As RetireCreatureDef, but the creatures bound to the definition keep it
// until the map's next set-up (a script's deletion touches no creature).
int DeleteCreatureDefKeepingCreatures(CGame* game, int id);
int RetireNPCDef(CGame* game, int id);
// The creatures of the current map and of the maps held in memory that talk
// by the NPC definition of the ID become plain creatures: a script deleted
// that definition, and what they are now is what a save keeps of them.
void MakeNPCsPlain(CGame* game, int id);
// Every creature bound again, then the retired definitions freed: at the
// start of a processing of the revert list. While a script runs (a set-up
// its Teleport causes, the turn script's too) they are only bound away from,
// and freed by the next processing outside a script.
void FreeRetiredDefinitions(CGame* game);

// Every creature of the current map and of the maps held in memory whose
// definition pointer is neither the one its list holds at the creature's ID
// nor one kept by the revert list is bound to the one at its ID (none when
// the position is empty). A creature that owns its definition keeps it.
// Only pointers change: safe at any point of a map set-up.
void RebindCreatureDefinitions(CGame* game);

// The current map's creatures left without a creature definition, once its
// creature list and object map belong together: a TEMPDEF creature is held
// off the map until a script makes its definition again; any other is
// removed with "ERROR (RemoveUnboundCreatures): Creature %d missing
// definition %d; deleting creature". After a map's lists were applied in
// play, where the apply reported each such creature once, reportEach 0
// removes them without a second line.
void RemoveUnboundCreatures(CGame* game, int reportEach = 1);

// RebindCreatureDefinitions, then RemoveUnboundCreatures: for a script
// command, while the current map is whole.
void RebindCurrentCreatures(CGame* game);
