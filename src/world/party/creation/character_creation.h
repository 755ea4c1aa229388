// Character creation: the data set's template (DATA<n>\pc.dat) made into a
// finished character. The player picks one of three interfaces from a menu
// on the full-screen display (line prompts on the main display, the
// traditional form filled once from top to bottom, the enhanced form whose
// entries are visited in any order) and chooses a name, a class, a race, a
// gender and six attributes within CCPOINTS; the secondary stats follow from
// the class, race and gender.
//
// Ownership: the template record is made here and either handed to the
// caller (result 1) or freed; nothing of it stays in the game.
#pragma once

#include <cstdint>

class CGame;
class CVPIList;
struct CGPC;

// How a character's creation came out: made, cancelled by the player, or
// failed.
enum class [[nodiscard]] CharacterCreation { kFailed = 0, kDone = 1, kCancelled = 2 };

// The template with its body; a template that cannot be read leaves the
// blank record (base movement class LAND) after a warning. Null only when
// the record or its body cannot be made. The caller owns it.
CGPC* LoadPCTemplate(CGame* game);
// The creation menu and the chosen interface. kDone hands the new character
// to *out (the caller owns it); kCancelled and kFailed free it. A budget below 6 fails before anything is shown.
[[nodiscard]] CharacterCreation CreateCharacter(CGame* game, CGPC** out);

// The three interfaces: each fills the name, class, race, gender and
// attributes of pc.
CharacterCreation CreateCharInputPrompt(CGame* game, CGPC* pc);
CharacterCreation CreateCharInputTraditional(CGame* game, CGPC* pc);
CharacterCreation CreateCharInputFSv2(CGame* game, CGPC* pc);
// The quick-instruction pages, ended by a key. 1.
int ShowCCInstructionsTraditional(CGame* game);
int ShowCCInstructionsEnhanced(CGame* game);
// "%d-%s" (ID, name) for every class, race or gender of the list; 0 without a list.
int PrintClassList(CVPIList* list);

// The class, race and gender bonuses and every derived value: base tile,
// attributes, combat values, saves, hit points, spell points, start spells,
// the inventory bound and the carrying capacity. 0 when the race or the
// gender is not defined.
int CreateCharSetSecStats(CGame* game, CGPC* pc);
// AC and AB not below 0; a negative damage bonus not below minus the dice
// count (0 without dice sides), so the least damage is 0.
void ClampPCCombatStats(CGame* game, CGPC* pc);

// The full-screen display made current (the UI takes no keys meanwhile);
// the UI mode before it. RestoreMainText puts the main display and the mode back.
int UseFullScreenText(CGame* game);
void RestoreMainText(CGame* game, int mode);
