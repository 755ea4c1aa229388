// The turn cycle: the world advances only when the player's command ends a
// turn. EndPlayerTurn runs one world turn, repeats it while automatic turns
// remain or the character sleeps, then runs the turn script and shows the
// prompt. A split party's turns are party_turns.h's; the food, light, wind,
// poison and sleep steps are world_upkeep.h's.
//
// Scripts run from inside a world turn (triggers, creature actions, kill
// results) may remove creatures, switch the active character or change the
// map: every step fetches what it works on anew from the game.
#pragma once

#include <cstdint>

#include "framework/utilities/map_context.h"

class CGame;
struct CGCreature;

// CGame::mapBits the turn cycle acts on: position triggers of the map just
// entered wait for the first prompt; the creatures act on the entry turn.
inline constexpr uint8_t kMapBitPositionTriggers = 4;
inline constexpr uint8_t kMapBitCreaturesAct = 8;

// What a pass over the creatures (RunCreatureTurns) came to: failed, stopped
// for the player to act before it goes on, or every creature had its turn.
enum class [[nodiscard]] CreaturePass { kFailed, kInterrupted, kDone };

// The pause between automatic turns, and between the fast ones.
inline constexpr unsigned kAutoTurnPauseMs = 250;
inline constexpr unsigned kFastTurnPauseMs = 100;
// Passed turns in a row before the player is asked whether to quit.
inline constexpr int kTurnLoopLimit = 8;

// How a step of a player's command came out: the command goes on; it ended
// already (refused, cancelled or finished, its prompt or turn end done); or
// it failed.
enum class [[nodiscard]] CommandStep { kFailed, kGoOn, kEnded };

// "CMD: " without a line end; the main display's pause count starts again. 1.
int PromptCommand(CGame* game);
// A command that is refused: the text as a line, then the prompt. 1.
int RefuseCommand(CGame* game, const char* text);
// Ends the player's turn: world turns until the player has a turn again,
// the turn script, the prompt. 0 only when a world turn failed.
int EndPlayerTurn(CGame* game);
// One world turn of the game without a party list (with one: the party's).
// 0 on failure.
int DoWorldTurn(CGame* game);
// Every creature's turn from the 1-based list index on. An interrupted pass
// keeps its index in the game for ResumeTurnAndPrompt.
[[nodiscard]] CreaturePass RunCreatureTurns(CGame* game, int firstIndex);
// Finishes an interrupted pass over the creatures, runs pending position
// triggers and shows the prompt. 0 on failure.
int ResumeTurnAndPrompt(CGame* game);
// "Turn looping has reached 8; quit? " and the answer: 1 when the player
// ends play (the UI is asked for the end menu without a save), else 0.
int AskQuitTurnLoop(CGame* game);

// 1 when the game has been won, and then ended; else 0.
int CheckWin(CGame* game);
// A creature died: a KILL win is marked (CheckWin ends the game) and its
// definition's kill-result script runs. 1.
int CheckKillResult(CGame* game, CGCreature* creature);
// The active character without hit points: the death is shown and play
// stops. 1 when dead, else 0.
int CheckPCDead(CGame* game);
// 0 while the active character or any party member lives; else the death
// is shown (CheckPCDead) and 1.
int CheckPartyDead(CGame* game);
// A command that ends without a turn (a failed script, the zoom-attack
// mode): the party's death check, then the prompt for whoever acts now. A
// dead active member of a party that lives hands the turn on. 0 on a
// failure, else 1.
int EndCommandInPlace(CGame* game);
// The vehicle the character is in (or the one parked during a zoom-map
// encounter) destroyed: escape craft or death. 0 on failure, else 1.
int CheckPCVehicle(CGame* game);

// Whether the creatures pass over their next turn (a map just entered or a
// game just loaded) or act: written only here.
void SetCreaturesSkipTurn(CGame* game, uint8_t skip);
// After a player's command that began in the map context: a map it entered
// keeps no hold of its arrival for the next command.
void EndKeyCommand(CGame* game, const CMapContext& before);
