// The prompt interface of character creation: one question a line on the
// main display; 0 or an empty answer cancels.
#include <string>

#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "world/game/game.h"
#include "world/party/creation/character_creation.h"
#include "world/party/creation/character_creation_shared.h"

namespace {

const char* const kAttributePrompts[6] = {"STR? ", "AGI? ", "STA? ", "CHA? ", "WIS? ", "INT? "};

// A number typed after the prompt; 0 for an empty line.
int AskNumber(const char* prompt) {
  TDPrint("%s", prompt);
  int value = 0;
  return TDInputInt(&value) ? value : 0;
}

// Asks until the ID is one of the list: CharacterCreation::kDone with *id set, or
// CharacterCreation::kCancelled for 0 (or an empty answer).
CharacterCreation AskListID(CVPIList* list, const char* title, const char* prompt, int* id) {
  for (;;) {
    TDPrintLine("%s", title);
    PrintClassList(list);
    const int value = AskNumber(prompt);
    if (value == 0) return CharacterCreation::kCancelled;
    if (FindCCDef(list, value)) {
      *id = value;
      return CharacterCreation::kDone;
    }
  }
}

// The six attributes within the budget: CharacterCreation::kDone or CharacterCreation::kCancelled.
CharacterCreation AskAttributes(CGame* game, CCChoices* choices) {
  for (;;) {
    // Running over the budget starts the whole step again, heading included.
    TDPrintLine("Attributes:");
    int points = game->ccPoints;
    int spent = 1;
    for (int i = 0; i < 6 && spent; ++i) {
      for (;;) {
        TDPrintLine("Points remaining: %d", points);
        const int value = AskNumber(kAttributePrompts[i]);
        if (value == 0) return CharacterCreation::kCancelled;
        if (value < game->ccMinAttrib) {
          TDPrintLine("Minimum of %d; please try again.", game->ccMinAttrib);
          continue;
        }
        if (game->ccMaxAttrib != 0 && value > game->ccMaxAttrib) {
          TDPrintLine("Maximum of %d; please try again.", game->ccMaxAttrib);
          continue;
        }
        if (value > points) {
          TDPrintLine("Points spent exceeds maximum; please try again.");
          spent = 0;
          break;
        }
        points -= value;
        choices->attributes[i] = value;
        break;
      }
    }
    if (spent) return CharacterCreation::kDone;
  }
}

}  // namespace

CharacterCreation CreateCharInputPrompt(CGame* game, CGPC* pc) {
  if (!game || !pc) return CharacterCreation::kFailed;
  TDPrintLine("*** Character Creation ***");
  TDPrintLine("(Use return or 0 to exit)");
  TDNewLine();
  TDPrint("Name? ");
  const char* typed = TDInputString(0);
  if (!typed || !*typed) return CharacterCreation::kCancelled;
  CCChoices choices;
  choices.name = typed;

  if (!game->classes || !game->races || !game->genders) return CharacterCreation::kFailed;
  int cls = 0, race = 0, gender = 0;
  if (AskListID(game->classes, "Classes:", "Class? ", &cls) != CharacterCreation::kDone) return CharacterCreation::kCancelled;
  if (AskListID(game->races, "Races:", "Race? ", &race) != CharacterCreation::kDone) return CharacterCreation::kCancelled;
  if (AskListID(game->genders, "Genders:", "Gender? ", &gender) != CharacterCreation::kDone) return CharacterCreation::kCancelled;
  if (gender > UINT8_MAX) return CharacterCreation::kFailed;  // the record keeps the gender in a byte
  choices.cls = FitCode<uint16_t>(cls);
  choices.race = FitCode<uint16_t>(race);
  choices.gender = FitCode<uint8_t>(gender);

  if (AskAttributes(game, &choices) != CharacterCreation::kDone) return CharacterCreation::kCancelled;
  return StoreCCChoices(game, choices, pc) ? CharacterCreation::kDone : CharacterCreation::kFailed;
}
