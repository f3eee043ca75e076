/*
 * Draws an SVG document held by a renderer and passes keys and left clicks to the owner.
 * SetPicture and both focus handlers only request a repaint; paintEvent then draws the picture
 * and, while the box has the focus, a frame over it. The owner may be gone, so it is checked
 * before each report.
 */
#include "qt_picturebox.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

QtPictureBoxPeer::QtPictureBoxPeer(TPictureBox* owner, TControl* parent)
    : QtPeer(owner, ParentWidget(parent)) {
  setFocusPolicy(Qt::StrongFocus);
}

void QtPictureBoxPeer::SetPicture(const String& svg) {
  renderer_.load(QByteArray::fromStdString(svg));
  update();
}

void QtPictureBoxPeer::SetDescription(const String& text) {
  const QString now = QStr(text);
  // Setting the same text again stops here, so a screen reader is not told of a change that did
  // not happen.
  if (now == description_) return;
  description_ = now;
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void QtPictureBoxPeer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The picture is drawn at its own default size from the top left corner, not scaled to the
  // widget. Without a valid document just the focus frame can appear.
  if (renderer_.isValid()) renderer_.render(&p, QRectF(QPointF(0, 0), renderer_.defaultSize()));
  if (hasFocus()) {
    // The focus: a dotted frame just inside the edge.
    QPen pen(palette().color(QPalette::Highlight), 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // In a box 100 pixels wide the frame runs from x = 1 to x = 98, inside the last pixel, 99.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

namespace {
// "Left", "Shift+Up", "Enter", ...; empty for keys with no name here.
QString KeyName(const QKeyEvent* e) {
  QString name;
  switch (e->key()) {
    case Qt::Key_Left: name = QStringLiteral("Left"); break;
    case Qt::Key_Right: name = QStringLiteral("Right"); break;
    case Qt::Key_Up: name = QStringLiteral("Up"); break;
    case Qt::Key_Down: name = QStringLiteral("Down"); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: name = QStringLiteral("Enter"); break;
    case Qt::Key_Space: name = QStringLiteral("Space"); break;
    // Returning here keeps the name empty even with Shift held, which keyPressEvent takes as a key
    // to pass on.
    default: return {};
  }
  if (e->modifiers() & Qt::ShiftModifier) name = QStringLiteral("Shift+") + name;
  return name;
}
}  // namespace

void QtPictureBoxPeer::keyPressEvent(QKeyEvent* e) {
  const QString name = KeyName(e);
  // A key the owner does not take goes to QWidget, which ignores it, so the parent widget gets its
  // turn.
  if (!name.isEmpty() && owner_ && owner_->DoKey(StdStr(name))) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void QtPictureBoxPeer::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    if (owner_) owner_->DoClick(e->position().x(), e->position().y());
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void QtPictureBoxPeer::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void QtPictureBoxPeer::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

std::unique_ptr<TPictureBoxPeer> NewPictureBoxPeer(TPictureBox* owner, TControl* parent) {
  return std::make_unique<QtPictureBoxPeer>(owner, parent);
}
