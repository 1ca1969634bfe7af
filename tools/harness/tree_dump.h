// The window tree as text, for golden files of screens and for a failed step's report: one line
// a window, in creation order (each window, then its children in their list order), with its
// depth below the window dumped:
//
//   <depth> <wid> class <c> style <s> at <x>,<y> size <w>x<h>
//     [font <f> text <id>|"<literal>" flags 0x<hex> colours <text>/<background>]
//     [picture <file> keyed <0|1>] [rect <style> <fill>/<frame>] [radio look <l> state <s>]
//
// all on one line. Allocated wids (32768 up) are printed as "*"; the style is the hidden (1),
// enabled (2) and selected (4) bits.
#pragma once

#include <string>

#include "core/types.h"

std::string DemoDumpWindowTree(u16 window);
// The same for the window of a wid ("" when there is none).
std::string DemoDumpWindowTreeByID(u16 wid);
