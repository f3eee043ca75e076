// A window's picture for other programs on the desktop: on the clipboard,
// or in a file chosen with the save dialog.  Also what peers.h offers for a
// frame.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Puts the image on the clipboard (on Wayland, the seat's).
void CopyPicture(const QImage& image);

// One kind of file a picture can be saved as.
struct PictureFormat {
  QString filter;  // the save dialog's filter, "Изображение PNG (*.png)"
  QString suffix;  // "png"
  std::function<QByteArray()> encode;  // the whole file
};

// The picture as a PNG file's bytes.
QByteArray PngBytes(const QImage& image);
// The image as a PNG file, as the save dialog offers it.
PictureFormat PngFormat(const QImage& image);

// Asks with the save dialog where to save the picture, in one of the
// formats (the first is offered first), and writes it there.  A file that
// cannot be written shows the standard error box with the reason and the
// path.  True when a file was written.
bool SavePicture(QWidget* parent, const QString& base_name,
                 const std::vector<PictureFormat>& formats);

// Writes the bytes as the whole file at `path`: into a temporary file in
// the same folder, renamed over the path once it is complete, so that a
// failure leaves no partial file behind and the old file, if any, intact.
// Empty on success, else the reason.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// The text of the error box for a file that could not be written.
QString SaveFailedText(const QString& path, const QString& reason);
