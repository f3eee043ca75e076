#include "titlebar.h"

#include <wayland-client.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cstring>

namespace {
// Whether the compositor offers to draw the decorations of its clients'
// windows (the xdg-decoration protocol), which the toolkit then asks for.
// A compositor that cannot be reached offers nothing.
bool CompositorDrawsDecorations() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener listener = {
      [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
          *static_cast<bool*>(data) = true;
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  wl_registry_add_listener(registry, &listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

// The close button: a cross, darker under the pointer.
class CloseButton : public QAbstractButton {
 public:
  explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Закрыть"));
    setToolTip(QStringLiteral("Закрыть"));
  }
  QSize sizeHint() const override { return {24, 24}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      p.setBrush(palette().color(QPalette::Window).darker(isDown() ? 140 : 125));
      p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 3, 3);
    }
    p.setPen(QPen(palette().color(QPalette::WindowText), 1.6));
    const QRectF cross = QRectF(rect()).adjusted(7.5, 7.5, -7.5, -7.5);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
  }
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    update();
  }
};

// The bar: the caption on the left, the close button on the right; a
// press anywhere else starts a move of the window by the compositor.
class TitleBarWidget : public QWidget {
 public:
  explicit TitleBarWidget(QWidget* frame) : QWidget(frame), close_(new CloseButton(this)) {
    setAccessibleName(QStringLiteral("Заголовок окна"));
    connect(close_, &QAbstractButton::clicked, frame, &QWidget::close);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int side = height() - 6;
    close_->setGeometry(width() - side - 3, 3, side, side);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor face = palette().color(QPalette::Window).darker(112);
    p.fillRect(rect(), face);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect text_box(10, 0, close_->x() - 16, height());
    const QString caption = window()->windowTitle();
    p.drawText(text_box, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(caption, Qt::ElideRight, text_box.width()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && window()->windowHandle()) {
      window()->windowHandle()->startSystemMove();
      e->accept();
      return;
    }
    QWidget::mousePressEvent(e);
  }

 private:
  CloseButton* close_;
};
}  // namespace

bool OwnTitleBarsNeeded() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
  static const bool needed = [] {
    // The user's own choice of no decorations stands.
    if (qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION")) return false;
    // The toolkit's Wayland plugin draws decorations where its EGL support
    // started, which is also where it can make OpenGL contexts for other
    // threads.
    if (QOpenGLContext::supportsThreadedOpenGL()) return false;
    return !CompositorDrawsDecorations();
  }();
  return needed;
}

int TTitleFrame::BarHeight() { return 30; }

TTitleFrame::TTitleFrame(QWidget* framed)
    : QWidget(nullptr), framed_(framed), bar_(new TitleBarWidget(this)) {
  setWindowTitle(framed_->windowTitle());
  setWindowIconText(framed_->windowIconText());
  const QSize size = framed_->size();
  framed_->setParent(this);
  framed_->installEventFilter(this);
  bar_->setGeometry(0, 0, size.width(), BarHeight());
  framed_->setGeometry(0, BarHeight(), size.width(), size.height());
  resize(size.width(), size.height() + BarHeight());
}

TTitleFrame::~TTitleFrame() {
  if (watched_window_) watched_window_->removeEventFilter(this);
}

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
  const int bar = bar_ ? BarHeight() : 0;
  const QSize want(framed_->width(), framed_->height() + bar);
  if (size() != want) resize(want);
  if (framed_->pos() != QPoint(0, bar)) framed_->move(0, bar);
}

bool TTitleFrame::eventFilter(QObject* watched, QEvent* e) {
  if (framed_ && watched == framed_) {
    switch (e->type()) {
      case QEvent::Resize: FitToFramed(); break;
      case QEvent::WindowTitleChange:
        setWindowTitle(framed_->windowTitle());
        if (bar_) bar_->update();
        break;
      case QEvent::IconTextChange: setWindowIconText(framed_->windowIconText()); break;
      case QEvent::ShowToParent: show(); break;
      case QEvent::HideToParent:
        // Closed or hidden: the window goes with it.
        hide();
        break;
      default: break;
    }
  } else if (watched == watched_window_ && e->type() == QEvent::Expose) {
    DropBarIfDecorated();
  }
  return QWidget::eventFilter(watched, e);
}

void TTitleFrame::DropBarIfDecorated() {
  if (!bar_ || !framed_ || !windowHandle() || windowHandle()->frameMargins().isNull()) return;
  // The toolkit draws the window's decorations after all: one title bar
  // is enough.
  delete bar_;
  bar_ = nullptr;
  const QSize size = framed_->size();
  framed_->move(0, 0);
  resize(size);
}

void TTitleFrame::setVisible(bool visible) {
  // Sizes given while hidden reach no handler until the showing; the
  // window is made with the right one.
  if (visible) FitToFramed();
  QWidget::setVisible(visible);
}

void TTitleFrame::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!watched_window_ && windowHandle()) {
    watched_window_ = windowHandle();
    watched_window_->installEventFilter(this);
  }
}

void TTitleFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int bar = bar_ ? BarHeight() : 0;
  if (bar_) bar_->setGeometry(0, 0, width(), bar);
  // A size the compositor gives (a maximised window, say) is the framed
  // window's, less the bar; the program's own sizes come from the framed
  // window.
  const QRect place(0, bar, width(), std::max(0, height() - bar));
  if (e->spontaneous() && framed_ && framed_->geometry() != place) framed_->setGeometry(place);
}

void TTitleFrame::closeEvent(QCloseEvent* e) {
  // The framed window decides: it is closed as by its own close button.
  if (framed_ && framed_->isVisible() && !framed_->close()) {
    e->ignore();
    return;
  }
  e->accept();
}
