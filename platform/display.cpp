#include "display.h"

#include <QByteArray>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "x11.h"

namespace {
// Where the Wayland client library would connect: WAYLAND_DISPLAY, a name
// in XDG_RUNTIME_DIR or an absolute path.  Empty when there is nowhere.
std::string WaylandSocketPath(const QByteArray& name) {
  if (name.isEmpty()) return {};
  if (name.startsWith('/')) return name.toStdString();
  const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
  if (dir.isEmpty()) return {};
  return dir.toStdString() + '/' + name.toStdString();
}

// Whether a compositor takes a connection there.  The connection is closed
// at once: a Wayland compositor, unlike an X server, makes nothing of a
// client leaving.
bool WaylandDisplayAnswers(const QByteArray& name) {
  // A socket handed down by the compositor that started the program.
  if (!qgetenv("WAYLAND_SOCKET").isEmpty()) return true;
  const std::string path = WaylandSocketPath(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

QString XDisplayMissing(const QByteArray& display) {
  return QStringLiteral("Cannot open the X display \"%1\"").arg(QString::fromLocal8Bit(display));
}
}  // namespace

QString ChooseWindowSystem(const QByteArray& on_command_line) {
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray asked =
      on_command_line.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : on_command_line;
  if (!asked.isEmpty()) {
    // Without an X display the toolkit would end the process on the spot.
    if (asked.startsWith("xcb") && !X11DisplayAnswers()) return XDisplayMissing(display);
    return {};
  }
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (WaylandDisplayAnswers(wayland)) {
    qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    return {};
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (X11DisplayAnswers()) return {};
  const QString wayland_name = QString::fromLocal8Bit(wayland);
  if (wayland.isEmpty() && display.isEmpty())
    return QStringLiteral("Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (wayland.isEmpty()) return XDisplayMissing(display);
  if (display.isEmpty())
    return QStringLiteral("Cannot open the Wayland display \"%1\", and DISPLAY is not set")
        .arg(wayland_name);
  return QStringLiteral("Cannot open the Wayland display \"%1\" or the X display \"%2\"")
      .arg(wayland_name, QString::fromLocal8Bit(display));
}
