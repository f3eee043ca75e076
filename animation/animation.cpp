#include "animation.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "animation_x11.h"
#include "qt_access.h"

// "korvex.animation.info=true" in QT_LOGGING_RULES writes a line for each
// playing.
Q_LOGGING_CATEGORY(lcAnimation, "korvex.animation", QtWarningMsg)

// Hears of the form's window going on and off the screen; a QObject child
// of the form, so the form's end is the component's end.
//
// A show asked for by the program reaches the widget (and the form's showEvent,
// which places the window) first, then the native window, just before it
// goes on the screen: the forward playing hangs on the window's event.  A
// hide reaches the window after it is off the screen, then the widget.  The
// window manager's minimising and restoring reach the widget only, as
// spontaneous events.
class TAnimationEffect::TLink : public QObject {
 public:
  TLink(TAnimationEffect* effect, QWidget* form) : QObject(form), effect_(effect), form_(form) {
    form_->installEventFilter(this);
    WatchWindow();
  }
  ~TLink() override {
    if (effect_) {
      effect_->link_ = nullptr;
      delete effect_;
    }
  }
  // The component is being deleted by someone else.
  void Release() { effect_ = nullptr; }

  QWidget* Form() const { return form_; }
  bool OnScreen() const { return on_screen_; }
  void SetOnScreen(bool v) { on_screen_ = v; }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!effect_ || (e->type() != QEvent::Show && e->type() != QEvent::Hide)) return false;
    const bool show = e->type() == QEvent::Show;
    if (watched == form_) {
      if (!e->spontaneous()) {
        // The native window exists by now; it may be a new one.
        if (show) WatchWindow();
      } else {
        effect_->WindowOnScreen(show);
      }
    } else if (watched == window_.data()) {
      // Shown minimised is not on the screen.
      if (!show || !form_->isMinimized()) effect_->WindowOnScreen(show);
    }
    return false;
  }

 private:
  void WatchWindow() {
    QWindow* window = form_->windowHandle();
    if (!window || window == window_.data()) return;
    window_ = window;
    window->installEventFilter(this);
  }

  TAnimationEffect* effect_;
  QWidget* form_;
  QPointer<QWindow> window_;
  bool on_screen_ = false;
};

TAnimationEffect::TAnimationEffect(TForm* owner) : owner_(owner), random_(std::random_device{}()) {
  if (owner_) link_ = new TLink(this, QtWidget(owner_));
}

TAnimationEffect::~TAnimationEffect() {
  if (link_) {
    link_->Release();
    delete link_;
  }
}

std::chrono::microseconds TAnimationEffect::StepPause() const {
  return std::chrono::microseconds(std::int64_t(std::max(Delay, 0)) * 20);
}

void TAnimationEffect::SetCanvas(std::unique_ptr<TEffectCanvas> canvas) {
  canvas_ = std::move(canvas);
  canvas_chosen_ = true;
}

QRect TAnimationEffect::ScreenRect(const QWidget* form) {
  const QRect r = form->frameGeometry();
  const qreal ratio = form->devicePixelRatioF();
  if (ratio == 1) return r;
  // Scaled: the screen's origin stays where it is, the rest is scaled
  // from it.
  const QPoint origin = form->screen() ? form->screen()->geometry().topLeft() : QPoint();
  const QPointF tl = QPointF(r.topLeft() - origin) * ratio + QPointF(origin);
  return QRect(QPoint(qRound(tl.x()), qRound(tl.y())),
               QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
}

bool TAnimationEffect::Play(const QRect& screen_rect, bool forward) {
  return PlayFor(screen_rect, forward, 0);
}

bool TAnimationEffect::PlayFor(const QRect& screen_rect, bool forward, WId window) {
  if (playing_ || Steps < 1 || screen_rect.isEmpty()) return false;
  if (!canvas_chosen_) {
    canvas_chosen_ = true;
    canvas_ = CreateScreenCanvas();
    if (!canvas_)
      qCInfo(lcAnimation) << "no way to draw over other windows here: nothing is played";
  }
  if (!canvas_) return false;

  TEffectType effect = EffectType;
  if (std::find(std::begin(PlayableEffects), std::end(PlayableEffects), effect) ==
      std::end(PlayableEffects)) {
    std::uniform_int_distribution<int> pick(0, int(std::size(PlayableEffects)) - 1);
    effect = PlayableEffects[pick(random_)];
  }
  std::vector<TFigure> figures = MakeEffectFigures(effect, screen_rect, Steps, FireworkBlasts);
  if (!forward) std::reverse(figures.begin(), figures.end());

  playing_ = true;
  bool played = false;
  try {
    played = PlayFigures(*canvas_, TEffectPlaying{effect, screen_rect, forward, window}, figures,
                         Frames, StepPause());
  } catch (...) {
    playing_ = false;
    throw;
  }
  playing_ = false;
  if (!played) return false;
  last_effect_ = effect;
  qCInfo(lcAnimation).noquote() << "played" << EffectName(effect)
                                << (forward ? "forward" : "backward") << "over"
                                << QStringLiteral("%1,%2 %3x%4")
                                       .arg(screen_rect.x())
                                       .arg(screen_rect.y())
                                       .arg(screen_rect.width())
                                       .arg(screen_rect.height())
                                << "in" << figures.size() + std::size_t(std::max(Frames, 1))
                                << "steps";
  return true;
}

// The handlers run only while the form is whole: the window of a form
// being destroyed has left it, or is a plain QWidget by now.  A failure of the playing itself is
// reported as one escaping a handler is.
void TAnimationEffect::WindowOnScreen(bool shown) {
  if (!link_ || link_->OnScreen() == shown) return;
  link_->SetOnScreen(shown);
  QWidget* form = link_->Form();
  bool played = false;
  try {
    played = (shown ? AnimateOnShow : AnimateOnHide) &&
             PlayFor(ScreenRect(form), shown, form->internalWinId());
  } catch (...) {
    ReportEventFailure(this);
    return;
  }
  if (played && QtForm(form)) DispatchEvent(shown ? OnShowEffect : OnCloseEffect, this);
}
