/// \file
/// The 2D drawing API of the window system, as this library's platform layer offers it: device
/// contexts over software pixel buffers, pens, brushes, fonts and palettes, under the names and
/// with the results the window system gives them. Text is UTF-8 (face names included).
///
/// Implemented: pixels, text (FreeType, fonts found through fontconfig, monochrome glyphs),
/// lines, rectangles, fills, bitmap copies with colour mapping, logical palettes and a
/// process-wide system palette. Not implemented: mapping modes, clip regions, raster
/// operations other than SRCCOPY, text alignment other than top-left, pen styles other than
/// solid and null (dashed pens draw solid), escapement.
///
/// Everything runs on the thread that owns the windows; nothing here is locked.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <cstdint>

#include "platform/wintypes.h"

/// Drawing objects are owned by the layer; their handles are typed as the window system's, and
/// every kind of handle converts to HGDIOBJ. A handle that was deleted is refused, not followed.
/// Base of every drawing object.
struct HGDIOBJ__ {
  virtual ~HGDIOBJ__() = default;
  HGDIOBJ__(const HGDIOBJ__&) = delete;
  HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;

 protected:
  HGDIOBJ__() = default;
};
struct HPEN__ : HGDIOBJ__ {};      ///< A pen.
struct HBRUSH__ : HGDIOBJ__ {};    ///< A brush.
struct HFONT__ : HGDIOBJ__ {};     ///< A font.
struct HPALETTE__ : HGDIOBJ__ {};  ///< A logical palette.
using HGDIOBJ = HGDIOBJ__*;    ///< Any drawing object.
using HPEN = HPEN__*;          ///< A pen (CreatePen, GetStockObject).
using HBRUSH = HBRUSH__*;      ///< A brush (CreateSolidBrush, GetStockObject).
using HFONT = HFONT__*;        ///< A font (CreateFontIndirectA, GetStockObject).
using HPALETTE = HPALETTE__*;  ///< A logical palette (CreatePalette).

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;  ///< A colour call failed.
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;  ///< A palette call failed.

/// Background mode (SetBkMode): text leaves the background as it is.
inline constexpr int TRANSPARENT = 1;
/// Background mode (SetBkMode): text fills its cell with the background colour.
inline constexpr int OPAQUE = 2;

/// \name Stock objects
/// For GetStockObject.
/// @{

inline constexpr int WHITE_BRUSH = 0;  ///< White brush.
inline constexpr int LTGRAY_BRUSH = 1;  ///< Light grey brush.
inline constexpr int GRAY_BRUSH = 2;  ///< Grey brush.
inline constexpr int DKGRAY_BRUSH = 3;  ///< Dark grey brush.
inline constexpr int BLACK_BRUSH = 4;  ///< Black brush.
inline constexpr int NULL_BRUSH = 5;  ///< Brush that fills nothing.
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;  ///< Same as NULL_BRUSH.
inline constexpr int WHITE_PEN = 6;  ///< White one-pixel pen.
inline constexpr int BLACK_PEN = 7;  ///< Black one-pixel pen.
inline constexpr int NULL_PEN = 8;  ///< Pen that draws nothing.
inline constexpr int ANSI_VAR_FONT = 12;  ///< Proportional default font.
inline constexpr int SYSTEM_FONT = 13;  ///< The system font.
inline constexpr int DEFAULT_PALETTE = 15;  ///< The default palette.
inline constexpr int DEFAULT_GUI_FONT = 17;  ///< Default font of user-interface text.
/// @}

/// \name Pen styles
/// For CreatePen; dashed styles draw solid.
/// @{

inline constexpr int PS_SOLID = 0;  ///< Solid.
inline constexpr int PS_DASH = 1;  ///< Dashes (drawn solid).
inline constexpr int PS_DOT = 2;  ///< Dots (drawn solid).
inline constexpr int PS_DASHDOT = 3;  ///< Dash, dot (drawn solid).
inline constexpr int PS_DASHDOTDOT = 4;  ///< Dash, dot, dot (drawn solid).
inline constexpr int PS_NULL = 5;  ///< Draws nothing.
inline constexpr int PS_INSIDEFRAME = 6;  ///< Solid, inside the shape.
/// @}

/// \name Font weights
/// LOGFONTA::lfWeight. The character-set values (lfCharSet) are the framework's TFontCharset
/// constants; this layer only tells the Japanese one (128) apart.
/// @{

inline constexpr LONG FW_DONTCARE = 0;  ///< Default weight.
inline constexpr LONG FW_NORMAL = 400;  ///< Regular.
inline constexpr LONG FW_SEMIBOLD = 600;  ///< Semi-bold.
inline constexpr LONG FW_BOLD = 700;  ///< Bold.
/// @}
inline constexpr int LF_FACESIZE = 32;  ///< Size of LOGFONTA::lfFaceName, terminating zero included.

/// A font description for CreateFontIndirectA.
struct LOGFONTA {
  LONG lfHeight;  ///< < 0: character (em) height in pixels; > 0: cell height; 0: default
  LONG lfWidth;   ///< average character width in pixels; 0: from the height
  LONG lfEscapement;  ///< Angle of the text line; not supported (0).
  LONG lfOrientation;  ///< Angle of each character; not supported (0).
  LONG lfWeight;  ///< FW_ weight (700 and more is bold).
  BYTE lfItalic;  ///< Nonzero for italic.
  BYTE lfUnderline;  ///< Nonzero for underlined.
  BYTE lfStrikeOut;  ///< Nonzero for struck out.
  BYTE lfCharSet;  ///< Character set (the framework's TFontCharset values).
  BYTE lfOutPrecision;  ///< Output precision; ignored.
  BYTE lfClipPrecision;  ///< Clipping precision; ignored.
  BYTE lfQuality;  ///< Output quality; ignored (glyphs are monochrome).
  BYTE lfPitchAndFamily;  ///< Pitch and family; ignored.
  char lfFaceName[LF_FACESIZE];  ///< UTF-8, zero-terminated within the array
};

/// Metrics of the font selected into a context (GetTextMetricsA), in pixels.
struct TEXTMETRICA {
  LONG tmHeight;  ///< Cell height (ascent + descent).
  LONG tmAscent;  ///< Height above the baseline.
  LONG tmDescent;  ///< Depth below the baseline.
  LONG tmInternalLeading;  ///< Space for accents within tmHeight.
  LONG tmExternalLeading;  ///< Extra space between lines.
  LONG tmAveCharWidth;  ///< Average character width.
  LONG tmMaxCharWidth;  ///< Widest character.
  LONG tmWeight;  ///< Weight (FW_ value).
  LONG tmOverhang;  ///< Extra width of synthesised styles.
  LONG tmDigitizedAspectX;  ///< Horizontal resolution the font was designed for.
  LONG tmDigitizedAspectY;  ///< Vertical resolution the font was designed for.
  BYTE tmFirstChar;  ///< First character code.
  BYTE tmLastChar;  ///< Last character code.
  BYTE tmDefaultChar;  ///< Character drawn for missing ones.
  BYTE tmBreakChar;  ///< Word-break character.
  BYTE tmItalic;  ///< Nonzero for italic.
  BYTE tmUnderlined;  ///< Nonzero for underlined.
  BYTE tmStruckOut;  ///< Nonzero for struck out.
  BYTE tmPitchAndFamily;  ///< Pitch and family bits.
  BYTE tmCharSet;  ///< Character set.
};

/// \name Palette entry flags
/// PALETTEENTRY::peFlags.
/// @{

inline constexpr BYTE PC_RESERVED = 0x01;  ///< The entry may be animated.
inline constexpr BYTE PC_EXPLICIT = 0x02;  ///< The entry names a system-palette index.
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;  ///< The entry gets its own system-palette slot.
/// @}

/// A logical palette description for CreatePalette.
struct LOGPALETTE {
  WORD palVersion;  ///< 0x300
  WORD palNumEntries;  ///< Number of entries.
  PALETTEENTRY palPalEntry[1];  ///< palNumEntries entries follow the header
};

/// BITMAPINFOHEADER::biCompression: uncompressed, standard channel layout.
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;  ///< Uncompressed, with three channel masks after the header.
inline constexpr UINT DIB_RGB_COLORS = 0;  ///< The colour table holds RGB colours.
inline constexpr DWORD SRCCOPY = 0x00CC0020;  ///< BitBlt raster operation: copy the source.

/// The header of a device-independent bitmap (a BMP file's second header).
struct BITMAPINFOHEADER {
  DWORD biSize;  ///< Size of this header (40).
  LONG biWidth;  ///< Width in pixels.
  LONG biHeight;  ///< > 0: rows bottom-up; < 0: top-down
  WORD biPlanes;  ///< 1.
  WORD biBitCount;  ///< Bits per pixel.
  DWORD biCompression;  ///< BI_RGB or BI_BITFIELDS.
  DWORD biSizeImage;  ///< Bytes of pixel data (0 allowed for BI_RGB).
  LONG biXPelsPerMeter;  ///< Horizontal resolution; ignored.
  LONG biYPelsPerMeter;  ///< Vertical resolution; ignored.
  DWORD biClrUsed;  ///< Colour-table entries (0: all for the bit count).
  DWORD biClrImportant;  ///< Important colours; ignored.
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

/// The colour table (or, with BI_BITFIELDS, three DWORD masks) follows the header at biSize bytes.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;  ///< The header.
  RGBQUAD bmiColors[1];        ///< First colour-table entry.
};

/// A context of the whole screen for driver "DISPLAY" (the other arguments are ignored; any other
/// driver gives null). It has no pixels here: realising a palette on it writes the system
/// palette, and GetSystemPaletteEntries reads it. Free it with DeleteDC.
HDC CreateDCA(const char* driver, const char* device, const char* output, const void* initData);
/// Frees a context made by CreateDCA; FALSE for anything else.
BOOL DeleteDC(HDC dc);

/// \name Pixels
/// On palettized buffers a colour becomes the nearest entry of the buffer's palette.
/// @{

/// The colour of the pixel at (x, y); CLR_INVALID outside the buffer.
COLORREF GetPixel(HDC dc, int x, int y);
/// Stores color at (x, y) and returns the colour actually stored; CLR_INVALID outside.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
/// The colour color becomes when stored in the context's buffer.
COLORREF GetNearestColor(HDC dc, COLORREF color);
/// @}

/// Sets the text colour; returns the previous one, CLR_INVALID on error.
COLORREF SetTextColor(HDC dc, COLORREF color);
/// The text colour; CLR_INVALID on error.
COLORREF GetTextColor(HDC dc);
/// Sets the background colour of OPAQUE text; returns the previous one, CLR_INVALID on error.
COLORREF SetBkColor(HDC dc, COLORREF color);
/// The background colour; CLR_INVALID on error.
COLORREF GetBkColor(HDC dc);
/// Sets TRANSPARENT or OPAQUE; returns the previous mode, 0 on error.
int SetBkMode(HDC dc, int mode);
/// The background mode; 0 on error.
int GetBkMode(HDC dc);

/// A pen of a PS_ style, width in pixels and colour; free it with DeleteObject.
HPEN CreatePen(int style, int width, COLORREF color);
/// A solid brush; free it with DeleteObject.
HBRUSH CreateSolidBrush(COLORREF color);
/// A font from a description (the face found through fontconfig); free it with DeleteObject.
HFONT CreateFontIndirectA(const LOGFONTA* font);
/// A stock object (WHITE_BRUSH ...); never freed.
HGDIOBJ GetStockObject(int which);
/// Selects a pen, brush or font into the context; returns the previous object of that kind,
/// null on error.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
/// Fails for objects selected into a context; stock objects are never freed.
BOOL DeleteObject(HGDIOBJ object);

/// Draws count bytes of UTF-8 text in the selected font and the text colour, the top-left
/// corner of the text cell at (x, y); with OPAQUE the cell is filled with the background colour.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
/// The width and height count bytes of text take in the selected font.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
/// The metrics of the selected font.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

/// Moves the current position to (x, y); previous (may be nil) receives the old one.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
/// Draws with the pen from the current position to (x, y), not drawing the end point, and moves there.
BOOL LineTo(HDC dc, int x, int y);
/// Draws a rectangle outlined with the pen (inside the bounds) and filled with the brush;
/// right and bottom exclusive.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
/// Fills rect (right and bottom exclusive) with brush; returns 0 on error.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

/// Copies rows of a device-independent bitmap into the context; colours are mapped to the
/// destination's format (its palette when palettized).
/// The caller guarantees that bits holds lines scan lines of the bitmap's row size.
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse);
/// Copies width x height pixels from (xSrc, ySrc) of src to (x, y) of dst, clipped to both
/// buffers; rop must be SRCCOPY.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);

/// A logical palette from a description (palVersion 0x300); free it with DeleteObject.
HPALETTE CreatePalette(const LOGPALETTE* palette);
/// Selects palette into the context; returns the previous one, null on error.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
/// On a screen context in the foreground, copies the selected palette into the system palette;
/// returns the entries changed (0 for buffers, GDI_ERROR on error).
UINT RealizePalette(HDC dc);
/// Index of the entry closest to color (squared RGB distance, the lowest index on a tie).
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
/// Copies up to count entries from start; returns the number copied (with entries nil, the
/// palette's size).
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
/// Replaces up to count entries from start; returns the number replaced.
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
/// Copies up to count entries of the 256-entry system palette from start; returns the number copied.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

/// @}
