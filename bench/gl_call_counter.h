// Counts of some GLU and OpenGL calls made by this process.  The counted
// functions are defined in gl_call_counter.cpp, linked into the benchmark
// program: the program's own code (the scene is linked in statically) calls
// them, and so does GLU (the program exports the names, and they come before
// the libraries'); each counts and hands over to the library's function of
// the same name (dlsym(RTLD_NEXT, ...)).
#pragma once

namespace korvex_bench {

struct GlCallCounts {
  long long new_quadric = 0;     // gluNewQuadric
  long long delete_quadric = 0;  // gluDeleteQuadric
  long long begin = 0;           // glBegin: one draw of immediate-mode vertices each
};

GlCallCounts GlCalls();

}  // namespace korvex_bench
