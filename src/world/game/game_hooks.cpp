// The smallest true versions of the turn, effect, location and party calls
// the game start makes (game_hooks.h).
#include "world/game/game_hooks.h"

#include <cstdio>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/inventory.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/effects.h"
#include "world/game/game.h"
#include "world/game/game_save.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/saves/character_file.h"
#include "world/objects/item_list.h"
