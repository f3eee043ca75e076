// Waiting on the event loop, for the benchmarks that open real windows.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace korvex_bench {

// Runs the event loop until ready() holds; false after timeout_ms.
inline bool WaitUntil(const std::function<bool()>& ready, int timeout_ms = 15000) {
  QElapsedTimer timer;
  timer.start();
  while (!ready()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  return true;
}

// A few quiet passes of the event loop, to let a window settle.
inline void Settle() {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
}

}  // namespace korvex_bench
