// Pens, brushes, bitmaps, the stock objects, selection and deletion.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/clipping.h"
#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/text.h"

namespace platform::gdi {
namespace {

// Makes, selects, describes and deletes drawing objects whose storage comes from the pools. Stock
// objects are built together at the first request and stay marked as stock, so deletion passes
// them by. SelectObject swaps an object into a context and moves a selection count from the old
// object to the new, and DeleteObject refuses while that count is above zero. Each entry point
// passes its handle through the pool checks before reading it.
constexpr int kStockCount = 17;

struct StockObjects {
  HGDIOBJ objects[kStockCount] = {};
  HBITMAP bitmap = nullptr;
};

HBRUSH StockBrush(COLORREF color, UINT style) {
  HBRUSH b = AllocateBrush();
  b->stock = true;
  b->color = color;
  b->style = style;
  return b;
}

HPEN StockPen(COLORREF color, int style) {
  HPEN p = AllocatePen();
  p->stock = true;
  p->color = color;
  p->style = style;
  return p;
}

// Both heights in the request stay 0, which asks for the face's default size at the context's
// resolution. The copied name stops one byte short of the array, and since logFont starts zeroed,
// that last byte ends the string.
HFONT StockFont(FaceFamily family) {
  HFONT f = AllocateFont();
  f->stock = true;
  f->request.family = family;
  f->request.bold = family == FaceFamily::kSystem;
  f->logFont.lfWeight = f->request.bold ? FW_BOLD : FW_NORMAL;
  std::strncpy(f->logFont.lfFaceName, CanonicalFaceName(family), LF_FACESIZE - 1);
  f->logFont.lfCharSet = family == FaceFamily::kTerminal ? OEM_CHARSET : ANSI_CHARSET;
  return f;
}

StockObjects& Stock() {
  // The static initializer runs once, at the first call. Indices 9 and 15 are never filled and
  // stay null.
  static StockObjects* stock = [] {
    auto* s = new StockObjects();
    s->objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), BS_SOLID);
    s->objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), BS_SOLID);
    s->objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), BS_SOLID);
    s->objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), BS_SOLID);
    s->objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), BS_SOLID);
    s->objects[NULL_BRUSH] = StockBrush(0, BS_NULL);
    s->objects[WHITE_PEN] = StockPen(RGB(255, 255, 255), PS_SOLID);
    s->objects[BLACK_PEN] = StockPen(RGB(0, 0, 0), PS_SOLID);
    s->objects[NULL_PEN] = StockPen(0, PS_NULL);
    s->objects[OEM_FIXED_FONT] = StockFont(FaceFamily::kTerminal);
    s->objects[ANSI_FIXED_FONT] = StockFont(FaceFamily::kTerminal);
    s->objects[ANSI_VAR_FONT] = StockFont(FaceFamily::kHelv);
    s->objects[SYSTEM_FONT] = StockFont(FaceFamily::kSystem);
    // These two share the handle of another stock font, so they must come after it is made, and a
    // selection of either counts on the same object.
    s->objects[DEVICE_DEFAULT_FONT] = s->objects[SYSTEM_FONT];
    s->objects[SYSTEM_FIXED_FONT] = s->objects[OEM_FIXED_FONT];
    // Kept outside the array, so GetStockObject cannot answer it; StockBitmap does.
    s->bitmap = AllocateBitmap();
    s->bitmap->stock = true;
    s->bitmap->image.Resize(1, 1, 0);
    return s;
  }();
  return *stock;
}

}  // namespace

HBITMAP StockBitmap() {
  return Stock().bitmap;
}

}  // namespace platform::gdi

using namespace platform::gdi;

// A style outside the known range falls back to solid. The width is kept only for solid pens, with
// negatives raised to 0, so PS_DASH with width 5 is stored with width 0.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_NULL)
    style = PS_SOLID;
  HPEN pen = AllocatePen();
  if (pen == nullptr)
    return nullptr;
  pen->style = style;
  // Styled pens are always one pixel wide.
  pen->width = style == PS_SOLID ? std::max(width, 0) : 0;
  // Keeps the three colour bytes and drops the top one: 0x02FF0000 is stored as 0xFF0000.
  pen->color = color & 0xFFFFFF;
  return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  HBRUSH brush = AllocateBrush();
  if (brush == nullptr)
    return nullptr;
  brush->style = BS_SOLID;
  brush->color = color & 0xFFFFFF;
  return brush;
}

HGDIOBJ GetStockObject(int object) {
  if (object < 0 || object >= kStockCount)
    return nullptr;
  return Stock().objects[object];
}

// Answers the object that was selected before, so that the caller can select it again when done.
// Null means that the context or object failed its check, that a bitmap met a context that is not
// a memory one, or that nothing was selected before.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  if (CheckDC(hdc) == nullptr)
    return nullptr;
  GdiObject* o = CheckObject(object);
  if (o == nullptr)
    return nullptr;
  GdiObject* previous = nullptr;
  switch (o->kind) {
    case GdiKind::kPen:
      previous = hdc->state.pen;
      hdc->state.pen = static_cast<HPEN>(o);
      break;
    case GdiKind::kBrush:
      previous = hdc->state.brush;
      hdc->state.brush = static_cast<HBRUSH>(o);
      break;
    case GdiKind::kFont:
      previous = hdc->state.font;
      hdc->state.font = static_cast<HFONT>(o);
      // Must follow the store above, since it works from the font now held in the context's state.
      RealizeSelectedFont(hdc);
      break;
    case GdiKind::kBitmap: {
      // Only a memory context holds a bitmap.
      if (!hdc->memory)
        return nullptr;
      previous = hdc->state.bitmap;
      auto* bitmap = static_cast<HBITMAP>(o);
      hdc->state.bitmap = bitmap;
      // The context draws straight into the image inside the bitmap's slot, so the bitmap has to
      // outlive the selection; its count sees to that. Surface and area must both be set before
      // the clip is worked out from them.
      hdc->surface = &bitmap->image;
      hdc->area = RECT{0, 0, bitmap->image.width, bitmap->image.height};
      UpdateEffectiveClip(hdc);
      break;
    }
    case GdiKind::kRegion: {
      // A region becomes the clip instead of a selected object: the answer is the region kind cast
      // to a pointer, not a handle, and no selection is counted.
      const int kind = SelectClipRgn(hdc, static_cast<HRGN>(o));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
  }
  // Lowering the old count before raising the new one keeps reselecting the same object even: 1
  // goes to 0 and back to 1.
  if (previous != nullptr && previous->selections > 0)
    --previous->selections;
  ++o->selections;
  return previous;
}

// A stock object answers TRUE and stays as it is, while a selected one answers FALSE and must
// first be replaced in its context.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = CheckObject(object);
  if (o == nullptr)
    return FALSE;
  if (o->stock)
    return TRUE;
  if (o->selections > 0)
    return FALSE;
  // Gives the pixels back now; otherwise they would stay in the free slot until it is taken again.
  // The other kinds keep their old data until then.
  if (o->kind == GdiKind::kBitmap)
    static_cast<HBITMAP>(o)->image = Surface();
  o->live = false;
  return TRUE;
}

// Answers the number of bytes written, or 0 when the handle is bad, the buffer is null or size is
// smaller than the structure. Regions have no description and answer 0.
int GetObject(HGDIOBJ object, int size, void* buffer) {
  GdiObject* o = CheckObject(object);
  if (o == nullptr || buffer == nullptr)
    return 0;
  switch (o->kind) {
    case GdiKind::kBitmap: {
      if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
      auto* b = static_cast<HBITMAP>(o);
      BITMAP bm = {};
      bm.bmWidth = b->image.width;
      bm.bmHeight = b->image.height;
      // The image is held at four bytes a pixel whatever bitsPixel says, so a width of 10 gives
      // 40.
      bm.bmWidthBytes = b->image.width * 4;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<BYTE>(b->bitsPixel);
      std::memcpy(buffer, &bm, sizeof bm);
      return static_cast<int>(sizeof bm);
    }
    case GdiKind::kPen: {
      if (size < static_cast<int>(sizeof(LOGPEN)))
        return 0;
      auto* p = static_cast<HPEN>(o);
      LOGPEN lp = {static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      std::memcpy(buffer, &lp, sizeof lp);
      return static_cast<int>(sizeof lp);
    }
    case GdiKind::kBrush: {
      if (size < static_cast<int>(sizeof(LOGBRUSH)))
        return 0;
      auto* b = static_cast<HBRUSH>(o);
      LOGBRUSH lb = {b->style, b->color, 0};
      std::memcpy(buffer, &lb, sizeof lb);
      return static_cast<int>(sizeof lb);
    }
    case GdiKind::kFont: {
      if (size < static_cast<int>(sizeof(LOGFONT)))
        return 0;
      std::memcpy(buffer, &static_cast<HFONT>(o)->logFont, sizeof(LOGFONT));
      return static_cast<int>(sizeof(LOGFONT));
    }
    case GdiKind::kRegion:
      return 0;
  }
  return 0;
}

// The size is tested before a slot is taken, so a refused call uses up nothing. The pixels start
// at 0, and bits is read only for one plane of 32 bits, when it must hold width * height pixels.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return nullptr;
  HBITMAP bitmap = AllocateBitmap();
  if (bitmap == nullptr)
    return nullptr;
  bitmap->bitsPixel = static_cast<int>(planes * bitsPerPixel);
  bitmap->image.Resize(width, height, 0);
  if (bits != nullptr && planes == 1 && bitsPerPixel == 32) {
    std::memcpy(bitmap->image.pixels.data(), bits, bitmap->image.pixels.size() * sizeof(Pixel));
    // Clears the top byte of each copied pixel, so that only the three colour bytes remain.
    for (Pixel& p : bitmap->image.pixels) p &= 0xFFFFFF;
  }
  return bitmap;
}

// The context is only checked, not asked for its format: the bitmap is 32 bits deep for a display
// and a printer alike.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (CheckDC(hdc) == nullptr)
    return nullptr;
  return CreateBitmap(width, height, 1, 32, nullptr);
}
