// The four repairs the options menu offers for saves made by older
// versions: an exit point too many, the values derived from the attributes,
// flags lost to another party member, and the carried weight.
#pragma once

class CGame;

// Option 1 to 4 with its explanation and confirmation, then the prompt: 1;
// 0 for another option.
int BugFixOptions(CGame* game, int option);
