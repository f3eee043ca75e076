// TAnimationEffect: an outline animation on the screen when its owner form
// is shown and, reversed, when it is hidden.  For now the component keeps
// its settings and plays nothing.
#pragma once

#include "forms.h"

enum TEffectType { etRandom, etSpin, etVortex, etScatterGather, etSpike, etFireworks };

class TAnimationEffect : public TObject {
 public:
  explicit TAnimationEffect(TForm* owner) : owner_(owner) {}

  bool AnimateOnShow = false;
  bool AnimateOnHide = false;
  TEffectType EffectType = etRandom;
  int Steps = 50;
  int Frames = 6;
  int Delay = 500;
  int FireworkBlasts = 10;
  TNotifyEvent OnShowEffect;
  TNotifyEvent OnCloseEffect;

  TForm* Owner() const { return owner_; }

 private:
  TForm* owner_;
};
