// TCSpinEdit: a whole-number box with up and down buttons at its right
// edge.  The text is free; Value reads it as a whole number.
#pragma once

#include "stdctrls.h"

class TCSpinEdit : public TEdit {
 public:
  explicit TCSpinEdit(TControl* parent);

  // The text read as a whole decimal number with an optional sign, with no
  // range check.  A text that is no such number (empty, "-", a fraction,
  // letters, beyond 32 bits) is first replaced by MinValue, which runs
  // OnChange, and MinValue is returned.
  int Value();
  // What Value would return, without its repair of the text.
  int ShownValue() const;
  // Writes the value clamped to MinValue..MaxValue as text.
  void SetValue(int v);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetMinValue(int v) { min_ = v; }
  void SetMaxValue(int v) { max_ = v; }
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }

  // One step up (+1) or down (-1), as the buttons and the arrow keys do.
  void Step(int direction);

  // Reported by the peer: a button or an arrow key, one step; the focus
  // moved on to another control, which puts a value out of range back
  // within it.
  void DoStep(int direction) { Step(direction); }
  void DoFocusLeft();

 protected:
  void TextChanged() override;

 private:
  int Clamp(long long v) const;
  TSpinEditPeer* SpinPeer() const { return static_cast<TSpinEditPeer*>(Peer()); }

  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
};
