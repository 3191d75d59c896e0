// The front end's state: drawing objects and device contexts, kept in fixed pools so that making
// a memory context or selecting an object during a paint allocates nothing, and so that a handle
// can be checked before it is used.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/internal/font_strikes.h"
#include "platform/gdi/internal/raster.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

enum class GdiKind : uint8_t { kPen, kBrush, kFont, kBitmap, kRegion };

struct GdiObject {
  GdiKind kind = GdiKind::kPen;
  bool live = false;
  bool stock = false;
  int selections = 0;  // contexts it is selected into
};

struct PenObject : GdiObject {
  int style = PS_SOLID;
  int width = 0;
  COLORREF color = 0;
};

struct BrushObject : GdiObject {
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

struct FontObject : GdiObject {
  LOGFONT logFont = {};
  platform::gdi::FontRequest request;
};

struct BitmapObject : GdiObject {
  platform::gdi::Surface image;
  int bitsPixel = 32;
  char resourceName[16] = {};  // the picture's resource name when loaded by name, else empty
};

struct RegionObject : GdiObject {
  platform::gdi::Region region;
};

struct IconObject {
  bool live = false;
  const char* resource = nullptr;  // the resource it was loaded from: one icon per resource
  platform::gdi::Surface image;
  std::vector<uint8_t> opaque;  // one byte a pixel: 1 where the icon covers the background
};

struct MappingState {
  int mode = MM_TEXT;
  POINT windowOrg = {0, 0};
  POINT viewportOrg = {0, 0};
  SIZE windowExt = {1, 1};
  SIZE viewportExt = {1, 1};
};

// What SaveDC keeps.
struct DcAttributes {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  POINT position = {0, 0};
  MappingState mapping;
  bool clipped = false;        // false: the whole area
  platform::gdi::Region clip;  // device coordinates, when clipped
};

struct PrinterJob;

struct DeviceContextObject {
  bool live = false;
  bool memory = false;
  platform::gdi::DeviceKind kind = platform::gdi::DeviceKind::kDisplay;
  platform::gdi::Surface* surface = nullptr;
  RECT area = {0, 0, 0, 0};  // in surface coordinates; device (0, 0) is its top-left corner
  int logPixelsX = platform::gdi::kScreenLogPixels;
  int logPixelsY = platform::gdi::kScreenLogPixels;
  DcAttributes state;
  int dashPhase = 0;
  platform::gdi::RealizedFont realized;
  platform::gdi::Region effectiveClip;  // surface coordinates: area and clip together
  int clipSurfaceWidth = 0;             // the surface's size when effectiveClip was made
  int clipSurfaceHeight = 0;

  PrinterJob* job = nullptr;  // printer contexts made by CreatePrinterJobDC

  // The surface's name in the trace ("window", "page", "dialog-100"); empty: not traced.
  char traceSurface[16] = {};
  bool pageAnnounced = false;  // a printer page's paint line was written

  static constexpr int kMaxSaved = 4;
  DcAttributes saved[kMaxSaved];
  int savedCount = 0;
};

namespace platform::gdi {

// Pools.
HPEN AllocatePen();
HBRUSH AllocateBrush();
HFONT AllocateFont();
HBITMAP AllocateBitmap();
HRGN AllocateRegion();
IconObject* AllocateIcon();
// The live icon loaded from `resource`, or null.
IconObject* LoadedIcon(const char* resource);
HDC AllocateDeviceContext();
void ReleaseDeviceContext(HDC hdc);
// Ends the printer job of a context being deleted.
void EndPrinterJob(HDC hdc);
// Keeps a text drawn on a printer context's open page (nothing for other contexts): `box` in
// surface coordinates, `count` bytes of the font's character set.
void NotePageText(HDC hdc, const RECT& box, int baseline, const unsigned char* bytes, int count,
                  bool oem, bool fixedPitch);

// Checked handles: null when the handle is not a live object of the kind.
HDC CheckDC(HDC hdc);
GdiObject* CheckObject(HGDIOBJ object);
HPEN CheckPen(HGDIOBJ object);
HBRUSH CheckBrush(HGDIOBJ object);
HFONT CheckFont(HGDIOBJ object);
HBITMAP CheckBitmap(HGDIOBJ object);
HRGN CheckRegion(HGDIOBJ object);
IconObject* CheckIcon(HICON icon);
HBITMAP StockBitmap();

// Sets a fresh context's defaults (stock objects, colours, mapping).
void InitializeDeviceContext(HDC hdc);
// Recomputes the effective clip after the area, the clip or the surface changed.
void UpdateEffectiveClip(HDC hdc);
// The effective clip, made again first when the surface was resized under the context, so that
// drawing never reaches past the surface's pixels.
const Region& EffectiveClip(HDC hdc);
void RealizeSelectedFont(HDC hdc);
raster::Target TargetOf(HDC hdc);

// Mapping of single values, for the front end's files.
POINT LogicalToDevice(const HDC hdc, POINT p);
POINT DeviceToLogical(const HDC hdc, POINT p);
// A device length as logical units along x or y (always positive), and back.
int DeviceToLogicalWidth(const HDC hdc, int v);
int DeviceToLogicalHeight(const HDC hdc, int v);
// A rectangle from logical to surface coordinates, normalised so left <= right, top <= bottom.
RECT LogicalRectToSurface(const HDC hdc, const RECT& r);

}  // namespace platform::gdi
