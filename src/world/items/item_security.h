// The security check of a map loaded from disk: items left unattended with
// SECCHECK may have been taken while the party was away. The map's SECURITY
// (SAFE 101 never, UNSAFE 102 always, 0 a target of 25, else the target up
// to 100) and a container's own SECURITY (SAFE, UNSAFE, 0 adds 20, else
// added up to 100) decide against a roll of 1 to 100.
#pragma once

#include <cstdint>

class CGame;
struct CGItem;

inline constexpr uint8_t kSecuritySafe = 101;
inline constexpr uint8_t kSecurityUnsafe = 102;
inline constexpr int kSecurityKeep = 1;
inline constexpr int kSecurityRemove = 2;

// Before the party leaves a map: the check is due on the next map loaded
// from disk unless this map's game data says NOEXITMAPISC.
void SetItemSecurityFromMap(CGame* game);
// Every SECCHECK item of the map's list checked (a container's contents,
// never the container itself), when the check is due; then it is no longer. 1.
int ItemListCheckSecurity(CGame* game);
int CheckItemSecurityByType(CGame* game, CGItem* item);
// kSecurityKeep (the item's SECCHECK cleared) or kSecurityRemove.
int CheckItemSecurity(CGame* game, CGItem* item, const CGItem* container);
int CheckContainerSecurity(CGame* game, CGItem* container);
