// The course the program was opened from: a learning management system's
// SCORM 1.2 run-time, when the program runs inside one (a page that a
// course's player shows), reached through its seven calls.  On the desktop
// there never is one.
#pragma once

#include "dispatch.h"
#include "peers.h"
#include "types.h"

class TCourseLink {
 public:
  virtual ~TCourseLink() = default;

  // LMSInitialize, LMSFinish, LMSCommit: true when the run-time answered
  // "true".
  virtual bool Initialize() = 0;
  virtual bool Finish() = 0;
  virtual bool Commit() = 0;
  // LMSGetValue: the value ("" for one the run-time does not have).
  virtual String GetValue(const String& element) = 0;
  // LMSSetValue: true when the run-time took it.
  virtual bool SetValue(const String& element, const String& value) = 0;
  // LMSGetErrorString of LMSGetLastError: why the last call failed, as the
  // run-time says it ("" when it says nothing).
  virtual String LastError() = 0;

  // Called once, when the page is being left (the student closes the
  // activity or goes elsewhere): the last moment to write and finish.
  TNotifyEvent OnLeave;
};

// CourseLink() (peers.h) finds the run-time the program was opened from.
