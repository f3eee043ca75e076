// The form and the application object.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "control.h"
#include "dispatch.h"

class QApplication;
class TBitBtn;
class TTitleFrame;

enum TPosition { poDesigned, poScreenCenter };

// A top-level window.  Its client area is what the controls are laid out in.
class TForm : public QWidget, public TControl {
  Q_OBJECT
 public:
  explicit TForm(TControl* owner = nullptr);
  ~TForm() override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& c) { setWindowTitle(c); }
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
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
  void SetIconName(const QString& name);

  // Binds a key, written as "F3" or "Shift+F10", to a handler that runs
  // wherever the focus is in the window, before any control sees the key.
  void BindKey(const char* key, TNotifyEvent handler);

  // Shows a top-level window of the program's own that belongs with the
  // form, then raises and activates it.  The first time, the window gets a
  // title bar of the program's own where nothing else draws one, is
  // placed beside the form on its screen (PlaceBeside) where the program
  // places its windows (on Wayland the compositor does), and from then on
  // is closed when the application quits and destroyed with the form.
  void ShowCompanion(QWidget* window);

  TNotifyEvent OnCreate;

  void setVisible(bool visible) override;

 protected:
  void TabOrderChanged() override;
  void DefaultButtonChosen(TBitBtn* button) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // Where a window of that outer size is first shown on a screen whose free
  // area is `area`.
  static QPoint FirstPlace(const QRect& area, const QSize& outer);
  // Where the window goes when it is first shown, and whether it fits on
  // its screen there; false when it is not placed on the screen.
  bool PlaceOnScreen(QPoint* place, bool* fits) const;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TPosition position_ = poDesigned;
  TBitBtn* default_button_ = nullptr;
  bool shown_once_ = false;
  bool building_tab_order_ = false;
  // The window with a title bar of the program's own that holds the form,
  // where nothing else draws one (see titlebar.h); null elsewhere.
  TTitleFrame* own_frame_ = nullptr;
  // The windows ShowCompanion has shown.
  std::vector<QPointer<QWidget>> companions_;
};

// Where a window whose frame has the given size goes beside a form's
// frame: to its right where there is room on the available area, else to
// its left, else narrowed (not below minimumWidth) on the side with more
// room, else against the area's right edge; within the area from top to
// bottom where it fits.  The frame's rectangle.
QRect PlaceBeside(const QRect& formFrame, QSize frame, const QRect& area, int minimumWidth);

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

  QString Title() const { return title_; }
  void SetTitle(const QString& t);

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
  // Ends the event loop.
  void Terminate();

  // The standard error box: the message, a full stop added when its last
  // character sorts after "."; the title as its caption; an error icon and
  // one OK button.
  void ShowException(const std::exception& e);
  void ShowException(const QString& message);
  static QString ErrorBoxText(const QString& message);
  // Called for an exception that escapes an event handler.
  void HandleException(TObject* sender);

 private:
  // From Run on: a request to end the session (SIGTERM, SIGHUP, SIGINT)
  // ends the program through EndSession, and any way the process ends,
  // even from inside the toolkit, gives exit code 0.
  void InstallEndingHandlers();
  // Puts away every box that is up or comes up later, then closes the
  // main form as its close button would, or, before the main loop has
  // begun, keeps it from beginning.
  void EndSession();

  void AdoptForm(TForm* form);

  QString title_;
  std::unique_ptr<QApplication> qapp_;
  std::vector<TForm*> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  int argc_ = 0;
  bool looping_ = false;
  bool ending_ = false;
};

extern TApplication* Application;
