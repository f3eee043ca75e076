#include "x11.h"

#include <QGuiApplication>
#include <QWindow>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Sets one of the window's ICCCM texts (`set`: XSetWMName, XSetWMIconName)
// in the encoding the ICCCM gives it, `style`'s, whatever the locale's.
void SetX11Text(QWindow* window, const QString& text, XICCEncodingStyle style,
                void (*set)(Display*, Window, XTextProperty*)) {
  // Only the X11 platform's windows are X windows: the offscreen one also
  // answers for an X display, with windows of its own.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !window || !window->handle()) return;
  Display* display = x11->display();
  if (!display) return;
  QByteArray utf8 = text.toUtf8();
  char* list[] = {utf8.data()};
  XTextProperty property;
  if (Xutf8TextListToTextProperty(display, list, 1, style, &property) < Success) return;
  set(display, static_cast<Window>(window->winId()), &property);
  XFree(property.value);
  XFlush(display);
}

}  // namespace

void SetX11IconName(QWindow* window, const QString& name) {
  SetX11Text(window, name, XCompoundTextStyle, XSetWMIconName);
}

void SetX11Name(QWindow* window, const QString& title) {
  SetX11Text(window, title, XStdICCTextStyle, XSetWMName);
}

namespace {
Display* g_held = nullptr;
}

bool X11DisplayAnswers() {
  if (g_held) return true;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  g_held = display;
  return true;
}

void ReleaseX11Connection() {
  if (g_held) XCloseDisplay(g_held);
  g_held = nullptr;
}
