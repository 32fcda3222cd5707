#pragma once
// Hands the laid-out interface to the renderer's draw list, in draw order.
#include "runtime/render/draw_list.h"
#include "runtime/ui/ui_picture.h"
#include "runtime/ui/ui_rect.h"

namespace rt {

class UIImage;

// Where one shape of a picture lands when the picture fills `rect`.
UiRect PictureShapeRect(const PictureShape& shape, const ScreenRect& rect);
// The picture a UI image names, or null when it names none or its file cannot be read (then it draws plainly).
const Picture* PictureOf(const UIImage& image);

// Appends the shown canvases' images, slider bars and labels (after a layout).
void AppendUIDraws(DrawList& out);

}  // namespace rt
