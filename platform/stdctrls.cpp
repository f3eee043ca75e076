#include "stdctrls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

// ---- TPanel ---------------------------------------------------------------

TPanel::TPanel(TControl* parent)
    : QFrame(parent ? parent->Widget() : nullptr), TControl(this, parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(1);
  SetTabStop(false);
  SetColor(clBtnFace);
}

QRect TPanel::ClientRectForAlign() const {
  return QRect(QPoint(0, 0), size())
      .adjusted(BevelWidth(), BevelWidth(), -BevelWidth(), -BevelWidth());
}

void TPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  AlignControls();
}

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(TControl* parent)
    : QLabel(parent ? parent->Widget() : nullptr), TControl(this, parent) {
  setFocusPolicy(Qt::NoFocus);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& c) {
  setText(c);
  FitText();
}

void TLabel::SetAutoSize(bool v) {
  auto_size_ = v;
  FitText();
}

void TLabel::FitText() {
  if (auto_size_) resize(sizeHint());
}

void TLabel::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange) FitText();
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(TControl* parent)
    : QLineEdit(parent ? parent->Widget() : nullptr), TControl(this, parent) {
  SetTabStop(true);
  // Every change the user makes: typing, deleting, pasting, cutting, undo.
  // Changes made by SetText block this signal and run OnChange themselves.
  connect(this, &QLineEdit::textChanged, this, [this] { Changed(); });
}

void TEdit::Changed() {
  TextChanged();
  DispatchEvent(OnChange, this);
  DispatchEvent(AfterChange, this);
}

void TEdit::SetText(const QString& t) {
  if (t == text()) return;
  {
    const QSignalBlocker block(this);
    setText(t);
  }
  Changed();
}

// ---- TTrackBar ------------------------------------------------------------

TTrackBar::TTrackBar(TControl* parent)
    : QSlider(Qt::Horizontal, parent ? parent->Widget() : nullptr), TControl(this, parent) {
  SetTabStop(true);
  setRange(0, 10);
  setSingleStep(1);
  setPageStep(2);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
  setTracking(true);
  // Every action of the user (a key, a click on the channel, a step of a
  // drag, the wheel, the repeat of a held click) is one notification; it is
  // sent once the event that caused it has moved the bar.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
    if (!setting_) user_move_ = true;
  });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] { user_move_ = true; });
}

bool TTrackBar::event(QEvent* e) {
  const bool handled = QSlider::event(e);
  if (user_move_) {
    user_move_ = false;
    DispatchEvent(OnChange, this);
  }
  return handled;
}

void TTrackBar::SetPosition(int p) {
  p = std::clamp(p, minimum(), maximum());
  if (p == value()) return;
  {
    const QSignalBlocker block(this);
    setting_ = true;
    setValue(p);
    setting_ = false;
  }
  DispatchEvent(OnChange, this);
}

void TTrackBar::SetMax(int v) {
  const int before = value();
  {
    const QSignalBlocker block(this);
    setMaximum(v);
  }
  if (value() != before) DispatchEvent(OnChange, this);
}

// ---- TCheckBox ------------------------------------------------------------

TCheckBox::TCheckBox(TControl* parent)
    : QCheckBox(parent ? parent->Widget() : nullptr), TControl(this, parent) {
  SetTabStop(true);
  connect(this, &QAbstractButton::toggled, this, [this](bool) { DispatchEvent(OnClick, this); });
}

void TCheckBox::SetChecked(bool v) {
  if (v == isChecked()) return;
  {
    const QSignalBlocker block(this);
    setChecked(v);
  }
  DispatchEvent(OnClick, this);
}

// ---- TBitBtn --------------------------------------------------------------

TBitBtn::TBitBtn(TControl* parent)
    : QPushButton(parent ? parent->Widget() : nullptr), TControl(this, parent) {
  SetTabStop(true);
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] { DispatchEvent(OnClick, this); });
}

void TBitBtn::SetKind(TBitBtnKind k) {
  kind_ = k;
  if (k != bkOK) return;
  setText(QStringLiteral("OK"));
  setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
  // Enter clicks it through the form; marked as the default button, it
  // tells screen readers so.
  setDefault(true);
  DefaultButtonChosen(this);
}

void TBitBtn::Click() {
  if (isEnabled()) click();
}

void TBitBtn::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Click();
    e->accept();
    return;
  }
  QPushButton::keyPressEvent(e);
}

void TBitBtn::initStyleOption(QStyleOptionButton* option) const {
  QPushButton::initStyleOption(option);
  option->features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
}

// ---- TMemo ----------------------------------------------------------------

TMemo::TMemo(TControl* parent)
    : QPlainTextEdit(parent ? parent->Widget() : nullptr), TControl(this, parent) {
  SetTabStop(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(clWindow));
  setPalette(pal);
}

QStringList TMemo::Lines() const { return toPlainText().split(QLatin1Char('\n')); }

void TMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(QLatin1Char('\n'))); }
