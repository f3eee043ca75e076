/*
 * Keeps a form's keyboard order, default button and components, and the application's list of
 * forms, while peers do the window work. Forms handed to the application are owned there: the
 * first becomes the main form, and closing it ends the event loop. Run returns without showing
 * anything unless Initialize has started the toolkit. Exceptions reported from event handlers come
 * back through a function the application's constructor sets, and end in an error box or on the
 * standard error.
 */
#include "forms.h"

#include <algorithm>
#include <cstdio>

#include "stdctrls.h"

TApplication* Application = nullptr;

// ---- TForm ----------------------------------------------------------------

TForm::TForm(TControl* owner) : TControl(nullptr, NewFormPeer(this)) {
  (void)owner;  // forms are owned by the application object
  SetTabStop(false);
  SetFont(TFont{});
  SetColor(clBtnFace);
}

TForm::~TForm() {
  // The components go first, while the controls they know are there.
  while (!components_.empty()) components_.pop_back();
}

void TForm::SetCaption(const String& c) {
  caption_ = c;
  FormPeer()->SetCaption(c);
}

// The peer takes both sizes at once, so the current height is sent along unchanged; a negative
// width becomes 0.
void TForm::SetClientWidth(int w) { FormPeer()->SetClientSize(std::max(0, w), Height()); }
void TForm::SetClientHeight(int h) { FormPeer()->SetClientSize(Width(), std::max(0, h)); }

void TForm::DoCreate() { DispatchEvent(OnCreate, this); }

namespace {
// Walks the controls depth first, each ahead of its own children. Siblings with orders 2, 0, 2
// come out as second, first, third. A negative order drops a control with everything inside it,
// whereas one that is merely no tab stop still has its children visited.
void CollectTabStops(const TControl* parent, std::vector<TControl*>& out) {
  std::vector<TControl*> kids;
  for (TControl* c : parent->Controls())
    if (c->TabOrder() >= 0) kids.push_back(c);
  // Stable: equal orders keep the order the controls were made in.
  std::stable_sort(kids.begin(), kids.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  for (TControl* c : kids) {
    if (c->TabStop()) out.push_back(c);
    CollectTabStops(c, out);
  }
}
}  // namespace

std::vector<TControl*> TForm::TabList() const {
  std::vector<TControl*> out;
  CollectTabStops(this, out);
  return out;
}

void TForm::UpdateTabOrder() {
  // Stops the recursion should setting the order lead back here through TabOrderChanged.
  if (building_tab_order_) return;
  building_tab_order_ = true;
  FormPeer()->SetTabOrder(TabList());
  building_tab_order_ = false;
}

void TForm::TabOrderChanged() { UpdateTabOrder(); }

void TForm::DefaultButtonChosen(TBitBtn* button) { SetDefaultButton(button); }

void TForm::SetIconName(const String& name) { FormPeer()->SetIconName(name); }

void TForm::BindKey(const char* key, TNotifyEvent handler) {
  FormPeer()->BindKey(key, [this, handler = std::move(handler)] { DispatchEvent(handler, this); });
}

void TForm::Close() { FormPeer()->Close(); }

void TForm::Raise() { FormPeer()->Raise(); }

void TForm::AddComponent(std::unique_ptr<TObject> component) {
  components_.push_back(std::move(component));
}

void TForm::DoCloseRequested() {
  if (Application && Application->MainForm() == this) Application->Terminate();
}

bool TForm::DoEnterKey() {
  if (!default_button_ || !default_button_->Showing() || !default_button_->Enabled()) return false;
  default_button_->Click();
  return true;
}

// ---- TApplication ---------------------------------------------------------

TApplication::TApplication() {
  Application = this;
  peer_ = NewApplicationPeer(this);
  // A handler's failure is shown in the standard error box.
  SetEventFailureReport([](TObject* sender) {
    if (Application) Application->HandleException(sender);
  });
}

TApplication::~TApplication() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
  forms_.clear();
  main_form_ = nullptr;
  // The toolkit goes after the forms.
  peer_.reset();
  if (Application == this) {
    Application = nullptr;
    SetEventFailureReport(nullptr);
  }
}

void TApplication::SetCommandLine(int argc, char** argv) {
  args_.clear();
  for (int i = 0; i < argc && argv[i]; ++i) args_.emplace_back(argv[i]);
}

void TApplication::Initialize() { peer_->Initialize(args_); }

void TApplication::SetTitle(const String& t) {
  title_ = t;
  // The title names the program's button on the task bar (the icon name
  // of the main window) and is the caption of its boxes.
  if (main_form_) main_form_->SetIconName(t);
}

void TApplication::AdoptForm(TForm* form) {
  forms_.push_back(form);
  if (!main_form_) {
    main_form_ = form;
    form->SetIconName(title_);
  }
  // Runs last, so that a first form's OnCreate handler already finds it through MainForm.
  form->DoCreate();
}

void TApplication::FreeForm(TForm* form) {
  const auto it = std::find(forms_.begin(), forms_.end(), form);
  if (it == forms_.end()) return;
  // Out of the list first, or the application's destructor would delete the form a second time.
  forms_.erase(it);
  if (main_form_ == form) main_form_ = nullptr;
  delete form;
}

void TApplication::Run() {
  if (!main_form_ || !peer_->Started()) return;
  peer_->InstallEndingHandlers();
  ShowMainForm();
  // The AfterMainFormShown handler may already have called Terminate, and the loop must then not
  // be entered.
  if (terminated_) return;
  looping_ = true;
  peer_->RunLoop();
  looping_ = false;
}

void TApplication::ShowMainForm() {
  if (!main_form_) return;
  main_form_->Show();
  peer_->MainFormShown(title_);
  if (AfterMainFormShown) DispatchEvent(AfterMainFormShown, this);
}

void TApplication::Terminate() {
  terminated_ = true;
  peer_->Quit();
}

// Adds a full stop only after a last byte above 0x2E: "Not found" gains one, while "Stop!",
// "Done." and an empty text stay as they are.
String TApplication::ErrorBoxText(const String& message) {
  String text = message;
  // UTF-8: the last byte of a character beyond ASCII sorts after "." too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void TApplication::ShowException(const String& message) {
  const String text = ErrorBoxText(message);
  if (!peer_->Started()) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  TModalScope modal;
  peer_->ShowErrorBox(title_, text);
}

void TApplication::ShowException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (const auto* ex = dynamic_cast<const Exception*>(&e)) {
    ShowException(ex->Message());
    return;
  }
  ShowException(String(e.what()));
}

// Works only while an exception is being handled: the bare throw raises the current one again to
// learn its type, and with none active it would end the process.
void TApplication::HandleException(TObject*) {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(String("Unknown exception"));
  }
}
