#include "titlebar.h"

#include "wayland.h"

#include <QDialog>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cstring>

namespace {
enum class BarAction { Minimise, Maximise, Close };

// The width of the frame's edges by which the window is resized, and how
// far along an edge from a corner a press takes the corner.
constexpr int kBorder = 4;
constexpr int kCorner = 16;

// The edges of a window of that size that a press at `p` takes: within the
// border of a side, and near a corner both of its sides.
Qt::Edges EdgesAt(QPoint p, QSize size) {
  Qt::Edges edges;
  const bool left = p.x() < kBorder, right = p.x() >= size.width() - kBorder;
  const bool top = p.y() < kBorder, bottom = p.y() >= size.height() - kBorder;
  if (!left && !right && !top && !bottom) return edges;
  if (left || ((top || bottom) && p.x() < kCorner)) edges |= Qt::LeftEdge;
  if (right || ((top || bottom) && p.x() >= size.width() - kCorner)) edges |= Qt::RightEdge;
  if (top || ((left || right) && p.y() < kCorner)) edges |= Qt::TopEdge;
  if (bottom || ((left || right) && p.y() >= size.height() - kCorner)) edges |= Qt::BottomEdge;
  return edges;
}

Qt::CursorShape CursorFor(Qt::Edges edges) {
  const bool h = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool v = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (h && v) {
    // Top left and bottom right share one diagonal.
    const bool falling = bool(edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (h) return Qt::SizeHorCursor;
  if (v) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

// Starts the compositor's resize of the window by those edges, or, with
// none, nothing.
bool ResizeBy(QWidget* w, Qt::Edges edges) {
  QWindow* window = w->window()->windowHandle();
  return edges && window && window->startSystemResize(edges);
}

// The bar's colours, in the groups the toolkit picks by the window's
// activation as the compositor (or the X server) reports it: the Active
// group's face a shade darker than the window's, with its text; the
// Inactive group's face nearer the window's, with the text of less weight.
QPalette BarPalette(const QPalette& window) {
  QPalette bar = window;
  bar.setColor(QPalette::Active, QPalette::Window,
               window.color(QPalette::Active, QPalette::Window).darker(112));
  bar.setColor(QPalette::Inactive, QPalette::Window,
               window.color(QPalette::Inactive, QPalette::Window).darker(104));
  bar.setColor(QPalette::Inactive, QPalette::WindowText,
               window.color(QPalette::Inactive, QPalette::PlaceholderText));
  return bar;
}

void ToggleMaximised(QWidget* w) {
  QWidget* window = w->window();
  if (window->isMaximized())
    window->showNormal();
  else
    window->showMaximized();
}

// A button of the bar: minimise, maximise (restore when maximised) or
// close; the style's picture for it, on a darker face under the pointer.
class BarButton : public QAbstractButton {
 public:
  BarButton(BarAction action, QWidget* parent) : QAbstractButton(parent), action_(action) {
    setFocusPolicy(Qt::NoFocus);
    Refresh(false);
  }
  void Refresh(bool maximised) {
    maximised_ = maximised;
    QString name;
    QStyle::StandardPixmap picture = QStyle::SP_TitleBarCloseButton;
    switch (action_) {
      case BarAction::Minimise:
        name = QStringLiteral("Свернуть");
        picture = QStyle::SP_TitleBarMinButton;
        break;
      case BarAction::Maximise:
        name = maximised ? QStringLiteral("Восстановить") : QStringLiteral("Развернуть");
        picture = maximised ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton;
        break;
      case BarAction::Close: name = QStringLiteral("Закрыть"); break;
    }
    setAccessibleName(name);
    setToolTip(name);
    setIcon(style()->standardIcon(picture, nullptr, this));
    update();
  }
  QSize sizeHint() const override { return {24, 24}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool pointed = underMouse() || isDown();
    if (pointed) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(window()->palette().color(QPalette::Window).darker(isDown() ? 140 : 125));
      p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 3, 3);
    }
    icon().paint(&p, rect().adjusted(4, 4, -4, -4), Qt::AlignCenter,
                 pointed ? QIcon::Active : QIcon::Normal);
  }
  void changeEvent(QEvent* e) override {
    QAbstractButton::changeEvent(e);
    // Another style, another picture.
    if (e->type() == QEvent::StyleChange) Refresh(maximised_);
  }
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    update();
  }

 private:
  BarAction action_;
  bool maximised_ = false;
};

}  // namespace

// The bar: the caption on the left, the minimise, maximise and close
// buttons on the right; a press elsewhere starts a move of the window by
// the compositor (along its top edge, a resize), a double click maximises
// or restores it.
class TTitleFrame::TitleBarWidget : public QWidget {
 public:
  explicit TitleBarWidget(QWidget* frame)
      : QWidget(frame),
        minimise_(new BarButton(BarAction::Minimise, this)),
        maximise_(new BarButton(BarAction::Maximise, this)),
        close_(new BarButton(BarAction::Close, this)) {
    setAccessibleName(QStringLiteral("Заголовок окна"));
    setMouseTracking(true);
    setPalette(BarPalette(frame->palette()));
    connect(minimise_, &QAbstractButton::clicked, frame, &QWidget::showMinimized);
    connect(maximise_, &QAbstractButton::clicked, frame, [frame] { ToggleMaximised(frame); });
    connect(close_, &QAbstractButton::clicked, frame, &QWidget::close);
  }
  void WindowStateChanged() { maximise_->Refresh(window()->isMaximized()); }

 protected:
  Qt::Edges EdgesUnder(QPoint p) const {
    // Only the window's top edge (and its corners) lies in the bar.
    const Qt::Edges edges = EdgesAt(mapTo(window(), p), window()->size());
    return edges & Qt::TopEdge ? edges : Qt::Edges();
  }
  void resizeEvent(QResizeEvent*) override {
    const int side = height() - 6;
    int x = width() - 3;
    for (BarButton* b : {close_, maximise_, minimise_}) {
      x -= side;
      b->setGeometry(x, 3, side, side);
      x -= 2;
    }
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The palette's group is the one of the window's activation.
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect text_box(10, 0, std::max(0, minimise_->x() - 16), height());
    p.drawText(
        text_box, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(f).elidedText(window()->windowTitle(), Qt::ElideRight, text_box.width()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() == Qt::NoButton) setCursor(CursorFor(EdgesUnder(e->position().toPoint())));
    QWidget::mouseMoveEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    QWindow* window = this->window()->windowHandle();
    if (e->button() == Qt::LeftButton && window) {
      if (!ResizeBy(this, EdgesUnder(e->position().toPoint()))) window->startSystemMove();
      e->accept();
      return;
    }
    QWidget::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      ToggleMaximised(this);
      e->accept();
      return;
    }
    QWidget::mouseDoubleClickEvent(e);
  }

 private:
  BarButton* minimise_;
  BarButton* maximise_;
  BarButton* close_;
};

namespace {
// Whether the program's windows are scaled by a factor of the user's
// (QT_SCALE_FACTOR other than 1, or factors per screen).
bool ScaledByTheToolkit() {
  if (!qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS")) return true;
  bool ok = false;
  const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok && factor > 0 && !qFuzzyCompare(factor, 1.0);
}
}  // namespace

bool OwnTitleBarsNeeded() {
  if (!OnWayland()) return false;
  static const bool needed = [] {
    // The user's own choice of no decorations stands.
    if (qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION")) return false;
    // The toolkit's Wayland plugin draws decorations only where its EGL
    // support started (which is also where it can make OpenGL contexts for
    // other threads); and where the toolkit scales the windows, the
    // decorations' margins, rounded to whole layout pixels, leave the
    // client area a pixel off the size it was given.
    if (QOpenGLContext::supportsThreadedOpenGL() && !ScaledByTheToolkit()) return false;
    return !CompositorDrawsDecorations();
  }();
  return needed;
}

int TTitleFrame::BarHeight() { return 30; }

int TTitleFrame::EdgeWidth() { return kBorder; }

TTitleFrame::TTitleFrame(QWidget* framed)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      framed_(framed),
      bar_(new TitleBarWidget(this)) {
  // The bar and the edges are the window's decorations: the toolkit draws
  // none of its own.
  setWindowTitle(framed_->windowTitle());
  setWindowIconText(framed_->windowIconText());
  setMouseTracking(true);
  const QSize size = framed_->size();
  framed_->setParent(this);
  framed_->installEventFilter(this);
  framed_->resize(size);
  FitToFramed();
  bar_->setGeometry(0, 0, width(), BarHeight());
}

TTitleFrame::~TTitleFrame() = default;

QWidget* TTitleFrame::Bar() const { return bar_; }

void TTitleFrame::childEvent(QChildEvent* e) {
  QWidget::childEvent(e);
  // The framed window destroyed, or taken out: the frame has nothing left
  // to show.
  if (e->removed() && framed_ && e->child() == framed_) {
    framed_ = nullptr;
    hide();
    deleteLater();
  }
}

void TTitleFrame::FitToFramed() {
  if (!framed_) return;
  const QSize want(framed_->width() + 2 * kBorder, BarHeight() + framed_->height() + kBorder);
  if (size() != want) resize(want);
  if (framed_->pos() != QPoint(kBorder, BarHeight())) framed_->move(kBorder, BarHeight());
}

bool TTitleFrame::eventFilter(QObject* watched, QEvent* e) {
  if (framed_ && watched == framed_) {
    switch (e->type()) {
      case QEvent::Resize: FitToFramed(); break;
      case QEvent::WindowTitleChange:
        setWindowTitle(framed_->windowTitle());
        bar_->update();
        break;
      case QEvent::IconTextChange: setWindowIconText(framed_->windowIconText()); break;
      case QEvent::ShowToParent: show(); break;
      case QEvent::HideToParent:
        // Closed or hidden: the window goes with it.
        hide();
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TTitleFrame::setVisible(bool visible) {
  // Sizes given while hidden reach no handler until the showing; the
  // window is made with the right one.
  if (visible) FitToFramed();
  QWidget::setVisible(visible);
}

void TTitleFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  bar_->setGeometry(0, 0, width(), BarHeight());
  // A size the compositor gives (while resizing by an edge, or maximised)
  // is the framed window's, less the bar and the edges; the program's own
  // sizes come from the framed window.
  const QRect place(kBorder, BarHeight(), std::max(0, width() - 2 * kBorder),
                    std::max(0, height() - BarHeight() - kBorder));
  if (e->spontaneous() && framed_ && framed_->geometry() != place) framed_->setGeometry(place);
}

void TTitleFrame::paintEvent(QPaintEvent*) {
  // The edges, in the bar's colour, with an outline.
  QPainter p(this);
  p.fillRect(rect(), bar_->palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TTitleFrame::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() == Qt::NoButton) setCursor(CursorFor(EdgesAt(e->position().toPoint(), size())));
  QWidget::mouseMoveEvent(e);
}

void TTitleFrame::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && ResizeBy(this, EdgesAt(e->position().toPoint(), size()))) {
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void TTitleFrame::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  switch (e->type()) {
    case QEvent::WindowStateChange: bar_->WindowStateChanged(); break;
    // Made active or inactive: the bar and the edges change their colours.
    case QEvent::ActivationChange:
      update();
      bar_->update();
      break;
    case QEvent::PaletteChange: bar_->setPalette(BarPalette(palette())); break;
    default: break;
  }
}

void TTitleFrame::closeEvent(QCloseEvent* e) {
  // The framed window decides: it is closed as by its own close button.
  if (framed_ && framed_->isVisible() && !framed_->close()) {
    e->ignore();
    return;
  }
  e->accept();
}

int ExecDialog(QDialog& dialog) {
  TTitleFrame* frame = nullptr;
  // Only where the toolkit draws no title bar at all: at a scale factor
  // its own is a pixel off, which does not matter for a box.
  if (OwnTitleBarsNeeded() && !QOpenGLContext::supportsThreadedOpenGL()) {
    frame = new TTitleFrame(&dialog);
    frame->setWindowModality(Qt::ApplicationModal);
  }
  const int result = dialog.exec();
  if (frame) {
    // The dialog belongs to the caller; the frame goes now.
    dialog.setParent(nullptr);
    delete frame;
  }
  return result;
}
