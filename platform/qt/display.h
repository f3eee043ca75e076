// Which window system the toolkit starts on.
#pragma once

#include <QByteArray>
#include <QString>

// Decides, before the toolkit starts, where its windows go, and puts the
// answer into QT_QPA_PLATFORM.  Where the user asked for a platform or a
// list of them (on the command line, `asked`, or in QT_QPA_PLATFORM), the
// list is taken from its first entry whose display answers, or that cannot
// be checked before the toolkit starts (offscreen, eglfs, ...); a name that
// no plugin of the toolkit has is passed over like a display that does not
// answer.  Where
// nothing is asked for, Wayland is asked for where its display answers,
// with X11 to fall back on, and X11 alone elsewhere, so that a Wayland
// display left behind by a session that has ended is passed over quietly.
// Returns what is missing, as one sentence, when no display the toolkit
// would use answers; empty when one does.
QString ChooseWindowSystem(const QByteArray& asked = {});
