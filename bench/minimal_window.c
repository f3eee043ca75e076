/* The smallest program that shows what korvex shows first: a window of the
 * main window's client size (804x519), centred on the screen, whose OpenGL
 * surface is cleared to the view's background colour and presented once.
 * Plain Xlib and GLX, no toolkit.  startup_bench starts it beside korvex to
 * give the start-up time of a window that does nothing else.
 *
 * The frame buffer: 8 bits each of red, green and blue, depth 24,
 * double-buffered, on a visual of the screen's own depth.  After the frame
 * is presented the program waits until it is killed.  Exit code 1 when it
 * cannot open the display or make the context. */
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <unistd.h>

enum { kWidth = 804, kHeight = 519 };

int main(void) {
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "minimal_window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);

  /* clang-format off */
  static const int attrs[] = {
      GLX_X_RENDERABLE, True,
      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
      GLX_RENDER_TYPE, GLX_RGBA_BIT,
      GLX_RED_SIZE, 8,
      GLX_GREEN_SIZE, 8,
      GLX_BLUE_SIZE, 8,
      GLX_DEPTH_SIZE, 24,
      GLX_DOUBLEBUFFER, True,
      None};
  /* clang-format on */
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(dpy, screen, attrs, &count);
  if (!configs || count == 0) {
    fprintf(stderr, "minimal_window: no frame buffer configuration\n");
    return 1;
  }
  GLXFBConfig config = configs[0];
  XVisualInfo* visual = NULL;
  for (int i = 0; i < count && !visual; ++i) {
    XVisualInfo* vi = glXGetVisualFromFBConfig(dpy, configs[i]);
    if (!vi) continue;
    if (vi->depth == DefaultDepth(dpy, screen)) {
      visual = vi;
      config = configs[i];
    } else {
      XFree(vi);
    }
  }
  XFree(configs);
  if (!visual) {
    fprintf(stderr, "minimal_window: no visual\n");
    return 1;
  }

  XSetWindowAttributes swa;
  swa.colormap = XCreateColormap(dpy, root, visual->visual, AllocNone);
  swa.border_pixel = 0;
  swa.background_pixmap = None;
  swa.event_mask = ExposureMask | StructureNotifyMask;
  const int x = (DisplayWidth(dpy, screen) - kWidth) / 2;
  const int y = (DisplayHeight(dpy, screen) - kHeight) / 2;
  const Window win =
      XCreateWindow(dpy, root, x, y, kWidth, kHeight, 0, visual->depth, InputOutput, visual->visual,
                    CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &swa);
  XStoreName(dpy, win, "minimal_window");

  GLXContext ctx = glXCreateNewContext(dpy, config, GLX_RGBA_TYPE, NULL, True);
  if (!ctx || !glXMakeCurrent(dpy, win, ctx)) {
    fprintf(stderr, "minimal_window: cannot make the OpenGL context\n");
    return 1;
  }

  XMapWindow(dpy, win);
  /* A frame drawn before the window is shown would be lost. */
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == Expose) break;
  }

  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.9f, 0.99f, 0.99f, 0.3f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glXSwapBuffers(dpy, win);
  glFinish();
  XSync(dpy, False);

  for (;;) pause();
}
