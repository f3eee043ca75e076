// Compiled with no toolkit's include paths (tests/CMakeLists.txt): every
// header the page's build shares with the desktop's, and that the page's
// side of the layer is written against.
#include "control.h"
#include "courselink.h"
#include "cspin.h"
#include "dispatch.h"
#include "drawing.h"
#include "forms.h"
#include "menus.h"
#include "openglpanel.h"
#include "peers.h"
#include "picturebox.h"
#include "picturewindow.h"
#include "stdctrls.h"
#include "sysutils.h"
#include "types.h"
// The program's own, written against them.
#include "app_texts.h"
#include "epure_companion.h"
#include "main_window.h"
#include "selfcheck.h"
#include "selfcheck_window.h"
#include "view_hand.h"

#if defined(QT_VERSION) || defined(QT_CORE_LIB) || defined(QOBJECT_H)
#error "a Qt header reached the neutral headers"
#endif
