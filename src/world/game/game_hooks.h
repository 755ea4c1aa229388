// The calls the game start and the triggers make into subsystems that are
// not built yet: the turn cycle, the party, effects and locations. Each is
// the one function its subsystem will own; until then each does the least
// that is true: nothing happens, the prompt is shown. The script runners it calls are included.
#pragma once

#include <cstdint>

// The script runners and the turn script (RunScriptByID, CheckRunTurnScript,
// SetTurnScript, ...), which the world calls for its events.
#include "world/game/script_runs.h"
// The party: its members and active character, files, flanking and danger.
#include "world/party/party_active.h"
#include "world/party/party_files.h"
#include "world/party/party_map.h"
// The prompt and the turn cycle (PromptCommand, EndPlayerTurn, ...), which
// every command ends with.
#include "world/turns/turn_cycle.h"
// Attacks, effects and powers, targeting and the map effects, which the world calls.
#include "world/combat/attack.h"
#include "world/combat/powers.h"
#include "world/combat/targeting.h"
#include "world/game/map_fx.h"

class CGame;

struct CGCreature;
struct CGCreaturePower;
struct CGItemDef;

// Locations: UseLocation, its step use (UseLocationTrigger) and ClimbDescend;
// vehicles: BoardVehicle, LeaveVehicle and BoardSecondaryCraft.
#include "world/locations/climb_descend.h"
#include "world/locations/use_location.h"
#include "world/travel/secondary_craft.h"
#include "world/travel/vehicle_boarding.h"
// The party sidebar and the party list on the console.
#include "world/party/party_display.h"

// What combat, treasure and the spell commands ask of the party, power,
// targeting, zoom-map, encounter and ground-item rules:
// The cell next to the party a command aims at: PromptTargetPosition.
#include "world/maps/map_positions.h"
// The charge-based resistances of characters: CheckPCResistance.
#include "world/combat/pc_resistance.h"
// Tactical encounters: StartZoomMapEncounter, ZoomAttackResult, RetreatZoomMap.
#include "world/zoom/zoom_encounter.h"
// Items on the ground at the party: CreateGroundItemAtParty, PlaceOverflowItem.
#include "world/items/ground_items.h"

// What saving, loading and starting games ask of the party files, the
// party display, zoom-map saves and character creation:
class CVPList;
struct CGPC;
// The zoom maps' encounter list: SaveZMEncList.
#include "world/zoom/egsave_file.h"
// Character creation: LoadPCTemplate, ClampPCCombatStats, CreateCharacter.
#include "world/party/character_creation.h"

// What the party's step and the border crossing ask of the party and the
// tactical encounters: RetreatZoomMap (above).

// What a creature's step and its choice of target ask of the passability
// rules (QMapCollisionMoveEffect, IsTriggerTerrainBlocked) and the party:
#include "world/turns/passability.h"
#include "world/turns/vehicle_collision.h"


// What the turn cycle asks of random encounters, vehicles, locations and
// the inventory:
struct CGItem;
struct CGLocation;

// What the title menu's character-creation menu asks of the start-menu
// party set-up, and what its special tools menu opens:
// The start menu's party set-up and single-character start.
#include "world/party/party_setup.h"
// The characters of the start menu: UICreateAndSaveChar, UILoadChar,
// UISaveChar (world/party/character_files.h) and DisplayCharStats.
#include "world/party/character_files.h"
#include "world/party/stats_pages.h"
// The authoring tools: UIVectorFrameDisplay, UISoundTest, UIBitmapConversion,
// UIImageViewer, UIDataFileStripTool, UICombinedFileTool.
#include "tools/authoring/authoring_tools.h"
