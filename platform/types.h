// Basic types of the component layer: the text type, the base object,
// exceptions, colours, fonts, alignment, rectangles and the pixels of a
// frame.  Nothing here, nor in any header of this folder outside qt/,
// names a toolkit: the layer is built over Qt on the desktop and over the
// browser's page elsewhere, each behind the peers of peers.h.  The handler
// type and its dispatch: dispatch.h.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Every text of the layer: UTF-8 in a std::string.
using String = std::string;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// The exception class of the component layer.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const String& message) : std::runtime_error(message), message_(message) {}
  const String& Message() const { return message_; }

 private:
  String message_;
};

// The silent exception: it ends a handler without an error box.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// Colours as 0x00BBGGRR, and the system colours as negative codes.
using TColor = int;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clWindowText = -0x7FFFFFF8;  // system colour 8
inline constexpr TColor clBtnFace = -0x7FFFFFF1;     // system colour 15
inline constexpr TColor clWindow = -0x7FFFFFFB;      // system colour 5

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
inline constexpr int DEFAULT_CHARSET = 1;

// A font as the layout stores it.  A negative Height is the character height
// in pixels without internal leading, at 96 dots per inch.
struct TFont {
  String Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  int Charset = DEFAULT_CHARSET;
  int Style = 0;  // TFontStyle flags
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The mouse buttons a control hears of.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The pointer's shapes over a control.
enum TCursor { crArrow, crClosedHand };

// A rectangle in layout pixels (96 dots per inch): its top-left corner and
// its size.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A picture in device pixels: Width * Height pixels of four bytes each,
// red, green, blue and alpha, rows top first.  A frame of the view is
// opaque (every alpha 255).  Empty (IsNull) when there is no picture.
struct TRgbaFrame {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  bool IsNull() const { return Width <= 0 || Height <= 0; }
};
