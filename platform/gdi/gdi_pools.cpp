// Fixed pools of drawing objects and device contexts, and the checks of handles against them.
#include <functional>

#include "platform/gdi/internal/gdi_state.h"

namespace platform::gdi {
namespace {

// Hands out drawing objects, icons and device contexts from arrays of fixed size, so a handle is
// simply the address of a slot. An allocator takes the first slot whose live flag is clear and
// answers null when its pool is full. The check functions accept a pointer only if it lies inside
// the right array and its slot is live. Clearing live is all it takes to free a slot, and the
// counters at the end walk the same flags.
constexpr int kMaxPens = 256;
constexpr int kMaxBrushes = 256;
constexpr int kMaxFonts = 64;
constexpr int kMaxBitmaps = 256;
constexpr int kMaxRegions = 128;
constexpr int kMaxIcons = 32;
constexpr int kMaxDeviceContexts = 64;

struct Pools {
  PenObject pens[kMaxPens];
  BrushObject brushes[kMaxBrushes];
  FontObject fonts[kMaxFonts];
  BitmapObject bitmaps[kMaxBitmaps];
  RegionObject regions[kMaxRegions];
  IconObject icons[kMaxIcons];
  DeviceContextObject dcs[kMaxDeviceContexts];
};

Pools& ThePools() {
  static Pools* pools = new Pools();  // lives for the run; handles may outlive static destructors
  return *pools;
}

// The slot is reset to T() first, which clears the last owner's data, selections and stock flag.
// The kind must be set after that, because the reset puts it back to kPen. A freed slot can come
// back at the same address, so no handle may be kept past its deletion.
template <typename T, int N>
T* Take(T (&pool)[N], GdiKind kind) {
  for (T& slot : pool) {
    if (!slot.live) {
      slot = T();
      slot.kind = kind;
      slot.live = true;
      return &slot;
    }
  }
  return nullptr;
}

template <typename T, int N>
T* Find(T (&pool)[N], const void* p) {
  // The built-in < on pointers into different arrays has no specified result; std::less gives a
  // total order, so any address can be tested.
  std::less<const void*> before;
  if (p == nullptr || before(p, &pool[0]) || !before(p, &pool[0] + N))
    return nullptr;
  T* slot = const_cast<T*>(static_cast<const T*>(p));
  // A pointer into the middle of a slot is no handle.
  const char* base = reinterpret_cast<const char*>(&pool[0]);
  const auto offset = reinterpret_cast<const char*>(p) - base;
  // With a slot size of 48, offset 96 is slot 2 and passes, while offset 100 leaves 4 and is
  // refused. Only after this is the slot itself read.
  if (offset % static_cast<long>(sizeof(T)) != 0)
    return nullptr;
  return slot->live ? slot : nullptr;
}

}  // namespace

HPEN AllocatePen() {
  return Take(ThePools().pens, GdiKind::kPen);
}
HBRUSH AllocateBrush() {
  return Take(ThePools().brushes, GdiKind::kBrush);
}
HFONT AllocateFont() {
  return Take(ThePools().fonts, GdiKind::kFont);
}
HBITMAP AllocateBitmap() {
  return Take(ThePools().bitmaps, GdiKind::kBitmap);
}
HRGN AllocateRegion() {
  return Take(ThePools().regions, GdiKind::kRegion);
}

// IconObject has no GdiObject base and so no kind to set, which is why Take does not serve here.
IconObject* AllocateIcon() {
  for (IconObject& slot : ThePools().icons) {
    if (!slot.live) {
      slot = IconObject();
      slot.live = true;
      return &slot;
    }
  }
  return nullptr;
}

// Compares the resource pointers, not their text, so a match needs the same address that was
// stored in the slot.
IconObject* LoadedIcon(const char* resource) {
  for (IconObject& slot : ThePools().icons) {
    if (slot.live && slot.resource == resource)
      return &slot;
  }
  return nullptr;
}

// Resets single fields instead of assigning a whole new object. The state, realized font and
// effective clip keep what the last user left, so InitializeDeviceContext has to follow before
// drawing.
HDC AllocateDeviceContext() {
  for (DeviceContextObject& slot : ThePools().dcs) {
    if (!slot.live) {
      slot.live = true;
      slot.memory = false;
      slot.kind = DeviceKind::kDisplay;
      slot.surface = nullptr;
      slot.area = RECT{0, 0, 0, 0};
      slot.logPixelsX = slot.logPixelsY = kScreenLogPixels;
      slot.savedCount = 0;
      slot.dashPhase = 0;
      slot.job = nullptr;
      slot.traceSurface[0] = '\0';
      slot.pageAnnounced = false;
      return &slot;
    }
  }
  return nullptr;
}

void ReleaseDeviceContext(HDC hdc) {
  hdc->live = false;
}

HDC CheckDC(HDC hdc) {
  Pools& pools = ThePools();
  std::less<const void*> before;
  if (hdc == nullptr || before(hdc, &pools.dcs[0]) ||
      !before(hdc, &pools.dcs[0] + kMaxDeviceContexts))
    return nullptr;
  return hdc->live ? hdc : nullptr;
}

// The pools do not overlap, so at most one can match, and the kind of the result tells which type
// it may be cast to. Icons and device contexts are not looked up here.
GdiObject* CheckObject(HGDIOBJ object) {
  if (object == nullptr)
    return nullptr;
  Pools& pools = ThePools();
  if (GdiObject* o = Find(pools.pens, object))
    return o;
  if (GdiObject* o = Find(pools.brushes, object))
    return o;
  if (GdiObject* o = Find(pools.fonts, object))
    return o;
  if (GdiObject* o = Find(pools.bitmaps, object))
    return o;
  if (GdiObject* o = Find(pools.regions, object))
    return o;
  return nullptr;
}

HPEN CheckPen(HGDIOBJ object) {
  return Find(ThePools().pens, object);
}
HBRUSH CheckBrush(HGDIOBJ object) {
  return Find(ThePools().brushes, object);
}
HFONT CheckFont(HGDIOBJ object) {
  return Find(ThePools().fonts, object);
}
HBITMAP CheckBitmap(HGDIOBJ object) {
  return Find(ThePools().bitmaps, object);
}
HRGN CheckRegion(HGDIOBJ object) {
  return Find(ThePools().regions, object);
}

IconObject* CheckIcon(HICON icon) {
  Pools& pools = ThePools();
  std::less<const void*> before;
  if (icon == nullptr || before(icon, &pools.icons[0]) ||
      !before(icon, &pools.icons[0] + kMaxIcons))
    return nullptr;
  return icon->live ? icon : nullptr;
}

// Stock objects are left out because they are made once and stay live. Icons carry no stock flag,
// so each live one counts; device contexts have their own counter.
int LiveGdiObjects() {
  Pools& pools = ThePools();
  int live = 0;
  auto count = [&live](const auto& pool) {
    for (const auto& slot : pool) live += (slot.live && !slot.stock) ? 1 : 0;
  };
  count(pools.pens);
  count(pools.brushes);
  count(pools.fonts);
  count(pools.bitmaps);
  count(pools.regions);
  for (const IconObject& icon : pools.icons) live += icon.live ? 1 : 0;
  return live;
}

int LiveDeviceContexts() {
  int live = 0;
  for (const DeviceContextObject& dc : ThePools().dcs) live += dc.live ? 1 : 0;
  return live;
}

}  // namespace platform::gdi
