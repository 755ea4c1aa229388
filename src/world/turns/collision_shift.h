// Moving an arrival off a cell the party cannot stand on: a map border's or
// location's shift pattern (1 to 8) names the cells to try, nearest first.
#pragma once

class CGame;

// Pattern 0 leaves the position; 1 to 8 try, in order, the cells behind,
// to either side, diagonally behind, ahead and diagonally ahead of it (the
// pattern's back and side vectors) and take the first on the map that the
// active body's class may enter; when none is free the position stays. 1;
// 0 for another pattern ("ERROR (CollisionShift): Invalid type %d") or no
// position.
int CollisionShift(const CGame* game, int* column, int* row, int pattern);
// A border's shift turned with the side the party arrived over (0 N to 3 W;
// 4 and 5, up and down, shift nothing), then CollisionShift. 1, 0 for a
// side above 5 or a shift above 8.
int BorderCollisionShift(const CGame* game, int* column, int* row, int shift, int side);
