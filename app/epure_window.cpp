/*
 * Paints the display list with Qt and puts it in a window with a slider, a play button and keys.
 * The window owns the fold control and a timer, and its Apply hands each new fold to the view. The
 * view keeps copies of the point, the angles and the fold, and makes the drawing anew from them
 * for a paint, a copy, a save or a screen reader's question. PaintEpure serves the screen, the
 * image and the SVG alike, so the three cannot drift apart. Changes of the point arrive through
 * EpureFollowPoint.
 */
#include "epure_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <utility>

#include "dispatch.h"
#include "picture.h"
#include "qt_access.h"
#include "scene.h"
#include "view_state.h"

QString EpureTitle() { return QString::fromUtf8(kEpureTitle); }

QColor EpureA1Colour() { return QColor(QRgb(kColourA1)); }
QColor EpureA2Colour() { return QColor(QRgb(kColourA2)); }
QColor EpureA3Colour() { return QColor(QRgb(kColourA3)); }

namespace {

QPointF At(const epure::Pt& p) { return {p.x, p.y}; }

// QColor ignores the alpha byte of a QRgb, so a plain 0xRRGGBB comes out opaque; an item's opacity
// is set on the painter instead.
QColor Rgb(std::int32_t rgb) { return QColor(QRgb(rgb)); }

// The labels' and the caption's font: the application's, at a fixed size
// in pixels, so that the drawing is the same on every device.
QFont LabelFont(int pixels) {
  QFont font = QApplication::font();
  font.setPixelSize(pixels);
  return font;
}

// A text of runs placed by its anchor: the base line's font sets the
// height, an index is smaller and lowered, as the SVG has it.
void RichText(QPainter& painter, const epure::Item& item) {
  // A font's pixel size is a whole number, so both sizes are rounded: a text of 14 has indices of
  // 0.7 * 14 = 9.8, drawn at 10.
  const int pixels = static_cast<int>(std::lround(item.pixels));
  const QFont base = LabelFont(pixels);
  const QFont small = LabelFont(static_cast<int>(std::lround(0.7 * item.pixels)));
  // Measured for the device being painted on, so that the widths fit the screen, the image or the
  // SVG in turn.
  const QFontMetricsF fb(base, painter.device()), fs(small, painter.device());
  // The whole width is summed before anything is drawn, because centred and right-aligned texts
  // need it to find where the first run starts.
  double width = 0.0;
  for (const epure::Run& run : item.runs)
    width += (run.sub ? fs : fb).horizontalAdvance(QString::fromStdString(run.text));
  const epure::Pt anchor = item.points[0];
  // Left alignment is what remains when neither test holds. With the anchor at 100 and a width of
  // 30, a centred text starts at 85 and a right-aligned one at 70.
  double x = anchor.x;
  if (item.h == epure::HAlign::Center) x -= width / 2;
  if (item.h == epure::HAlign::Right) x -= width;
  double baseline = anchor.y - fb.descent();
  if (item.v == epure::VAlign::Top) baseline = anchor.y + fb.ascent();
  if (item.v == epure::VAlign::Middle) baseline = anchor.y + (fb.ascent() - fb.descent()) / 2;
  for (const epure::Run& run : item.runs) {
    const QString text = QString::fromStdString(run.text);
    painter.setFont(run.sub ? small : base);
    // y grows downwards, so adding lowers the index: by 4.2 pixels for a text of 14.
    painter.drawText(QPointF(x, baseline + (run.sub ? 0.3 * item.pixels : 0.0)), text);
    x += (run.sub ? fs : fb).horizontalAdvance(text);
  }
}

// A name of the flat drawing for a screen reader: a text inside the
// picture, at its place there.
class NameAccessible : public QAccessibleInterface {
 public:
  // Keeps the item's key and not its text or place, since both change with the drawing; each
  // question looks the item up again.
  NameAccessible(EpureView* view, std::string item) : view_(view), item_(std::move(item)) {}
  // Qt's cache can hold this object longer than the view lives. The QPointer is then null, and the
  // methods that use the view test it first.
  bool isValid() const override { return !view_.isNull(); }
  // No QObject stands behind a name, so the parent and the window have to be given explicitly.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !view_) return {};
    const epure::FoldDrawing drawing = view_->Drawing();
    const epure::Item* item = drawing.Find(item_);
    // An item the present drawing lacks has an empty name.
    return item ? QString::fromStdString(epure::PlainText(item->runs)) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!view_) return {};
    const epure::FoldDrawing drawing = view_->Drawing();
    const epure::Item* item = drawing.Find(item_);
    if (!item) return {};
    // The place is approximate: a square with its corner on the anchor and its side the text's
    // pixel size, whatever the text's length or alignment.
    const QPoint at = view_->mapToGlobal(At(item->points[0]).toPoint());
    return {at, QSize(static_cast<int>(item->pixels), static_cast<int>(item->pixels))};
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }

 private:
  QPointer<EpureView> view_;
  std::string item_;
};

// The drawing for a screen reader: a picture whose description gives the
// three projections.
class EpureAccessible : public QAccessibleWidget {
 public:
  explicit EpureAccessible(EpureView* view)
      : QAccessibleWidget(view, QAccessible::Graphic), view_(view) {}
  QString text(QAccessible::Text t) const override {
    // Only the description is answered here; the name set with setAccessibleName comes from the
    // base class.
    if (t == QAccessible::Description) return view_->Description();
    return QAccessibleWidget::text(t);
  }
  // The textbook's names, while the flat drawing shows them.
  int childCount() const override {
    return static_cast<int>(epure::FlatNames(view_->Drawing()).size());
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // The count comes from FlatNames and the object from kFlatNameItems, so the two must agree in
    // their order.
    return QAccessible::accessibleInterface(Names()[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessible::Id>& ids = Names();
    for (int i = 0; i < childCount(); ++i)
      if (QAccessible::accessibleInterface(ids[static_cast<std::size_t>(i)]) == child) return i;
    return -1;
  }

 private:
  // The names' interfaces, made once for the view and kept by Qt's cache.
  const std::vector<QAccessible::Id>& Names() const {
    // Made at the first request for a child. Registering hands each interface to Qt's cache, so
    // the ids are kept here and turned into pointers when needed.
    if (names_.empty()) {
      for (const char* item : epure::kFlatNameItems)
        names_.push_back(QAccessible::registerAccessibleInterface(new NameAccessible(view_, item)));
    }
    return names_;
  }
  EpureView* view_;
  mutable std::vector<QAccessible::Id> names_;
};

QAccessibleInterface* DescribeEpure(const QString&, QObject* object) {
  // Recognised by the C++ type, so the key is not used. Null lets Qt go on to its other factories
  // and its own default.
  if (auto* view = dynamic_cast<EpureView*>(object)) return new EpureAccessible(view);
  if (auto* window = dynamic_cast<EpureWindow*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  return nullptr;
}

// Becomes null by itself when the window is destroyed, and the next opening then makes a new one.
QPointer<EpureWindow> g_window;

}  // namespace

void PaintEpure(QPainter& painter, const epure::FoldDrawing& d) {
  painter.save();
  const QPalette palette = LightPalette();
  // The ground has to be filled here: the view tells Qt not to erase it, and the image in Picture
  // starts with undefined pixels.
  painter.fillRect(QRectF(0, 0, d.width, d.height), palette.color(QPalette::Window));
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // The list's order is the stacking order: a later item covers an earlier one.
  for (const epure::Item& item : d.items) {
    // Besides saving work, this guarantees the first point that the circle and the text read
    // below.
    if (item.opacity <= 0.0 || item.points.empty()) continue;
    // Set for each item drawn, because the painter keeps the opacity of the one before.
    painter.setOpacity(item.opacity);
    const QColor colour = Rgb(item.colour);
    switch (item.shape) {
      case epure::Shape::Polygon:
      case epure::Shape::Line: {
        QPolygonF polygon;
        for (const epure::Pt& p : item.points) polygon << At(p);
        if (item.shape == epure::Shape::Polygon) {
          painter.setPen(Qt::NoPen);
          painter.setBrush(colour);
          painter.drawPolygon(polygon);
        } else {
          // The flat cap ends a line exactly at its end points, whatever its width.
          painter.setPen(QPen(colour, item.width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
          painter.setBrush(Qt::NoBrush);
          painter.drawPolyline(polygon);
        }
        break;
      }
      case epure::Shape::Circle:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(At(item.points[0]), item.radius, item.radius);
        break;
      case epure::Shape::Text:
        painter.setPen(colour);
        painter.setBrush(Qt::NoBrush);
        RichText(painter, item);
        break;
    }
  }
  painter.restore();
}

// ---- EpureView --------------------------------------------------------------

EpureView::EpureView(QWidget* parent) : QWidget(parent) {
  // A local static is initialised once, so the factory goes in with the first view, ahead of the
  // accessible name set below.
  static const bool described = [] {
    QAccessible::installFactory(DescribeEpure);
    return true;
  }();
  (void)described;
  setAccessibleName(QStringLiteral("Эпюр: проекции точки A"));
  // Qt no longer clears the widget before a paint, so paintEvent must cover all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // Copied at once, so that the first paint has a real point and the first Follow a true state to
  // compare with.
  x_ = viewState.xn;
  y_ = viewState.yn;
  z_ = viewState.zn;
  rot_x_ = viewState.rotX;
  rot_y_ = viewState.rotY;
}

epure::Drawing EpureView::Layout() const { return epure::Layout(x_, y_, z_, width(), height()); }

epure::FoldDrawing EpureView::Drawing() const {
  return epure::Fold(x_, y_, z_, rot_x_, rot_y_, fold_, width(), height());
}

QString EpureView::Description() const {
  return QString::fromStdString(epure::FoldDescription(x_, y_, z_, fold_));
}

void EpureView::Announce() {
  // Silent during play, when an announcement for each step would flood the listener; SetFold makes
  // one when play stops. Without an active screen reader no event is built.
  if (playing_ || !QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void EpureView::Follow() {
  const bool moved = viewState.xn != x_ || viewState.yn != y_ || viewState.zn != z_;
  const bool turned = viewState.rotX != rot_x_ || viewState.rotY != rot_y_;
  // Stored even when nothing is redrawn: once the fold leaves 90, SetFold paints from these copies
  // and needs the present angles.
  rot_x_ = viewState.rotX;
  rot_y_ = viewState.rotY;
  // Flat, the drawing is the same from every angle.
  if (!moved && !(turned && fold_ < 90.0)) return;
  x_ = viewState.xn;
  y_ = viewState.yn;
  z_ = viewState.zn;
  // A hidden view only takes the values and paints them when it is shown. repaint() draws at once
  // instead of queueing, so the picture keeps pace with the point.
  if (isVisible()) repaint();
  // The description is made from the point and the fold alone, so a turn gives nothing new to
  // announce.
  if (moved) Announce();
}

void EpureView::SetFold(double degrees, bool playing) {
  const bool stopped = playing_ && !playing;
  // Must be set before Announce, which stays silent while it is true.
  playing_ = playing;
  // A pause at 45 leaves the degrees equal but counts as stopped, so it passes and the description
  // held back during play is announced.
  if (degrees == fold_ && !stopped) return;
  const bool changed = degrees != fold_;
  fold_ = degrees;
  if (isVisible()) repaint();
  if (changed || stopped) Announce();
}

void EpureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintEpure(painter, Drawing());
}

QImage EpureView::Picture() const {
  const qreal ratio = devicePixelRatioF();
  // The image has device pixels: at a ratio of 1.5, a view of 420 by 460 gives 630 by 690.
  QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
  // Set before the painter opens, so that PaintEpure can go on counting in the view's logical
  // pixels.
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  PaintEpure(painter, Drawing());
  return image;
}

QByteArray EpureView::SvgBytes() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size());
  svg.setViewBox(QRect(QPoint(0, 0), size()));
  // The generator writes the document's size in millimetres worked out from this. At 96 dots an
  // inch a view's pixel equals a CSS pixel, so 420 wide stays 420 wide.
  svg.setResolution(96);
  svg.setTitle(EpureTitle());
  svg.setDescription(Description());
  QPainter painter;
  if (!painter.begin(&svg)) return {};
  PaintEpure(painter, Drawing());
  // Ended explicitly, because the generator writes its document out only then; before that the
  // bytes are incomplete. A failure gives an empty array.
  if (!painter.end()) return {};
  return bytes;
}

QMenu* EpureView::MakeMenu() {
  // The view is the parent, but a caller may delete the menu sooner, as RunMenu does.
  auto* menu = new QMenu(this);
  menu->setAccessibleName(QStringLiteral("Меню эпюра"));
  AddPictureItems(
      menu, [this] { CopyEpurePicture(); }, [this] { SaveEpurePicture(); });
  return menu;
}

void EpureView::CopyEpurePicture() const { CopyPicture(Picture()); }

void EpureView::SaveEpurePicture() {
  // The drawing as it is when the dialog opens, whatever changes while it
  // is up.
  const QImage image = Picture();
  const QByteArray svg = SvgBytes();
  SavePicture(
      this, QStringLiteral("epure"),
      {PngFormat(image),
       {QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral("svg"), [svg] { return svg; }}});
}

void EpureView::contextMenuEvent(QContextMenuEvent* e) {
  RunMenu(e->globalPos());
  e->accept();
}

void EpureView::RunMenu(const QPoint& global) {
  // exec returns only once the menu is closed, so the menu can be deleted at the end of this
  // scope.
  std::unique_ptr<QMenu> menu(MakeMenu());
  TModalScope modal;
  menu->exec(global);
}

// ---- EpureWindow ------------------------------------------------------------

EpureWindow::EpureWindow() : QWidget(nullptr, Qt::Window) {
  setWindowTitle(EpureTitle());
  // The light face of the main window, whatever the desktop theme.
  setPalette(LightPalette());
  view_ = new EpureView(this);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(0, 90);
  slider_->setSingleStep(epure::FoldControl::kStep);
  slider_->setPageStep(15);
  // Set before the signal is connected, so the starting value does not come back as a change by
  // the user.
  slider_->setValue(control_.Degrees());
  slider_->setAccessibleName(QString::fromUtf8(kFoldSliderName));
  button_ = new QPushButton(QString::fromStdString(control_.ButtonText()), this);
  timer_ = new QTimer(this);
  // Only how often a step is drawn; the speed comes from the time Tick measures, so late timeouts
  // do not slow the fold.
  timer_->setInterval(15);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(8, 4, 8, 6);
  row->addWidget(slider_, 1);
  row->addWidget(button_);
  layout->addLayout(row);
  setMinimumSize(180, 240);
  // The layout's hint less the view's is the height of the row below, so the view opens 460 high:
  // with a row of 36 the window is 496.
  resize(420, 460 + layout->sizeHint().height() - view_->sizeHint().height());
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    // Apply moves the slider with its signals blocked, so a change that arrives here did not come
    // from there.
    if (control_.Degrees() == value && !control_.Playing()) return;
    control_.Set(value);
    Apply();
  });
  connect(button_, &QPushButton::clicked, this, [this] {
    control_.Toggle();
    Apply();
  });
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
  // The fold's keys, wherever the focus is in the window.
  const std::pair<Qt::Key, epure::FoldControl::Key> keys[] = {
      {Qt::Key_Left, epure::FoldControl::Key::Left},
      {Qt::Key_Right, epure::FoldControl::Key::Right},
      {Qt::Key_Home, epure::FoldControl::Key::Home},
      {Qt::Key_End, epure::FoldControl::Key::End},
      {Qt::Key_Space, epure::FoldControl::Key::Space}};
  for (const auto& [qt_key, key] : keys) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(qt_key));
    // As window shortcuts these work before the focused slider or button would use the arrows or
    // Space for itself.
    action->setShortcutContext(Qt::WindowShortcut);
    // The key is copied by an initialiser, since a structured binding cannot be captured by name
    // before C++20.
    connect(action, &QAction::triggered, this, [this, key = key] {
      control_.Press(key);
      Apply();
    });
    addAction(action);
  }
  // The keys for a context menu open the drawing's, at its centre.
  for (const char* key : kContextMenuKeys) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, view_,
            [this] { view_->RunMenu(view_->mapToGlobal(view_->rect().center())); });
    addAction(action);
  }
}

void EpureWindow::Apply() {
  const bool playing = control_.Playing();
  // Apply runs after each tick too, so the clock starts only when the timer is idle; starting it
  // each time would interfere with Tick's measuring. A new start also keeps the pause before it
  // out of the first step.
  if (playing && !timer_->isActive()) {
    clock_.start();
    timer_->start();
  } else if (!playing) {
    timer_->stop();
  }
  {
    // Without this, moving the slider during play would call the handler above, which lets changes
    // through while playing, and Set would replace the running fold with whole degrees.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(control_.Degrees());
  }
  button_->setText(QString::fromStdString(control_.ButtonText()));
  view_->SetFold(control_.Value(), playing);
}

void EpureWindow::Tick() {
  // restart() reads the elapsed milliseconds and begins the next span in one step, so no time
  // falls between ticks: 16 ms gives 0.016.
  const double seconds = static_cast<double>(clock_.restart()) / 1000.0;
  control_.Tick(seconds);
  // Also stops the timer when this tick has ended the play.
  Apply();
}

// ---- Opening ----------------------------------------------------------------

EpureWindow* TheEpureWindow() { return g_window.data(); }

void EpureFollowPoint() {
  if (EpureWindow* window = g_window.data()) window->View()->Follow();
}

void ShowEpureWindow(TForm* main) {
  if (!g_window) g_window = new EpureWindow();
  // Before the window is shown, so that its first paint already has the present point.
  g_window->View()->Follow();
  ShowCompanion(main, g_window.data());
}
