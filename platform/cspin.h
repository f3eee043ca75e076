// TCSpinEdit: a whole-number box with up and down buttons at its right
// edge.  The text is free; Value reads it as a whole number.
#pragma once

#include <QToolButton>

#include "stdctrls.h"

class TCSpinEdit : public TEdit {
  Q_OBJECT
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

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void TextChanged() override;

 private:
  int Clamp(long long v) const;

  QToolButton* up_;
  QToolButton* down_;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
};
