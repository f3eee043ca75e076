#include "display.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QList>
#include <QPluginLoader>
#include <QStringList>
#include <cstring>
#include <string>

#include "wayland.h"
#include "x11.h"

namespace {
QString XDisplayMissing(const QByteArray& display) {
  return QStringLiteral("Cannot open the X display \"%1\"").arg(QString::fromLocal8Bit(display));
}

// The Wayland display the toolkit connects to when told to use Wayland:
// the one WAYLAND_DISPLAY names, else the client library's default.
QByteArray WaylandDisplayName() {
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  return name.isEmpty() ? QByteArrayLiteral("wayland-0") : name;
}

// The family of a platform plugin the toolkit is asked for ("xcb",
// "wayland-egl:option", ...): the displays whose answer can be checked
// before it starts.
enum class Family { X11, Wayland, Other, Unknown };

QByteArray PlatformName(const QByteArray& entry) {
  const qsizetype options = entry.indexOf(':');
  return (options < 0 ? entry : entry.first(options)).trimmed();
}

// The platform names the toolkit can load, as its plugins' metadata gives
// them, from the folders it looks in.  Read without loading a plugin.
QStringList LoadablePlatforms() {
  QStringList folders;
  for (const QByteArray& dir : qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH").split(':'))
    if (!dir.isEmpty()) folders << QString::fromLocal8Bit(dir);
  for (const QByteArray& dir : qgetenv("QT_PLUGIN_PATH").split(':'))
    if (!dir.isEmpty()) folders << QString::fromLocal8Bit(dir) + QStringLiteral("/platforms");
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  QStringList names;
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
      const QJsonObject meta =
          QPluginLoader(dir.filePath(file)).metaData().value(QLatin1String("MetaData")).toObject();
      for (const QJsonValue& key : meta.value(QLatin1String("Keys")).toArray()) {
        const QString name = key.toString().toLower();
        if (!name.isEmpty() && !names.contains(name)) names << name;
      }
    }
  }
  names.sort();
  return names;
}

Family FamilyOf(const QByteArray& entry) {
  const QByteArray name = PlatformName(entry).toLower();
  if (name == "xcb") return Family::X11;
  if (name.startsWith("wayland")) return Family::Wayland;
  if (!LoadablePlatforms().contains(QString::fromLocal8Bit(name))) return Family::Unknown;
  return Family::Other;
}

// What is missing for the entry of that family, as the object of "Cannot
// open".
QString MissingFor(Family family, const QByteArray& entry) {
  if (family == Family::Unknown) {
    const QStringList names = LoadablePlatforms();
    return QStringLiteral("the platform \"%1\" (no plugin has that name; %2)")
        .arg(QString::fromLocal8Bit(PlatformName(entry)),
             names.isEmpty() ? QStringLiteral("none was found")
                             : QStringLiteral("there are ") + names.join(QStringLiteral(", ")));
  }
  if (family == Family::X11) {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return QStringLiteral("an X display (DISPLAY is not set)");
    return QStringLiteral("the X display \"%1\"").arg(QString::fromLocal8Bit(display));
  }
  QString text = QStringLiteral("the Wayland display \"%1\"")
                     .arg(QString::fromLocal8Bit(WaylandDisplayName()));
  if (qgetenv("WAYLAND_DISPLAY").isEmpty())
    text += QStringLiteral(" (WAYLAND_DISPLAY is not set)");
  else if (!WaylandDisplayName().startsWith('/') && qgetenv("XDG_RUNTIME_DIR").isEmpty())
    text += QStringLiteral(" (XDG_RUNTIME_DIR is not set)");
  return text;
}

// A platform or a list of them ("wayland;xcb"): the list from its first
// entry that can be used on, into QT_QPA_PLATFORM.  An entry whose display
// does not answer is passed over, as the toolkit would pass over it, but
// without the toolkit's messages, and so is a name no plugin of the
// toolkit has; an entry whose display cannot be checked here (offscreen,
// eglfs, ...) is left to the toolkit, with what follows it.  A Wayland entry is checked on the
// display `wayland`.  Returns what is missing when no entry is left.
QString ChooseFromList(const QByteArray& asked, const QByteArray& wayland) {
  const QList<QByteArray> entries = asked.split(';');
  QStringList missing;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QByteArray& entry = entries[i];
    if (entry.trimmed().isEmpty()) continue;
    const Family family = FamilyOf(entry);
    const bool answers = family == Family::Other ||
                         (family == Family::X11 && X11DisplayAnswers()) ||
                         (family == Family::Wayland && WaylandDisplayAnswers(wayland));
    if (answers) {
      qputenv("QT_QPA_PLATFORM", entries.mid(i).join(';'));
      return {};
    }
    const QString what = MissingFor(family, entry);
    if (!missing.contains(what)) missing << what;
  }
  return QStringLiteral("Cannot open ") + missing.join(QStringLiteral(" or "));
}
}  // namespace

QString ChooseWindowSystem(const QByteArray& on_command_line) {
  const QByteArray asked = on_command_line.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : on_command_line;
  // A list of nothing but separators names no platform.
  if (!QByteArray(asked).replace(';', "").trimmed().isEmpty())
    return ChooseFromList(asked, WaylandDisplayName());
  // Nothing asked for: the same choice from Wayland and X11, where Wayland
  // is only the display WAYLAND_DISPLAY names, never the default one.
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (ChooseFromList("wayland;xcb", wayland).isEmpty()) return {};
  const QString wayland_name = QString::fromLocal8Bit(wayland);
  if (wayland.isEmpty() && display.isEmpty())
    return QStringLiteral("Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (wayland.isEmpty()) return XDisplayMissing(display);
  if (display.isEmpty())
    return QStringLiteral("Cannot open the Wayland display \"%1\", and DISPLAY is not set")
        .arg(wayland_name);
  return QStringLiteral("Cannot open the Wayland display \"%1\" or the X display \"%2\"")
      .arg(wayland_name, QString::fromLocal8Bit(display));
}
