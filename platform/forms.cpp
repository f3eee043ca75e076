#include "forms.h"

#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "display.h"
#include "stdctrls.h"
#include "titlebar.h"
#include "x11.h"

TApplication* Application = nullptr;

// ---- TForm ----------------------------------------------------------------

TForm::TForm(TControl* owner) : QWidget(nullptr), TControl(this, nullptr) {
  (void)owner;  // forms are owned by the application object
  // The controls inherit the light palette from the form, so a dark
  // desktop theme does not put the layout's text colours on dark faces.
  // Other windows (boxes, hints) follow the theme.
  setPalette(LightPalette());
  SetTabStop(false);
  SetFont(TFont{});
  SetColor(clBtnFace);
}

TForm::~TForm() {
  // The windows that belong with the form go with it.
  for (const QPointer<QWidget>& window : companions_) delete window.data();
  // The frame goes with the form, which leaves it first.
  if (TTitleFrame* frame = own_frame_) {
    own_frame_ = nullptr;
    removeEventFilter(frame);
    setParent(nullptr);
    delete frame;
  }
}

void TForm::SetClientWidth(int w) { resize(std::max(0, w), height()); }
void TForm::SetClientHeight(int h) { resize(width(), std::max(0, h)); }

void TForm::DoCreate() { DispatchEvent(OnCreate, this); }

namespace {
void CollectTabStops(const TControl* parent, std::vector<TControl*>& out) {
  std::vector<TControl*> kids;
  for (TControl* c : parent->Controls())
    if (c->TabOrder() >= 0) kids.push_back(c);
  // Stable: equal orders keep the order the controls were made in.
  std::stable_sort(kids.begin(), kids.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  for (TControl* c : kids) {
    if (c->TabStop()) out.push_back(c);
    CollectTabStops(c, out);
  }
}
}  // namespace

std::vector<TControl*> TForm::TabList() const {
  std::vector<TControl*> out;
  CollectTabStops(this, out);
  return out;
}

void TForm::UpdateTabOrder() {
  if (building_tab_order_) return;
  building_tab_order_ = true;
  const std::vector<TControl*> list = TabList();
  if (!list.empty()) QWidget::setTabOrder(this, list.front()->Widget());
  for (std::size_t i = 1; i < list.size(); ++i)
    QWidget::setTabOrder(list[i - 1]->Widget(), list[i]->Widget());
  building_tab_order_ = false;
}

void TForm::TabOrderChanged() { UpdateTabOrder(); }

void TForm::DefaultButtonChosen(TBitBtn* button) { SetDefaultButton(button); }

void TForm::SetIconName(const QString& name) {
  setWindowIconText(name);
  if (windowHandle()) SetX11IconName(windowHandle(), name);
}

void TForm::BindKey(const char* key, TNotifyEvent handler) {
  auto* action = new QAction(this);
  action->setShortcut(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this,
          [this, handler = std::move(handler)] { DispatchEvent(handler, this); });
  addAction(action);
}

QRect PlaceBeside(const QRect& formFrame, QSize frame, const QRect& area, int minimumWidth) {
  constexpr int kGap = 8;
  const int h = std::min(frame.height(), area.height());
  const int top = std::clamp(formFrame.top(), area.top(), area.top() + area.height() - h);
  const int right = formFrame.left() + formFrame.width() + kGap;  // the first column on the right
  const int roomRight = area.left() + area.width() - right;
  const int roomLeft = formFrame.left() - kGap - area.left();
  const int w = frame.width();
  if (roomRight >= w) return {right, top, w, h};
  if (roomLeft >= w) return {formFrame.left() - kGap - w, top, w, h};
  if (std::max(roomRight, roomLeft) >= minimumWidth) {
    if (roomRight >= roomLeft) return {right, top, roomRight, h};
    return {area.left(), top, roomLeft, h};
  }
  const int fit = std::min(w, area.width());
  return {area.left() + area.width() - fit, top, fit, h};
}

void TForm::ShowCompanion(QWidget* window) {
  const bool known = std::any_of(companions_.begin(), companions_.end(),
                                 [window](const QPointer<QWidget>& w) { return w == window; });
  if (!known) {
    companions_.emplace_back(window);
    connect(qApp, &QCoreApplication::aboutToQuit, window, &QWidget::close);
    // In a window that is shown, hidden and destroyed with it.
    if (OwnTitleBarsNeeded()) new TTitleFrame(window);
    // Beside the form, on the screen's available area.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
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

void TForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  AlignControls();
}

void TForm::setVisible(bool visible) {
  // The first showing makes the window and its children's windows.
  if (visible && !testAttribute(Qt::WA_WState_Created)) {
    // Where the window does not fit, the place is its frame's, title bar
    // included, and so must be given before the window is made: afterwards
    // a move places its client area.
    QPoint place;
    bool fits = true;
    if (PlaceOnScreen(&place, &fits) && !fits) move(place);
    BeforeWindowsMadeInTree();
    // Known only once the tree has settled whether it has OpenGL.
    if (isWindow() && !own_frame_ && OwnTitleBarsNeeded()) own_frame_ = new TTitleFrame(this);
  }
  // A frame of the program's own follows: it is shown and hidden with the
  // form.
  QWidget::setVisible(visible);
}

bool TForm::PlaceOnScreen(QPoint* place, bool* fits) const {
  if (shown_once_ || !isWindow() || position_ != poScreenCenter || isMaximized() || isMinimized())
    return false;
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return false;
  const QRect area = s->availableGeometry();
  const QSize outer = frameGeometry().size();
  *place = FirstPlace(area, outer);
  *fits = *place == area.center() - QPoint(outer.width() / 2, outer.height() / 2);
  return true;
}

QPoint TForm::FirstPlace(const QRect& area, const QSize& outer) {
  // Centred; but along a side where the window does not fit, its top-left
  // corner goes to the area's, so that its title bar stays where the mouse
  // can take it.
  const QPoint centred = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
  return {std::max(area.left(), centred.x()), std::max(area.top(), centred.y())};
}

void TForm::showEvent(QShowEvent* e) {
  if (!shown_once_) {
    // Where it fits, the window is centred by its client area.
    QPoint place;
    bool fits = false;
    if (PlaceOnScreen(&place, &fits) && fits) move(place);
    shown_once_ = true;
  }
  QWidget::showEvent(e);
  // The native window exists now; Qt sets only the EWMH icon name.
  if (!windowIconText().isEmpty()) SetX11IconName(windowHandle(), windowIconText());
}

void TForm::closeEvent(QCloseEvent* e) {
  e->accept();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && default_button_ &&
      default_button_->isVisible() && default_button_->isEnabled()) {
    default_button_->Click();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---- TApplication ---------------------------------------------------------

namespace {
// Set once the application object is gone: the process is ending the
// ordinary way, with whatever code it returns.
bool g_application_ended = false;
int g_signal_pipe[2] = {-1, -1};

void ExitWithZero() {
  if (g_application_ended) return;
  // The toolkit ended the process from inside the loop (the display went
  // away): the program's exit code is 0 all the same.
  std::fflush(nullptr);
  _exit(0);
}

void OnEndingSignal(int) {
  const char byte = 1;
  const ssize_t written = write(g_signal_pipe[0], &byte, 1);
  (void)written;
}

// Puts away a box as soon as its loop runs; watches every object once the
// program is ending, so that no box shown after that keeps it waiting.
class DialogDismisser : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
    return false;
  }
};
}  // namespace

TApplication::TApplication() {
  Application = this;
  // A handler's failure is shown in the standard error box.
  SetEventFailureReport([](TObject* sender) {
    if (Application) Application->HandleException(sender);
  });
}

TApplication::~TApplication() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
  forms_.clear();
  main_form_ = nullptr;
  qapp_.reset();
  if (Application == this) {
    Application = nullptr;
    SetEventFailureReport(nullptr);
  }
  g_application_ended = true;
}

void TApplication::InstallEndingHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(ExitWithZero);
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_pipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signal_pipe[1], QSocketNotifier::Read, qapp_.get());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] {
    char byte = 0;
    const ssize_t got = read(g_signal_pipe[1], &byte, 1);
    (void)got;
    EndSession();
  });
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
}

void TApplication::EndSession() {
  if (!ending_) {
    ending_ = true;
    qapp_->installEventFilter(new DialogDismisser(qapp_.get()));
  }
  // The boxes that are up go first: each one's loop returns to the code
  // that showed it once this handler is done.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
      dialog->reject();
  // A box during ShowMainForm runs before the main loop: the loop is then
  // not entered.
  if (main_form_ && looping_)
    main_form_->close();
  else
    Terminate();
}

void TApplication::SetCommandLine(int argc, char** argv) {
  args_.clear();
  for (int i = 0; i < argc && argv[i]; ++i) args_.emplace_back(argv[i]);
}

namespace {
// The platform named on the command line ("-platform NAME"; the last one,
// as for the toolkit), empty when none is.
QByteArray PlatformAskedFor(const std::vector<std::string>& args) {
  QByteArray asked;
  for (std::size_t i = 1; i + 1 < args.size(); ++i)
    if (args[i] == "-platform" || args[i] == "--platform") asked = QByteArray(args[i + 1].c_str());
  return asked;
}

// Takes "-platform NAME" off the command line: the platform chosen from it
// is in QT_QPA_PLATFORM then, which the option would override.
void DropPlatformOption(std::vector<std::string>& args) {
  for (std::size_t i = 1; i + 1 < args.size();) {
    if (args[i] == "-platform" || args[i] == "--platform")
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i + 2));
    else
      ++i;
  }
}

// With no session bus advertised (DBUS_SESSION_BUS_ADDRESS unset), the
// bus library looks for the user's bus in its usual place and, where there
// is none, starts a bus of its own for the session, and the toolkit's first
// use of the bus (the screen reader's bridge, the desktop theme) waits for
// that on the main thread: seconds where there is no home folder.  The
// program takes the usual place alone: a bus that is there is used, and
// none is started.
void NoBusStartedForUs() {
  if (!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) return;
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = "/run/user/" + QByteArray::number(getuid());
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus");
}

// The window class the desktop matches the program's windows and its
// desktop entry by: the program's name with a capital, in ASCII.
QString WindowClassName() {
  QString name = QString::fromLocal8Bit(program_invocation_short_name);
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}
}  // namespace

void TApplication::Initialize() {
  if (qapp_ || QApplication::instance()) return;
  // With no display the toolkit would end the process on the spot; say
  // why instead, as any other failure to start.
  // An explicit platform whose display does not answer would end it too.
  const QString missing = ChooseWindowSystem(PlatformAskedFor(args_));
  if (!missing.isEmpty()) throw Exception(missing);
  DropPlatformOption(args_);
  NoBusStartedForUs();
  // The OpenGL driver allocates and frees blocks of 64 KiB on every frame;
  // let the allocator keep them instead of handing them back to the system
  // and faulting them in again on the next frame.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // The toolkit takes its own options (-platform, -style, -reverse, ...)
  // from the command line; it keeps pointers into it for the life of the
  // application.
  if (args_.empty()) args_.emplace_back(program_invocation_short_name);
  argv_.clear();
  for (std::string& a : args_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
  argc_ = static_cast<int>(args_.size());
  qapp_ = std::make_unique<QApplication>(argc_, argv_.data());
  ReleaseX11Connection();
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop finds the program's entry by the program's name (the
  // Wayland application id), and matches its windows to the entry by
  // their class (X11's WM_CLASS), which is kept to ASCII.
  QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(program_invocation_short_name));
  QCoreApplication::setApplicationName(WindowClassName());
  // The program's icon, when it carries one.
  const QString icon = QStringLiteral(":/application-icon.xpm");
  if (QFile::exists(icon)) QApplication::setWindowIcon(QIcon(icon));
}

void TApplication::SetTitle(const QString& t) {
  title_ = t;
  // The title names the program's button on the task bar (the icon name
  // of the main window) and is the caption of its boxes.
  if (main_form_) main_form_->SetIconName(t);
}

void TApplication::AdoptForm(TForm* form) {
  forms_.push_back(form);
  if (!main_form_) {
    main_form_ = form;
    form->SetIconName(title_);
  }
  form->DoCreate();
}

void TApplication::FreeForm(TForm* form) {
  const auto it = std::find(forms_.begin(), forms_.end(), form);
  if (it == forms_.end()) return;
  forms_.erase(it);
  if (main_form_ == form) main_form_ = nullptr;
  delete form;
}

void TApplication::Run() {
  if (!main_form_ || !QApplication::instance()) return;
  InstallEndingHandlers();
  ShowMainForm();
  if (terminated_) return;
  looping_ = true;
  QApplication::exec();
  looping_ = false;
}

void TApplication::ShowMainForm() {
  if (!main_form_) return;
  main_form_->show();
  // The toolkit takes the window class from the application's name once,
  // for its first window, and a screen reader takes the application's
  // name from it every time it asks: the class stays ASCII, and the screen
  // reader hears the title.
  if (!title_.isEmpty()) QCoreApplication::setApplicationName(title_);
}

void TApplication::Terminate() {
  terminated_ = true;
  if (QApplication::instance()) QApplication::quit();
}

QString TApplication::ErrorBoxText(const QString& message) {
  QString text = message;
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  return text;
}

void TApplication::ShowException(const QString& message) {
  const QString text = ErrorBoxText(message);
  if (!QApplication::instance()) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return;
  }
  TModalScope modal;
  QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok);
  ExecDialog(box);
}

void TApplication::ShowException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (const auto* ex = dynamic_cast<const Exception*>(&e)) {
    ShowException(ex->Message());
    return;
  }
  ShowException(QString::fromLocal8Bit(e.what()));
}

void TApplication::HandleException(TObject*) {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(QStringLiteral("Unknown exception"));
  }
}
