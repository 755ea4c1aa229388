// Until the character record is built no CGPC can exist, so there is nothing
// to free. The character record's own file defines DeleteCharacterRecord
// (delete pc) and this file is removed then: the linker reports the
// duplicate, so the two cannot both stay.
#include "gamedata/definitions.h"

void DeleteCharacterRecord(CGPC*) {}
