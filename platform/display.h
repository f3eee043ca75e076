// Which window system the toolkit starts on.
#pragma once

#include <QByteArray>
#include <QString>

// Decides, before the toolkit starts, where its windows go.  A platform the
// user asked for (on the command line, `asked`, or in QT_QPA_PLATFORM)
// stands.  Otherwise Wayland is asked for
// where its display answers, with X11 to fall back on, and X11 alone
// elsewhere, so that a Wayland display left behind by a session that has
// ended is passed over quietly.  Returns what is missing, as one sentence,
// when no display the toolkit would use answers; empty when one does.
QString ChooseWindowSystem(const QByteArray& asked = {});
