/*
 * Checks and converts what the creation interfaces collect, then writes it into the character
 * record. Typed text becomes a number, the number is looked up as an ID, and StoreCCChoices copies
 * the finished choices without checking them again, so its callers must have done so.
 */
#include "world/party/creation/character_creation_shared.h"

#include <cerrno>
#include <cstdlib>

#include "framework/containers/vpi_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"

const int kCCEntryAttributes[6] = {kAttrStrength, kAttrAgility, kAttrStamina,
                                   kAttrCharisma, kAttrWisdom,  kAttrIntelligence};

CGClassDef* FindCCDef(CVPIList* list, long id) {
  // The range is tested before the ID is narrowed to 16 bits; 0, the value for "nothing chosen",
  // finds nothing.
  if (!list || id < 1 || id > INT16_MAX) return nullptr;
  return static_cast<CGClassDef*>(list->GetByID(FitCode<int16_t>(id)));
}

uint8_t FindCCGenderByKey(CGame* game, int key) {
  if (!game || key <= ' ' || key > '~') return 0;
  const char text[2] = {static_cast<char>(key), 0};  // narrow: a character of a text
  const uint16_t id = FindClassByName(game->genders, text, 1);
  return id <= UINT8_MAX ? FitCode<uint8_t>(id) : 0;
}

long ParseCCNumber(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const long value = strtol(text, &end, 10);
  if (end == text || errno == ERANGE) return 0;
  return value;
}

int StoreCCChoices(CGame* game, const CCChoices& choices, CGPC* pc) {
  if (!game || !pc || !pc->body || !pc->body->def) return 0;
  // The name goes first because it can fail; the fields below are then still untouched.
  if (!pc->body->def->head.SetName(choices.name.c_str())) return 0;
  pc->classID = choices.cls;
  pc->classDef = FindCCDef(game->classes, choices.cls);
  pc->raceID = choices.race;
  pc->genderID = choices.gender;
  for (int i = 0; i < 6; ++i) pc->attributes[kCCEntryAttributes[i]] = FitAmount<int16_t>(choices.attributes[i]);
  return 1;
}
