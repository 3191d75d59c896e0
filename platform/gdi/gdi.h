// The GDI: device contexts, drawing objects, lines and shapes, text, mapping modes, clipping and
// bitmaps, on raster surfaces. One header for the callers; the areas live in platform/gdi/.
#pragma once

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/painting.h"
#include "platform/gdi/printing.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"
