// Preloaded (LD_PRELOAD) into a program on Wayland, by the ctest
// wayland_frames_come_back and by wayland_frame_race.sh: every
// wl_proxy_destroy made off the main thread waits 20 ms first.  The
// toolkit's thread for frame callbacks destroys a window's callback and
// only then takes the window's lock, so this holds that thread between
// the two for as long as a frame lasts, and a window that goes in that
// time meets it there, as on a loaded machine only now and then.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

struct wl_proxy;

extern "C" void wl_proxy_destroy(wl_proxy* proxy) {
  using Destroy = void (*)(wl_proxy*);
  static const Destroy real = reinterpret_cast<Destroy>(
      dlsym(dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD), "wl_proxy_destroy"));
  if (getpid() != static_cast<pid_t>(syscall(SYS_gettid))) usleep(20000);
  if (real) real(proxy);
}
