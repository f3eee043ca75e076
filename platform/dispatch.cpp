/*
 * Runs handlers while counting their nesting in one shared depth, which decides whether an
 * exception is caught here or passes to the caller.
 */
#include "dispatch.h"

namespace {
int g_event_depth = 0;
TEventFailureReport g_failure_report = nullptr;

struct DepthGuard {
  DepthGuard() { ++g_event_depth; }
  ~DepthGuard() { --g_event_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};
}  // namespace

int EventDepth() { return g_event_depth; }

TModalScope::TModalScope() : saved_(g_event_depth) { g_event_depth = 0; }
TModalScope::~TModalScope() { g_event_depth = saved_; }

void SetEventFailureReport(TEventFailureReport report) { g_failure_report = report; }

void ReportEventFailure(TObject* sender) {
  // The error box runs a loop of its own, whose events are outermost.
  TModalScope modal;
  if (g_failure_report) g_failure_report(sender);
}

void DispatchEvent(const TNotifyEvent& event, TObject* sender) {
  if (!event) return;
  if (g_event_depth > 0) {
    DepthGuard guard;
    event(sender);
    return;
  }
  // Declared outside the try, so the depth is still 1 in the catch block; the modal scope there
  // drops it to 0 and restores 1 before this guard brings it back to 0.
  DepthGuard guard;
  try {
    event(sender);
  } catch (...) {
    ReportEventFailure(sender);
  }
}
