// The page's peer of the application object: the page's own loop runs the
// program, the error box is the page's message box (dom_boxes.js), and the
// page hears when the program has started or could not.
#include <emscripten.h>

#include <memory>
#include <vector>

#include "dom.h"
#include "peers.h"

namespace {

class ApplicationPeer : public TApplicationPeer {
 public:
  // Gone before the main form was shown, the program ended its start
  // without a window (main returned: the start-up's guard caught what
  // was thrown): the page says so, with the error's text.
  ~ApplicationPeer() override {
    if (!shown_) kx_start_failed(error_.empty() ? "окно программы не создано" : error_.c_str());
  }
  void Initialize(std::vector<String>&) override { started_ = true; }
  bool Started() const override { return started_; }
  void InstallEndingHandlers() override {}
  // The page's own loop runs the program from here on: the rest of main,
  // and what is on its stack, is left as it is.
  void RunLoop() override { emscripten_exit_with_live_runtime(); }
  void Quit() override {}
  // The main window is up and its view drawn: the page is ready.
  void MainFormShown(const String&) override {
    shown_ = true;
    kx_started();
  }
  void ShowErrorBox(const String& caption, const String& text) override {
    if (!shown_) error_ = text;
    kx_show_box(caption.c_str(), text.c_str(), 1);
  }

 private:
  bool started_ = false;
  bool shown_ = false;
  // The last error shown before the main form was.
  String error_;
};

}  // namespace

std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication*) {
  return std::make_unique<ApplicationPeer>();
}
