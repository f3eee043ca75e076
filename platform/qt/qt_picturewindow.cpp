/*
 * Paints a drawing made of shapes and shows it in a window of its own, above a row with a slider
 * and a button. PaintDrawing serves both the view on the screen and the image Picture returns, so
 * the two look alike. The view reports resizing and menu requests to the owner, the frame reports
 * slider moves, button clicks, keys and timer ticks. Detach clears the owner in the frame and
 * detaches the view, and each report checks for an owner first, so late events do no harm.
 */
#include "qt_picturewindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

QPointF At(const TDrawingPoint& p) { return {p.x, p.y}; }

// The texts' font: the application's, at a size in pixels.
QFont TextFont(int pixels) {
  QFont font = QApplication::font();
  font.setPixelSize(pixels);
  return font;
}

// A text of runs placed by its anchor: the base line's font sets the
// height, an index is smaller and lowered.
void PaintText(QPainter& painter, const TDrawingShape& text) {
  using H = TDrawingShape::HAlign;
  using V = TDrawingShape::VAlign;
  const QFont base = TextFont(static_cast<int>(std::lround(text.pixels)));
  const QFont small = TextFont(static_cast<int>(std::lround(0.7 * text.pixels)));
  // Measuring for the painter's own device keeps the widths in step with what is drawn there.
  const QFontMetricsF fb(base, painter.device()), fs(small, painter.device());
  double width = 0.0;
  // The whole width is needed before the first run is placed, since centred and right-aligned
  // texts start to the left of their anchor: 60 wide at x = 100, they start at 70 and 40.
  for (const TDrawingRun& run : text.runs)
    width += (run.sub ? fs : fb).horizontalAdvance(QStr(run.text));
  const TDrawingPoint anchor = text.points[0];
  double x = anchor.x;
  if (text.h == H::Center) x -= width / 2;
  if (text.h == H::Right) x -= width;
  // Unless changed below, the text stands on its anchor. With ascent 16, descent 4 and the anchor
  // at y = 100, the base line is at 96; for Top it is at 116, for Middle at 106.
  double baseline = anchor.y - fb.descent();
  if (text.v == V::Top) baseline = anchor.y + fb.ascent();
  if (text.v == V::Middle) baseline = anchor.y + (fb.ascent() - fb.descent()) / 2;
  for (const TDrawingRun& run : text.runs) {
    const QString s = QStr(run.text);
    painter.setFont(run.sub ? small : base);
    // y grows downwards, so adding lowers an index: by 6 pixels in a text of 20, whose index font
    // is 14.
    painter.drawText(QPointF(x, baseline + (run.sub ? 0.3 * text.pixels : 0.0)), s);
    x += (run.sub ? fs : fb).horizontalAdvance(s);
  }
}

}  // namespace

void PaintDrawing(QPainter& painter, const TDrawing& d) {
  using Kind = TDrawingShape::Kind;
  painter.save();
  // Erases what was there before, over the drawing's own width and height only.
  painter.fillRect(QRectF(0, 0, d.width, d.height), LightPalette().color(QPalette::Window));
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const TDrawingShape& shape : d.shapes) {
    // Past this check a shape has at least one point, which the circle and the text rely on when
    // they read points[0].
    if (shape.opacity <= 0.0 || shape.points.empty()) continue;
    // This replaces the opacity of the shape before rather than multiplying with it, so it has to
    // be set for each shape.
    painter.setOpacity(shape.opacity);
    const QColor colour = ToQColor(shape.color);
    switch (shape.kind) {
      case Kind::Polygon:
      case Kind::Line: {
        QPolygonF polygon;
        for (const TDrawingPoint& p : shape.points) polygon << At(p);
        if (shape.kind == Kind::Polygon) {
          painter.setPen(Qt::NoPen);
          painter.setBrush(colour);
          painter.drawPolygon(polygon);
        } else {
          // Flat caps end the line exactly at its first and last points, where other caps would
          // lengthen it by half its width.
          painter.setPen(QPen(colour, shape.width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
          painter.setBrush(Qt::NoBrush);
          painter.drawPolyline(polygon);
        }
        break;
      }
      case Kind::Circle:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(At(shape.points[0]), shape.radius, shape.radius);
        break;
      case Kind::Text:
        painter.setPen(colour);
        painter.setBrush(Qt::NoBrush);
        PaintText(painter, shape);
        break;
    }
  }
  painter.restore();
}

// ---- The picture ------------------------------------------------------------

QtPictureView::QtPictureView(TPictureWindow* owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
  // Qt no longer clears the view before a paint, so the background fill in PaintDrawing has to
  // cover all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

void QtPictureView::SetDrawing(const TDrawing& drawing) {
  // Compared before the new drawing overwrites the old one; the event below goes out afterwards,
  // when the new text is already in place.
  const bool described = drawing.description != drawing_.description;
  drawing_ = drawing;
  // Paints at once instead of waiting for the event loop. A hidden view just keeps the drawing and
  // paints it when shown.
  if (isVisible()) repaint();
  if (described && QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  }
}

QString QtPictureView::NameText(int index) const {
  if (index < 0 || index >= NameCount()) return {};
  return QStr(drawing_.names[static_cast<std::size_t>(index)].text);
}

QRect QtPictureView::NameRect(int index) const {
  if (index < 0 || index >= NameCount()) return {};
  const TDrawingName& name = drawing_.names[static_cast<std::size_t>(index)];
  const int size = static_cast<int>(name.size);
  // The name's point is the top left corner of a square, mapped to the screen. The side is cut to
  // whole pixels: 12.7 gives 12.
  return {mapToGlobal(At(name.at).toPoint()), QSize(size, size)};
}

QImage QtPictureView::Picture() const {
  const qreal ratio = devicePixelRatioF();
  // The image has the screen's real pixels: a view of 420 by 460 at ratio 1.5 gives 630 by 690.
  // The ratio set next, before the painter is opened, lets PaintDrawing keep using the view's
  // coordinates.
  QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  PaintDrawing(painter, drawing_);
  return image;
}

void QtPictureView::RequestMenuAtCentre() {
  // In the view's coordinates, like the mouse position in contextMenuEvent; a view 420 wide gives
  // x = 209.
  const QPoint centre = rect().center();
  if (owner_) owner_->DoMenu(centre.x(), centre.y());
}

void QtPictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintDrawing(painter, drawing_);
}

void QtPictureView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (owner_) owner_->DoResize();
}

void QtPictureView::contextMenuEvent(QContextMenuEvent* e) {
  if (owner_) owner_->DoMenu(e->pos().x(), e->pos().y());
  e->accept();
}

// ---- The window -------------------------------------------------------------

QtPictureFrame::QtPictureFrame(TPictureWindow* owner, TForm* form)
    : QWidget(nullptr, Qt::Window), owner_(owner), form_(form) {
  // The light face of the main window, whatever the desktop theme.
  setPalette(LightPalette());
  view_ = new QtPictureView(owner, this);
  row_ = new QWidget(this);
  slider_ = new QSlider(Qt::Horizontal, row_);
  button_ = new QPushButton(row_);
  timer_ = new QTimer(this);
  timer_->setInterval(15);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The stretch gives the view all the height the row does not need.
  layout->addWidget(view_, 1);
  auto* row = new QHBoxLayout(row_);
  row->setContentsMargins(8, 4, 8, 6);
  row->setSpacing(0);
  row->addWidget(slider_, 1);
  row->addWidget(button_);
  layout->addWidget(row_);
  setMinimumSize(180, 240);
  // A picture of 420 by 460 with the row under it; without the row the
  // picture takes its room.
  resize(420, 460 + layout->sizeHint().height() - view_->sizeHint().height());
  // Hidden only after the resize above: a hidden row drops out of the layout's size hint, and its
  // height would be missing from the starting size.
  row_->hide();
  // The signal also comes when code changes the value, so a change that must not be reported needs
  // the slider's signals blocked.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    if (owner_) owner_->DoSlider(value);
  });
  connect(button_, &QPushButton::clicked, this, [this] {
    if (owner_) owner_->DoButton();
  });
  connect(timer_, &QTimer::timeout, this, [this] {
    // The time really passed is measured, as the timer may fire late: 40 ms since the last tick
    // gives 0.04, whatever the interval.
    const double seconds = static_cast<double>(clock_.restart()) / 1000.0;
    if (owner_) owner_->DoTick(seconds);
  });
  // The slider's keys, wherever the focus is in the window.
  const std::pair<Qt::Key, TPictureKey> keys[] = {{Qt::Key_Left, TPictureKey::Left},
                                                  {Qt::Key_Right, TPictureKey::Right},
                                                  {Qt::Key_Home, TPictureKey::Home},
                                                  {Qt::Key_End, TPictureKey::End},
                                                  {Qt::Key_Space, TPictureKey::Space}};
  for (const auto& [qt_key, key] : keys) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(qt_key));
    action->setShortcutContext(Qt::WindowShortcut);
    // The key is copied under its own name because a structured binding cannot be captured
    // directly before C++20.
    connect(action, &QAction::triggered, this, [this, key = key] {
      if (owner_) owner_->DoKey(key);
    });
    // A shortcut works only once its action belongs to a widget.
    addAction(action);
  }
  // The keys for a context menu open the picture's, at its centre.
  for (const char* key : {"Shift+F10", "Menu"}) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, view_, [this] { view_->RequestMenuAtCentre(); });
    addAction(action);
  }
}

void QtPictureFrame::SetTicking(bool on) {
  // Turning it on again while it runs leaves the clock alone; restarting it would lose the time
  // since the last tick. After a pause the clock starts afresh, so the pause is not counted in the
  // first tick.
  if (on && !timer_->isActive()) {
    clock_.start();
    timer_->start();
  } else if (!on) {
    timer_->stop();
  }
}

void QtPictureFrame::Detach() {
  owner_ = nullptr;
  view_->Detach();
  timer_->stop();
}

// ---- The peer ---------------------------------------------------------------

QByteArray DrawingSvg(const TDrawing& drawing) {
  // The SVG is made on request by the function the drawing carries; a drawing without one gives an
  // empty array.
  return drawing.svg ? QByteArray::fromStdString(drawing.svg()) : QByteArray();
}

std::unique_ptr<TPictureWindowPeer> NewPictureWindowPeer(TPictureWindow* owner, TForm* form) {
  return std::make_unique<QtPictureWindowPeer>(owner, form);
}
