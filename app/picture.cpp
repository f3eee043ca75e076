/*
 * Appends the copy and save actions to a menu, which owns them; the menu is also the connections'
 * context, so neither callback runs once it is destroyed.
 */
#include "picture.h"

#include <QAction>
#include <QMenu>

void AddPictureItems(QMenu* menu, std::function<void()> copy, std::function<void()> save,
                     bool enabled) {
  QAction* copy_item = menu->addAction(QString::fromUtf8(kCopyPictureItem));
  QObject::connect(copy_item, &QAction::triggered, menu, [copy = std::move(copy)] { copy(); });
  copy_item->setEnabled(enabled);
  QAction* save_item = menu->addAction(QString::fromUtf8(kSavePictureItem));
  QObject::connect(save_item, &QAction::triggered, menu, [save = std::move(save)] { save(); });
  save_item->setEnabled(enabled);
}
