#include "wiring.h"

#include <memory>

#include "app_texts.h"
#include "epure_companion.h"
#include "main_window.h"
#include "peers.h"
#include "selfcheck_window.h"
#include "view_hand.h"

namespace {
ViewHand* g_hand = nullptr;

void ShowEpure(TObject*) { ShowEpureWindow(Form1); }

void ShowSelfCheck(TObject*) { ShowSelfCheckWindow(); }

// Goes with the form, before its controls: the hand goes with it.
class ForgetHand : public TObject {
 public:
  explicit ForgetHand(ViewHand* hand) : hand_(hand) {}
  ~ForgetHand() override {
    if (g_hand == hand_) g_hand = nullptr;
  }

 private:
  ViewHand* hand_;
};
}  // namespace

String ApplicationTitle() { return "Зорвата. v2"; }

ViewHand* TheViewHand() { return g_hand; }

void CreateMainWindow() {
  PrepareStartUp();
  Application->SetTitle(ApplicationTitle());
  Application->CreateForm(Form1);

  // The view turned by dragging, through the two angle track bars, and its
  // menu, whose last item opens the épure.  The hand goes with the form.
  ViewHand* hand = ViewHand::Attach(Form1, Form1->OpenGLPanel1, Form1->TrackBar1, Form1->TrackBar2);
  hand->OnShowEpure = TNotifyEvent(ShowEpure);
  hand->OnShowSelfCheck = TNotifyEvent(ShowSelfCheck);
  g_hand = hand;
  Form1->AddComponent(std::make_unique<ForgetHand>(hand));

  // The épure follows every change of a coordinate, once the form's own
  // handler has written it into the view state and repainted the view.
  for (TCSpinEdit* spin : {Form1->CSpinEdit1, Form1->CSpinEdit2, Form1->CSpinEdit3})
    spin->AfterChange = TNotifyEvent([](TObject*) { EpureFollowPoint(); });
  // And the view's angles, through their text boxes (the track bars and the
  // drag write there too), for the planes while they are not together.
  for (TEdit* angle : {Form1->Edit1, Form1->Edit2})
    angle->AfterChange = TNotifyEvent([](TObject*) { EpureFollowPoint(); });

  // Wherever the focus is in the main window: F3 opens the épure, and the
  // keys for a context menu open the view's, which takes no focus itself.
  Form1->BindKey(kEpureKey, TNotifyEvent(ShowEpure));
  Form1->BindKey(kSelfCheckKey, TNotifyEvent(ShowSelfCheck));
  for (const char* key : kContextMenuKeys) Form1->BindKey(key, {hand, &ViewHand::MenuKey});
  // Opened from a course, the self-check opens beside the window once it
  // is up, joined to the course.
  Application->AfterMainFormShown = TNotifyEvent([](TObject*) { JoinCourseIfAny(); });
}
