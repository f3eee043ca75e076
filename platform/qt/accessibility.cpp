/*
 * Gives Qt the objects through which a screen reader sees the layer's own widgets. Once
 * InstallControlAccessibility has run, Qt asks DescribeControl about a widget, and the widget's
 * dynamic type decides which interface it gets. Pictures offer a description and their named texts
 * as children. Edit boxes share TextBoxAccessible, which checks the offsets coming from outside
 * and leaves the work on the widget to a few virtual functions. Texts, values and selections are
 * read from the widget at each query; only the ids of a picture's names are kept.
 */
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "qt_glpanel.h"
#include "qt_peers.h"
#include "qt_picturebox.h"
#include "qt_picturewindow.h"

namespace {

// A widget with no parts a screen reader should visit on their own.
class WholeWidget : public QAccessibleWidget {
 public:
  WholeWidget(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
  // These three must agree, or a client walking the tree would meet the inner widgets that
  // QAccessibleWidget finds by itself, such as the viewport of a memo.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// A text inside a picture that is named on its own, at its place there.
class NameAccessible : public QAccessibleInterface {
 public:
  NameAccessible(QWidget* widget, QtDescribedPicture* picture, int index)
      : widget_(widget), picture_(picture), index_(index) {}
  // Qt's cache holds this interface on its own account, so it can be asked after the widget is
  // gone; the QPointer then reads null.
  bool isValid() const override { return !widget_.isNull(); }
  // There is no QObject behind a text in a picture, so Qt cannot look this interface up by object;
  // PictureAccessible registers it and finds it again by id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !widget_) return {};
    // Read by index at each query, so the same interface names the new text when the picture
    // changes.
    return picture_->NameText(index_);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return widget_ ? picture_->NameRect(index_) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }

 private:
  QPointer<QWidget> widget_;
  // The same object as widget_, seen as another type. It is a plain pointer, so widget_ must be
  // tested before each use.
  QtDescribedPicture* picture_;
  int index_;
};

// A picture (the view, a picture box, a picture window's picture): its
// description says what it shows now, and the texts in it that are named
// on their own are its children.
class PictureAccessible : public QAccessibleWidget {
 public:
  PictureAccessible(QWidget* widget, QtDescribedPicture* picture)
      : QAccessibleWidget(widget, QAccessible::Graphic), picture_(picture) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) {
      const QString described = picture_->PictureDescription();
      // Null and empty differ here: a null description falls back to the one set on the widget, an
      // empty one is passed on as it is.
      if (!described.isNull()) return described;
    }
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return picture_->NameCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Names are made only as far as needed: the first call with index 2 registers 0, 1 and 2, and
    // a later call with index 1 makes none.
    return QAccessible::accessibleInterface(Names(index + 1)[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The list never shrinks, so it can be longer than the picture's present count. The loop stops
    // at childCount(), and an interface past it gives -1.
    const std::vector<QAccessible::Id>& ids = Names(childCount());
    for (int i = 0; i < childCount(); ++i)
      if (QAccessible::accessibleInterface(ids[static_cast<std::size_t>(i)]) == child) return i;
    return -1;
  }

 private:
  // The names' interfaces, at least `count` of them, made once for the
  // picture and kept by Qt's cache.
  const std::vector<QAccessible::Id>& Names(int count) const {
    while (static_cast<int>(names_.size()) < count) {
      // An entry's place in names_ is the index its interface was made with, so entries may only
      // be appended. names_ stores ids, and the interface is looked up from the id when needed.
      names_.push_back(QAccessible::registerAccessibleInterface(
          new NameAccessible(widget(), picture_, static_cast<int>(names_.size()))));
    }
    return names_;
  }
  QtDescribedPicture* picture_;
  mutable std::vector<QAccessible::Id> names_;
};

// The text interfaces of an editable box, over the few operations that
// differ between a one-line and a multi-line box.
class TextBoxAccessible : public WholeWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  TextBoxAccessible(QWidget* w, QAccessible::Role role) : WholeWidget(w, role) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // The cast is needed: each base class lies at its own address within the object, and Qt turns
    // the void pointer straight back into the type it asked for.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return WholeWidget::interface_cast(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = WholeWidget::state();
    s.editable = !ReadOnly();
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return All();
    return WholeWidget::text(t);
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // A box has at most one selection, number 0; any other index reads as the empty range 0 to 0.
    if (index != 0) return;
    const auto [s, e] = Selected();
    if (s < e) {
      *start = s;
      *end = e;
    }
  }
  int selectionCount() const override {
    const auto [s, e] = Selected();
    return s < e ? 1 : 0;
  }
  // With room for one selection only, adding one replaces the one there is.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    // Selecting from the cursor to the cursor drops the selection and leaves the cursor where it
    // is.
    if (index == 0) Select(cursorPosition(), cursorPosition());
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) Select(Clamp(start), Clamp(end));
  }
  int cursorPosition() const override { return Cursor(); }
  void setCursorPosition(int position) override { Select(Clamp(position), Clamp(position)); }
  QString text(int start, int end) const override {
    const int s = Clamp(start);
    // A negative end means the end of the text. For "hello", (1, -1) gives "ello", (3, 99) gives
    // "lo", and (4, 2) gives an empty string.
    const int e = Clamp(end < 0 ? characterCount() : end);
    return s < e ? All().mid(s, e - s) : QString();
  }
  int characterCount() const override { return static_cast<int>(All().size()); }
  QRect characterRect(int offset) const override {
    const QRect local = CharacterBox(Clamp(offset));
    // CharacterBox answers in the widget's coordinates, while accessibility clients work in those
    // of the screen; offsetAtPoint makes the opposite conversion.
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = widget()->mapFromGlobal(point);
    if (!widget()->rect().contains(local)) return -1;
    return OffsetAt(local);
  }
  void scrollToSubstring(int start, int end) override { Select(Clamp(start), Clamp(end)); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = Clamp(offset);
    return QString();
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Inserting and deleting come through here too, as an empty range and an empty text, so this is
  // the one place that refuses to edit a read-only box. An end before the start becomes an empty
  // range: (4, 2) on five characters inserts at 4.
  void replaceText(int start, int end, const QString& text) override {
    if (ReadOnly()) return;
    const int s = Clamp(start);
    const int e = std::max(s, Clamp(end));
    Replace(s, e, text);
  }

 protected:
  // Offsets reach the functions below already clamped, or as the box itself reported them, and
  // Replace gets start <= end, so the subclasses do not check again.
  virtual QString All() const = 0;
  virtual bool ReadOnly() const = 0;
  virtual int Cursor() const = 0;
  // The selection as [start, end); start == end when there is none.
  virtual std::pair<int, int> Selected() const = 0;
  // Selects [start, end) with the cursor at end, or places the cursor.
  virtual void Select(int start, int end) = 0;
  virtual QRect CharacterBox(int offset) const = 0;
  virtual int OffsetAt(const QPoint& local) const = 0;
  // Replaces [start, end) as typing over a selection would.
  virtual void Replace(int start, int end, const QString& text) = 0;

  // The upper bound is the count itself, not the last character, since the cursor may stand after
  // the last one.
  int Clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// The operations for a QLineEdit, whose cursor positions are indexes into its text.
class LineBoxAccessible : public TextBoxAccessible {
 public:
  LineBoxAccessible(QLineEdit* box, QAccessible::Role role)
      : TextBoxAccessible(box, role), box_(box) {}

 protected:
  QString All() const override { return box_->text(); }
  bool ReadOnly() const override { return box_->isReadOnly(); }
  int Cursor() const override { return box_->cursorPosition(); }
  std::pair<int, int> Selected() const override {
    // Without a selection QLineEdit gives -1 for its start; an empty range at 0 stands for that
    // instead.
    if (!box_->hasSelectedText()) return {0, 0};
    return {box_->selectionStart(), box_->selectionEnd()};
  }
  void Select(int start, int end) override {
    if (start == end)
      box_->setCursorPosition(end);
    else
      box_->setSelection(start, end - start);
  }
  QRect CharacterBox(int offset) const override {
    QStyleOptionFrame option;
    option.initFrom(box_);
    QRect area = box_->style()->subElementRect(QStyle::SE_LineEditContents, &option, box_);
    area = area.marginsRemoved(box_->textMargins());
    const QFontMetrics metrics(box_->font());
    const QString all = All();
    // The x is the left edge of the contents plus the width of the text before the offset: with
    // the edge at 4 and characters 10 wide, offset 2 gives 24.
    const int x = area.x() + metrics.horizontalAdvance(all.left(offset));
    // At offset size() there is no character to measure; a width of 1 keeps the rectangle from
    // being empty.
    const int w = offset < all.size() ? metrics.horizontalAdvance(all.at(offset)) : 1;
    const int y = area.y() + (area.height() - metrics.height()) / 2;
    return QRect(x, y, w, metrics.height());
  }
  int OffsetAt(const QPoint& local) const override { return box_->cursorPositionAt(local); }
  void Replace(int start, int end, const QString& text) override {
    // insert() replaces what is selected and applies the box's validator, as for typed text, so a
    // text the validator rejects does not go in.
    box_->setSelection(start, end - start);
    box_->insert(text);
  }

  QLineEdit* box_;
};

// A spin edit: a spin button whose value is its number, within its range.
class SpinEditAccessible : public LineBoxAccessible, public QAccessibleValueInterface {
 public:
  explicit SpinEditAccessible(QtSpinEditPeer* spin)
      : LineBoxAccessible(spin, QAccessible::SpinBox), spin_(spin) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // Only the value interface is added here; the text interfaces come from the base class, so a
    // spin edit answers both as a number and as a text.
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return LineBoxAccessible::interface_cast(t);
  }

  // Reading the value changes nothing: a text that is no number reads as
  // the value the spin edit would give it.
  QVariant currentValue() const override { return Spin() ? Spin()->ShownValue() : 0; }
  void setCurrentValue(const QVariant& value) override {
    // A variant that does not convert to a number arrives as 0.
    if (Spin()) Spin()->SetValue(value.toInt());
  }
  QVariant maximumValue() const override { return Spin() ? Spin()->MaxValue() : 0; }
  QVariant minimumValue() const override { return Spin() ? Spin()->MinValue() : 0; }
  QVariant minimumStepSize() const override { return Spin() ? Spin()->Increment() : 0; }

 private:
  // The owner can be null for the callers: each tests it, then answers 0 or changes nothing.
  TCSpinEdit* Spin() const { return spin_->Owner(); }
  QtSpinEditPeer* spin_;
};

// The operations for a QPlainTextEdit. Offsets into All() and QTextCursor positions agree because
// a paragraph break counts as one in both: in "ab\ncd" the c is at 3 either way.
class MemoAccessible : public TextBoxAccessible {
 public:
  explicit MemoAccessible(QPlainTextEdit* memo)
      : TextBoxAccessible(memo, QAccessible::EditableText), memo_(memo) {}

  QAccessible::State state() const override {
    QAccessible::State s = TextBoxAccessible::state();
    s.multiLine = true;
    return s;
  }

 protected:
  QString All() const override { return memo_->toPlainText(); }
  bool ReadOnly() const override { return memo_->isReadOnly(); }
  int Cursor() const override { return memo_->textCursor().position(); }
  std::pair<int, int> Selected() const override {
    const QTextCursor c = memo_->textCursor();
    // Without a selection both ends are the cursor's position, which is the empty range the base
    // class expects.
    return {c.selectionStart(), c.selectionEnd()};
  }
  void Select(int start, int end) override {
    QTextCursor c = memo_->textCursor();
    // The first call moves anchor and cursor together, the second only the cursor, so equal
    // offsets just place it. textCursor() returned a copy, so nothing shows until setTextCursor.
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    memo_->setTextCursor(c);
    memo_->ensureCursorVisible();
  }
  QRect CharacterBox(int offset) const override {
    QTextCursor c(memo_->document());
    c.setPosition(offset);
    const QRect caret = memo_->cursorRect(c);
    const QString all = All();
    const int w =
        offset < all.size() ? QFontMetrics(memo_->font()).horizontalAdvance(all.at(offset)) : 1;
    const QRect box(caret.x(), caret.y(), std::max(1, w), caret.height());
    // cursorRect counts from the viewport, but characterRect maps from the memo, so the viewport's
    // offset within it is added. OffsetAt converts the other way.
    return box.translated(memo_->viewport()->pos());
  }
  int OffsetAt(const QPoint& local) const override {
    return memo_->cursorForPosition(memo_->viewport()->mapFrom(memo_, local)).position();
  }
  void Replace(int start, int end, const QString& text) override {
    // This cursor is separate from the memo's own, so the range is replaced without being selected
    // on the screen first.
    QTextCursor c(memo_->document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.insertText(text);
  }

 private:
  QPlainTextEdit* memo_;
};

// Qt takes over the interface returned and keeps it for the object. Null means that this factory
// has no answer, and Qt goes on to its other ways of describing the object, which is how ordinary
// widgets keep Qt's description.
QAccessibleInterface* DescribeControl(const QString&, QObject* object) {
  // Objects that are not widgets end here, which is what makes the static casts to QWidget below
  // valid.
  if (!object || !object->isWidgetType()) return nullptr;
  if (auto* spin = dynamic_cast<QtSpinEditPeer*>(object)) return new SpinEditAccessible(spin);
  if (auto* memo = dynamic_cast<QtMemoPeer*>(object)) return new MemoAccessible(memo);
  if (auto* picture = dynamic_cast<QtDescribedPicture*>(object))
    return new PictureAccessible(static_cast<QWidget*>(object), picture);
  if (auto* panel = dynamic_cast<QtPanelPeer*>(object))
    return new QAccessibleWidget(panel, QAccessible::Pane);
  // A form: a top-level window of the layer.
  auto* widget = static_cast<QWidget*>(object);
  // A form or picture frame placed inside another widget is not a window, and is left to Qt.
  if (widget->isWindow() &&
      (dynamic_cast<QtFormPeer*>(widget) || dynamic_cast<QtPictureFrame*>(widget)))
    return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallControlAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Qt keeps the interface it once made for a widget, so this must run before the first query
  // about a widget for the factory to be asked about it.
  QAccessible::installFactory(DescribeControl);
}
