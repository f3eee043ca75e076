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
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <memory>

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

// Axes a dark grey, linking lines a lighter one: both thin, and both
// lighter than the projections and the letters, which stand out.
const QColor kAxisColour(96, 96, 96);
const QColor kLinkColour(140, 140, 140);

QPointF At(const epure::Pt& p) { return {p.x, p.y}; }

void Line(QPainter& painter, const epure::Segment& s) { painter.drawLine(At(s.a), At(s.b)); }

// The text of a label placed by its anchor: a box large enough for any
// label, with the anchor on the side or corner the alignment names.
void Text(QPainter& painter, const epure::Label& label) {
  const double w = 400.0, h = 60.0;
  double left = label.anchor.x, top = label.anchor.y;
  Qt::Alignment flags;
  switch (label.h) {
    case epure::HAlign::Left: flags |= Qt::AlignLeft; break;
    case epure::HAlign::Center:
      left -= w / 2;
      flags |= Qt::AlignHCenter;
      break;
    case epure::HAlign::Right:
      left -= w;
      flags |= Qt::AlignRight;
      break;
  }
  switch (label.v) {
    case epure::VAlign::Top: flags |= Qt::AlignTop; break;
    case epure::VAlign::Middle:
      top -= h / 2;
      flags |= Qt::AlignVCenter;
      break;
    case epure::VAlign::Bottom:
      top -= h;
      flags |= Qt::AlignBottom;
      break;
  }
  painter.drawText(QRectF(left, top, w, h), static_cast<int>(flags),
                   QString::fromStdString(label.text));
}

// The labels' and the caption's font: the application's, at a fixed size
// in pixels, so that the drawing is the same on every device.
QFont LabelFont(int pixels) {
  QFont font = QApplication::font();
  font.setPixelSize(pixels);
  return font;
}

// The drawing for a screen reader: a picture whose description gives the
// three projections.
class EpureAccessible : public QAccessibleWidget {
 public:
  explicit EpureAccessible(EpureView* view)
      : QAccessibleWidget(view, QAccessible::Graphic), view_(view) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return view_->Description();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

 private:
  EpureView* view_;
};

QAccessibleInterface* DescribeEpure(const QString&, QObject* object) {
  if (auto* view = dynamic_cast<EpureView*>(object)) return new EpureAccessible(view);
  if (auto* window = dynamic_cast<EpureWindow*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  return nullptr;
}

QPointer<EpureWindow> g_window;

}  // namespace

void PaintEpure(QPainter& painter, const epure::Drawing& d) {
  painter.save();
  const QPalette palette = LightPalette();
  painter.fillRect(QRectF(0, 0, d.width, d.height), palette.color(QPalette::Window));
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);

  painter.setPen(QPen(kAxisColour, 1.0, Qt::SolidLine, Qt::FlatCap));
  for (const epure::Segment* axis : {&d.axisX, &d.axisZ, &d.axisYDown, &d.axisYRight})
    Line(painter, *axis);
  painter.setPen(QPen(kLinkColour, 1.0, Qt::SolidLine, Qt::FlatCap));
  Line(painter, d.constantLine);
  for (const epure::Segment* link : {&d.a1a2, &d.a2a3, &d.a1ToBend, &d.bendToA3})
    Line(painter, *link);

  painter.setPen(Qt::NoPen);
  const double r = d.pointRadius;
  painter.setBrush(EpureA1Colour());
  painter.drawEllipse(At(d.a1), r, r);
  painter.setBrush(EpureA2Colour());
  painter.drawEllipse(At(d.a2), r, r);
  painter.setBrush(EpureA3Colour());
  painter.drawEllipse(At(d.a3), r, r);
  painter.setBrush(Qt::NoBrush);

  painter.setPen(palette.color(QPalette::WindowText));
  painter.setFont(LabelFont(14));
  for (const epure::Label& label : d.labels) Text(painter, label);
  painter.setFont(LabelFont(15));
  Text(painter, d.caption);
  painter.restore();
}

// ---- EpureView --------------------------------------------------------------

EpureView::EpureView(QWidget* parent) : QWidget(parent) {
  static const bool described = [] {
    QAccessible::installFactory(DescribeEpure);
    return true;
  }();
  (void)described;
  setAccessibleName(QStringLiteral("Эпюр: проекции точки A"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  x_ = viewState.xn;
  y_ = viewState.yn;
  z_ = viewState.zn;
}

epure::Drawing EpureView::Layout() const { return epure::Layout(x_, y_, z_, width(), height()); }

QString EpureView::Description() const {
  return QString::fromStdString(epure::Description(x_, y_, z_));
}

void EpureView::Follow() {
  if (viewState.xn == x_ && viewState.yn == y_ && viewState.zn == z_) return;
  x_ = viewState.xn;
  y_ = viewState.yn;
  z_ = viewState.zn;
  if (isVisible()) repaint();
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void EpureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintEpure(painter, Layout());
}

QImage EpureView::Picture() const {
  const qreal ratio = devicePixelRatioF();
  QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  PaintEpure(painter, Layout());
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
  svg.setResolution(96);
  svg.setTitle(EpureTitle());
  svg.setDescription(Description());
  QPainter painter;
  if (!painter.begin(&svg)) return {};
  PaintEpure(painter, Layout());
  if (!painter.end()) return {};
  return bytes;
}

QMenu* EpureView::MakeMenu() {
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
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setMinimumSize(180, 200);
  resize(420, 460);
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

// ---- Opening ----------------------------------------------------------------

EpureWindow* TheEpureWindow() { return g_window.data(); }

void EpureFollowPoint() {
  if (EpureWindow* window = g_window.data()) window->View()->Follow();
}

void ShowEpureWindow(TForm* main) {
  if (!g_window) g_window = new EpureWindow();
  g_window->View()->Follow();
  ShowCompanion(main, g_window.data());
}
