// A hole's photographs in the data kit: the photo database "HOLEnn.DBF" (a camera and a
// default aim column per photo), the packed photo files "HOLEhh.IND" and "HOLEhh.CMP" of the
// course disc, and the ten cloud pictures of the painted sky.
#pragma once

#include <string>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "tools/kit/formats/demo.h"

// One photo of a hole: its number (1..K without gaps), camera and three files.
struct DEMO_HOLE_PHOTO {
  u16 photo;
  CAMERA_VIEW camera;
  std::string jpeg, sky, zb;
};

struct DEMO_PHOTO_RECORD {
  u16 photo, aim_x;
  CAMERA_VIEW camera;
};
// The database: the 12-byte head with the count at byte 6, then the records sorted by
// ascending eye z, each the photo number, a 0 word, the aim column and the camera.
std::string DemoEncodePhotoDatabase(std::vector<DEMO_PHOTO_RECORD> records);

// The aim column of a photo: the pin's screen x when the pin projects into the photo; else
// that of the line of play 150 m ahead of the line's point nearest the eye (points 1 m apart,
// toward the pin); else 320. Points in 16.16 metres.
u16 DemoDefaultAimX(const CAMERA_VIEW& camera, const i32 pin[3],
                    const std::vector<std::vector<i32>>& line);

// The packed files of a hole: members "hhpppp" ".JPG", ".SKY" and ".ZB", all photos of a type
// before the next type. False when the photos do not run from 1 without gaps.
bool DemoPackHolePhotos(u16 hole, const std::vector<DEMO_HOLE_PHOTO>& photos, std::string* index,
                        std::string* data, std::string* error);

// Writes a hole's database into the course's general folders (disc and installation), and its
// packed files into the disc's "VERDANT\courseNN\HOLEhh\", from which the loose files go; the
// installation keeps them for "-j".
bool DemoWriteHolePhotos(const DEMO_TARGET& target, u16 course, u16 hole,
                         const std::vector<DEMO_HOLE_PHOTO>& photos, const i32 pin[3],
                         const std::vector<std::vector<i32>>& line, std::string* error);

// Every hole's database and packed files of a built course from the loose photos on the disc
// (the camera of each read from its depth buffer's head), after its photos are written.
struct CB_HOLE;
bool DemoPackCoursePhotos(const DEMO_TARGET& target, u16 course,
                          const std::vector<const CB_HOLE*>& holes, std::string* error);

// The cloud pictures: 128 columns, 32 to 96 rows, soft cumulus and flat stratus; one palette in
// which entry p holds 4 x opacity and 4 x brightness in its first two bytes.
enum : u16 { DEMO_CLOUD_PICTURES = 10 };
void DemoCloudPalette(u8* rgb);
bool DemoMakeCloud(u16 number, u16* height, std::vector<u8>* indices);
// "Cld0.PCX" to "Cld9.PCX" in the installation's "DATA\".
bool DemoWriteClouds(const DEMO_TARGET& target);
