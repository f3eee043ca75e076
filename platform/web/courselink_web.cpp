// The course link in the page: the run-time courselink.js finds, called
// through it.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "courselink.h"

extern "C" {
int kx_course_find();
// The answer is a heap buffer the caller must free, or null; argc says how many of a and b are
// meant.
char* kx_course_call(const char* name, int argc, const char* a, const char* b);
}

namespace {

class WebCourseLink : public TCourseLink {
 public:
  // Only the exact text "true" is success; a null answer becomes an empty string in Call and so
  // counts as failure.
  bool Initialize() override { return Call("LMSInitialize", 1, "") == "true"; }
  bool Finish() override { return Call("LMSFinish", 1, "") == "true"; }
  bool Commit() override { return Call("LMSCommit", 1, "") == "true"; }
  String GetValue(const String& element) override {
    return Call("LMSGetValue", 1, element.c_str());
  }
  bool SetValue(const String& element, const String& value) override {
    return Call("LMSSetValue", 2, element.c_str(), value.c_str()) == "true";
  }
  String LastError() override {
    // Two calls: the first gets the error's code, the second turns that code into text.
    const String code = Call("LMSGetLastError", 0);
    return Call("LMSGetErrorString", 1, code.c_str());
  }

 private:
  static String Call(const char* name, int argc, const char* a = "", const char* b = "") {
    char* answer = kx_course_call(name, argc, a, b);
    // Copied before the buffer is freed; null gives an empty text.
    String text = answer ? answer : "";
    std::free(answer);
    return text;
  }
};

std::unique_ptr<WebCourseLink>& TheLink() {
  static std::unique_ptr<WebCourseLink> link;
  return link;
}

}  // namespace

TCourseLink* CourseLink() {
  // The search runs once, at the first call, and its failure is kept too: later calls go on
  // returning null without looking again.
  static const bool found = [] {
    if (kx_course_find()) TheLink() = std::make_unique<WebCourseLink>();
    return true;
  }();
  (void)found;
  return TheLink().get();
}

// The page is being left, from courselink.js.
extern "C" EMSCRIPTEN_KEEPALIVE void kx_course_leaving() {
  // Asks TheLink, not CourseLink, so leaving the page never starts a search; without a link
  // nothing happens.
  if (TCourseLink* link = TheLink().get()) DispatchEvent(link->OnLeave, nullptr);
}
