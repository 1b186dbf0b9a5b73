/*
 * The single process-wide draw target, null until something assigns it.
 */
#include "gfx/draw_target.h"

namespace gfx {
Bitmap* drawTarget = nullptr;
}
