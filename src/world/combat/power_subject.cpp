#include "world/combat/power_subject.h"

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "world/combat/powers_support.h"
#include "world/game/game.h"

CPowerSubject::CPowerSubject(CGame* game, CGCreature* creature) : game_(game), seen_(creature) {
  if (!game || !creature) return;
  // A member by its slot, so that a change of the active character during a
  // script does not turn the subject into another member.
  if (game->party)
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      const CGPC* member = powers::MemberAt(game, slot);
      if (member && member->body == creature) {
        kind_ = kBody;
        slot_ = slot;
        return;
      }
    }
  if (game->activeChar && game->activeChar->body == creature) {
    kind_ = kBody;  // the one character of a game without a party
    return;
  }
  kind_ = kCreature;
  id_ = creature->head.id;
}

CGCreature* CPowerSubject::Get() const {
  if (kind_ == kBody) {
    const CGPC* member = slot_ ? powers::MemberAt(game_, slot_) : game_->activeChar;
    return member ? member->body : nullptr;
  }
  if (kind_ != kCreature || !game_->creatures) return nullptr;
  if (id_ == 0) return seen_;  // an unlisted creature (a tactical copy): nothing can delete it
  if (id_ > game_->creatures->GetSize()) return nullptr;
  return static_cast<CGCreature*>(game_->creatures->GetAt(id_ - 1));
}
