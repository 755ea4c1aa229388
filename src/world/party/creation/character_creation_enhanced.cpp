// The enhanced creation form: eleven entries visited in any order with the
// arrow keys; a value is checked, corrected and charged when its entry is
// left, and ACCEPT takes the form only when every value is set.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/party/creation/character_creation.h"
#include "world/party/creation/character_creation_form.h"
#include "world/party/creation/character_creation_shared.h"

namespace {

// Entries 1-6 are the attributes in entry order; 9 is the class, edited as
// the race is.
constexpr int kEntryGender = 7, kEntryRace = 8, kEntryName = 10, kEntryAccept = 11;
// Five characters match the five blanks DrawCCEntry writes, so a redraw wipes the longest number
// that can be typed; the edit buffer adds one byte for the terminator.
constexpr int kNumberLength = 5;

// State of one run through the form. The points are the budget less the six stored attributes, and
// SettleAttribute keeps them so: with a budget of 60 and 10 and 12 stored, 38 are left. A zero or
// an empty name among the choices means that the entry is not set yet.
struct CEnhancedForm {
  CGame* game;
  CTextDisplay* display;
  CTextInput* input;
  CCFormLayout layout;
  CCChoices choices;
  int points = 0;
};

// Tells RunForm what follows an entry: kStay visits the same entry again, kReset starts over with
// a blank form, and kCancel, kFail and kAccept end the loop.
enum class [[nodiscard]] Move { kNext, kBack, kStay, kCancel, kFail, kAccept, kReset };

Move MoveForKey(int key) {
  if (key == VK_RETURN || key == VK_DOWN) return Move::kNext;
  if (key == VK_UP) return Move::kBack;
  return Move::kCancel;  // Escape, or 0 for a posted quit
}

// Meant for the number entries only: everything above 6 that is not the race gets the class row,
// so EditEntry must send gender, name and accept elsewhere.
int EntryRow(const CEnhancedForm& form, int entry) {
  if (entry <= 6) return form.layout.attributeRows[entry - 1];
  return entry == kEntryRace ? form.layout.raceRow : form.layout.classRow;
}

// The attribute's new value, corrected to the bounds and charged; 0 when
// the points left cannot pay it. 1 when it was corrected or refused.
int SettleAttribute(CEnhancedForm& form, int entry, long typed) {
  const CGame* game = form.game;
  int& value = form.choices.attributes[entry - 1];
  // The old value returns to the budget before the new one is tested, so a change costs only the
  // difference. Within the bounds, 12 stored with 5 left can rise to 17; 18 is refused and leaves
  // the entry empty with 17 points free.
  if (value > 0) form.points += value;
  value = 0;
  if (typed == 0) return 0;
  int corrected = 0;
  if (typed < game->ccMinAttrib) {
    typed = game->ccMinAttrib;
    corrected = 1;
  } else if (game->ccMaxAttrib != 0 && typed > game->ccMaxAttrib) {
    typed = game->ccMaxAttrib;
    corrected = 1;
  }
  // Tests the value after its correction: 2 typed under a minimum of 3 with 2 points free becomes
  // 3 and is refused, so a value below the minimum is not stored to fit the budget.
  if (typed > form.points || typed < 0) return 1;
  value = static_cast<int>(typed);
  form.points -= value;
  return corrected;
}

// A number entry (attribute, race or class) edited in place.
Move EditNumber(CEnhancedForm& form, int entry) {
  const int row = EntryRow(form, entry);
  const int column = entry <= 6 ? form.layout.attributeColumn : form.layout.detailColumn;
  const int oldValue = entry <= 6 ? form.choices.attributes[entry - 1] : entry == kEntryRace ? form.choices.race
                                                                                         : form.choices.cls;
  char buffer[kNumberLength + 1] = "";
  if (oldValue) snprintf(buffer, sizeof buffer, "%d", oldValue);
  form.display->SetCursor(row, column);
  int key = 0;
  if (!GetCCString(buffer, sizeof buffer, &key, form.input, kNumberLength, 1)) return Move::kFail;
  const Move move = MoveForKey(key);
  // Cancelling ends the whole form, so the typed text is neither checked nor charged.
  if (move == Move::kCancel) return move;
  const long typed = ParseCCNumber(buffer);
  int refused = 0;
  // An unchanged value skips the checks. After a correction has put the minimum into the entry,
  // leaving it a second time therefore succeeds without another sound.
  if (typed != oldValue) {
    const int pointsBefore = form.points;
    if (entry <= 6) {
      refused = SettleAttribute(form, entry, typed);
    } else {
      CVPIList* list = entry == kEntryRace ? form.game->races : form.game->classes;
      const uint16_t id = FindCCDef(list, typed) ? FitCode<uint16_t>(typed) : 0;
      refused = typed != 0 && id == 0;
      (entry == kEntryRace ? form.choices.race : form.choices.cls) = id;
    }
    const int newValue = entry <= 6 ? form.choices.attributes[entry - 1]
                                    : entry == kEntryRace ? form.choices.race : form.choices.cls;
    char shown[16] = "";
    if (newValue) snprintf(shown, sizeof shown, "%d", newValue);
    // The screen must show what is stored, not what was typed: "007" is redrawn as "7", and an ID
    // that is not in the list leaves the entry blank.
    if (strcmp(shown, buffer) != 0) DrawCCEntry(form.display, row, column, shown);
    if (form.points != pointsBefore) DrawCCPoints(form.display, form.layout, form.points, CCPointsField::kPadded);
  }
  if (refused) {
    PlaySoundID(form.game, kCCErrorSound, 0);
    // The direction of the key is dropped, so the player sees the corrected or emptied entry
    // before moving on.
    return Move::kStay;
  }
  return move;
}

// Return and the arrows leave the gender as it stands, space or 0 clears it, and a key that
// matches a gender sets it and moves on; other keys are ignored.
Move EditGender(CEnhancedForm& form) {
  form.display->SetCursor(form.layout.genderRow, form.layout.detailColumn);
  for (;;) {
    const int key = TDGetKey();
    if (IsQuitPosted() || key == VK_ESCAPE) return Move::kCancel;
    if (key == VK_RETURN || key == VK_DOWN) return Move::kNext;
    if (key == VK_UP) return Move::kBack;
    if (key == VK_SPACE || key == '0') {
      form.choices.gender = 0;
      TDPutChar(' ');
      return Move::kNext;
    }
    if (const uint8_t gender = FindCCGenderByKey(form.game, key)) {
      form.choices.gender = gender;
      TDPutChar(key);
      return Move::kNext;
    }
  }
}

Move EditName(CEnhancedForm& form) {
  char buffer[kCCNameLength + 1] = "";
  snprintf(buffer, sizeof buffer, "%s", form.choices.name.c_str());
  form.display->SetCursor(form.layout.nameRow, form.layout.detailColumn);
  int key = 0;
  if (!GetCCString(buffer, sizeof buffer, &key, form.input, kCCNameLength, 1)) return Move::kFail;
  form.choices.name = buffer;
  return MoveForKey(key);
}

// Zero doubles as "not set", so an attribute of 0 keeps the form from being accepted. Points left
// over do not.
int IsComplete(const CCChoices& choices) {
  for (int value : choices.attributes)
    if (value == 0) return 0;
  return choices.gender && choices.race && choices.cls && !choices.name.empty();
}

Move EditAccept(CEnhancedForm& form) {
  form.display->SetCursor(form.layout.acceptRow, form.layout.acceptColumn);
  for (;;) {
    const int key = TDGetKey();
    // Return cancels the creation here, while in the other entries it moves to the next one.
    if (IsQuitPosted() || key == VK_RETURN || key == VK_ESCAPE) return Move::kCancel;
    if (key == VK_UP) return Move::kBack;
    if (key == 'N') return Move::kReset;
    // Y does nothing on an incomplete form, so RunForm stores the choices only when each has a
    // value.
    if (key == 'Y' && IsComplete(form.choices)) return Move::kAccept;
  }
}

Move EditEntry(CEnhancedForm& form, int entry) {
  if (entry == kEntryGender) return EditGender(form);
  if (entry == kEntryName) return EditName(form);
  if (entry == kEntryAccept) return EditAccept(form);
  return EditNumber(form, entry);
}

// Choices and points are reset together because the points must equal the budget less the stored
// attributes. It serves both the first drawing and the restart by N.
int StartForm(CEnhancedForm& form) {
  form.choices = CCChoices();
  form.points = form.game->ccPoints;
  if (!DrawCCForm(form.game, form.display, &form.layout)) return 0;
  DrawCCPoints(form.display, form.layout, form.points, CCPointsField::kPadded);
  return 1;
}

CharacterCreation RunForm(CEnhancedForm& form, CGPC* pc) {
  if (!form.input || !form.display || !StartForm(form)) return CharacterCreation::kFailed;
  int entry = 1;
  for (;;) {
    switch (EditEntry(form, entry)) {
      case Move::kNext: entry = entry < kEntryAccept ? entry + 1 : entry; break;
      case Move::kBack: entry = entry > 1 ? entry - 1 : 1; break;
      case Move::kStay: break;
      case Move::kCancel: return CharacterCreation::kCancelled;
      case Move::kFail: return CharacterCreation::kFailed;
      case Move::kReset:
        if (!StartForm(form)) return CharacterCreation::kFailed;
        entry = 1;
        break;
      case Move::kAccept: return StoreCCChoices(form.game, form.choices, pc) ? CharacterCreation::kDone : CharacterCreation::kFailed;
    }
  }
}

}  // namespace

CharacterCreation CreateCharInputFSv2(CGame* game, CGPC* pc) {
  if (!game || !pc) return CharacterCreation::kFailed;
  // The switch comes before the instructions and the form, which are drawn on the full-screen
  // display. RunForm brings every outcome back to this function, so one restore is enough.
  const int mode = UseFullScreenText(game);
  ShowCCInstructionsEnhanced(game);
  CEnhancedForm form{game, game->fullScreenText, TDGetInput(), {}, {}, 0};
  const CharacterCreation result = RunForm(form, pc);
  RestoreMainText(game, mode);
  // Printed after the restore, so that the message lands on the main display.
  if (result == CharacterCreation::kFailed) TDPrintLine("ERROR (CreateCharInputFSv2): Failed");
  return result;
}
