#pragma once
// Hands the laid-out interface to the renderer's draw list, in draw order.
#include "runtime/render/draw_list.h"

namespace rt {

// Appends the shown canvases' images, slider bars and labels (after a layout).
void AppendUIDraws(DrawList& out);

}  // namespace rt
