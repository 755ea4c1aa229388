// What a player holds in a game, walked from the live objects and from no
// file: a save that loads back must give it back as it was, and a command
// may change it only as its rules allow (the ledger rules of the fuzz
// target that plays by keys).
//
//   #include "world/checks/game_digest.h"
//   const CGameDigest before = TakeGameDigest(game);
//   ... save and load ...
//   std::string difference = FirstDigestDifference(before, TakeGameDigest(game));
//
// Each line names one thing: "member 2 pack: 3x7 (charges 0)", "purse: 30",
// "trigger 4 of map 2: fired", "cells of map 1: <hash>". The walk reads the
// party (or the one character), its members' packs, readied items, flags,
// points and place, the purse of the active character, the current map's
// triggers' marks, its cells when a script marked the map changed (only
// then does a save keep them), and the vehicles of the map. With every map
// it reads the same of each map the party is not on: each held in memory
// that a save keeps (its SAVE), and each other one the running save holds,
// from its files ("trigger 3 of map 2: fired", "cells of map 1: <hash>",
// "vehicle of map 1: kind 2 at 10 4, HP 30"), by map ID.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CGame;

struct CGameDigest {
  std::vector<std::string> lines;
  int32_t purse = 0;  // the active character's currency, 0 without one
  // Every member's pack: one "id x quantity" per held stack, by member.
  std::vector<std::string> packs;
  // The active character's units of each item definition it holds.
  std::map<uint16_t, int64_t> activeUnits;
  // Every member's units of each item definition, food and lights left
  // out (a turn passed uses them up): what a map change keeps as it was.
  std::map<uint16_t, int64_t> keptUnits;
  std::string where;     // "map <id> at <column> <row>"
  int activeID = -1;     // the active character's id, -1 without one
  bool battle = false;   // a battle runs on the map (its end hands out spoils)
};

// kCurrentMap is the part a command between two others may change and is
// cheap enough to take after every command; kEveryMap reads the running
// save's files of the other maps too.
enum class DigestReach { kCurrentMap, kEveryMap };
CGameDigest TakeGameDigest(const CGame* game, DigestReach reach = DigestReach::kEveryMap);

// "" when the two are the same; else the first line that differs, as
// "<line> before, <line> after" (a line only one holds shows as "nothing").
std::string FirstDigestDifference(const CGameDigest& before, const CGameDigest& after);
