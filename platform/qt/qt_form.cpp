// The Qt peer of a form: the top-level window, its first place on the
// screen, its keys, its title bar where the program draws its own, and the
// windows that go with it.
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "frames_back.h"
#include "qt_access.h"
#include "qt_peers.h"
#include "titlebar.h"
#include "wayland.h"
#include "x11.h"

QtFormPeer::QtFormPeer(TForm* owner) : QtPeer(owner, nullptr) {
  // The controls inherit the light palette from the form, so a dark
  // desktop theme does not put the layout's text colours on dark faces.
  // Other windows (boxes, hints) follow the theme.
  setPalette(LightPalette());
}

QtFormPeer::~QtFormPeer() {
  if (isVisible()) LetFramesComeBack(window()->windowHandle());
  ReleaseWindowsThatGoWithIt();
}

void QtFormPeer::Detach() {
  QtPeer::Detach();
  ReleaseWindowsThatGoWithIt();
}

void QtFormPeer::ReleaseWindowsThatGoWithIt() {
  // The windows that belong with the form go with it.
  for (const QPointer<QWidget>& window : companions_) delete window.data();
  companions_.clear();
  // The frame goes with the form, which leaves it first.
  if (TTitleFrame* frame = own_frame_) {
    own_frame_ = nullptr;
    removeEventFilter(frame);
    setParent(nullptr);
    delete frame;
  }
}

void QtFormPeer::SetIconName(const String& name) {
  setWindowIconText(QStr(name));
  if (windowHandle()) SetX11IconName(windowHandle(), QStr(name));
}

void QtFormPeer::SetTabOrder(const std::vector<TControl*>& order) {
  if (!order.empty()) QWidget::setTabOrder(this, QtWidget(order.front()));
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(QtWidget(order[i - 1]), QtWidget(order[i]));
}

void QtFormPeer::BindKey(const String& key, std::function<void()> run) {
  auto* action = new QAction(this);
  action->setShortcut(QKeySequence(QStr(key), QKeySequence::PortableText));
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  addAction(action);
}

void QtFormPeer::ShowCompanion(QWidget* window) {
  const bool known = std::any_of(companions_.begin(), companions_.end(),
                                 [window](const QPointer<QWidget>& w) { return w == window; });
  if (!known) {
    companions_.emplace_back(window);
    connect(qApp, &QCoreApplication::aboutToQuit, window, &QWidget::close);
    // In a window that is shown, hidden and destroyed with it.
    if (OwnTitleBarsNeeded()) new TTitleFrame(window);
    // Beside the form, on the screen's available area.
    if (!OnWayland()) {
      if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect form = frameGeometry();
        const QSize margins = form.size() - size();
        const QRect frame = PlaceBeside(form, window->size() + margins, s->availableGeometry(),
                                        window->minimumWidth() + margins.width());
        window->resize(frame.size() - margins);
        window->move(frame.topLeft());
      }
    }
  }
  window->show();
  window->window()->raise();
  window->activateWindow();
}

void QtFormPeer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (owner_) owner_->DoResized();
}

void QtFormPeer::setVisible(bool visible) {
  // The first showing makes the window and its children's windows.
  if (visible && !testAttribute(Qt::WA_WState_Created)) {
    // Where the window does not fit, the place is its frame's, title bar
    // included, and so must be given before the window is made: afterwards
    // a move places its client area.
    QPoint place;
    bool fits = true;
    if (PlaceOnScreen(&place, &fits) && !fits) move(place);
    if (owner_) owner_->DoBeforeWindowsMade();
    // Known only once the tree has settled whether it has OpenGL.
    if (isWindow() && !own_frame_ && OwnTitleBarsNeeded()) own_frame_ = new TTitleFrame(this);
  }
  const bool hiding = !visible && isVisible();
  if (hiding) LetFramesComeBack(window()->windowHandle());
  // A frame of the program's own follows: it is shown and hidden with the
  // form.
  QWidget::setVisible(visible);
  // The window's last commit, which lets the frames of the surfaces inside
  // it come back.
  if (hiding) NoteFrame();
}

bool QtFormPeer::PlaceOnScreen(QPoint* place, bool* fits) const {
  if (shown_once_ || !isWindow() || !owner_ || owner_->Position() != poScreenCenter ||
      isMaximized() || isMinimized())
    return false;
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return false;
  const QRect area = s->availableGeometry();
  const QSize outer = frameGeometry().size();
  *place = FirstPlace(area, outer);
  *fits = *place == area.center() - QPoint(outer.width() / 2, outer.height() / 2);
  return true;
}

QPoint QtFormPeer::FirstPlace(const QRect& area, const QSize& outer) {
  // Centred; but along a side where the window does not fit, its top-left
  // corner goes to the area's, so that its title bar stays where the mouse
  // can take it.
  const QPoint centred = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
  return {std::max(area.left(), centred.x()), std::max(area.top(), centred.y())};
}

void QtFormPeer::showEvent(QShowEvent* e) {
  if (!shown_once_) {
    // Where it fits, the window is centred by its client area.
    QPoint place;
    bool fits = false;
    if (PlaceOnScreen(&place, &fits) && fits) move(place);
    shown_once_ = true;
  }
  QWidget::showEvent(e);
  NoteFramesOf(window()->windowHandle());
  // The native window exists now; Qt sets only the EWMH icon name.
  if (!windowIconText().isEmpty()) SetX11IconName(windowHandle(), windowIconText());
}

void QtFormPeer::closeEvent(QCloseEvent* e) {
  e->accept();
  if (owner_) owner_->DoCloseRequested();
}

void QtFormPeer::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && owner_ && owner_->DoEnterKey()) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

std::unique_ptr<TFormPeer> NewFormPeer(TForm* owner) { return std::make_unique<QtFormPeer>(owner); }
