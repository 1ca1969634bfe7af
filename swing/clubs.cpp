#include "swing/clubs.h"

#include <cstring>

namespace {
const f64 PHY_PI = 3.1415927;

// Head speed, loft, plane angle (degrees) and reach.
const f64 phy_club_values[TOTAL_CLUBS][4] = {
    {45.0, 11, 45, 1.56},    // CLB_1W
    {43.0, 13, 43, 1.53},    // CLB_2W
    {42.0, 15, 41, 1.52},    // CLB_3W
    {39.0, 17, 39, 1.51},    // CLB_4W
    {39.0, 20, 37, 1.50},    // CLB_5W
    {35.0, 23, 35.5, 1.49},  // CLB_6W
    {33.0, 26, 34.5, 1.48},  // CLB_7W
    {42.0, 16, 44, 1.45},    // CLB_1I
    {41.0, 19, 43, 1.44},    // CLB_2I
    {40.0, 22, 42, 1.43},    // CLB_3I
    {39.0, 25, 41, 1.42},    // CLB_4I
    {38.0, 28, 40, 1.41},    // CLB_5I
    {37.0, 32, 38.5, 1.40},  // CLB_6I
    {36.0, 36, 37, 1.39},    // CLB_7I
    {35.0, 40, 36, 1.38},    // CLB_8I
    {34.0, 44, 35.5, 1.37},  // CLB_9I
    {32.0, 48, 34.5, 1.36},  // CLB_PW
    {31.0, 55, 34.5, 1.35},  // CLB_SW
    {9.0, 10, 15, 1.25},     // CLB_PUTT
};

CLUB_PHYSICS phy_clubs[TOTAL_CLUBS];
}  // namespace

void PhyInitClubTable() {
  for (u32 c = 0; c < TOTAL_CLUBS; ++c) {
    const f64* v = phy_club_values[c];
    phy_clubs[c] = {v[0], v[1] * PHY_PI / 180, v[2] * PHY_PI / 180, v[3]};
  }
}

const CLUB_PHYSICS& PhyGetClub(u8 club) {
  return phy_clubs[club < TOTAL_CLUBS ? club : u8{CLB_PUTT}];
}

void PhyResetModule() { std::memset(phy_clubs, 0, sizeof phy_clubs); }
