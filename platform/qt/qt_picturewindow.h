// The Qt peer of a picture window: a top-level widget holding the picture,
// painted from the drawing's shapes with QPainter, and under it the slider
// row.  The window is the form's companion (ShowCompanion): placed beside
// it, and gone with it.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "drawing.h"
#include "picture_files.h"
#include "picturewindow.h"
#include "qt_peers.h"

class QPainter;
class QPushButton;
class QSlider;
class QTimer;

// Paints the drawing on any painter (the screen, an image): the window's
// face, then the shapes in order, each at its opacity; a text's index as a
// smaller run below its base line, in the application's font at the
// text's size in pixels, so that it is the same on every device.
void PaintDrawing(QPainter& painter, const TDrawing& drawing);

// The drawing's SVG document, as a file's bytes.
QByteArray DrawingSvg(const TDrawing& drawing);

// The picture: a picture a screen reader describes, and the names in it.
class QtPictureView : public QWidget, public QtDescribedPicture {
 public:
  QtPictureView(TPictureWindow* owner, QWidget* parent);

  // Keeps the drawing; repaints at once while shown, and tells a screen
  // reader of a new description.
  void SetDrawing(const TDrawing& drawing);
  const TDrawing& Drawing() const { return drawing_; }
  // The picture as it is on the screen, in device pixels.
  QImage Picture() const;
  // Asks for the menu at the picture's centre.
  void RequestMenuAtCentre();
  void Detach() { owner_ = nullptr; }

  QString PictureDescription() const override { return QStr(drawing_.description); }
  int NameCount() const override { return static_cast<int>(drawing_.names.size()); }
  QString NameText(int index) const override;
  QRect NameRect(int index) const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  TPictureWindow* owner_;
  TDrawing drawing_;
};

// The window: the picture, and the row with the slider and the button.
class QtPictureFrame : public QWidget {
 public:
  QtPictureFrame(TPictureWindow* owner, TForm* form);

  QtPictureView* View() const { return view_; }
  QSlider* Slider() const { return slider_; }
  QPushButton* Button() const { return button_; }
  TForm* Form() const { return form_; }

  void ShowRow() { row_->show(); }
  void SetTicking(bool on);
  // Nothing is reported from now on.
  void Detach();

 private:
  TPictureWindow* owner_;
  TForm* form_;
  QtPictureView* view_;
  QWidget* row_;
  QSlider* slider_;
  QPushButton* button_;
  QTimer* timer_;
  QElapsedTimer clock_;
};

// The peer: the window, which may go with its form before the peer goes.
class QtPictureWindowPeer : public TPictureWindowPeer {
 public:
  QtPictureWindowPeer(TPictureWindow* owner, TForm* form)
      : frame_(new QtPictureFrame(owner, form)) {}
  // The window may have gone with its form already.
  ~QtPictureWindowPeer() override {
    if (frame_) {
      frame_->Detach();
      delete frame_.data();
    }
  }

  QtPictureFrame* Frame() const { return frame_; }

  void SetCaption(const String& caption) override {
    if (frame_) frame_->setWindowTitle(QStr(caption));
  }
  void SetAccessibleName(const String& name) override {
    if (frame_) frame_->View()->setAccessibleName(QStr(name));
  }
  void SetPicture(const TDrawing& drawing) override {
    if (frame_) frame_->View()->SetDrawing(drawing);
  }
  void ShowAndRaise() override {
    if (frame_) ShowCompanion(frame_->Form(), frame_);
  }
  bool Visible() const override { return frame_ && frame_->isVisible(); }
  int PictureWidth() const override { return frame_ ? frame_->View()->width() : 0; }
  int PictureHeight() const override { return frame_ ? frame_->View()->height() : 0; }
  bool SaveAsksWhere() const override { return true; }
  void CopyAsPng() override {
    if (frame_) CopyPicture(frame_->View()->Picture());
  }
  void SaveAs(const String& name) override {
    if (!frame_) return;
    // The picture as it is when the dialog opens, whatever changes while
    // it is up.
    const QImage image = frame_->View()->Picture();
    const QByteArray svg = DrawingSvg(frame_->View()->Drawing());
    SavePicture(
        frame_, QStr(name),
        {PngFormat(image),
         {QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral("svg"), [svg] { return svg; }}});
  }
  // Each format through the dialog, offering only it.
  void SavePng(const String& name) override {
    if (frame_) SavePicture(frame_, QStr(name), {PngFormat(frame_->View()->Picture())});
  }
  void SaveSvg(const String& name) override {
    if (!frame_) return;
    const QByteArray svg = DrawingSvg(frame_->View()->Drawing());
    SavePicture(
        frame_, QStr(name),
        {{QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral("svg"), [svg] { return svg; }}});
  }
  void ShowSliderRow(const String& slider_name, int min, int max, int step, int page) override {
    if (!frame_) return;
    QSlider* slider = frame_->Slider();
    const QSignalBlocker quiet(slider);
    slider->setRange(min, max);
    slider->setSingleStep(step);
    slider->setPageStep(page);
    slider->setAccessibleName(QStr(slider_name));
    frame_->ShowRow();
  }
  void SetSliderValue(int value, const String&) override {
    if (!frame_) return;
    const QSignalBlocker quiet(frame_->Slider());
    frame_->Slider()->setValue(value);
  }
  void SetButtonCaption(const String& caption) override {
    if (frame_) frame_->Button()->setText(QStr(caption));
  }
  void SetTicking(bool on) override {
    if (frame_) frame_->SetTicking(on);
  }

 private:
  QPointer<QtPictureFrame> frame_;
};
