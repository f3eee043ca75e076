// The Qt peer of a picture box: a widget that draws its SVG document with
// Qt Svg, takes the focus and reports keys and clicks.
#pragma once

#include <QSvgRenderer>
#include <QWidget>

#include "picturebox.h"
#include "qt_peers.h"

class QtPictureBoxPeer : public QtPeer<QWidget, TPictureBoxPeer, TPictureBox>,
                         public QtDescribedPicture {
 public:
  QtPictureBoxPeer(TPictureBox* owner, TControl* parent);
  void SetPicture(const String& svg) override;
  void SetDescription(const String& text) override;
  QString Description() const { return description_; }
  QString PictureDescription() const override { return description_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QSvgRenderer renderer_;
  QString description_;
};
