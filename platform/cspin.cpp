/*
 * Reads and writes a number that lives in the edit's text, so a step parses the text, adds the
 * increment and writes the clamped result back.
 */
#include "cspin.h"

#include <algorithm>
#include <climits>

#include "sysutils.h"

TCSpinEdit::TCSpinEdit(TControl* parent) : TEdit(parent, NewSpinEditPeer(this, parent)) {}

int TCSpinEdit::Value() {
  if (const auto v = TextToWhole(Text())) return *v;
  SetText(IntToStr(min_));
  return min_;
}

int TCSpinEdit::ShownValue() const { return TextToWhole(Text()).value_or(min_); }

int TCSpinEdit::Clamp(long long v) const {
  // Equal limits switch the range off: with 0 and 0, 500 stays 500.
  if (max_ != min_) v = std::clamp<long long>(v, min_, max_);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void TCSpinEdit::SetValue(int v) { SetText(IntToStr(Clamp(v))); }

void TCSpinEdit::Step(int direction) {
  // Summed in 64 bits, since a value near INT_MAX would overflow an int.
  const long long next =
      static_cast<long long>(Value()) + static_cast<long long>(direction) * increment_;
  SetValue(Clamp(next));
}

void TCSpinEdit::DoFocusLeft() {
  const int v = Value();
  if (Clamp(v) != v) SetValue(v);
}

// Screen readers hear the new value.
void TCSpinEdit::TextChanged() { SpinPeer()->ValueChanged(ShownValue()); }
