// CGame: the one game object. CGameUI::InitGame creates it when a game
// starts and CGameUI::FreeGame deletes it; every player command, script
// command and plug-in call works through it.
//
// Ownership: the game owns the scenario's definition lists and rule tables,
// the current map with its object lists, object map, triggers and game data,
// the party, the buffered maps, the turn-script engine and its texts. It only
// refers to the displays, their tile and frame sets, the text displays and
// the UI record, which CGameUI owns. Texts are malloc'd heap copies
// (AllocString), released with free().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/rules/facing.h"
#include "gamedata/rules/morale.h"
#include "gamedata/saves/save_conversion.h"
#include "gamedata/scripts/script_file_cache.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/maps/revert_list.h"
#include "world/party/creation/character_creation.h"
#include "world/game/state_homes.h"
#include "world/game/terrain_effect_counts.h"
#include "world/objects/definition_binding.h"

class CBArray;
class CBArraySet;
class CGEncTable;
class CGameDataAside;
class CGMap;
class CGQMap;
class CMDisplay;
class CMVDisplay;
class CScreenImage;
class CTextDisplay;
class CTileSet;
class CVPIList;
class CVPList;
class CVPILinkedList;
class CVPTList;
class CWORDList;
struct CGameUIControl;
struct CGCreature;
struct CGCSpellList;
struct CGItem;
struct CGMapGameData;
struct CGPC;
struct CGTerrainGroupList;
struct CGVehicle;
struct CIContainer;
struct CContainerOpts;
// Built with the plug-ins: the slots of loaded plug-in libraries.
class CPlugInManager;

// scenario option bits
inline constexpr uint8_t kOptionNoEvilXP = 1;
inline constexpr uint8_t kOptionTurnScriptDelete = 2;
inline constexpr uint8_t kOptionZMScreenLock = 4;
// AI bits
inline constexpr uint8_t kAIGroupRetreat = 1;
inline constexpr uint8_t kAIGroupDisband = 2;
inline constexpr uint8_t kAIAttackersDefended = 4;
// win kinds
inline constexpr uint8_t kWinNone = 0;
inline constexpr uint8_t kWinKill = 1;
inline constexpr uint8_t kWinFlag = 2;

// One PLUGIN or PLUGINCMD line of the scenario configuration, in file order,
// kept until the plug-in manager exists to load the library or send the text.
struct CPlugInRequest {
  enum Kind : uint8_t { kLoad = 1, kCommand = 2 };
  Kind kind = kLoad;
  std::string text;  // library file name or command text
};

// The return stack's entries (map 0 = empty).
struct CExitPoint {
  uint16_t map = 0;
  int16_t column = 0;
  int16_t row = 0;
};

class CGame {
 public:
  CGame() = default;  // every default is at its field
  // Frees what the game owns, in its order (game.cpp); saves nothing.
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // Keeps the UI record, the overhead display and the data-set number and
  // loads the scenario's data (LoadGameData). 1: missing files are not fatal.
  int Init(CGameUIControl* ui, CMDisplay* overhead, uint16_t dataSet);
  // The sets the tile-change revert list undoes its entries in, and the
  // game whose creatures and display are bound to them again afterwards.
  CTCRevParams TCRevParams();

  // ---- Displays handed over by the UI (game_start.cpp) ----
  // Stores the four; the main display's auto-pause follows TEXTPAUSE. 1.
  int SetTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar, CTextDisplay* partyDisplay);
  int SetFPDisplay(CMVDisplay* display);  // takes its vector tile set. 1.
  // The view map's own sets are taken; the tile set it uses on first-person
  // maps (VMATILESET.dat) is kept. 1.
  int SetViewMapDisplay(CMDisplay* display, CTileSet* fpTiles);
  // The frame set and window area of the view map on first-person maps. 1.
  int SetViewMapAnimation(CBArraySet* fpFrames, int x, int y, int width, int height);
  int SetPictureView(CScreenImage* image);

  // ---- Game start (game_start.cpp) ----
  // A new game in a fresh save\Default<n>: the data set's pc.dat template
  // with the creation points spread over its attributes, or a character made
  // by CreateCharacter (kCancelled when the player cancels), saved and
  // loaded as the current game. 1 / 0; kDone / kFailed.
  int NewGameDChar();
  [[nodiscard]] CharacterCreation NewGameCreateCharacter();
  // Places the party on its map (the start map when none is loaded), draws
  // everything and shows the first prompt. 1 / 0.
  int StartGame();
  // StartGame and LoadGame from the map's start script on: the turn script,
  // the redraw, the triggers of the party's cell, the darkness, and the
  // death or the first prompt. 1 / 0.
  int BeginPlay();
  // Another map by ID with its start script, then a redraw. 1 / 0; a map
  // that cannot be loaded leaves the game where it was.
  int ChangeMap(uint16_t mapID);
  // The map display, the map and the status panel drawn anew.
  int Refresh();

  // ---- Loaded and saved games (game_load.cpp, named_saves.cpp, game_save.cpp) ----
  // The game of save\Default<n>: save.dat, the party or pc.dat, the
  // character's map, the default inventory order, the party's position. 1 / 0.
  int LoadCurrentGame();
  // A named save loaded from a copy: a directory save is copied to
  // save\Default<n>.load.tmp (a combined file is unpacked there already),
  // the game is loaded from the copy, and the copy replaces save\Default<n>
  // only once the load is complete. On any failure the copy goes and the
  // running save is as it was. 1 / 0.
  int LoadNamedGame(const char* path);
  // The save at directory (one the save area clears, a ".tmp" beside the
  // running save) loaded where it stands, then put in the place of
  // save\Default<n> in one step; a load that fails deletes it and leaves the
  // running save as it was. Errors name the caller. 1 / 0.
  int LoadGameInPlace(const std::string& directory, const char* caller);
  int LoadGameFrom(const char* path);  // LoadNamedGame, or LoadCurrentGame for none
  // The save's version checked, the run state reset, then LoadGameFrom, and
  // play resumed from the map's start script. kDeclined when the player
  // declines the version warning; a failure ends play and opens the end
  // menu.
  [[nodiscard]] GameLoad LoadGame(const char* path);
  int LoadGamePrompt();  // F4: asks for a save and loads it. 1 / 0
  int RestartGame();     // the current save loaded anew. 1 / 0
  // ConfirmSaveVersion for the save (its version file named when it cannot
  // be read); none: save\Default<n>.
  [[nodiscard]] SaveVersionCheck CheckSaveVersion(const char* path);
  // The save question (refused where saving is not allowed). 1, or the
  // result of SaveGame.
  int AskSaveGame();
  // F3: the running game saved, then copied under a name (or packed into
  // "<name>.cf").
  [[nodiscard]] NamedSaveResult SaveNamedGame();
  int NextCommand();  // the prompt, no turn taken. 1

  // ---- Save names and the map's SAVE value (save_names.cpp) ----
  // Each keeps a heap copy of the text (null clears it). 1 / 0.
  int SetSaveName(const char* name);
  int SetLoadedSaveName(const char* name);
  // A heap copy of the save name into *out (free() it). 1, 0 (*out none)
  // when no save has been named.
  int GetSaveName(char** out) const;
  // The current map game data's SAVE value. 1, 0 without map game data.
  int SetMapPersistent(uint8_t value);

  // ---- Map view front (map_view.cpp) ----
  // Draws the active map display from the world. 1, also while the display
  // is not active (nothing drawn); 0 with "ERROR: Could not redraw".
  int RedrawAll();
  int ClearDisplay();
  int SetDisplayActive(int on);
  // The main display's auto-pause on again when TEXTPAUSE is on and cheat mode off.
  void ResumeTextPause();
  // ANIMATE as the game holds it; SetAnimation (1) animates the displays only
  // while it is on (the view map also only with VMANIMATE), (0) stops all three.
  int GetAnimation() const;
  void SetAnimationFlag(int value);
  void SetAnimation(int on);
  // The object-state command (object_state.cpp): kind 1 asks the filter, 2
  // takes the given one, any other keeps the last; then the creatures are
  // coloured by it and the prompt follows.
  int ShowObjectState(int kind, int filter);

  // ---- Player commands the UI's keys reach ----
  // Each runs one whole command and ends with the prompt or the world turn.
  // Movement, passing and the view map (movement_commands.cpp): the echo
  // word is printed by the command; the steps are of one cell.
  int MoveStep(int dx, int dy, const char* echo);
  int MoveFP(int distance, const char* echo);  // 1 advance, -1 retreat by facing
  int TurnFP(int turn, const char* echo);      // -1 left, 1 right
  int PassTurn();
  // Cheat mode's free step and turn: no turn passes and nothing on the map
  // is looked at; a step wraps at every edge.
  int CheatMove(int dx, int dy, const char* echo);
  int CheatTurnFP(int turn, const char* echo);
  int IllegalCommand();  // "-ILLEGAL COMMAND!" and the prompt while playing
  int ScrollViewMap(int dx, int dy);
  int CenterViewMap(double fractionX, double fractionY);
  int EndViewMap();
  // The quick help (quick_help.cpp): to the current text display, and to the
  // file when a path is given. QuickHelp adds the prompt.
  int Help(const char* path);
  int QuickHelp();
  // Asks for a file name and writes the quick help into it, then the prompt.
  int SaveHelpToFile();
  // The player's switches (game_toggles.cpp): each prints its new state.
  int SetVerbosity(int level);  // 1 to 4; another level is refused (0)
  int GetVerbosity() const;
  int ToggleSound();
  int ToggleTextPause();
  int ToggleRedrawDebug();
  // The stats pages (world/party/stats_pages.*): Z shows the full-screen
  // page in the layout of STATS (0 classic, 1 full) with party browsing;
  // Ctrl+Z the detailed list and Ctrl+I the inventory on the console.
  int Stats();
  int StatsFS(int layout, CGPC* pc);
  int StatsFSClassic(CGPC* pc);
  int StatsFSFull(CGPC* pc);
  int DisplayStatsList();
  int InventoryList();
  // Attacks and spells (world/combat/combat_commands.cpp, spell_commands.cpp):
  // A in either view, F the vehicle's weapon, C casts, M readies a spell item.
  int Attack();
  int AttackAhead();
  int Cast();
  int Fire();
  int Magic();
  // The other commands, each in its subject's file: Ready and Wear
  // (world/items/equip_commands.cpp); Look, LookAhead, Unlock and UnlockAhead
  // (world/look/look_commands.cpp); Talk, Steal, OfferGold and MoveNPC
  // (world/talk/talk_commands.cpp); Get and Drop (world/items/get_drop_commands.cpp);
  // Ignite and NegateTime (world/items/light_time_commands.cpp); Use
  // (world/travel/use_command.cpp); View, Rest and Yell (view_rest_yell.cpp);
  // Board, ExitVehicle, LaunchLand and Jump (travel_commands.cpp); Enter,
  // Descend and Climb (world/locations/climb_descend.cpp); the screen lock
  // (world/travel/player_options.cpp); cheat mode and the test keys
  // (tools/cheat/cheat_mode.cpp).
  int Ready();
  int Wear();
  int Look();
  int LookAhead();
  int Talk();
  int Steal();
  int Unlock();
  int UnlockAhead();
  int OfferGold();
  int MoveNPC();
  int Get();
  int Drop();
  int Ignite();
  int Use(int mode);  // 0 a given item, 1 from the inventory, 2 the vehicle
  int NegateTime();
  int View();
  int Board();
  int ExitVehicle();
  int LaunchLand();
  int Enter();
  int Descend();
  int Climb();
  int Jump();
  int Rest();
  int Yell();
  int ToggleScreenLock();
  int ScreenLockOptions();
  int ToggleCheatMode();
  int CheatMenu();
  int ScriptConsoleKey();
  int AdjustAnimationFrame(int step);
  int TestKey();

  // ---- Player options the options menu reaches (world/items/inventory_options.cpp,
  // world/travel/player_options.cpp) ----
  // Each runs its own dialogue and ends with the prompt.
  int InventoryOptions();
  int ReorderKnownSpellList();
  int CastingModeOptions();

  // ---- The active character's inventory (world/items/inventory_operations.cpp) ----
  // The stack of an item definition, made empty on demand; none with a message.
  CGItem* GetInvItemObj(uint16_t defID);
  // How many of quantity would pass the stack maximum or the weight
  // capacity, with the reason printed; 0 for a missing item or quantity below 1.
  int OverMaxInvItem(CGItem* item, int quantity);
  // Adds the units (the incoming top unit with its charges, a VEHICLE stack
  // with the vehicle), or refuses all of them with the reason (none).
  CGItem* ApplyIncInvItem(CGItem* item, int quantity, int16_t charges, CGVehicle* vehicle);
  void UseUpInvItem(CGItem* item);
  void UseUpInvItemCount(CGItem* item, int quantity);
  // One unit eaten: its resistance entries stay.
  void UseUpFoodItem(CGItem* item);
  // Takes quantity units off the stack: 0 (nothing taken) when the item is
  // missing or holds fewer, else 1.
  int DecInvItem(CGItem* item, int quantity);
  void DecInvItemNC(CGItem* item, int quantity);
  // A carried weight below 0 is recalculated from the inventory.
  void VerifyWeight();
  // quantity units of the definition to the active character. 1 given, 0
  // when the stack cannot be had.
  int GiveInvItem(uint16_t defID, int quantity);
  // A portable vehicle at the party's cell into the inventory; the turn ends. 1 / 0.
  int GetVehicleItem(CGVehicle* vehicle);
  // The active character's held stacks through a filter, in the player's order.
  int ListInvItems(int format, uint8_t filter);
  CGItem* GetListedInvItem(uint8_t filter, int n);

  // ---- Containers and vehicle cargo (world/items/container_*.cpp) ----
  // A capacity of 0 means no limit, and then the container's weight is not kept.
  CGItem* CreateContainerItem(CIContainer* container, int capacity, uint16_t defID, int quantity);
  void ListContainerContent(CIContainer* container, int capacity);
  int PutInContainer(CIContainer* container, int capacity, int security);
  int TakeFromContainer(CIContainer* container, int capacity);
  int CombineContainerItem(CIContainer* container);
  int SplitContainerItem(CIContainer* container);
  int ReorderContainerItem(CIContainer* container);
  int DestroyContainerItem(CIContainer* container, int capacity);
  // The container menu (L/P/T/C/S/R/D/M); options none: take, no destroy.
  int UseContainer(CIContainer* container, int capacity, int security, const CContainerOpts* options);
  int UseItemContainer(CGItem* item, const CContainerOpts* options);
  int UseVehicleContainer(CGVehicle* vehicle);
  [[nodiscard]] CargoResult GiveCargo(CGVehicle* vehicle, uint16_t defID, int quantity);
  CIContainer* GetVehicleContainer(CGVehicle* vehicle);

  // ---- Scenario and displays ----
  uint8_t TQ_HOMED(scenario_keys) optionBits = 0;  // kOption*
  uint16_t TQ_HOMED(game) dataSet = 1;    // n of DATA<n>
  int16_t TQ_HOMED(scenario_keys) startMap = 1;    // STARTMAP
  CGameUIControl* TQ_HOMED(game) ui = nullptr;
  CTextDisplay* TQ_HOMED(world_game_game_start) mainText = nullptr;
  CTextDisplay* TQ_HOMED(world_game_game_start) fullScreenText = nullptr;
  CTextDisplay* TQ_HOMED(world_game_game_start) sidebarText = nullptr;
  CMDisplay* TQ_HOMED(game) overhead = nullptr;
  CMVDisplay* TQ_HOMED(world_game_game_start) firstPerson = nullptr;
  CMDisplay* TQ_HOMED(world_game_game_start) viewMap = nullptr;
  CScreenImage* TQ_HOMED(world_game_game_start) pictureView = nullptr;
  uint8_t displayType = kDisplayNone;  // kDisplayOverhead, kDisplayFirstPerson
  uint8_t TQ_HOMED(map_view) redrawNeeded = 0;
  uint8_t displayActive = 1;
  uint8_t partyDrawn = 0;
  uint8_t partyDrawnAtCell = 0;
  uint8_t visibility = 0;  // VISIBILITY

  // ---- Current map ----
  CGMap* TQ_HOMED(map_state) map = nullptr;
  CBArray* TQ_HOMED(map_state) mapCells = nullptr;     // the map's cell array (the map's own)
  uint16_t* TQ_HOMED(map_state) mapTiles = nullptr;    // its data, row by row
  CGQMap* TQ_HOMED(map_state) objectMap = nullptr;
  int16_t objectMapCapacity = 256;
  int32_t TQ_HOMED(map_state) mapWidth = 0;
  int32_t TQ_HOMED(map_state) mapHeight = 0;
  int32_t TQ_HOMED(party_place) partyColumn = 0;
  int32_t TQ_HOMED(party_place) partyRow = 0;
  uint8_t TQ_HOMED(party_place) partyFacing = kFacingNorth;  // kFacing*

  // ---- Tile sets of the displays (theirs) ----
  CTileSet* TQ_HOMED(game) overheadTiles = nullptr;
  CVPIList* TQ_HOMED(world_game_game_start) firstPersonTiles = nullptr;  // vector tile set
  CTileSet* TQ_HOMED(world_game_game_start) viewMapTiles = nullptr;
  CBArraySet* TQ_HOMED(world_game_game_start) viewMapFrames = nullptr;
  CTileSet* TQ_HOMED(world_game_game_start) viewMapFPTiles = nullptr;  // the view map's tiles on first-person maps
  CBArraySet* TQ_HOMED(world_game_game_start) viewMapFPFrames = nullptr;

  // ---- Sound ----
  uint8_t TQ_HOMED(game_toggles) soundOn = 1;
  CVPIList* TQ_HOMED(game_data) soundSet = nullptr;  // of CWaveSound
  int16_t moveSound = 2;
  int16_t attackMissSound = 0;  // the miss sound of the next attack (world/combat/attack.h)
  int16_t attackHitSound = 0;   // its hit sound
  uint32_t fxDelay = 1000;  // FXDELAY, ms
  int16_t TQ_HOMED(scenario_keys) fxAttack = 2;     // FXATTACK

  // ---- Definitions, objects and rule tables ----
  // The tables a host may keep from game to game, one field per row of
  // kept_table_list.h (the definitions, terrain, stores, treasure, effects,
  // resistances, classes, races, genders and spells).
#define TQ_KEPT_TABLE(field, type, read, free, mark) type* mark field = nullptr;
#include "world/game/kept_table_list.h"
#undef TQ_KEPT_TABLE
  // The current map's objects, its triggers and the encounter table.
  CVPList* creatures = nullptr;
  CVPList* locations = nullptr;
  CVPList* vehicles = nullptr;
  CVPList* items = nullptr;
  CVPIList* TQ_HOMED(map_state) triggers = nullptr;      // of CGTrigger
  CVPList* TQ_HOMED(map_state) zoneTriggers = nullptr;   // of CGZoneTrigger
  CGEncTable* TQ_HOMED(map_state) encounters = nullptr;
  // Tables a host keeps for game after game: Init takes them from here, the
  // game's end gives them back (LoadGameTables, world/game/game_data.h). Not owned.
  CGameDataAside* keptTables = nullptr;
  CPCMorale morale;
  CGMapGameData* TQ_HOMED(map_state) mapGameData = nullptr;

  // ---- Map entry and turns ----
  uint8_t TQ_HOMED(turn_cycle) creaturesSkipTurn = 1;
  CExitPoint exitPoints[3];  // the return stack, [0] the bottom
  uint8_t TQ_HOMED(border_move) borderDirection = 0;
  uint8_t TQ_HOMED(party_place) movedThisTurn = 0;
  uint8_t TQ_HOMED(map_entry) mapEntryReason = kEntryOrdinary;  // MapEntryReason
  uint8_t playing = 0;
  uint8_t animate = 1;         // ANIMATE
  uint8_t TQ_HOMED(scenario_keys) viewMapAnimate = 1;  // VMANIMATE
  uint8_t TQ_HOMED(scenario_keys) cheatsAllowed = 0;   // CHEAT
  uint8_t cheatMode = 0;
  uint8_t TQ_HOMED(cheat_codes) npcAI = 1;
  uint8_t encumbrance = 0;  // CCWEIGHTMULT not 0
  uint8_t TQ_HOMED(game_toggles) redrawDebug = 0;
  uint8_t itemSecurity = 0;
  uint8_t verbosity = 2;  // VERBOSITY 1-4
  uint8_t textPause = 0;  // TEXTPAUSE
  uint8_t TQ_HOMED(scenario_keys) statsType = 0;  // STATS
  uint8_t TQ_HOMED(scenario_keys) statusField4 = 0;
  uint8_t TQ_HOMED(scenario_keys) statusField5 = 0;  // SBFIELD 4 and 5
  uint8_t TQ_HOMED(status_panel) statusBits = 0;    // bit 1: the S.P. line
  char* readyText = nullptr;  // STRREADY
  char* wearText = nullptr;   // STRWEAR

  // ---- Character creation ----
  int16_t TQ_HOMED(scenario_keys) ccPoints = 0;
  int16_t TQ_HOMED(scenario_keys) ccMinAttrib = 1;
  int16_t TQ_HOMED(scenario_keys) ccMaxAttrib = 0;
  float TQ_HOMED(scenario_keys) ccABMult = 1.0f;
  float TQ_HOMED(scenario_keys) ccDDBMult = 1.0f;
  int16_t TQ_HOMED(scenario_keys) ccSaveMod = 0;
  int16_t TQ_HOMED(scenario_keys) ccWeightMult = 0;
  int16_t TQ_HOMED(scenario_keys) pcAttribMod = 0;

  // ---- Winning and automatic turns ----
  uint8_t won = 0;
  uint8_t TQ_HOMED(scenario_keys) winKind = kWinNone;
  uint16_t TQ_HOMED(scenario_keys) winID = 0;  // creature definition (KILL) or game flag (FLAG)
  uint8_t TQ_HOMED(turn_timers) extraTurns = 0;
  uint8_t TQ_HOMED(turn_timers) autoTurns = 0;
  uint8_t TQ_HOMED(turn_timers) fastAutoTurns = 0;
  int16_t TQ_HOMED(party_place) partyIcon = 0;
  CGPC* TQ_HOMED(party_place) activeChar = nullptr;

  // ---- Creature AI ----
  uint8_t TQ_HOMED(scenario_keys) aiBits = kAIGroupRetreat | kAIGroupDisband;
  uint8_t aiDiagonal = 1;  // AIDIAGONAL
  uint8_t TQ_HOMED(map_entry) diagonalOnMap = 1;
  uint8_t aiMoveType = kAIMoveXFirst;  // AIMOVETYPE
  uint8_t TQ_HOMED(map_entry) moveTypeOnMap = kAIMoveXFirst;
  uint8_t TQ_HOMED(scenario_keys) noWanderFreq = 4;  // AINOWANDERFREQ
  uint8_t TQ_HOMED(scenario_keys) retreatType = 0;   // AIRETREATTYPE
  uint8_t TQ_HOMED(scenario_keys) attackType = ai_attack_type::kUnset;  // AIATTACKTYPE
  uint8_t closestTarget = 0;
  int16_t TQ_HOMED(scenario_keys) findEnemyDist = 1;  // FINDENEMYDIST
  int16_t findEnemyDistOnMap = 1;
  uint8_t TQ_HOMED(scenario_keys) groupRetreat = 25;  // GROUPRETREAT, percent
  uint8_t zoomAttack = 0;
  int16_t TQ_HOMED(battle_state) hostileKills = 0;
  int16_t TQ_HOMED(battle_state) encounterKillsToWin = 0;

  // ---- Zoom maps ----
  int16_t TQ_HOMED(battle_state) zmCreatureIndex = 0;
  uint8_t TQ_HOMED(scenario_keys) zoomEnemies[3] = {1, 0, 0};  // ZOOMENEMIES: bonus, dice count, dice sides
  CGVehicle* TQ_HOMED(battle_state) parkedVehicle = nullptr;
  int16_t TQ_HOMED(battle_state) zmGroupKinds = 0;         // the kinds of creature in the zoom-map group
  int16_t TQ_HOMED(battle_state) zmGroupInitialTotal = 0;  // how many the group had when the fight began
  int16_t TQ_HOMED(battle_state) hostileKillsToFlee = 0;
  CVPILinkedList* TQ_HOMED(zm_encounter_list) zmEncounters = nullptr;  // of CZMEncInfo (world/zoom/zm_enc_info.h), FreeZMEncList
  uint8_t TQ_HOMED(battle_state) zmSavedFacing = kFacingNone;
  uint8_t TQ_HOMED(scenario_keys) retreatCheckDelay = 255;   // RETREATCHECKDELAY
  int16_t TQ_HOMED(scenario_keys) retreatCheckXP = 0;        // RETREATCHECKXP
  int16_t TQ_HOMED(scenario_keys) retreatCheckBaseXP = 0;    // RETREATCHECKBASEXP, not below 0
  int16_t TQ_HOMED(scenario_keys) retreatCheckDistInc = -1;  // RETREATCHECKDISTINC
  uint8_t TQ_HOMED(combat_commands) vehicleFire = 0;
  int16_t creatureTurnIndex = 0;
  int16_t lastTargetColumn = -1;
  int16_t lastTargetRow = -1;
  uint8_t TQ_HOMED(scenario_keys) fpTurningFree = 0;  // FPTURNINGFREE

  // ---- Locked view ----
  // Screen lock (world/game/view/screen_lock.h). The party's cell in the locked
  // view and the view's last column and row; 16-bit, as a grid may pass 127.
  uint8_t viewLocked = 0;
  int16_t partyScreenColumn = 0;
  int16_t partyScreenRow = 0;
  int16_t lockWidth = 0;
  int16_t lockHeight = 0;
  int16_t TQ_HOMED(scenario_keys) itemTerrainCap = 0;    // ITEMTERRAINCAP
  CWORDList* invOrder = nullptr;  // the player's own inventory order

  // ---- Light, food, view map, wind, poison, terrain ----
  uint8_t TQ_HOMED(light) dark = 0;
  int16_t TQ_HOMED(light) lightPoints = 0;
  int16_t TQ_HOMED(light) lightStrength = 0;
  uint8_t TQ_HOMED(light_timer) lightTimer = 0;
  uint8_t TQ_HOMED(scenario_keys) lightTurns = 0;      // LIGHTRATE
  uint8_t TQ_HOMED(scenario_keys) lightPerBurn = 1;    // LIGHTRATE
  uint8_t TQ_HOMED(turn_timers) lightTimingOn = 0;
  uint8_t TQ_HOMED(turn_timers) lightPerBurnOnMap = 1;
  uint8_t TQ_HOMED(turn_timers) lightTurnsOnMap = 0;
  int16_t TQ_HOMED(turn_timers) foodCounter = 0;
  int16_t TQ_HOMED(scenario_keys) foodPeriod = 0;  // FOOD
  int16_t TQ_HOMED(turn_timers) foodPeriodOnMap = 0;
  uint8_t TQ_HOMED(scenario_keys) noFoodDamage = 0;  // NOFOODDAMAGE, percent
  uint8_t TQ_HOMED(scenario_keys) offer = 100;       // OFFER, percent
  uint8_t TQ_HOMED(scenario_keys) equipType = 0;     // EQUIPTYPE
  uint8_t TQ_HOMED(scenario_keys) viewMapType = 0;   // VMTYPE
  int16_t TQ_HOMED(scenario_keys) viewMapCharTile = 0;  // VMCHARTILE
  int16_t keptViewMapArea[4] = {0, 0, 0, 0};  // width, height, window x, window y
  uint8_t keptAreaDisplayType = kDisplayNone;
  uint8_t TQ_HOMED(wind) wind = 0;  // WIND: 0 the game has no wind
  uint8_t TQ_HOMED(wind) currentWind = kWindNone;  // none, a direction's code (1-4) or calm
  uint8_t TQ_HOMED(wind) windCountdown = 0;
  uint8_t TQ_HOMED(scenario_keys) windCalm = 20;  // WINDCALM, percent
  uint8_t TQ_HOMED(scenario_keys) poisonDurationRate = 0;  // POISONRATE
  uint8_t TQ_HOMED(scenario_keys) poisonDamageRate = 1;    // POISONRATE
  uint8_t TQ_HOMED(turn_timers) poisonRatesOnMap[3] = {0, 1, 0};  // creature interval, damage factor, party interval
  uint8_t TQ_HOMED(turn_timers) terrainEffectDelay = 0;
  uint16_t TQ_HOMED(turn_timers) terrainEffectID = 0;
  CTerrainEffectCounts TQ_HOMED(turn_timers) terrainEffect{};  // TESPOINTS after the effect ID
  CTerrainIntervals TQ_HOMED(turn_timers) terrainInterval{};
  uint8_t triggerRecheck = 0;
  // Map triggers (world/turns/map_triggers.h): the trigger re-checks in
  // progress, nested, kept below kMaxTriggerRecheckDepth.
  uint8_t TQ_HOMED(map_triggers) triggerRecheckDepth = 0;

  // ---- Scripts ----
  // The runners' engines and turn script, records of the script engine the
  // world knows by name only (world/game/script_runs.h), then the script
  // context that starters and script commands leave for each other
  // (world/game/script_context.h). Creature, target and registers are
  // cleared whenever a map's state is initialised; nothing clears them at
  // the end of a run.
  const CScriptRuns* scriptRuns = InstalledScriptRuns();  // what runs them, not owned
  ScriptEnginePtr scriptEngine = MakeScriptEngine();  // level 0 of the script runner
  CVPIList* turnScript = nullptr;  // script lines (FreeScript)
  CScriptEngine* TQ_HOMED(turn_script) turnScriptEngine = nullptr;  // owned, freed with CScriptEngineDelete
  uint8_t TQ_HOMED(script_runners) lastScriptState = 0;  // final state of the last run that did not fail
  uint8_t scriptType = 0;       // kScriptType*, set by the starter
  // The script creature, the map's own: talked to, selected or killed. It
  // knows when the creature is gone (framework/utilities/life_marks.h).
  CLiveRef<CGCreature> scriptCreature;
  CScriptObject scriptObject;            // not owned
  int16_t scriptTargetX = 0;  // the script target (position word TARGET)
  int16_t scriptTargetY = 0;
  int32_t scriptNumber = 0;  // number register
  int32_t scriptAmount = 0;  // amount register
  uint8_t scriptFlags = 0;   // kScriptFlag*
  uint8_t sflag = 0;         // SFLAG value the starter hands over
  uint8_t scriptAction = 0;  // a command's action ends Use or Cast without a turn
  uint8_t redrawAfterCommand = 1;
  uint8_t TQ_HOMED(script_runners) scriptDepth = 0;  // RunScript runs in progress, 0 to 8
  // The engine of the deepest run in progress, not owned.
  CScriptEngine* TQ_HOMED(script_runners) innermostRun = nullptr;
  // While the turn script steps, a change of it (a map entered by one of its
  // commands) waits here until the step has returned.
  uint8_t TQ_HOMED(turn_script) turnScriptRunning = 0;
  uint8_t TQ_HOMED(turn_script) turnScriptChange = 0;       // kTurnScriptChange* (turn_script.h)
  CVPIList* TQ_HOMED(turn_script) nextTurnScript = nullptr;  // the loaded script of a waiting change
  // What script commands keep for later statements while the run that made
  // it lasts, such as ScriptVal's handles; forgotten when the run ends.
  ScriptRunMemoryPtr runMemory = MakeScriptRunMemory();
  // Script files run by name (the Script command), parsed once while their
  // text stays the same.
  CScriptFileCache scriptFiles;

  // ---- Map memory ----
  uint16_t groupBuffer = 0;
  CVPIList* TQ_HOMED(map_memory) mapBuffers = nullptr;  // of CMapBuffer, 256 slots (map_memory.h)
  uint8_t bufferDirMade = 0;
  uint8_t TQ_HOMED(map_memory) leaveMapBufferOnly = 0;
  TCRevListPtr tcRevList;  // undone at map set-up and at the game's end
  // Definitions scripts and the revert list took out of their lists, freed
  // once no creature can refer to them (world/objects/definition_binding.h).
  CRetiredDefinitions retiredDefs;
  CPlugInManager* TQ_HOMED(plugin_context) plugIns = nullptr;  // created by the first PLUGIN key
  std::vector<CPlugInRequest> plugInRequests;  // PLUGIN and PLUGINCMD lines for it
  uint8_t saveBits = 0;  // bit 1: the inventory order goes into save.dat
  uint8_t TQ_HOMED(map_bits) mapBits = 0;   // 1 keep tile changes, 2 restored, 4 position triggers pending, 8 creatures act on entry, 16 battle map

  // ---- Saves ----
  char* saveName = nullptr;
  char* loadedSaveName = nullptr;
  char* TQ_HOMED(scenario_companions) saveVersion = nullptr;  // SAVE: of version.dat
  uint8_t TQ_HOMED(scenario_keys) combinedSaves = 1;    // CFSAVE
  uint8_t mapChanged = 0;
  uint8_t TQ_HOMED(scenario_keys) trapUnskilled = 0;  // TRAPUNSKILLED
  uint8_t TQ_HOMED(object_state) objectStateFilter = 0;
  uint8_t TQ_HOMED(player_options) castingMode = 0;

  // ---- Party ----
  CVPList* party = nullptr;  // of CGPC; owns the active character when set
  uint8_t splitSlot = 0;
  uint8_t partySize = 0;         // PARTY, 0 = no party
  uint8_t TQ_HOMED(scenario_keys) partyCreateCount = 0;  // PARTYCC
  uint8_t TQ_HOMED(party_split) activeSlotAtSplit = 0;
  uint8_t partyOptionBits = 0;
  uint8_t partyExitDirection = kExitNone;
  CTextDisplay* TQ_HOMED(world_game_game_start) partyText = nullptr;
  uint8_t partyDisplayOn = 1;
  char* TQ_HOMED(scenario_keys) scenarioID = nullptr;  // SCENARIOID
  uint8_t TQ_HOMED(scenario_keys) flanking = 255;      // FLANKING, 255 = off

  // ---- Script commands on the view and pictures (script/commands) ----
  // SetView: the view stays where a script put it instead of following the party.
  uint8_t viewHeld = 0;
  // The picture the script command Image shows, made on first use; owned.
  CBArray* pictureImage = nullptr;
  // The area iterators the iterator commands made and own, each lent to the
  // script object while it runs; freed when used up, replaced or ended, and
  // at the game's end, whatever the script object holds by then.
  CCircleIterator* TQ_HOMED(iterator_commands) circleIterator = nullptr;
  CSLineIterator* TQ_HOMED(iterator_commands) lineIterator = nullptr;
  // The party iterator the script command PartyIterator made and owns, lent
  // to the script object while its loop runs; freed at the loop's end, when
  // a new loop starts and at the game's end.
  CPartyIterator* TQ_HOMED(party_iterator_command) partyIterator = nullptr;

  // ---- Powers (world/combat/powers.h) ----
  // The power context a SCRIPT power's script runs in: its target and user
  // (the map's creatures or characters' bodies, not owned), none outside a run.
  CLiveRef<CGCreature> powerTarget;
  CLiveRef<CGCreature> powerUser;

  // ---- Items in use (world/items) ----
  // The low byte of a container item's second reference while its script
  // runs (scripts read it), 0 otherwise.
  uint8_t TQ_HOMED(container_checks) containerState = 0;
};
