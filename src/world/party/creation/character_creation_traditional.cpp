// The traditional creation form: filled once from top to bottom; a refused
// attribute starts the whole form again, a refused race or class its line.
#include <string>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/party/creation/character_creation.h"
#include "world/party/creation/character_creation_form.h"
#include "world/party/creation/character_creation_shared.h"

namespace {

// Three characters per ID match the three blanks with which AskID wipes a refused one; change both
// together.
constexpr int kAttributeLength = 5, kIDLength = 3;

// kRestart makes CreateCharInputTraditional draw the form again with fresh choices; kCancel ends
// the creation.
enum class [[nodiscard]] Step { kDone, kCancel, kRestart };

// A line typed at the cursor; empty after a quit.
std::string TypeAt(CTextDisplay* display, int row, int column, int limit) {
  // A quit, a null result and an empty line all come back as an empty string, which the callers
  // take as cancel. The text is copied, so it does not depend on the console's own buffer.
  display->SetCursor(row, column);
  const char* typed = TDInputString(limit);
  if (IsQuitPosted() || !typed) return std::string();
  return typed;
}

// Takes the six values in entry order against a running budget: with 60 points, 18 for the first
// leaves 42 for the other five. Unlike the enhanced form it corrects nothing; one value out of
// bounds or over budget gives up the whole pass.
Step AskAttributes(CGame* game, CTextDisplay* display, const CCFormLayout& layout, CCChoices* choices) {
  int points = game->ccPoints;
  for (int i = 0; i < 6; ++i) {
    DrawCCPoints(display, layout, points, CCPointsField::kBare);
    const std::string typed = TypeAt(display, layout.attributeRows[i], layout.attributeColumn, kAttributeLength);
    if (typed.empty()) return Step::kCancel;
    const long value = ParseCCNumber(typed.c_str());
    // A maximum of 0 means no upper limit. Text that is no number arrives as 0 and is refused
    // whenever the minimum is above 0. What passes is no larger than the points left, so the casts
    // to int below lose nothing.
    if (value < game->ccMinAttrib || (game->ccMaxAttrib != 0 && value > game->ccMaxAttrib) || value > points) {
      PlaySoundID(game, kCCErrorSound, 0);
      return Step::kRestart;
    }
    points -= static_cast<int>(value);
    choices->attributes[i] = static_cast<int>(value);
  }
  // The loop draws the points before each question, so the sum after the sixth value needs this
  // extra call. Points left over are accepted.
  DrawCCPoints(display, layout, points, CCPointsField::kBare);
  return Step::kDone;
}

Step AskGender(CGame* game, CTextDisplay* display, const CCFormLayout& layout, CCChoices* choices) {
  display->SetCursor(layout.genderRow, layout.detailColumn);
  for (;;) {
    const int key = TDGetKey();
    // Without the quit test the loop would go on waiting for a gender key after a quit was posted.
    if (IsQuitPosted() || key == VK_RETURN) return Step::kCancel;
    if (const uint8_t gender = FindCCGenderByKey(game, key)) {
      TDPutChar(key);
      choices->gender = gender;
      return Step::kDone;
    }
  }
}

// Asks on the row until the ID is one of the list.
Step AskID(CVPIList* list, CTextDisplay* display, int row, int column, uint16_t* id) {
  for (;;) {
    const std::string typed = TypeAt(display, row, column, kIDLength);
    if (typed.empty()) return Step::kCancel;
    // Text that is no number becomes 0, which FindCCDef refuses, so it takes the same path as an
    // unknown ID: the entry is wiped and asked again.
    const long value = ParseCCNumber(typed.c_str());
    if (FindCCDef(list, value)) {
      *id = FitCode<uint16_t>(value);
      return Step::kDone;
    }
    display->SetCursor(row, column);
    display->PrintClipped("   ", 0, 0);
  }
}

// Only Y and N answer; Return or a quit cancels, and other keys are ignored. N throws away all the
// entries, not just the last.
Step AskAccept(CTextDisplay* display, const CCFormLayout& layout) {
  display->SetCursor(layout.acceptRow, layout.acceptColumn);
  for (;;) {
    const int key = TDGetKey();
    if (IsQuitPosted() || key == VK_RETURN) return Step::kCancel;
    if (key == 'Y' || key == 'N') {
      TDPutChar(key);
      return key == 'Y' ? Step::kDone : Step::kRestart;
    }
  }
}

// One pass over the form.
Step FillForm(CGame* game, CTextDisplay* display, const CCFormLayout& layout, CCChoices* choices) {
  // The steps follow the form downwards, and the first that is not done ends the pass. The choices
  // may then be half filled, which does no harm because the caller stores them only after kDone.
  Step step = AskAttributes(game, display, layout, choices);
  if (step != Step::kDone) return step;
  if ((step = AskGender(game, display, layout, choices)) != Step::kDone) return step;
  if ((step = AskID(game->races, display, layout.raceRow, layout.detailColumn, &choices->race)) != Step::kDone)
    return step;
  if ((step = AskID(game->classes, display, layout.classRow, layout.detailColumn, &choices->cls)) != Step::kDone)
    return step;
  choices->name = TypeAt(display, layout.nameRow, layout.detailColumn, kCCNameLength);
  if (choices->name.empty()) return Step::kCancel;
  return AskAccept(display, layout);
}

}  // namespace

CharacterCreation CreateCharInputTraditional(CGame* game, CGPC* pc) {
  if (!game || !pc) return CharacterCreation::kFailed;
  const int mode = UseFullScreenText(game);
  CTextDisplay* display = game->fullScreenText;
  // Stays kFailed when there is no display or the form cannot be drawn, since the loop is then
  // left before any step sets it.
  CharacterCreation result = CharacterCreation::kFailed;
  CCFormLayout layout;
  for (;;) {
    if (!display || !DrawCCForm(game, display, &layout)) break;
    // Made anew on each pass, so nothing from a refused or rejected form carries over into the
    // next.
    CCChoices choices;
    const Step step = FillForm(game, display, layout, &choices);
    if (step == Step::kRestart) continue;
    if (step == Step::kCancel) result = CharacterCreation::kCancelled;
    if (step == Step::kDone) result = StoreCCChoices(game, choices, pc) ? CharacterCreation::kDone : CharacterCreation::kFailed;
    break;
  }
  // Each way out of the loop leads here, so the main display and the earlier mode come back after
  // success, cancel and failure alike.
  RestoreMainText(game, mode);
  return result;
}
