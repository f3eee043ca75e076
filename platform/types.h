// Basic types of the component layer: the base object, exceptions, colours,
// fonts and alignment.  The handler type and its dispatch: dispatch.h.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>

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
  explicit Exception(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// The silent exception: it ends a handler without an error box.
class EAbort : public Exception {
 public:
  EAbort() : Exception(QStringLiteral("Operation aborted")) {}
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
  QString Name = QStringLiteral("MS Sans Serif");
  int Height = -11;
  TColor Color = clWindowText;
  int Charset = DEFAULT_CHARSET;
  int Style = 0;  // TFontStyle flags
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
