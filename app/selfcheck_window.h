// The self-check's window, "Проверь себя": a variant, its ten tasks one by
// one, the checks and the score.  Written against the layer only, the same
// for the desktop and the page; the series itself is selfcheck.h's.
#pragma once

#include <memory>

#include "cspin.h"
#include "forms.h"
#include "picturebox.h"
#include "selfcheck.h"
#include "stdctrls.h"

class TSelfCheckForm : public TForm {
 public:
  explicit TSelfCheckForm(TControl* owner);
  ~TSelfCheckForm() override;

  // The picture's size in layout pixels: the tasks' sheet.
  static constexpr int kPictureWidth = selfcheck::kSheetWidth;
  static constexpr int kPictureHeight = selfcheck::kSheetHeight;

  TCSpinEdit* VariantEdit;
  TBitBtn* StartButton;
  TLabel* VersionLabel;
  TLabel* HeadingLabel;
  TPictureBox* Picture;
  TLabel* AnswerLabels[3];
  TEdit* AnswerEdits[3];  // X, Y, Z
  TBitBtn* ActionButton;  // "Проверить", then "Дальше"
  TLabel* FeedbackLabel;
  TLabel* ScoreLabel;
  TBitBtn* CopyButton;
  TEdit* ResultEdit;  // the result line, to copy by hand

  const selfcheck::Series* Series() const { return series_.get(); }

  // The handlers.
  void StartClick(TObject* sender);
  void ActionClick(TObject* sender);
  void CopyClick(TObject* sender);

 private:
  // Shows the current task as the series stands.
  void ShowTask();
  // The focus to where the task is answered: the X box, or the picture.
  void FocusAnswer();
  void Draw();
  bool PictureKey(const String& key);
  void PictureClick(double x, double y);

  std::unique_ptr<selfcheck::Series> series_;
};

// Opens the self-check window, or, when it is open, raises it.  It goes
// with the application, after the main window (or when freed).
void ShowSelfCheckWindow();
// The window, once opened; null before.
TSelfCheckForm* TheSelfCheckForm();
