// Includes named from the root, system headers and names with dots in them.
#include "gamedata/definitions/ai_modes.h"
#include "world/game/kept_table_list.h"
#include <vector>
#include "folder/name..with.dots.h"
#if __has_include(<optional>)
#endif
