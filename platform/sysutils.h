// Conversions between numbers and texts, as the controls' handlers use them.
// Texts are UTF-8.
#pragma once

#include <optional>

#include "types.h"

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The decimal separator of the user's regional settings (LC_NUMERIC): one
// character, in UTF-8; "." where the setting has none or more than one.
String DecimalSeparator();

// Where the C library does not know the user's regional settings (the
// page's has only the "C" locale), the toolkit's side tells the layer the
// separator they give; DecimalSeparator returns it from then on.  An empty
// or longer text than one character is ignored.
void SetRegionalDecimalSeparator(const String& separator);

// Where finding the separator costs (the page asks the browser's number
// formats, whose first use loads the language's data), the toolkit's side
// gives the question instead of the answer: DecimalSeparator asks it once,
// when it is first called, and takes its answer as
// SetRegionalDecimalSeparator does.
void SetRegionalDecimalSeparatorSource(String (*source)());

// Reads a decimal number: optional blanks, an optional sign, digits with at
// most one decimal separator (one character, in UTF-8), an optional
// exponent (E or e, an optional sign, digits), optional blanks, and nothing
// else.  Any other text, and a number too large to represent, gives nothing;
// one too small is the nearest value there is (a subnormal number or 0).
std::optional<double> TextToFloat(const String& text, const String& separator);

// TextToFloat with the regional separator; throws EConvertError when the
// text does not convert.
double StrToFloat(const String& text);

// Reads a whole decimal number: an optional sign and digits, nothing else,
// within 32 bits.
std::optional<int> TextToWhole(const String& text);

String IntToStr(int value);

// The number written with `precision` (1 to 17) significant digits, as
// the desktop's toolkit writes it (QString::number(v, 'g', precision)):
// fixed or exponent form as printf's "%g" chooses, no trailing zeros, "."
// as the separator whatever the region, the digits rounded half away from
// zero (printf rounds an exact half to even), and zero unsigned.
String FloatToStrG(double value, int precision);
