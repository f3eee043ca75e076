// Conversions between numbers and texts, as the controls' handlers use them.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

#include "types.h"

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The decimal separator of the user's regional settings (LC_NUMERIC).
QChar DecimalSeparator();

// Reads a decimal number: optional blanks, an optional sign, digits with at
// most one decimal separator, an optional exponent (E or e, an optional
// sign, digits), optional blanks, and nothing else.  Any other text, and a
// number too large to represent, gives nothing.
std::optional<double> TextToFloat(const QString& text, QChar separator);

// TextToFloat with the regional separator; throws EConvertError when the
// text does not convert.
double StrToFloat(const QString& text);

// Reads a whole decimal number: an optional sign and digits, nothing else,
// within 32 bits.
std::optional<int> TextToWhole(const QString& text);

QString IntToStr(int value);
