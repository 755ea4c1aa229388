/*
 * Computes a saving throw and judges it. GetPowerSave finds the table row for the save type, rolls
 * and adds the bonuses, and SaveEvades compares the total with the difficulty: a roll of 45 with a
 * save of 10 and a skill bonus of 5 makes 60, which evades a difficulty of 60 but not 61. Errors
 * give 0, a total SaveEvades refuses at any difficulty.
 */
#include "world/combat/saving_throws.h"

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/party/creation/attribute_rules.h"

namespace {

struct CSaveKind {
  uint8_t type;
  int saveIndex;  // into CGCreatureDef::saves (REF, FORT, WILL)
  uint8_t skill;  // the skill kind of the character's bonus
  char letter;
};
const CSaveKind kSaveKinds[] = {
    {kSaveFort, kSaveSlotFort, kModTargetFort, 'F'},
    {kSaveRef, kSaveSlotRef, kModTargetRef, 'R'},
    {kSaveWill, kSaveSlotWill, kModTargetWill, 'W'},
};

}  // namespace

int GetPowerSave(CGame* game, const CGCreaturePower* power, uint8_t defaultType, CGCreature* creature, CGPC* pc) {
  if (!power || !creature || !creature->def) {
    TDPrintLine("ERROR (GetPowerSave): Missing parameter(s)");
    return 0;
  }
  // A saveType of 0 means the power names none, so the caller's default applies.
  const uint8_t type = power->saveType ? power->saveType : defaultType;
  const CSaveKind* kind = nullptr;
  for (const CSaveKind& k : kSaveKinds)
    if (k.type == type) kind = &k;
  if (!kind) {
    TDPrintLine("ERROR (GetPowerSave): Invalid save type (%d)", type);
    return 0;
  }
  const int roll = RandomInt(1, 100);
  // Summed in 64 bits and clamped afterwards, so large bonuses cannot overflow.
  int64_t sum = int64_t{roll} + FitCode<int16_t>(creature->def->saves[kind->saveIndex]);
  if (pc) sum += GetSkillBonus(game, kind->skill, pc);
  const int modified = ClampToInt32(sum);
  // Printed before the critical rolls are handled, so Modified shows the plain sum even when the
  // result is replaced below.
  if (game && game->verbosity >= 3 && creature->def->aiMode == ai_mode::kBody)
    TDPrintLine("Save: %c  Roll: %d  Modified: %d", kind->letter, roll, modified);
  if (roll == 100) {
    TDPrintLine("Critical success! (%s)", creature->def->head.name ? creature->def->head.name : "");
    return kCriticalSave;
  }
  if (roll == 1) {
    TDPrintLine("Critical failure! (%s)", creature->def->head.name ? creature->def->head.name : "");
    return 1;
  }
  return modified;
}

int SaveEvades(int total, int difficulty) { return total >= 1 && total >= difficulty; }
