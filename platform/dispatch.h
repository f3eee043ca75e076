// Event handlers and how they are called: the handler type, the call that
// keeps the event loop going whatever a handler throws, the nesting depth,
// the modal scope, and the hook through which a handler's failure is
// reported.  Nothing here knows of forms or of the application object; the
// application installs the report.
#pragma once

#include <cstddef>
#include <functional>

#include "types.h"

// A handler bound to an object: the object and one of its methods that takes
// the sender.  Bound as {this, &TMyForm::EditChange}.
class TNotifyEvent {
 public:
  TNotifyEvent() = default;
  TNotifyEvent(std::nullptr_t) {}
  template <class T>
  TNotifyEvent(T* object, void (T::*method)(TObject*))
      : fn_([object, method](TObject* sender) { (object->*method)(sender); }) {}
  explicit TNotifyEvent(std::function<void(TObject*)> fn) : fn_(std::move(fn)) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(TObject* sender) const { fn_(sender); }

 private:
  std::function<void(TObject*)> fn_;
};

// Calls an event handler.  The outermost call catches whatever the handler
// lets escape and reports it (ReportEventFailure), so the event loop goes
// on; a nested call (a handler's write that runs another handler) lets the
// exception travel up to the outermost one, through our own code only.
void DispatchEvent(const TNotifyEvent& event, TObject* sender);

// How many handlers are running, nested, right now.
int EventDepth();

// While alive, a modal loop run from inside a handler dispatches its events
// as outermost ones again.
class TModalScope {
 public:
  TModalScope();
  ~TModalScope();
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;

 private:
  int saved_;
};

// Reports the exception being handled as one that escaped the work done for
// `sender`; to be called only from inside a catch block.  The report runs in
// a modal scope, since it may show a box with a loop of its own.  With no
// report installed the exception is dropped.
void ReportEventFailure(TObject* sender);

// What ReportEventFailure calls, inside the catch block, so that the report
// can rethrow the exception to tell what it is.  The application object
// installs its own; nullptr removes it.
using TEventFailureReport = void (*)(TObject* sender);
void SetEventFailureReport(TEventFailureReport report);
