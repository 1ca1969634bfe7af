// The ground of a hole, from its ".LND" file: regions of square cells, each cell a bicubic
// spline patch over the 4 x 4 control heights around it. Heights and slopes at any point, the
// meeting of a segment with the ground, and the small random offset of a ball that comes to
// rest. Coordinates and heights are i32 16.16 metres.
#pragma once

#include "core/types.h"
#include "course/course.h"

// The ".LND" file: 4 bytes not read, the i16 region count, the regions, and anywhere after
// them each region's (columns + 3) x (rows + 3) i32 control heights, row after row (a row
// runs along x). Region record: i32 min x, max x, min z, max z, cell width, cell depth; i16
// columns, rows, x shift, z shift (the cell size is 2 to the power of the shift); 2 bytes
// not read; u32 offset of the control heights from the start of the file. Region 0 covers the
// map; later regions lie inside it and take precedence.
enum : u32 {
  TER_REGION_COUNT_OFFSET = 4,
  TER_REGIONS_OFFSET = 6,
  TER_REGION_BYTES = 38,
  TER_SPLINE_TABLE_SIZE = 65,
};
enum : i32 { TER_OUTSIDE_HEIGHT = 3276800 };  // 50 m, where no region lies

// The inverse of the spline's position along a cell, at 64ths: built once at start-up.
void TerBuildSplineTable();
const i32* TerGetSplineTable();  // TER_SPLINE_TABLE_SIZE entries

// Loads the ground file and the area list of a hole into the record (from the PTH_DEFAULT
// folder for hole 0, the practice ground; from the course's "GENERAL\" folder otherwise), and
// hands its four object lists to the collision solids; a missing file is fatal. 1 when all
// six were loaded; 0 when the ground file or the area list is damaged (TerCheckGroundData,
// TerCheckAreaList), which frees both.
u16 TerLoadGroundData(u8 hole, HOLE_INFO* hole_info);
// 1 when every region of a ground file lies inside it with a grid that look-ups can use:
// at least one region; records and control heights inside the data; at least one column and
// row; min not above max; a cell size of 2 to the power of its shift (0 to 30); an extent of
// at most columns (rows) cells.
u16 TerCheckGroundData(const u8* data, u32 size);
MEMHANDLE TerAreaList();
// Makes a ground surface block in memory the current surface, as a hole load does with its
// ".LND" file (the data kit looks at a surface while it builds it); the caller keeps the
// block. 0 when the block is damaged, and then no surface is current.
u16 TerUseGroundSurface(MEMHANDLE block);

// The height at the point's x and z (its y is ignored); TER_OUTSIDE_HEIGHT off the map.
i32 TerGroundHeight(const i32 point[3]);
// Slopes dy/dx and dy/dz in 16.16 (65536 a rise of 1 m a metre); both 0 off the map.
void TerGroundSlope(const i32 point[3], i32* dx, i32* dz);
// The same for the patch and the point of the last height or slope evaluation.
void TerGroundGradient(const i32 point[3], i32* dx, i32* dz);
// 1 when the segment from the view's eye to the point meets the ground, the point becoming
// the place it does; else 0 and the point is left as it was.
i16 TerRayHitsGround(i16 view, i32 point[3]);
// Moves a resting ball by a random offset for its material (two draws of the shared random
// generator, whatever the material).
void TerRandomLieOffset(u16 material, i32* x, i32* z);

// Back to the state at process start (for tests).
void TerResetModule();
