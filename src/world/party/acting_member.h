// For a call that acts on the active character: a member stands in for it
// while the object lives.
#pragma once

#include "world/game/game.h"
#include "world/party/party_place.h"

class CActingMember {
 public:
  CActingMember(CGame* game, CGPC* member) : game_(game), saved_(game->activeChar) { SetActiveCharacter(game, member); }
  ~CActingMember() { SetActiveCharacter(game_, saved_); }
  CActingMember(const CActingMember&) = delete;
  CActingMember& operator=(const CActingMember&) = delete;

 private:
  CGame* game_;
  CGPC* saved_;
};
