// Fonts as objects, text colours and alignment, text output, metrics and extents.
#include "platform/gdi/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/internal/trace_events.h"
#include "platform/gdi/mapping.h"

namespace platform::gdi {

// Stores the chosen strike and scale in hdc->realized, which drawing and measuring read without
// looking at the font again. It therefore has to run again after the font or the mapping changes.
// With no font selected the earlier result stays.
void RealizeSelectedFont(HDC hdc) {
  if (hdc->state.font == nullptr)
    return;
  FontRequest request = hdc->state.font->request;
  // Heights are asked in logical units; the strike is chosen in device pixels.
  const MappingState& m = hdc->state.mapping;
  // The request is a copy, so the font keeps its logical heights for other contexts. Extents count
  // by size only, as a negative one flips the axis: a height of 16 with a viewport extent of -2
  // and a window extent of 1 becomes 32.
  if (m.mode == MM_ANISOTROPIC) {
    if (request.charHeight > 0)
      request.charHeight =
          MulDiv(request.charHeight, std::abs(m.viewportExt.cy), std::abs(m.windowExt.cy));
    if (request.cellHeight > 0)
      request.cellHeight =
          MulDiv(request.cellHeight, std::abs(m.viewportExt.cy), std::abs(m.windowExt.cy));
  }
  hdc->realized = RealizeFont(request, hdc->logPixelsY);
}

bool PreloadFonts() {
  return LoadAllStrikes();
}

const char* FontFileOf(HFONT font) {
  if (CheckFont(font) == nullptr)
    return "";
  // Works without a context by realizing at the screen's resolution. The returned pointer belongs
  // to the strike, not to the caller.
  RealizedFont r = RealizeFont(font->request, kScreenLogPixels);
  return r.strike != nullptr ? r.strike->path.c_str() : "";
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// The strike of the context's font, or null when its file could not be read.
const Strike* StrikeOf(HDC hdc) {
  const Strike* s = hdc->realized.strike;
  return (s != nullptr && s->loaded) ? s : nullptr;
}

// Width in device pixels of the text, with the advances of `dx` (logical) when given.
int DeviceTextWidth(HDC hdc, const unsigned char* text, int count, const int* dx) {
  const Strike* s = StrikeOf(hdc);
  int width = 0;
  for (int i = 0; i < count; ++i) {
    // Given advances replace the glyphs' own, and so yield a width even when there is no strike.
    if (dx != nullptr) {
      const MappingState& m = hdc->state.mapping;
      // Each advance is rounded by itself, so that the sum equals the pen steps ExtTextOut takes.
      // At half scale, three advances of 3 give 2 + 2 + 2 = 6, where scaling their total of 9
      // would give 5.
      width += m.mode == MM_TEXT
                   ? dx[i]
                   : MulDiv(dx[i], std::abs(m.viewportExt.cx), std::abs(m.windowExt.cx));
    } else if (s != nullptr) {
      width += s->glyphs[text[i]].advance * hdc->realized.scale;
    }
  }
  return width;
}

}  // namespace

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT lf = {};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outputPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  // The structure starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves a terminator
  // in place.
  if (face != nullptr)
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (font == nullptr)
    return nullptr;
  HFONT f = AllocateFont();
  if (f == nullptr)
    return nullptr;
  f->logFont = *font;
  // The caller's face name may fill the whole array; it is terminated before FamilyOfFaceName
  // reads it.
  f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  bool boldByName = false;
  f->request.family = FamilyOfFaceName(f->logFont.lfFaceName, &boldByName);
  // Bold comes from either the face name or the weight, with 600 as the lowest bold weight.
  f->request.bold = boldByName || font->lfWeight >= 600;
  // The sign picks the meaning: -13 asks for characters 13 high, 13 for a cell 13 high including
  // internal leading. Zero sets neither and leaves the request's defaults.
  if (font->lfHeight < 0)
    f->request.charHeight = -font->lfHeight;
  if (font->lfHeight > 0)
    f->request.cellHeight = font->lfHeight;
  return f;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  if (CheckDC(hdc) == nullptr)
    return CLR_INVALID;
  const COLORREF previous = hdc->state.textColor;
  // Only the three colour bytes are kept, so a later call returns the colour without any flag in
  // the top byte.
  hdc->state.textColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  return CheckDC(hdc) ? hdc->state.textColor : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  if (CheckDC(hdc) == nullptr)
    return CLR_INVALID;
  const COLORREF previous = hdc->state.bkColor;
  hdc->state.bkColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC hdc) {
  return CheckDC(hdc) ? hdc->state.bkColor : 0;
}

// An unknown mode changes nothing. Both valid modes are nonzero, so 0 can only mean failure.
int SetBkMode(HDC hdc, int mode) {
  if (CheckDC(hdc) == nullptr || (mode != OPAQUE && mode != TRANSPARENT))
    return 0;
  const int previous = hdc->state.bkMode;
  hdc->state.bkMode = mode;
  return previous;
}

int GetBkMode(HDC hdc) {
  return CheckDC(hdc) ? hdc->state.bkMode : 0;
}

// The flags are stored as given and read at each text call. A result of 0 is ambiguous: it is also
// the value of left and top alignment.
UINT SetTextAlign(HDC hdc, UINT align) {
  if (CheckDC(hdc) == nullptr)
    return 0;
  const UINT previous = hdc->state.textAlign;
  hdc->state.textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC hdc) {
  return CheckDC(hdc) ? hdc->state.textAlign : 0;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  // A negative count becomes 0 here, since the cast alone would turn it into a huge unsigned
  // number.
  return ExtTextOut(hdc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
  if (CheckDC(hdc) == nullptr)
    return FALSE;
  // Null text still goes on, so that a call made only to fill the rectangle works.
  if (text == nullptr)
    count = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // The limit is applied while the count is still unsigned, so the cast to int cannot go negative.
  const int n = static_cast<int>(std::min<UINT>(count, 8192));
  TraceText(hdc, x, y, text, n);
  raster::Target target = TargetOf(hdc);
  // Declared at function level because target.clip points to it until the last glyph is drawn.
  Region clipped;
  if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
    clipped = EffectiveClip(hdc);
    clipped.Intersect(LogicalRectToSurface(hdc, *rect));
    target.clip = &clipped;
  }
  const Pixel background = PixelFromColor(hdc->state.bkColor);
  if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
    raster::FillRect(target, LogicalRectToSurface(hdc, *rect), background);
  }
  // The rectangle is done by now; without text the current position stays where it is.
  if (n == 0)
    return TRUE;

  const Strike* strike = StrikeOf(hdc);
  const int scale = hdc->realized.scale;
  const int width = DeviceTextWidth(hdc, bytes, n, dx);
  const int ascent = strike ? strike->ascent * scale : 0;
  const int height = strike ? (strike->ascent + strike->descent) * scale : 0;
  const UINT align = hdc->state.textAlign;
  const bool updateCp = (align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the x and y arguments are ignored in favour of the current position.
  POINT reference = updateCp ? hdc->state.position : POINT{x, y};
  const POINT device = LogicalToDevice(hdc, reference);
  int left = static_cast<int>(device.x) + static_cast<int>(hdc->area.left);
  int top = static_cast<int>(device.y) + static_cast<int>(hdc->area.top);
  // The horizontal flags overlap: TA_CENTER contains the bit of TA_RIGHT, so the masked value is
  // compared whole instead of testing single bits. TA_BASELINE and TA_BOTTOM below work the same
  // way.
  switch (align & TA_CENTER) {
    case TA_RIGHT:
      left -= width;
      break;
    case TA_CENTER:
      left -= width / 2;
      break;
    default:
      break;
  }
  switch (align & TA_BASELINE) {
    case TA_BOTTOM:
      top -= height;
      break;
    case TA_BASELINE:
      top -= ascent;
      break;
    default:
      break;
  }
  // This must precede the glyphs, or it would paint over them.
  if (hdc->state.bkMode == OPAQUE) {
    raster::FillRect(target, RECT{left, top, left + width, top + height}, background);
  }
  // On a print job the text is also noted with its box and baseline, besides being drawn as
  // pixels.
  if (hdc->job != nullptr && strike != nullptr) {
    NotePageText(hdc, RECT{left, top, left + width, top + height}, top + ascent, bytes, n,
                 strike->oemCharset, strike->fixedPitch);
  }
  if (strike != nullptr) {
    const Pixel ink = PixelFromColor(hdc->state.textColor);
    const int baseline = top + ascent;
    int pen = left;
    for (int i = 0; i < n; ++i) {
      const GlyphImage& g = strike->glyphs[bytes[i]];
      // A glyph without a picture draws nothing but still moves the pen.
      if (g.width > 0 && g.rows > 0) {
        // Glyph offsets are in strike pixels and grow with the scale: at scale 3, a left of 1 and
        // a top of 12 put the mask 3 right of the pen and 36 above the baseline.
        raster::DrawMask(target, strike->bits.data() + g.offset, g.width, g.rows,
                         pen + g.left * scale, baseline - g.top * scale, scale, ink);
      }
      // Measuring a single character by the same function keeps the pen in step with the width
      // used for alignment and background.
      pen += dx != nullptr ? DeviceTextWidth(hdc, bytes + i, 1, dx + i) : g.advance * scale;
    }
  }
  if (updateCp) {
    // The current position moves past the text, in logical units.
    const int advance = DeviceToLogicalWidth(hdc, width);
    // Left-aligned text moves the position forward and right-aligned text moves it back; centred
    // text leaves it alone.
    if ((align & TA_CENTER) == TA_LEFT)
      hdc->state.position.x += advance;
    if ((align & TA_CENTER) == TA_RIGHT)
      hdc->state.position.x -= advance;
  }
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  if (CheckDC(hdc) == nullptr || metrics == nullptr)
    return FALSE;
  TEXTMETRIC tm = {};
  const Strike* s = StrikeOf(hdc);
  const int scale = hdc->realized.scale;
  // Without a strike these fields stay zero and the call still succeeds.
  if (s != nullptr) {
    tm.tmAscent = DeviceToLogicalHeight(hdc, s->ascent * scale);
    tm.tmDescent = DeviceToLogicalHeight(hdc, s->descent * scale);
    tm.tmHeight = DeviceToLogicalHeight(hdc, (s->ascent + s->descent) * scale);
    // Internal leading is the part of the cell beyond the character size: ascent 13 and descent 3
    // with pixel size 13 give 3.
    tm.tmInternalLeading =
        DeviceToLogicalHeight(hdc, (s->ascent + s->descent - s->pixelSize) * scale);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = DeviceToLogicalWidth(hdc, s->aveCharWidth * scale);
    tm.tmMaxCharWidth = DeviceToLogicalWidth(hdc, s->maxCharWidth * scale);
    tm.tmWeight = s->bold ? FW_BOLD : FW_NORMAL;
    // In this field the low bit set means variable pitch, the reverse of what its Windows name
    // suggests.
    tm.tmPitchAndFamily = s->fixedPitch ? FF_MODERN : static_cast<BYTE>(FF_SWISS | 1);
    tm.tmCharSet = s->oemCharset ? OEM_CHARSET : ANSI_CHARSET;
  }
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmDigitizedAspectX = hdc->logPixelsX;
  tm.tmDigitizedAspectY = hdc->logPixelsY;
  *metrics = tm;
  return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
  if (CheckDC(hdc) == nullptr || size == nullptr)
    return FALSE;
  // With no text the width is 0, but the height is still that of the font.
  if (text == nullptr || count < 0)
    count = 0;
  const Strike* s = StrikeOf(hdc);
  const int width =
      DeviceTextWidth(hdc, reinterpret_cast<const unsigned char*>(text), count, nullptr);
  const int height = s ? (s->ascent + s->descent) * hdc->realized.scale : 0;
  *size = SIZE{DeviceToLogicalWidth(hdc, width), DeviceToLogicalHeight(hdc, height)};
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE size = {0, 0};
  if (!GetTextExtentPoint(hdc, text, count, &size))
    return 0;
  // Width goes in the low word and height in the high one, so 100 by 16 gives 0x00100064. Each
  // keeps only its low 16 bits.
  return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy));
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
  if (CheckDC(hdc) == nullptr || hdc->state.font == nullptr)
    return 0;
  // This names the family the font was matched to, which may differ from the face asked for.
  const char* name = CanonicalFaceName(hdc->state.font->request.family);
  const int length = static_cast<int>(std::strlen(name));
  // Without a buffer the answer is the size needed, terminator included; with one it is the
  // characters copied, terminator excluded. "System" thus answers 7, or 4 when copied into 5 bytes
  // as "Syst".
  if (face == nullptr || size <= 0)
    return length + 1;
  const int copied = std::min(length, size - 1);
  std::memcpy(face, name, static_cast<size_t>(copied));
  face[copied] = 0;
  return copied;
}
