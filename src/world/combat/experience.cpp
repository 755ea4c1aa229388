// Experience for one character, for the party and for a kill.
#include "world/combat/experience.h"

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "world/combat/combat_support.h"
#include "world/game/game.h"

namespace {

// Tested twice by ApplyPartyXP, once to count the shares and once to hand them out, so the dead
// and those off the map neither receive a share nor shrink the others'.
bool SharesXP(const CGPC* member) {
  return member && member->body && member->body->head.state != kObjectOffMap && member->body->hp > 0;
}

}  // namespace

int ApplyXP(CGame* game, CGPC* pc, int32_t amount) {
  if (!pc) {
    TDPrintLine("Error (ApplyXP): Missing PC object param");
    return 0;
  }
  // Added before the class is looked at, so a character without a class still keeps the points and
  // the call returns 1.
  pc->experience = AddClamped<int32_t>(pc->experience, amount);
  if (!pc->classDef) {
    TDPrintLine("WARNING (ApplyXP): Could not check level up (no class)");
    return 1;
  }
  if (!pc->classDef->CheckLevelUp(pc, game && game->party)) {
    TDPrintLine("Error (ApplyXP): Could not check level up");
    return 0;
  }
  return 1;
}

int ApplyPartyXP(CGame* game, int32_t amount) {
  if (!game) return 0;
  // The whole amount is printed, before any division, padded to two digits: 5 shows as 05.
  if (game->verbosity == 1) TDPrint("--EXP.+%.2d", amount);
  if (!game->party) return ApplyXP(game, game->activeChar, amount);
  const int size = game->party->GetSize();
  if (size <= 0) {
    TDPrintLine("Error (ApplyXP): Invalid party size %d", size);
    return 0;
  }
  int living = 0;
  for (int slot = 1; slot <= size; ++slot)
    if (SharesXP(static_cast<const CGPC*>(game->party->Get(slot)))) ++living;
  // Nobody left to share is no failure, and leaving here keeps the division below from dividing by
  // zero.
  if (living == 0) return 1;
  int result = 1;
  for (int slot = 1; slot <= size; ++slot) {
    auto* member = static_cast<CGPC*>(game->party->Get(slot));
    // With 100 points and three sharers each gets 33. A failed share is remembered in the result,
    // but the remaining members still get theirs.
    if (SharesXP(member) && !ApplyXP(game, member, amount / living)) result = 0;
  }
  return result;
}

int ApplyKillXP(CGame* game, const CGCreature* creature) {
  if (!game || !creature || !creature->def) return 0;
  // The AI mode no longer tells here, since provoking has changed it; the flag ProvokeCreature set
  // beforehand does.
  if ((game->optionBits & kOptionNoEvilXP) && (creature->flags2 & kCreaturePeaceful)) return 1;
  return ApplyPartyXP(game, creature->def->xp);
}
