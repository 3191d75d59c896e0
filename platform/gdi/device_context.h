// Device contexts: where drawing goes and at what resolution.
//
// A device context draws into a rectangle of a Surface (a window's client area on the screen
// surface, a whole bitmap, a printer page). Device point (0, 0) is the rectangle's top-left
// corner; nothing is drawn outside the rectangle, nor outside the clip region when one is given.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

inline constexpr int kScreenLogPixels = 96;
inline constexpr int kPrinterLogPixels = 300;

enum class DeviceKind { kDisplay, kPrinter };

// A device context on `area` of `surface` (surface coordinates). `clip`, in the context's device
// coordinates (relative to the area's top-left corner), limits drawing further, as the update
// region of a paint does; null means the whole area. The surface must outlive the context.
// Answers null when every context is in use.
HDC CreateSurfaceDC(Surface* surface, const RECT& area, const Region* clip = nullptr,
                    int logPixels = kScreenLogPixels, DeviceKind kind = DeviceKind::kDisplay);
// Replaces the clip region (device coordinates; null: the whole area).
void SetSurfaceDCClip(HDC hdc, const Region* clip);
// A printer page: the whole surface at `logPixels` dots per inch.
HDC CreatePrinterDC(Surface* page, int logPixels = kPrinterLogPixels);

// The surface and area a context draws into (for tests and for the displays).
Surface* SurfaceOfDC(HDC hdc);
RECT AreaOfDC(HDC hdc);

// Contexts in use: lets tests see that every context made was deleted.
int LiveDeviceContexts();

// The name under which text and pictures drawn through the context appear in the trace
// (docs/trace.md): "page" for printer contexts from the start, "window" or "dialog-N" as the
// window layer names its contexts; empty (the default, and memory contexts) traces nothing.
void SetTraceSurface(HDC hdc, const char* name);
const char* TraceSurfaceOf(HDC hdc);

}  // namespace platform::gdi

// A memory context with the resolution of `hdc` (the screen's when null), holding a 1 x 1
// bitmap until another is selected into it.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);

// Saves the state (objects, colours, mapping, alignment, clip) and answers its level; RestoreDC
// with a level or -1 for the last one.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedLevel);
