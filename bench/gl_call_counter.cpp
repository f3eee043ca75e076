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
std::atomic<long long> g_gen_lists{0};
std::atomic<long long> g_lists_made{0};
std::atomic<long long> g_new_list{0};
std::atomic<long long> g_begin{0};

// The library's function of that name, the one this program's hides.
template <class Fn>
Fn Next(const char* name) {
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
  c.new_quadric = g_new_quadric.load();
  c.delete_quadric = g_delete_quadric.load();
  c.gen_lists = g_gen_lists.load();
  c.lists_made = g_lists_made.load();
  c.new_list = g_new_list.load();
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
  ++g_delete_quadric;
  next(quad);
}

GLuint GLAPIENTRY glGenLists(GLsizei range) {
  using Fn = GLuint (*)(GLsizei);
  static const Fn next = Next<Fn>("glGenLists");
  ++g_gen_lists;
  g_lists_made += range;
  return next(range);
}

void GLAPIENTRY glNewList(GLuint list, GLenum mode) {
  using Fn = void (*)(GLuint, GLenum);
  static const Fn next = Next<Fn>("glNewList");
  ++g_new_list;
  next(list, mode);
}

void GLAPIENTRY glBegin(GLenum mode) {
  using Fn = void (*)(GLenum);
  static const Fn next = Next<Fn>("glBegin");
  ++g_begin;
  next(mode);
}

}  // extern "C"
