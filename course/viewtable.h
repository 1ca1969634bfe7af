// The bitmap objects standing in a view, for the occlusion masks: per view a table of rows
// sorted by left bearing, and the column caches of the moving ball's masks. Building a view's
// table also places the flagstick at the pin, hidden when the scene provider's flag is not
// shown.
#pragma once

#include "core/types.h"

struct VIEW_OBJECT {
  f64 distance;                // horizontal, eye to reference point, 16.16 units
  i32 near_depth;              // camera depth (16.16 m, negative in front) of the nearer end
  i32 far_depth;               // and of the farther end
  f64 left_bearing;            // of the left end, from the view's heading
  f64 right_bearing;           // of the right end
  f64 top_elevation;           // world elevation of the top seen from the eye
  f64 base_elevation;          // and of the base
  f64 facing_sin, facing_cos;  // negated when the ends were swapped
  i16 object;                  // the record's index in the BMAP list
};

// A circular cache of screen columns: per slot {f32 depth, i16 top row, i16 bottom row} and
// per cell an f64.
struct CELL_TABLE {
  i16 columns, rows, head, first_column, last_column;
  MEMHANDLE column_records, cells;
};
enum : i16 { SOL_CELLS_NONE = 2000 };
enum : u16 { SOL_CELL_BALL = 1, SOL_CELL_PIXEL = 2, SOL_CELL_TEMPORARY = 3 };

// Builds the table of view 0 (view 0) or view 1 (any other view), places the flagstick and
// allocates the cell tables of the ball and the pixel.
void SolBuildViewObjectTable(i16 view);
i32 SolCompareLeftBearing(const VIEW_OBJECT* a, const VIEW_OBJECT* b);
// Sizes a cell table's blocks for columns x rows and empties it: 0, or the first failing
// memory status with the fields as they were.
u16 SolAllocCellTable(i16 columns, i16 rows, CELL_TABLE* table);
void SolFreeViewTables();
// The rows of a view's table (view 0, or 1 for any other): their count and a row (index
// below the count).
i16 SolViewObjectCount(i16 view);
void SolViewObjectAt(i16 view, i16 index, VIEW_OBJECT* out);
CELL_TABLE* SolCellTable(u16 kind);  // kinds 1 to 3

// Forgets the tables without freeing (the blocks are the memory's).
void SolViewResetModule();
