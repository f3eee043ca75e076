// The Qt peer of the application object: the toolkit started on the
// display chosen, its event loop, the error box, and the endings (the
// session's signals, the exit code).
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "display.h"
#include "forms.h"
#include "qt_access.h"
#include "titlebar.h"
#include "x11.h"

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

// The toolkit's Wayland client, taking its connection down, waits for its
// reader thread, and that thread can be left waiting in the client library
// for a read that never comes (seen about once in five closes on a loaded
// machine, after every window was gone).  The windows are gone by then and
// the program's exit code is 0 whatever happens, so a teardown still
// running after a few seconds ends the process (with the code a test
// program has set).  Returns the flag to set once it is done.
std::shared_ptr<std::atomic<bool>> EndIfTeardownHangs() {
  auto done = std::make_shared<std::atomic<bool>>(false);
  if (QGuiApplication::platformName() != QLatin1String("wayland")) return done;
  std::thread([done] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (done->load()) return;
    std::fflush(nullptr);
    _exit(ExitCodeIfTeardownHangs());
  }).detach();
  return done;
}

void OnEndingSignal(int) {
  const char byte = 1;
  const ssize_t written = write(g_signal_pipe[0], &byte, 1);
  (void)written;
}

// Whether the dialog is a box of its own: a window, or the one a title bar
// of the program's own frames (where nothing else draws one, the boxes are
// shown in such a frame, and are not windows themselves).
bool IsBox(const QDialog* dialog) {
  if (dialog->isWindow()) return true;
  const QWidget* parent = dialog->parentWidget();
  return parent && parent->isWindow() && dynamic_cast<const TTitleFrame*>(parent);
}

// Puts away a box as soon as its loop runs; watches every object once the
// program is ending, so that no box shown after that keeps it waiting.
class DialogDismisser : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && IsBox(dialog))
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
    return false;
  }
};

// Gives every window's ICCCM name (WM_NAME) its title in the encoding X
// expects, once the window is made and at every new title: Qt writes it in
// the locale's encoding, which under a locale that is not UTF-8 garbles
// the Russian titles for what reads that name.
class LegacyTitles : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
      if (watched->isWidgetType())
        if (auto* widget = static_cast<QWidget*>(watched); widget->isWindow())
          SetX11Name(widget->windowHandle(), widget->windowTitle());
    return false;
  }
};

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

class QtApplicationPeer : public TApplicationPeer {
 public:
  explicit QtApplicationPeer(TApplication* owner) : owner_(owner) {}
  ~QtApplicationPeer() override {
    const auto done = EndIfTeardownHangs();
    qapp_.reset();
    done->store(true);
    g_application_ended = true;
  }

  void Initialize(std::vector<String>& args) override;
  bool Started() const override { return QApplication::instance() != nullptr; }
  void InstallEndingHandlers() override;
  void RunLoop() override { QApplication::exec(); }
  void Quit() override {
    if (QApplication::instance()) QApplication::quit();
  }
  void MainFormShown(const String& title) override {
    // The toolkit takes the window class from the application's name once,
    // for its first window, and a screen reader takes the application's
    // name from it every time it asks: the class stays ASCII, and the
    // screen reader hears the title.
    if (!title.empty()) QCoreApplication::setApplicationName(QStr(title));
  }
  void ShowErrorBox(const String& caption, const String& text) override {
    QMessageBox box(QMessageBox::Critical, QStr(caption), QStr(text), QMessageBox::Ok);
    ExecDialog(box);
  }

 private:
  // Puts away every box that is up or comes up later, then closes the
  // main form as its close button would, or, before the main loop has
  // begun, keeps it from beginning.
  void EndSession();

  TApplication* owner_;
  std::unique_ptr<QApplication> qapp_;
  // The command line the toolkit keeps pointers into for its life.
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  int argc_ = 0;
  bool ending_ = false;
};

void QtApplicationPeer::Initialize(std::vector<String>& args) {
  if (qapp_ || QApplication::instance()) return;
  args_ = args;
  // With no display the toolkit would end the process on the spot; say
  // why instead, as any other failure to start.
  // An explicit platform whose display does not answer would end it too.
  const QString missing = ChooseWindowSystem(PlatformAskedFor(args_));
  if (!missing.isEmpty()) throw Exception(StdStr(missing));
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
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    qapp_->installEventFilter(new LegacyTitles(qapp_.get()));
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

void QtApplicationPeer::InstallEndingHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(ExitWithZero);
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_pipe) != 0) return;
  auto* notifier =
      new QSocketNotifier(g_signal_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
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

void QtApplicationPeer::EndSession() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!ending_) {
    ending_ = true;
    app->installEventFilter(new DialogDismisser(app));
  }
  // The boxes that are up go first: each one's loop returns to the code
  // that showed it once this handler is done.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget);
        dialog && IsBox(dialog) && dialog->isVisible())
      dialog->reject();
  // A box during ShowMainForm runs before the main loop: the loop is then
  // not entered.
  if (owner_->MainForm() && owner_->Looping())
    owner_->MainForm()->Close();
  else
    owner_->Terminate();
}
}  // namespace

std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication* owner) {
  return std::make_unique<QtApplicationPeer>(owner);
}
