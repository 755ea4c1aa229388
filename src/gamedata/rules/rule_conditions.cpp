// Rules on creatures, characters, effects and script arguments.
#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/tables/classes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/tables/effects.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/objects/word_lists.h"

void PrintCondition(const CGCreature* creature, const CGPC* pc) {
  if (!creature) return;
  // Death hides every other condition.
  if (creature->hp < 1) {
    TDPrintLine(" DEAD ");
    return;
  }
  int printed = 0;
  // Each condition sets printed, which keeps GOOD from appearing and makes the end of the function
  // close the line.
  if (creature->delay) {
    TDPrintLine(" DELAYED ");
    printed = 1;
  }
  // A character's body has arms and legs; other creatures attacks and movement.
  int isBody = creature->def && creature->def->aiMode == ai_mode::kBody;
  if (creature->armsParalysed) {
    TDPrint("%s", isBody ? " ARMS PARALYZED " : " ATTACKS IMMOBILIZED ");
    printed = 1;
  }
  if (creature->legsParalysed) {
    TDPrint("%s", isBody ? " LEGS PARALYZED " : " MOVEMENT IMMOBILIZED ");
    printed = 1;
  }
  if (creature->asleep) {
    TDPrint(" ASLEEP ");
    printed = 1;
  }
  if (creature->poisoned) {
    TDPrint(" POISONED ");
    printed = 1;
  }
  if (pc) {
    if (pc->pointMods && pc->pointMods->FindNegative()) {
      TDPrint(" MOD- ");
      printed = 1;
    }
    // WAITING closes the line itself, so the function leaves before the shared line end and the
    // GOOD test.
    if (pc->pcFlags & kPCWaiting) {
      TDPrintLine(" WAITING ");
      return;
    }
  }
  if (printed)
    TDNewLine();
  else
    TDPrintLine(" GOOD");
}

int IsRetreatState(const CGCreature* creature) {
  if (!creature) return 0;
  return IsRetreatAIMode(creature->aiMode) ? 1 : 0;
}

// The return value tells whether the data could be used, and *found whether anything matched. A
// result of 1 with *found null means no match, so callers need to look at both.
int GetEffectByGID(CGEffect** found, CGEffect* effect, uint16_t type, const CVPList* effects) {
  if (!found) {
    TDPrintLine("ERROR (GetEffectByGID): Missing param(s)");
    return 0;
  }
  *found = nullptr;
  if (!effect) return 1;
  if (effect->type == type) {
    *found = effect;
    return 1;
  }
  // The effect's own type was compared first, so asking for kEffectMulti gives the MULTI effect
  // itself and not its members.
  if (effect->type != kEffectMulti) return 1;
  const CWORDList* members = effect->GetMembers();
  if (!members) {
    TDPrintLine("ERROR (GetEffectByGID): MULTI effect missing list");
    return 0;
  }
  if (!members->GetValues() || members->GetCount() < 1) {
    TDPrintLine("ERROR (GetEffectByGID): MULTI effect missing list array");
    return 0;
  }
  // Members are held as numbers, and without the effects list they cannot be turned into effects,
  // so this counts as no match.
  if (!effects) return 1;
  for (int i = 0; i < members->GetCount(); ++i) {
    auto* member = static_cast<CGEffect*>(effects->Get(members->GetValues()[i]));
    // The first match in member order wins, and a number that yields no effect is passed over.
    // Only one level is searched: a MULTI effect among the members is not opened.
    if (member && member->type == type) {
      *found = member;
      return 1;
    }
  }
  return 1;
}

int GetPercentOfAttrib(const CGPC* pc, uint8_t percent) {
  return pc && pc->classDef ? pc->classDef->SpellAttributeShare(pc, percent) : 0;
}

// Stops on the last argument before the next option, so that one further increment lands on it.
// For "-a 3 4 -b" with index 0 and end 4, the index ends at 2.
void SkipToNextOption(const CScriptLine* statement, int end, int* index) {
  if (!index || !statement) return;
  while (*index + 1 < end) {
    const char* next = statement->GetArg(*index + 1);
    // Only the first character is tested, so a negative number such as -5 ends the skip as well.
    if (next && next[0] == '-') break;
    ++*index;
  }
}
