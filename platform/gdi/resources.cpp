// The program's pictures and icons: the text forms among its resources made into bitmaps and icons
// on demand.
#include <algorithm>
#include <cstring>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/picture_text.h"

using namespace platform::gdi;

// Parses the text anew on each call, so two loads of one name give two separate bitmaps. Parsing
// comes before AllocateBitmap, so text that fails to parse leaves no half-made object behind.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  const char* text = FindPictureText(instance, ResourceKind::kBitmap, name);
  if (text == nullptr)
    return nullptr;
  Picture picture;
  if (!ParsePictureText(text, false, &picture, nullptr))
    return nullptr;
  HBITMAP bitmap = AllocateBitmap();
  if (bitmap == nullptr)
    return nullptr;
  bitmap->image = std::move(picture.image);
  bitmap->bitsPixel = 4;
  // A long name is cut to leave room for the terminator. TraceBitmap reports this name and skips
  // bitmaps that have none.
  const std::size_t n = std::min(std::strlen(name), sizeof bitmap->resourceName - 1);
  std::memcpy(bitmap->resourceName, name, n);
  bitmap->resourceName[n] = '\0';
  return bitmap;
}

// As on Windows, loading an icon resource again gives the icon loaded before: a dialog that
// shows the program's icon each time it opens holds one icon, not one per opening.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  const char* text = FindPictureText(instance, ResourceKind::kIcon, name);
  if (text == nullptr)
    return nullptr;
  // The lookup goes by the resource text, which a new icon keeps in its resource field below.
  if (IconObject* loaded = LoadedIcon(text))
    return loaded;
  Picture picture;
  if (!ParsePictureText(text, true, &picture, nullptr))
    return nullptr;
  IconObject* icon = AllocateIcon();
  if (icon == nullptr)
    return nullptr;
  icon->resource = text;
  icon->image = std::move(picture.image);
  icon->opaque = std::move(picture.opaque);
  return icon;
}

// Resets the object to its empty state. Since LoadIcon shares one icon between repeated loads,
// this ends it for each holder of the handle.
BOOL DestroyIcon(HICON icon) {
  IconObject* i = CheckIcon(icon);
  if (i == nullptr)
    return FALSE;
  *i = IconObject();
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  IconObject* i = CheckIcon(icon);
  if (CheckDC(hdc) == nullptr || i == nullptr)
    return FALSE;
  // Only the origin is mapped; the picture itself is drawn one surface pixel per image pixel,
  // whatever the scale.
  const POINT d = LogicalToDevice(hdc, POINT{x, y});
  const int left = static_cast<int>(d.x + hdc->area.left);
  const int top = static_cast<int>(d.y + hdc->area.top);
  const raster::Target target = TargetOf(hdc);
  for (int row = 0; row < i->image.height; ++row) {
    for (int column = 0; column < i->image.width; ++column) {
      // The mask and the pixels share this row-by-row index: at width 32, row 2, column 3 is entry
      // 67.
      const size_t at = static_cast<size_t>(row) * i->image.width + column;
      if (i->opaque[at] != 0)
        raster::PlotPixel(target, left + column, top + row, i->image.pixels[at]);
    }
  }
  return TRUE;
}

namespace platform::gdi {
SIZE IconSize(HICON icon) {
  IconObject* i = CheckIcon(icon);
  return i ? SIZE{i->image.width, i->image.height} : SIZE{0, 0};
}

// On false, neither output has been touched.
bool IconArgb(HICON icon, std::vector<uint32_t>* argb, SIZE* size) {
  IconObject* i = CheckIcon(icon);
  if (!i || i->image.width <= 0 || i->image.height <= 0)
    return false;
  *size = SIZE{i->image.width, i->image.height};
  argb->resize(static_cast<size_t>(i->image.width) * i->image.height);
  for (int y = 0; y < i->image.height; ++y)
    for (int x = 0; x < i->image.width; ++x) {
      // An opaque pixel gets alpha 0xFF, so 0x00C0C0C0 becomes 0xFFC0C0C0; a transparent one is 0
      // in all four bytes.
      const size_t at = static_cast<size_t>(y) * i->image.width + x;
      (*argb)[at] = i->opaque[at] != 0 ? 0xFF000000u | (i->image.At(x, y) & 0xFFFFFFu) : 0;
    }
  return true;
}
}  // namespace platform::gdi
