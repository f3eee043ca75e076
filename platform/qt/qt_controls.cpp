// The Qt peers of the standard controls, the fonts and colours of the
// layout in Qt's terms, and the ways from a control to its widget.
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "qt_access.h"
#include "qt_peers.h"

// ---- Panel ----------------------------------------------------------------

QtPanelPeer::QtPanelPeer(TPanel* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(1);
}

void QtPanelPeer::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  if (owner_) owner_->DoResized();
}

std::unique_ptr<TControlPeer> NewPanelPeer(TPanel* owner, TControl* parent) {
  return std::make_unique<QtPanelPeer>(owner, parent);
}

// ---- Label ----------------------------------------------------------------

QtLabelPeer::QtLabelPeer(TLabel* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setFocusPolicy(Qt::NoFocus);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Where auto-size is on, a new caption resizes the label at once, so its width and height may
// differ after this call.
void QtLabelPeer::SetCaption(const String& caption) {
  setText(QStr(caption));
  FitText();
}

void QtLabelPeer::SetAutoSize(bool on) {
  auto_size_ = on;
  FitText();
}

// Takes the size from Qt's hint for the present text and font. With auto-size off the label keeps
// the size it has; turning auto-size off does not bring back an earlier one.
void QtLabelPeer::FitText() {
  if (auto_size_) resize(sizeHint());
}

// QLabel handles the change first, so that the size hint FitText reads is already that of the new
// font.
void QtLabelPeer::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange) FitText();
}

std::unique_ptr<TLabelPeer> NewLabelPeer(TLabel* owner, TControl* parent) {
  return std::make_unique<QtLabelPeer>(owner, parent);
}

// ---- Edit and spin edit ---------------------------------------------------

std::unique_ptr<TEditPeer> NewEditPeer(TEdit* owner, TControl* parent) {
  return std::make_unique<QtEditPeer>(owner, parent);
}

namespace {
// Used twice, and the two must agree: as the text's right margin and as the width of the buttons
// laid over that margin.
constexpr int kSpinButtonWidth = 16;
}

QtSpinEditPeer::QtSpinEditPeer(TCSpinEdit* owner, TControl* parent)
    : QtLineEditPeer(owner, parent) {
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    // A click on a button leaves the focus in the edit; otherwise each step by mouse would run
    // focusOutEvent and so DoFocusLeft.
    b->setFocusPolicy(Qt::NoFocus);
    // A held button sends clicked again at each repeat, so DoStep runs first after 400 ms and then
    // every 100 ms.
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
    b->setCursor(Qt::ArrowCursor);
  }
  connect(up_, &QToolButton::clicked, this, [this] {
    if (owner_) owner_->DoStep(+1);
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    if (owner_) owner_->DoStep(-1);
  });
  setTextMargins(0, 0, kSpinButtonWidth, 0);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(clWindow));
  setPalette(pal);
}

void QtSpinEditPeer::ValueChanged(int value) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(this, value);
  QAccessible::updateAccessibility(&event);
}

// The arrow keys take the same path as the two buttons, and are accepted here so that they do not
// go on to the parent.
void QtSpinEditPeer::keyPressEvent(QKeyEvent* e) {
  if (owner_ && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    owner_->DoStep(e->key() == Qt::Key_Up ? +1 : -1);
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void QtSpinEditPeer::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Only when the focus moves to another control: not for a context menu
  // or another window taking the activation.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  if (owner_) owner_->DoFocusLeft();
}

// Stacks the buttons inside the frame at the right edge. At 80 by 25 with a frame of 2, inner is
// 21 and x is 62: the upper button is 10 high from y 2, the lower 11 from y 12, taking the odd
// pixel. The minimum of 2 leaves each button a pixel in a very low edit.
void QtSpinEditPeer::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int inner = std::max(2, height() - 2 * frame);
  const int half = inner / 2;
  const int x = width() - frame - kSpinButtonWidth;
  up_->setGeometry(x, frame, kSpinButtonWidth, half);
  down_->setGeometry(x, frame + half, kSpinButtonWidth, inner - half);
}

std::unique_ptr<TSpinEditPeer> NewSpinEditPeer(TCSpinEdit* owner, TControl* parent) {
  return std::make_unique<QtSpinEditPeer>(owner, parent);
}

// ---- Track bar ------------------------------------------------------------

QtTrackBarPeer::QtTrackBarPeer(TTrackBar* owner, TControl* parent)
    : QtPeer(owner, Qt::Horizontal, ParentWidget(parent)) {
  setSingleStep(1);
  setPageStep(2);
  setTickPosition(QSlider::TicksBelow);
  setTracking(true);
  // Every action of the user (a key, a click on the channel, a step of a
  // drag, the wheel, the repeat of a held click) is one notification; it is
  // sent once the event that caused it has moved the bar.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
    // Only a flag is set here, because Qt sends actionTriggered before value() has taken the new
    // position; event() tells the owner afterwards.
    if (!setting_) user_move_ = true;
  });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] { user_move_ = true; });
}

// The flag is cleared before the owner is called, so that events handled inside DoUserMoved do not
// notify a second time. Several actions within one event give one call.
bool QtTrackBarPeer::event(QEvent* e) {
  const bool handled = QSlider::event(e);
  if (user_move_) {
    user_move_ = false;
    if (owner_) owner_->DoUserMoved();
  }
  return handled;
}

// A position set by the program does not reach the owner as a user's move. Qt clamps it to the
// range: 12 in a range of 0 to 10 becomes 10.
void QtTrackBarPeer::SetPosition(int position) {
  const QSignalBlocker block(this);
  setting_ = true;
  setValue(position);
  setting_ = false;
}

// Narrowing the range can move the value too, and with the signals blocked that passes silently.
void QtTrackBarPeer::SetRange(int min, int max) {
  const QSignalBlocker block(this);
  setRange(min, max);
}

std::unique_ptr<TTrackBarPeer> NewTrackBarPeer(TTrackBar* owner, TControl* parent) {
  return std::make_unique<QtTrackBarPeer>(owner, parent);
}

// ---- Check box ------------------------------------------------------------

QtCheckBoxPeer::QtCheckBoxPeer(TCheckBox* owner, TControl* parent)
    : QtPeer(owner, ParentWidget(parent)) {
  connect(this, &QAbstractButton::toggled, this, [this](bool) {
    if (owner_) owner_->DoToggled();
  });
}

// With the signals blocked, toggled is not sent, so DoToggled does not run for a state the program
// sets itself.
void QtCheckBoxPeer::SetChecked(bool checked) {
  const QSignalBlocker block(this);
  setChecked(checked);
}

std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(TCheckBox* owner, TControl* parent) {
  return std::make_unique<QtCheckBoxPeer>(owner, parent);
}

// ---- Button ---------------------------------------------------------------

QtButtonPeer::QtButtonPeer(TBitBtn* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (owner_) owner_->DoClicked();
  });
}

void QtButtonPeer::ShowAsOkButton() {
  setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
  setDefault(true);
}

// Goes through Qt's own click(), so the owner hears of it by the same clicked signal as for the
// mouse.
void QtButtonPeer::Click() {
  if (isEnabled()) click();
}

// Return and Enter press the focused button, default or not. Accepting the key keeps it from the
// form, whose keyPressEvent would otherwise run DoEnterKey as well.
void QtButtonPeer::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Click();
    e->accept();
    return;
  }
  QPushButton::keyPressEvent(e);
}

// Takes away only the look of a default button, after the base class has filled in the features;
// isDefault() still answers as ShowAsOkButton set it.
void QtButtonPeer::initStyleOption(QStyleOptionButton* option) const {
  QPushButton::initStyleOption(option);
  option->features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
}

std::unique_ptr<TButtonPeer> NewButtonPeer(TBitBtn* owner, TControl* parent) {
  return std::make_unique<QtButtonPeer>(owner, parent);
}

// ---- Memo -----------------------------------------------------------------

QtMemoPeer::QtMemoPeer(TMemo* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab goes on to the next control instead of putting a tab character into the text.
  setTabChangesFocus(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(clWindow));
  setPalette(pal);
}

std::unique_ptr<TMemoPeer> NewMemoPeer(TMemo* owner, TControl* parent) {
  return std::make_unique<QtMemoPeer>(owner, parent);
}
