/*
 * Tells whether Qt runs on Wayland and puts two questions to a compositor over short-lived
 * connections. The reachability probe connects a bare socket and sends nothing, while the
 * decorations query goes through the client library. Each closes what it opened before returning,
 * so nothing is held between calls.
 */
#include "wayland.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>
#include <QGuiApplication>
#include <cstring>
#include <string>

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
}  // namespace

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool WaylandDisplayAnswers(const QByteArray& name) {
  // A socket handed down by the compositor that started the program.
  if (!qgetenv("WAYLAND_SOCKET").isEmpty()) return true;
  const std::string path = WaylandSocketPath(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit with its terminating zero, so one as long as the array is already refused:
  // of Linux's 108 bytes, 107 are left for characters.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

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
  // The globals arrive as events; the roundtrip blocks until the listener has run for those
  // already announced, so `offered` means nothing before it.
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}
