#include "cspin.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <climits>

#include "sysutils.h"

namespace {
constexpr int kButtonWidth = 16;
}

TCSpinEdit::TCSpinEdit(TControl* parent) : TEdit(parent) {
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
    b->setCursor(Qt::ArrowCursor);
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  setTextMargins(0, 0, kButtonWidth, 0);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(clWindow));
  setPalette(pal);
}

int TCSpinEdit::Value() {
  if (const auto v = TextToWhole(text())) return *v;
  SetText(QString::number(min_));
  return min_;
}

int TCSpinEdit::ShownValue() const { return TextToWhole(text()).value_or(min_); }

int TCSpinEdit::Clamp(long long v) const {
  if (max_ != min_) v = std::clamp<long long>(v, min_, max_);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void TCSpinEdit::SetValue(int v) { SetText(QString::number(Clamp(v))); }

void TCSpinEdit::Step(int direction) {
  const long long next =
      static_cast<long long>(Value()) + static_cast<long long>(direction) * increment_;
  SetValue(Clamp(next));
}

void TCSpinEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
    Step(e->key() == Qt::Key_Up ? +1 : -1);
    e->accept();
    return;
  }
  TEdit::keyPressEvent(e);
}

void TCSpinEdit::focusOutEvent(QFocusEvent* e) {
  TEdit::focusOutEvent(e);
  // Only when the focus moves to another control: not for a context menu
  // or another window taking the activation.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  const int v = Value();
  if (Clamp(v) != v) SetValue(v);
}

void TCSpinEdit::TextChanged() {
  // Screen readers hear the new value.
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(this, ShownValue());
  QAccessible::updateAccessibility(&event);
}

void TCSpinEdit::resizeEvent(QResizeEvent* e) {
  TEdit::resizeEvent(e);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int inner = std::max(2, height() - 2 * frame);
  const int half = inner / 2;
  const int x = width() - frame - kButtonWidth;
  up_->setGeometry(x, frame, kButtonWidth, half);
  down_->setGeometry(x, frame + half, kButtonWidth, inner - half);
}
