// The form and the application object.
#pragma once

#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "control.h"
#include "dispatch.h"
#include "peers.h"

class TBitBtn;

enum TPosition { poDesigned, poScreenCenter };

// A top-level window.  Its client area is what the controls are laid out in.
class TForm : public TControl {
 public:
  explicit TForm(TControl* owner = nullptr);
  ~TForm() override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& c);
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }

  // The button that Enter clicks when the focused control does not use
  // Enter itself; a bkOK button makes itself the default one.
  TBitBtn* DefaultButton() const { return default_button_; }
  void SetDefaultButton(TBitBtn* b) { default_button_ = b; }

  // Runs OnCreate; the application object calls it once the constructor
  // of the form has finished.
  void DoCreate();

  // The keyboard order: the tab stops in the order Tab visits them.
  std::vector<TControl*> TabList() const;
  void UpdateTabOrder();

  // The name the task bar shows for the window.
  void SetIconName(const String& name);

  // Binds a key, written as "F3" or "Shift+F10", to a handler that runs
  // wherever the focus is in the window, before any control sees the key.
  void BindKey(const char* key, TNotifyEvent handler);

  // Closes the window as its close button would.
  void Close();
  // Raises the shown window and makes it the active one.
  void Raise();

  // Takes an object that lives as long as the form: it is destroyed with
  // the form, before the form's controls.
  void AddComponent(std::unique_ptr<TObject> component);

  TNotifyEvent OnCreate;

  // Reported by the peer: the window is closing (its close button, Close);
  // Enter reached the window (true when the default button took it); the
  // window is about to be made for the first time.
  void DoCloseRequested();
  bool DoEnterKey();
  void DoBeforeWindowsMade() { BeforeWindowsMadeInTree(); }

 protected:
  void TabOrderChanged() override;
  void DefaultButtonChosen(TBitBtn* button) override;

 private:
  TFormPeer* FormPeer() const { return static_cast<TFormPeer*>(Peer()); }

  std::vector<std::unique_ptr<TObject>> components_;
  String caption_;
  TPosition position_ = poDesigned;
  TBitBtn* default_button_ = nullptr;
  bool building_tab_order_ = false;
};

// The application object: one per process, reached through Application.
class TApplication : public TObject {
 public:
  TApplication();
  ~TApplication() override;

  // The command line, for Initialize to hand to the toolkit.
  void SetCommandLine(int argc, char** argv);
  // Starts the toolkit, with the command line given (the toolkit's own
  // options take effect; any other argument is ignored).
  void Initialize();

  const String& Title() const { return title_; }
  void SetTitle(const String& t);

  // Makes a form owned by the application.  The reference is set before
  // the form's constructor runs, so the constructor and every handler can
  // use it.  The first form made is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    T* form = nullptr;
    try {
      form = new (storage) T(nullptr);
    } catch (...) {
      ::operator delete(storage);
      reference = nullptr;
      throw;
    }
    AdoptForm(form);
  }

  TForm* MainForm() const { return main_form_; }
  // Destroys a form the application owns before the application ends.
  void FreeForm(TForm* form);

  // Shows the main form and runs the event loop until it is closed.
  void Run();
  // The first half of Run: shows the main form.
  void ShowMainForm();
  // Called once the main form is shown, before the event loop runs.
  TNotifyEvent AfterMainFormShown;
  // Ends the event loop.
  void Terminate();
  // Whether Terminate has been called; whether the event loop is running.
  bool Terminated() const { return terminated_; }
  bool Looping() const { return looping_; }

  // The standard error box: the message, a full stop added when its last
  // character sorts after "."; the title as its caption; an error icon and
  // one OK button.  Without the toolkit started, the line goes to the
  // standard error.
  void ShowException(const std::exception& e);
  void ShowException(const String& message);
  static String ErrorBoxText(const String& message);
  // Called for an exception that escapes an event handler.
  void HandleException(TObject* sender);

  TApplicationPeer* Peer() const { return peer_.get(); }

 private:
  void AdoptForm(TForm* form);

  std::unique_ptr<TApplicationPeer> peer_;
  String title_;
  std::vector<TForm*> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  bool looping_ = false;
  std::vector<String> args_;
};

extern TApplication* Application;
