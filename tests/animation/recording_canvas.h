// A canvas that writes down what a playing draws, in place of the screen;
// it can pass everything on to another canvas as well.
#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "animation_figures.h"

// For the messages of the tests.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// One step of a playing: what it erased, what it drew, how long it waited.
struct RecordedStep {
  std::vector<TFigure> erased;
  std::vector<TFigure> drawn;
  std::chrono::microseconds pause{-1};
};

struct Recording {
  TEffectPlaying playing;
  std::vector<RecordedStep> steps;
  bool ended = false;
};

// Outlives the canvas, which the component owns.
struct RecordingLog {
  std::vector<Recording> recordings;
  bool canvas_destroyed = false;
};

class RecordingCanvas : public TEffectCanvas {
 public:
  explicit RecordingCanvas(std::shared_ptr<RecordingLog> log,
                           std::unique_ptr<TEffectCanvas> next = nullptr)
      : log_(std::move(log)), next_(std::move(next)) {}
  ~RecordingCanvas() override { log_->canvas_destroyed = true; }

  // Whether Begin succeeds (when there is no canvas to pass on to).
  bool can_draw = true;
  // Run once Begin has succeeded, and after each step.
  std::function<void(const TEffectPlaying&)> after_begin;
  std::function<void(int step)> after_step;

  bool Begin(const TEffectPlaying& playing) override {
    if (next_ ? !next_->Begin(playing) : !can_draw) return false;
    log_->recordings.push_back(Recording{playing, {}, false});
    step_ = RecordedStep{};
    if (after_begin) after_begin(playing);
    return true;
  }
  void Draw(const TFigure& figure) override {
    step_.drawn.push_back(figure);
    if (next_) next_->Draw(figure);
  }
  void Erase(const TFigure& figure) override {
    step_.erased.push_back(figure);
    if (next_) next_->Erase(figure);
  }
  void EndStep(std::chrono::microseconds pause) override {
    if (next_) next_->EndStep(pause);
    step_.pause = pause;
    auto& steps = log_->recordings.back().steps;
    steps.push_back(std::move(step_));
    step_ = RecordedStep{};
    if (after_step) after_step(int(steps.size()) - 1);
  }
  void End() override {
    if (next_) next_->End();
    log_->recordings.back().ended = true;
  }

 private:
  std::shared_ptr<RecordingLog> log_;
  std::unique_ptr<TEffectCanvas> next_;
  RecordedStep step_;
};

// The figures a recording drew, in the order it drew them.
inline std::vector<TFigure> DrawnFigures(const Recording& r) {
  std::vector<TFigure> out;
  for (const RecordedStep& s : r.steps)
    for (const TFigure& f : s.drawn) out.push_back(f);
  return out;
}
