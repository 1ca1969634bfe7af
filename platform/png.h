// PNG files of 8-bit RGB pixels (libpng), for frame dumps.
#pragma once

#include <vector>

#include "platform/types.h"

// rgb holds width x height pixels of 3 bytes, top row first. False on failure.
bool PltWritePng(const char* path, i32 width, i32 height, const std::vector<u8>& rgb);
bool PltReadPng(const char* path, i32* width, i32* height, std::vector<u8>* rgb);
