/*
 * Each wrapper looks up the library's function on its first call, keeps the pointer in a static,
 * bumps an atomic counter and forwards; GlCalls() copies the counters.
 */
#include "gl_call_counter.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<long long> g_new_quadric{0};
std::atomic<long long> g_delete_quadric{0};
std::atomic<long long> g_begin{0};

// The library's function of that name, the one this program's hides.
template <class Fn>
Fn Next(const char* name) {
  // RTLD_NEXT searches only the objects after this one, so a wrapper cannot find itself and
  // recurse forever.
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) {
    std::fprintf(stderr, "gl_call_counter: %s not found in the libraries\n", name);
    std::abort();
  }
  return reinterpret_cast<Fn>(f);
}

}  // namespace

namespace korvex_bench {

GlCallCounts GlCalls() {
  GlCallCounts c;
  // Three separate loads, so calls on other threads may fall between them; counts never reset.
  c.new_quadric = g_new_quadric.load();
  c.delete_quadric = g_delete_quadric.load();
  c.begin = g_begin.load();
  return c;
}

}  // namespace korvex_bench

extern "C" {

GLUquadric* GLAPIENTRY gluNewQuadric(void) {
  using Fn = GLUquadric* (*)(void);
  static const Fn next = Next<Fn>("gluNewQuadric");
  ++g_new_quadric;
  return next();
}

void GLAPIENTRY gluDeleteQuadric(GLUquadric* quad) {
  using Fn = void (*)(GLUquadric*);
  static const Fn next = Next<Fn>("gluDeleteQuadric");
  // Counts calls, so a null quad adds one too.
  ++g_delete_quadric;
  next(quad);
}

void GLAPIENTRY glBegin(GLenum mode) {
  using Fn = void (*)(GLenum);
  static const Fn next = Next<Fn>("glBegin");
  ++g_begin;
  next(mode);
}

}  // extern "C"
