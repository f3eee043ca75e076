// Names and keys that the view's hand, the épure's window and the wiring
// share.
#pragma once

// The épure's window title, and the name of the view menu's item that
// opens it.
inline constexpr char kEpureTitle[] = "Эпюр точки A";
// The key that opens it from the main window.
inline constexpr char kEpureKey[] = "F3";

// The keys that open a picture's menu from the keyboard, at the picture's
// centre: those of a context menu.
inline constexpr const char* kContextMenuKeys[] = {"Shift+F10", "Menu"};

// The items a picture's menu starts with.
inline constexpr char kCopyPictureItem[] = "Копировать изображение";
inline constexpr char kSavePictureItem[] = "Сохранить изображение…";

// The épure window's slider that brings the planes of projection together.
inline constexpr char kFoldSliderName[] = "Совмещение плоскостей";

// The self-check's window title, the view menu's item that opens it, and
// its key.
inline constexpr char kSelfCheckTitle[] = "Проверь себя";
inline constexpr char kSelfCheckItem[] = "Проверь себя…";
inline constexpr char kSelfCheckKey[] = "F4";
