// The built-in keys of the overhead and first-person views and the key-map
// commands, as tables of entry points (key_table.h).
#include "ui/key_table.h"

#include <iterator>

#include "framework/text/text_console.h"
#include "platform/key_codes.h"
#include "ui/game_ui.h"
#include "ui/keymap.h"
#include "ui/tool_hooks.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_menu.h"

namespace {

// Each function from here down gives a CGame, CGameUI or tool-hook call the one KeyCommand
// signature, so both tables below can hold plain function pointers whichever object does the work.
// The result is handed back as it comes, and 0 counts as a failed command, so a new entry must
// return nonzero for an ordinary refusal. Steps are x, then y: west is (-1, 0).
int West(CGameUI&, CGame& g) { return g.MoveStep(-1, 0, "WEST"); }
int East(CGameUI&, CGame& g) { return g.MoveStep(1, 0, "EAST"); }
// y grows to the south, so north is the negative step.
int North(CGameUI&, CGame& g) { return g.MoveStep(0, -1, "NORTH"); }
int South(CGameUI&, CGame& g) { return g.MoveStep(0, 1, "SOUTH"); }
// In first person the side arrows turn the view instead of stepping; -1 is left and 1 is right.
int TurnLeft(CGameUI&, CGame& g) { return g.TurnFP(-1, "LEFT"); }
int TurnRight(CGameUI&, CGame& g) { return g.TurnFP(1, "RIGHT"); }
// The sign alone separates the two moves: 1 goes forward and -1 goes back.
int Advance(CGameUI&, CGame& g) { return g.MoveFP(1, "ADVANCE"); }
int Retreat(CGameUI&, CGame& g) { return g.MoveFP(-1, "RETREAT"); }
int Pass(CGameUI&, CGame& g) { return g.PassTurn(); }
int Attack(CGameUI&, CGame& g) { return g.Attack(); }
// Stands beside Attack in the table rows: 'A' runs Attack in the overhead view and this one in
// first person. LookAhead and UnlockAhead are paired with Look and Unlock in the same way.
int AttackAhead(CGameUI&, CGame& g) { return g.AttackAhead(); }
int Board(CGameUI&, CGame& g) { return g.Board(); }
int Cast(CGameUI&, CGame& g) { return g.Cast(); }
int Descend(CGameUI&, CGame& g) { return g.Descend(); }
int Drop(CGameUI&, CGame& g) { return g.Drop(); }
int Enter(CGameUI&, CGame& g) { return g.Enter(); }
int Fire(CGameUI&, CGame& g) { return g.Fire(); }
int Get(CGameUI&, CGame& g) { return g.Get(); }
int Ignite(CGameUI&, CGame& g) { return g.Ignite(); }
int Inventory(CGameUI&, CGame& g) { return g.InventoryList(); }
int Jump(CGameUI&, CGame& g) { return g.Jump(); }
int Climb(CGameUI&, CGame& g) { return g.Climb(); }
int Launch(CGameUI&, CGame& g) { return g.LaunchLand(); }
int Look(CGameUI&, CGame& g) { return g.Look(); }
int LookAhead(CGameUI&, CGame& g) { return g.LookAhead(); }
int Magic(CGameUI&, CGame& g) { return g.Magic(); }
int MoveNPC(CGameUI&, CGame& g) { return g.MoveNPC(); }
int Negate(CGameUI&, CGame& g) { return g.NegateTime(); }
int Offer(CGameUI&, CGame& g) { return g.OfferGold(); }
// P: the party command where the scenario has a party, else a pass.
int PartyOrPass(CGameUI&, CGame& g) { return IsPartyAllowed(&g) ? PartyCommand(&g) : g.PassTurn(); }
// Differs from PartyOrPass only when the scenario has no party. The built-in P then spends a pass,
// while the mapped PARTY command, id 25, is refused through IllegalCommand.
int PartyOrIllegal(CGameUI&, CGame& g) { return IsPartyAllowed(&g) ? PartyCommand(&g) : g.IllegalCommand(); }
// Quitting belongs to the application object, so the game argument goes unused. The flag is the
// save choice: plain Q passes 1, Ctrl+Q passes 0.
int QuitSave(CGameUI& ui, CGame&) { return ui.Quit(1); }
int QuitNoSave(CGameUI& ui, CGame&) { return ui.Quit(0); }
int Ready(CGameUI&, CGame& g) { return g.Ready(); }
int Rest(CGameUI&, CGame& g) { return g.Rest(); }
int Steal(CGameUI&, CGame& g) { return g.Steal(); }
int Talk(CGameUI&, CGame& g) { return g.Talk(); }
int Unlock(CGameUI&, CGame& g) { return g.Unlock(); }
int UnlockAhead(CGameUI&, CGame& g) { return g.UnlockAhead(); }
// The three Use entries differ only in the number passed on. Ctrl+U reaches the one with 0; those
// with 1 and 2 have no built-in key and are reached through the key map, as ids 34 and 35.
int Use(CGameUI&, CGame& g) { return g.Use(0); }
int UseInventory(CGameUI&, CGame& g) { return g.Use(1); }
int UseVehicle(CGameUI&, CGame& g) { return g.Use(2); }
int View(CGameUI&, CGame& g) { return g.View(); }
int Wear(CGameUI&, CGame& g) { return g.Wear(); }
int ExitVehicle(CGameUI&, CGame& g) { return g.ExitVehicle(); }
int Yell(CGameUI&, CGame& g) { return g.Yell(); }
int Stats(CGameUI&, CGame& g) { return g.Stats(); }
int StatsList(CGameUI&, CGame& g) { return g.DisplayStatsList(); }
// The first argument picks the way of choosing: 0 here, 1 for the selecting form and 2 for the
// filtered ones. The second argument matters to the callers here only with 2, and is 0 otherwise.
int StateCurrent(CGameUI&, CGame& g) { return g.ShowObjectState(0, 0); }
int StateSelect(CGameUI&, CGame& g) { return g.ShowObjectState(1, 0); }
// A KeyCommand has no room for an extra argument, so the filter number is fixed at compile time
// and each number gives a function with its own address. Id 44 uses StateFilter<2>, for example,
// and id 50 uses StateFilter<1>.
template <int Filter>
int StateFilter(CGameUI&, CGame& g) { return g.ShowObjectState(2, Filter); }
// The cheat, script, test and animation commands go through the table that ToolHooks() returns
// rather than through CGame itself.
int CheatToggle(CGameUI&, CGame& g) { return ToolHooks().toggleCheatMode(g); }
int CheatMenu(CGameUI&, CGame& g) { return ToolHooks().cheatMenu(g); }
int ScriptConsole(CGameUI&, CGame& g) { return ToolHooks().scriptConsole(g); }
int Help(CGameUI& ui, CGame&) { return ui.ShowHelp(); }
int QuickHelp(CGameUI&, CGame& g) { return g.QuickHelp(); }
// The options menu can free the game, so nothing may use the game argument once this call has
// returned.
int Options(CGameUI& ui, CGame&) { return ui.OptionsMenu(); }
// The heading is printed before the call, so it stands above whatever the save routine prints.
// Saving goes through the application object, which holds the load name; loading below is asked of
// the game.
int Save(CGameUI& ui, CGame&) {
  TDPrintLine("Save Game");
  return ui.SaveGame();
}
int Load(CGameUI&, CGame& g) {
  TDPrintLine("Load Game");
  return g.LoadGamePrompt();
}
int ScreenLock(CGameUI&, CGame& g) { return g.ToggleScreenLock(); }
int ScreenLockOptions(CGameUI&, CGame& g) { return g.ScreenLockOptions(); }
int Test(CGameUI&, CGame& g) {
  TDPrintLine("F11: Test key");
  return ToolHooks().testKey(g);
}
// The sign gives the direction of the frame change: the = key passes 1 and the - key passes -1.
int FrameUp(CGameUI&, CGame& g) { return ToolHooks().adjustAnimationFrame(g, 1); }
int FrameDown(CGameUI&, CGame& g) { return ToolHooks().adjustAnimationFrame(g, -1); }

// Both are bits of the modifiers field, tested one by one in FindBuiltInCommand, so a row that
// combined them would need both keys down.
constexpr uint8_t kCtrl = kKeyModCtrl;
constexpr uint8_t kShift = kKeyModShift;

// A key's rows with modifiers come before its plain row, which takes the
// key in any modifier state.
const CBuiltInKey kBuiltInKeys[] = {
    {VK_LEFT, 0, West, TurnLeft},
    {VK_RIGHT, 0, East, TurnRight},
    {VK_UP, 0, North, Advance},
    {VK_DOWN, 0, South, Retreat},
    {VK_SPACE, 0, Pass, Pass},
    {'A', 0, Attack, AttackAhead},
    {'B', 0, Board, Board},
    {'C', 0, Cast, Cast},
    {'D', kCtrl, Drop, Drop},
    {'D', 0, Descend, Descend},
    {'E', 0, Enter, Enter},
    {'F', 0, Fire, nullptr},
    {'G', 0, Get, Get},
    {'I', kCtrl, Inventory, Inventory},
    {'I', 0, Ignite, Ignite},
    {'J', 0, Jump, Jump},
    {'K', 0, Climb, Climb},
    {'L', kCtrl, Look, LookAhead},
    {'L', 0, Launch, Launch},
    {'M', kCtrl, MoveNPC, Magic},
    {'M', 0, Magic, Magic},
    {'N', 0, Negate, Negate},
    {'O', 0, Offer, nullptr},
    {'P', 0, PartyOrPass, PartyOrPass},
    {'Q', kCtrl, QuitNoSave, QuitNoSave},
    {'Q', 0, QuitSave, QuitSave},
    {'R', kCtrl, Rest, Rest},
    {'R', 0, Ready, Ready},
    {'S', 0, Steal, nullptr},
    {'T', 0, Talk, nullptr},
    {'U', kCtrl, Use, Use},
    {'U', 0, Unlock, UnlockAhead},
    {'V', 0, View, View},
    {'W', 0, Wear, Wear},
    {'X', 0, ExitVehicle, ExitVehicle},
    {'Y', 0, Yell, Yell},
    {'Z', kCtrl, StatsList, StatsList},
    {'Z', 0, Stats, Stats},
    {VK_RETURN, kCtrl, StateSelect, nullptr},
    {VK_RETURN, 0, StateCurrent, nullptr},
    {VK_TAB, 0, CheatToggle, CheatToggle},
    {FunctionKey(1), kCtrl, QuickHelp, QuickHelp},
    {FunctionKey(1), 0, Help, Help},
    {FunctionKey(2), 0, Options, Options},
    {FunctionKey(3), 0, Save, Save},
    {FunctionKey(4), 0, Load, Load},
    {FunctionKey(8), kCtrl, ScreenLockOptions, nullptr},
    {FunctionKey(8), 0, ScreenLock, nullptr},
    {FunctionKey(11), 0, Test, Test},
    {FunctionKey(12), kShift, ScriptConsole, ScriptConsole},
    {FunctionKey(12), 0, CheatMenu, CheatMenu},
    // = and - by their key codes.
    {VK_OEM_PLUS, 0, FrameUp, FrameUp},
    {VK_OEM_MINUS, 0, FrameDown, FrameDown},
};

// One command id's entry points, one for each view. A null member marks the command as not
// available in that view; id 13 is null in both.
struct CMappedCommand {
  KeyCommand overhead;
  KeyCommand firstPerson;
};

// By command id - 1 (the key map's command-name table).
const CMappedCommand kMappedCommands[] = {
    {West, TurnLeft},                             // 1 LEFT
    {East, TurnRight},                            // 2 RIGHT
    {North, Advance},                             // 3 UP
    {South, Retreat},                             // 4 DOWN
    {Attack, AttackAhead},                        // 5 ATTACK
    {Board, Board},                               // 6 BOARD
    {Cast, Cast},                                 // 7 CAST
    {Descend, Descend},                           // 8 DESCEND
    {Drop, Drop},                                 // 9 DROP
    {Enter, Enter},                               // 10 ENTER
    {Fire, nullptr},                              // 11 FIRE
    {Get, Get},                                   // 12 GET
    {nullptr, nullptr},                           // 13 WARP
    {Ignite, Ignite},                             // 14 IGNITE
    {Inventory, Inventory},                       // 15 INVENTORY
    {Jump, Jump},                                 // 16 JUMP
    {Climb, Climb},                               // 17 CLIMB
    {Launch, Launch},                             // 18 LAUNCH
    {Look, LookAhead},                            // 19 LOOK
    {Magic, Magic},                               // 20 MAGIC
    {MoveNPC, MoveNPC},                           // 21 MOVENPC
    {Negate, Negate},                             // 22 NEGATE
    {Offer, nullptr},                             // 23 OFFER
    {Pass, Pass},                                 // 24 PASS
    {PartyOrIllegal, PartyOrIllegal},             // 25 PARTY
    {QuitSave, QuitSave},                         // 26 QUITSAVE
    {QuitNoSave, QuitNoSave},                     // 27 QUITNOSAVE
    {Ready, Ready},                               // 28 READY
    {Rest, Rest},                                 // 29 REST
    {Steal, nullptr},                             // 30 STEAL
    {Talk, nullptr},                              // 31 TALK
    {Unlock, UnlockAhead},                        // 32 UNLOCK
    {Use, Use},                                   // 33 USE
    {UseInventory, UseInventory},                 // 34 USEINV
    {UseVehicle, UseVehicle},                     // 35 USEVEH
    {View, View},                                 // 36 VIEW
    {Wear, Wear},                                 // 37 WEAR
    {ExitVehicle, ExitVehicle},                   // 38 EXIT
    {Yell, Yell},                                 // 39 YELL
    {Stats, Stats},                               // 40 STATS
    {StatsList, StatsList},                       // 41 STATSLIST
    {StateCurrent, nullptr},                      // 42 SGO
    {StateSelect, nullptr},                       // 43 SGOSELECT
    {StateFilter<2>, nullptr},                    // 44 SGONMET
    {StateFilter<3>, nullptr},                    // 45 SGONATTACK
    {StateFilter<4>, nullptr},                    // 46 SGOHP
    {StateFilter<5>, nullptr},                    // 47 SGODISABLED
    {StateFilter<6>, nullptr},                    // 48 SGODELAY
    {StateFilter<7>, nullptr},                    // 49 SGOALLY
    {StateFilter<1>, nullptr},                    // 50 SGOCREATURE
};
// The array takes its length from its rows, so this stops the build when a row is added or dropped
// without the count. It can't see two swapped rows: their order must be checked by hand against
// kCommandNames.
static_assert(std::size(kMappedCommands) == kKeyCommandCount);

}  // namespace

// Takes the first row that fits, so the order of the rows decides. With Ctrl down, 'D' stops at
// the Ctrl row and gives Drop; without it that row is skipped and the plain row gives Descend.
KeyCommand FindBuiltInCommand(int key, int ctrlDown, int shiftDown, int firstPerson) {
  for (const CBuiltInKey& row : kBuiltInKeys) {
    if (row.key != key) continue;
    // Only modifiers the row asks for are tested and extra ones are ignored, so Ctrl+Shift+D still
    // gives Drop.
    if ((row.modifiers & kCtrl) && !ctrlDown) continue;
    if ((row.modifiers & kShift) && !shiftDown) continue;
    // The search ends here even when the entry is null: 'F' in first person yields null and no
    // later row is tried.
    return firstPerson ? row.firstPerson : row.overhead;
  }
  return nullptr;
}

// The span looks straight into the constant table, so it stays valid for the whole run and nothing
// is copied. Rows may hold a null entry for one view, so test the pointer before calling it.
std::span<const CBuiltInKey> BuiltInKeys() { return kBuiltInKeys; }

// Ids count from 1 and the table from 0. Id 0, which the key-map reader stores for an unknown
// command name, fails the range test and gives null.
KeyCommand MappedCommand(int commandID, int firstPerson) {
  if (commandID < 1 || commandID > kKeyCommandCount) return nullptr;
  // Id 1 reads index 0, which is West or TurnLeft, and id 50 reads index 49.
  const CMappedCommand& entry = kMappedCommands[commandID - 1];
  return firstPerson ? entry.firstPerson : entry.overhead;
}
