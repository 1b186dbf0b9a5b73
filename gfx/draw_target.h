// The process-wide default destination of all drawing: the framebuffer once
// the main window exists.
#pragma once

namespace gfx {
class Bitmap;
extern Bitmap* drawTarget;
} // namespace gfx
