/*
 * Implements the standard controls as thin shells over peers handed to the base class on
 * construction. Text, position and checked state are read back from the peer, while captions and
 * the track bar's limits are also kept here. Setters that change a value from the program dispatch
 * the events themselves, after the peer has the new value.
 */
#include "stdctrls.h"

#include <algorithm>

// ---- TPanel ---------------------------------------------------------------

TPanel::TPanel(TControl* parent) : TControl(parent, NewPanelPeer(this, parent)) {
  SetTabStop(false);
  SetColor(clBtnFace);
}

TRect TPanel::ClientRectForAlign() const {
  // The bevel comes off both sides: a bevel of 2 leaves 96 by 46 of a 100 by 50 panel.
  const int b = BevelWidth();
  return TRect{b, b, Width() - 2 * b, Height() - 2 * b};
}

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(TControl* parent) : TControl(parent, NewLabelPeer(this, parent)) {}

void TLabel::SetCaption(const String& c) {
  caption_ = c;
  LabelPeer()->SetCaption(c);
}

void TLabel::SetAutoSize(bool v) { LabelPeer()->SetAutoSize(v); }

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(TControl* parent) : TEdit(parent, NewEditPeer(this, parent)) {}

TEdit::TEdit(TControl* parent, std::unique_ptr<TEditPeer> peer)
    : TControl(parent, std::move(peer)) {
  SetTabStop(true);
}

String TEdit::Text() const { return EditPeer()->Text(); }

void TEdit::Changed() {
  // TextChanged runs before either event is dispatched, and AfterChange follows OnChange.
  TextChanged();
  DispatchEvent(OnChange, this);
  DispatchEvent(AfterChange, this);
}

void TEdit::SetText(const String& t) {
  if (t == Text()) return;
  EditPeer()->SetText(t);
  Changed();
}

// ---- TTrackBar ------------------------------------------------------------

TTrackBar::TTrackBar(TControl* parent) : TControl(parent, NewTrackBarPeer(this, parent)) {
  SetTabStop(true);
  BarPeer()->SetRange(min_, max_);
  BarPeer()->SetFrequency(frequency_);
}

int TTrackBar::Position() const { return BarPeer()->Position(); }

void TTrackBar::SetPosition(int p) {
  // Clamping before comparing keeps a request past the end silent when the bar is already there:
  // at 10 of 0 to 10, asking for 15 raises no OnChange.
  p = std::clamp(p, min_, max_);
  if (p == Position()) return;
  BarPeer()->SetPosition(p);
  DispatchEvent(OnChange, this);
}

void TTrackBar::SetMax(int v) {
  // Read before the range changes, since the peer may move the position itself: going from 8 to a
  // maximum of 5 still counts as a change.
  const int before = Position();
  max_ = v;
  // Keeps the limits in order, as std::clamp requires: a minimum of 3 with a new maximum of 1
  // becomes 1.
  min_ = std::min(min_, max_);
  BarPeer()->SetRange(min_, max_);
  // The position stays within the range; moved into it, the bar says so.
  const int within = std::clamp(before, min_, max_);
  if (Position() != within) BarPeer()->SetPosition(within);
  if (Position() != before) DispatchEvent(OnChange, this);
}

void TTrackBar::SetFrequency(int v) {
  frequency_ = v;
  BarPeer()->SetFrequency(v);
}

// ---- TCheckBox ------------------------------------------------------------

TCheckBox::TCheckBox(TControl* parent) : TControl(parent, NewCheckBoxPeer(this, parent)) {
  SetTabStop(true);
}

bool TCheckBox::Checked() const { return BoxPeer()->Checked(); }

void TCheckBox::SetChecked(bool v) {
  if (v == Checked()) return;
  BoxPeer()->SetChecked(v);
  DispatchEvent(OnClick, this);
}

void TCheckBox::SetCaption(const String& c) {
  caption_ = c;
  BoxPeer()->SetCaption(c);
}

// ---- TBitBtn --------------------------------------------------------------

TBitBtn::TBitBtn(TControl* parent) : TControl(parent, NewButtonPeer(this, parent)) {
  SetTabStop(true);
}

void TBitBtn::SetCaption(const String& c) {
  caption_ = c;
  ButtonPeer()->SetCaption(c);
}

void TBitBtn::SetKind(TBitBtnKind k) {
  kind_ = k;
  // Other kinds are only recorded, with the caption left as it is.
  if (k != bkOK) return;
  SetCaption("OK");
  // Enter clicks it through the form; marked as the default button, it
  // tells screen readers so.
  ButtonPeer()->ShowAsOkButton();
  DefaultButtonChosen(this);
}

void TBitBtn::Click() { ButtonPeer()->Click(); }

// ---- TMemo ----------------------------------------------------------------

TMemo::TMemo(TControl* parent) : TControl(parent, NewMemoPeer(this, parent)) { SetTabStop(true); }

String TMemo::Text() const { return MemoPeer()->Text(); }

std::vector<String> TMemo::Lines() const {
  std::vector<String> lines;
  const String text = Text();
  std::size_t start = 0;
  // The piece after the last newline is a line too, so "a\n" gives "a" and an empty line, and
  // empty text gives one empty line.
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == String::npos ? String::npos : end - start));
    if (end == String::npos) break;
    start = end + 1;
  }
  return lines;
}

void TMemo::SetLines(const std::vector<String>& lines) {
  String text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  MemoPeer()->SetText(text);
}
