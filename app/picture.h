// A picture's menu items on the desktop; the picture itself copied or
// saved: picture_files.h.
#pragma once

#include <functional>

#include "app_texts.h"
#include "picture_files.h"

class QMenu;

// The items a picture's menu starts with, "Копировать изображение" and
// "Сохранить изображение…", running copy and save; greyed out where
// there is no picture to take.
void AddPictureItems(QMenu* menu, std::function<void()> copy, std::function<void()> save,
                     bool enabled = true);
