/*
 * Puts a picture on the clipboard or into a file the user picks. In a save, SavePicture gets a
 * path from the dialog, takes the format from the path's suffix or the chosen filter, has that
 * format encode the bytes and passes them to WriteWholeFile. Failures travel as text, where empty
 * means success, until SavePicture shows them. The frame functions convert to QImage and take the
 * same routes.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

#include "dispatch.h"
#include "forms.h"
#include "peers.h"
#include "qt_access.h"

void CopyPicture(const QImage& image) {
  // A null image leaves what is already on the clipboard in place.
  if (image.isNull()) return;
  QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Empty bytes mean failure, and SavePicture reports them without touching the file.
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

PictureFormat PngFormat(const QImage& image) {
  // The lambda holds its own QImage, so the format outlives the caller's image, and encoding waits
  // until this format is chosen.
  return {QStringLiteral("Изображение PNG (*.png)"), QStringLiteral("png"),
          [image] { return PngBytes(image); }};
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  // Buffered data may fail to reach the disk only here, so a full count from write does not yet
  // mean success.
  if (!file.commit()) return file.errorString();
  return {};
}

QString SaveFailedText(const QString& path, const QString& reason) {
  return QStringLiteral("Не удалось сохранить изображение в файл «%1»: %2")
      .arg(QDir::toNativeSeparators(path), reason);
}

namespace {
// Where the dialog opens: the pictures folder, or the home folder.
QString StartFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return QDir::homePath();
}
}  // namespace

bool SavePicture(QWidget* parent, const QString& base_name,
                 const std::vector<PictureFormat>& formats) {
  if (formats.empty()) return false;
  QStringList filters;
  for (const PictureFormat& f : formats) filters << f.filter;

  QFileDialog dialog(parent, QStringLiteral("Сохранить изображение"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(formats.front().suffix);
  dialog.setDirectory(StartFolder());
  dialog.selectFile(base_name + QLatin1Char('.') + formats.front().suffix);
  // The suffix added to a name typed without one follows the filter; filters and formats share
  // their indexes.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    const qsizetype i = filters.indexOf(filter);
    if (i >= 0) dialog.setDefaultSuffix(formats[static_cast<size_t>(i)].suffix);
  });
  {
    // The scope ends with the dialog, before encoding and any error box.
    TModalScope modal;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  }
  const QString path = dialog.selectedFiles().front();

  // The format the name asks for, else the one of the filter chosen.
  const PictureFormat* format = nullptr;
  // Only the last suffix counts, lowercased: "view.1.PNG" gives "png", so each format's suffix
  // must be lower case to match.
  const QString suffix = QFileInfo(path).suffix().toLower();
  for (const PictureFormat& f : formats)
    if (f.suffix == suffix) format = &f;
  if (!format) {
    const qsizetype i = filters.indexOf(dialog.selectedNameFilter());
    format = &formats[i >= 0 ? static_cast<size_t>(i) : 0];
  }

  const QByteArray bytes = format->encode();
  const QString reason =
      bytes.isEmpty() ? QStringLiteral("изображение не получено") : WriteWholeFile(path, bytes);
  if (reason.isEmpty()) return true;
  if (Application) Application->ShowException(StdStr(SaveFailedText(path, reason)));
  return false;
}

void CopyFrameToClipboard(const TRgbaFrame& frame) { CopyPicture(ToQImage(frame)); }

bool CopyTextToClipboard(const String& text) {
  QGuiApplication::clipboard()->setText(QStr(text), QClipboard::Clipboard);
  return true;
}

bool SaveFrameAsPng(TForm* form, const String& base_name, const TRgbaFrame& frame) {
  return SavePicture(QtWidget(form), QStr(base_name), {PngFormat(ToQImage(frame))});
}
