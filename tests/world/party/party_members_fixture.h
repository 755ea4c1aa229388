// Party members made in memory for the party tests: a character with its
// body and body definition (named, with hit points, a cell and a level) and
// a party list that frees its members with it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/party/party_list.h"

struct PartyDeleter {
  void operator()(CVPList* party) const { FreeParty(party); }
};
using PartyPtr = std::unique_ptr<CVPList, PartyDeleter>;

struct MemberSpec {
  const char* name = "Member";
  int16_t hp = 10;
  int16_t x = 0;
  int16_t y = 0;
  int32_t level = 1;
  uint16_t tile = 0;
};

inline CGPC* MakeMember(const MemberSpec& spec) {
  auto* pc = new CGPC;
  if (!pc->InitNew(0)) {
    ADD_FAILURE() << "no member record";
    return pc;
  }
  pc->body->def->head.SetName(spec.name);
  pc->body->def->head.tile = spec.tile;
  pc->body->hp = spec.hp;
  pc->body->head.x = spec.x;
  pc->body->head.y = spec.y;
  pc->level = spec.level;
  return pc;
}

inline CGPC* MakeMember(const char* name, int16_t hp = 10, int16_t x = 0, int16_t y = 0) {
  MemberSpec spec;
  spec.name = name;
  spec.hp = hp;
  spec.x = x;
  spec.y = y;
  return MakeMember(spec);
}

// A list of `slots` slots with the members at their slots (null leaves one empty).
inline PartyPtr MakeParty(int slots, std::initializer_list<CGPC*> members) {
  PartyPtr party(new CVPList);
  EXPECT_EQ(party->Init(slots), 1);
  int slot = 1;
  for (CGPC* member : members) party->Set(slot++, member);
  return party;
}

inline CGPC* Member(const CVPList* party, int slot) { return static_cast<CGPC*>(party->GetAt(slot - 1)); }
