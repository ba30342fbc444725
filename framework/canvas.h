/// \file
/// The framework's canvas: text, lines and shapes drawn with a font, a pen and a brush on
/// whatever device context it is given as its handle. Subclasses supply a context on demand
/// through CreateHandle.
/// \ingroup text
#pragma once

/// \addtogroup text
/// @{

#include <cstdint>
#include <string_view>

#include "framework/graphics.h"
#include "framework/object.h"
#include "platform/gdi/gdi.h"

/// Line style of a pen.
enum TPenStyle : std::uint8_t {
  psSolid,       ///< Solid line.
  psDash,        ///< Dashes.
  psDot,         ///< Dots.
  psDashDot,     ///< Dash, dot.
  psDashDotDot,  ///< Dash, dot, dot.
  psClear,       ///< No line.
  psInsideFrame  ///< Solid, inside the shape's bounds.
};
/// Fill style of a brush.
enum TBrushStyle : std::uint8_t {
  bsSolid,  ///< Fill with the brush's colour.
  bsClear   ///< Leave the background as it is.
};

/// The pen lines and shape outlines are drawn with.
class TPen {
 public:
  TColor Color = clBlack;    ///< Line colour.
  int Width = 1;             ///< Line width in pixels.
  TPenStyle Style = psSolid; ///< Line style.
};

/// A solid brush fills shapes and the cell behind text; a clear one leaves them as they were.
class TBrush {
 public:
  TColor Color = clWhite;       ///< Fill colour.
  TBrushStyle Style = bsSolid;  ///< Fill style.
};

/// The framework's canvas: black text on white in the framework's default font, a one-pixel
/// black pen. Drawing operations ask CreateHandle for a context when the canvas has none; with
/// no context after that they draw nothing. The canvas selects drawing objects for its font,
/// pen and brush as they are used, and removes them from the context before letting it go;
/// objects of the same description are made once and shared by every canvas, so a canvas
/// made each frame with unchanged settings makes none.
class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  /// The context drawn on, asking CreateHandle for one when there is none.
  HDC Handle();
  /// Hands a context to the canvas; nil lets go of the current one (the context itself is the
  /// giver's to release).
  void SetHandle(HDC Value);
  /// The canvas holds a context.
  bool HandleAllocated() const { return FHandle != nullptr; }

  /// Moves the pen to (X, Y) without drawing.
  void MoveTo(int X, int Y);
  /// Draws a line with the pen from the pen's position to (X, Y), which is not drawn, and
  /// moves the pen there.
  void LineTo(int X, int Y);
  /// Draws a rectangle outlined with the pen and filled with the brush; (X2, Y2) is exclusive.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  /// Fills Rect (right and bottom exclusive) with the brush, without an outline.
  void FillRect(const TRect& Rect);
  /// Text in the font's colour on the brush; the pen then stands at the end of the text.
  void TextOut(int X, int Y, std::string_view Text);
  /// Width and height in pixels Text takes in the current font (UTF-8); 0 x 0 without a context.
  SIZE TextExtent(std::string_view Text);
  /// Width in pixels of Text.
  int TextWidth(std::string_view Text) { return TextExtent(Text).cx; }
  /// Height in pixels of Text.
  int TextHeight(std::string_view Text) { return TextExtent(Text).cy; }

  TFont Font;    ///< Font of TextOut (its Color is the text's).
  TPen Pen;      ///< Pen of lines and outlines.
  TBrush Brush;  ///< Brush of fills and of the cell behind text.

 protected:
  /// Called when a drawing operation needs a context and the canvas has none.
  virtual void CreateHandle() {}

 private:
  struct PenKey {
    COLORREF color;
    int width;
    int style;
  };
  struct BrushKey {
    COLORREF color;
    int clear;
  };
  /// One kind of drawing object selected into the context: the object for the description last
  /// asked for (made once and shared by every canvas), and the context's own
  /// object to put back.
  template <class Key>
  struct Selection {
    HGDIOBJ made = nullptr;
    Key key{};
    HGDIOBJ original = nullptr;

    template <class Make>
    void Apply(HDC dc, const Key& wanted, Make make);
    void Restore(HDC dc);
  };

  bool RequireHandle();
  void RequireFont();
  void RequirePen();
  void RequireBrush();

  HDC FHandle = nullptr;
  Selection<LOGFONTA> FFont;
  Selection<PenKey> FPen;
  Selection<BrushKey> FBrush;
};

/// @}
