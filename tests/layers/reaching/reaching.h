// Each include here reaches past the include root; the check names each one.
#include "../../world/game/game_codes.h"
#include "gamedata/../world/game/game.h"
#include </usr/include/stdio.h>
  #  include "../sibling.h"
#if __has_include("../optional.h")
#endif
#define TQ_PLANTED_HEADER "../../world/game/game.h"
#include TQ_PLANTED_HEADER
#if __has_include(TQ_PLANTED_HEADER)
#endif
