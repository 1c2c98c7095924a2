/*
 * Applies the lines of a language section to a Qt window. Each line's dotted path names a
 * component of the window and a property in the class library's terms, and its value is turned
 * into the matching Qt setter call. ApplyLanguageLine resolves the path, SetProperty and
 * SetFontProperty map property names to setters, and only a fixed set of text properties is
 * reached through Qt's property system. TranslateForm sets the window font and then applies every
 * line of the section named after the window's class. InstallFormTranslation translates each
 * qualifying window when it is first polished, and every qualifying widget again when the
 * catalogue asks.
 */
#include "app/qt/TranslateForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QWidget>

namespace {

// Compares case-insensitively, matching the class library's names.
bool Is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QObject* FindComponent(QWidget* form, const QString& name) {
  // The exact search runs first and covers all descendants; the fallback returns the first
  // case-insensitive match in findChildren order.
  if (QObject* exact = form->findChild<QObject*>(name)) return exact;
  // component names in the files follow the class library, which ignores case
  for (QObject* child : form->findChildren<QObject*>())
    if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
  return nullptr;
}

// A label without a buddy shows "&" as it stands, where the class library underlines the next
// character; drop the marker so the caption reads as intended ("&&" stays one "&").
QString WithoutMnemonic(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Each "&" is skipped and the next character kept: "&Save" gives "Save" and "A && B" gives "A
    // & B"; a trailing "&" is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QStringList Lines(const QString& value) {
  QString text = value;
  // Only one trailing newline is dropped, so "a\nb\n" gives two items rather than a third empty
  // one; an empty value gives one empty item.
  if (text.endsWith('\n')) text.chop(1);
  return text.split('\n');
}

// A page of a tab widget carries its caption in the tab bar, as a sheet of a page control does.
bool SetPageCaption(QWidget* page, const QString& text) {
  QWidget* stack = page->parentWidget();
  if (!stack) return false;
  // A tab page's parent is the QTabWidget's internal stack, so the tab widget is the page's
  // grandparent.
  if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
    const int index = tabs->indexOf(page);
    if (index < 0) return false;
    tabs->setTabText(index, text);
    return true;
  }
  // Tool box pages may sit deeper, so the first QToolBox ancestor is used; a page it does not list
  // yields false.
  for (QWidget* w = stack; w; w = w->parentWidget()) {
    if (auto* box = qobject_cast<QToolBox*>(w)) {
      const int index = box->indexOf(page);
      if (index < 0) return false;
      box->setItemText(index, text);
      return true;
    }
  }
  return false;
}

bool SetCaption(QObject* target, QWidget* form, const QString& text) {
  // Order matters: QMenu and QGroupBox are widgets too, so they must be handled before the
  // window-title and page cases below.
  if (auto* action = qobject_cast<QAction*>(target)) return action->setText(text), true;
  if (auto* menu = qobject_cast<QMenu*>(target)) return menu->setTitle(text), true;
  if (auto* group = qobject_cast<QGroupBox*>(target)) return group->setTitle(text), true;
  if (auto* label = qobject_cast<QLabel*>(target)) {
    label->setTextFormat(Qt::PlainText);  // a language file must not inject markup or links
    label->setText(label->buddy() ? text : WithoutMnemonic(text));
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->setText(text), true;
  auto* widget = qobject_cast<QWidget*>(target);
  if (!widget) return false;
  // The form itself, any top-level window and dock widgets receive a window title; any other
  // widget is treated as a tab or tool box page.
  if (widget == form || widget->isWindow() || qobject_cast<QDockWidget*>(widget))
    return widget->setWindowTitle(text), true;
  return SetPageCaption(widget, text);
}

bool SetHint(QObject* target, const QString& text) {
  // "short|long": the tool tip and the status-bar text
  const int bar = text.indexOf('|');
  // "Save|Saves the file" gives the tool tip "Save" and the status text "Saves the file"; without
  // a bar, both get the whole text.
  const QString shortHint = bar < 0 ? text : text.left(bar);
  const QString longHint = bar < 0 ? text : text.mid(bar + 1);
  if (auto* action = qobject_cast<QAction*>(target)) {
    action->setToolTip(shortHint);
    action->setStatusTip(longHint);
    return true;
  }
  if (auto* widget = qobject_cast<QWidget*>(target)) {
    widget->setToolTip(shortHint);
    widget->setStatusTip(longHint);
    return true;
  }
  return false;
}

bool SetText(QObject* target, QWidget* form, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(target)) return edit->setText(text), true;
  if (auto* combo = qobject_cast<QComboBox*>(target)) {
    // A non-editable combo selects the item whose text equals the value; with no match, findText
    // returns -1 and the selection is cleared.
    if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(combo->findText(text));
    return true;
  }
  // Both editor kinds take the value as plain text, so no markup in it is interpreted.
  if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) return plain->setPlainText(text), true;
  if (auto* rich = qobject_cast<QTextEdit*>(target)) return rich->setPlainText(text), true;
  // Any other target is treated as having a caption.
  return SetCaption(target, form, text);
}

bool SetItems(QObject* target, const QString& value) {
  const QStringList items = Lines(value);
  if (auto* combo = qobject_cast<QComboBox*>(target)) {
    // The current index is kept and clamped to the new count; -1, meaning no current item, stays
    // -1.
    const int index = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(std::min(index, combo->count() - 1));
    return true;
  }
  if (auto* list = qobject_cast<QListWidget*>(target)) {
    const int row = list->currentRow();
    list->clear();
    list->addItems(items);
    // A list with no current row stays without one.
    if (row >= 0) list->setCurrentRow(std::min(row, list->count() - 1));
    return true;
  }
  if (auto* group = qobject_cast<QGroupBox*>(target)) {  // a radio group: its buttons in order
    // Only direct child buttons are used, in child order; surplus lines or buttons are left alone,
    // and the result is true only when the group has buttons.
    const auto buttons = group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size() && i < items.size(); ++i) buttons[i]->setText(items[i]);
    return !buttons.isEmpty();
  }
  return false;
}

bool SetLines(QObject* target, const QString& value) {
  QString text = value;
  // Text editors get the whole value as one text; every other target receives it as an item list.
  if (text.endsWith('\n')) text.chop(1);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) return plain->setPlainText(text), true;
  if (auto* rich = qobject_cast<QTextEdit*>(target)) return rich->setPlainText(text), true;
  return SetItems(target, value);
}

// Qt text properties a file may set directly; anything else (geometry, enabled, object names…)
// is out of reach of a language file.
bool SetQtTextProperty(QObject* target, const QString& name, const QString& value) {
  static const char* const allowed[] = {"text", "title", "windowTitle", "toolTip", "statusTip", "whatsThis", "placeholderText"};
  for (const char* property : allowed) {
    if (!Is(name, property)) continue;
    const int index = target->metaObject()->indexOfProperty(property);
    if (index < 0) return false;  // setProperty would quietly create a dynamic property
    const QMetaProperty meta = target->metaObject()->property(index);
    // Only writable properties of type QString are set.
    if (meta.typeId() != QMetaType::QString || !meta.isWritable()) return false;
    if (auto* label = qobject_cast<QLabel*>(target)) label->setTextFormat(Qt::PlainText);
    return meta.write(target, value);
  }
  return false;
}

bool SetProperty(QObject* target, QWidget* form, const QString& name, const QString& value) {
  // Class-library names are checked first; TextHint maps to placeholderText, and any other name
  // falls through to the allowed Qt text properties.
  if (Is(name, "Caption")) return SetCaption(target, form, value);
  if (Is(name, "Hint")) return SetHint(target, value);
  if (Is(name, "Text")) return SetText(target, form, value);
  if (Is(name, "Items")) return SetItems(target, value);
  if (Is(name, "Lines")) return SetLines(target, value);
  if (Is(name, "TextHint")) return SetQtTextProperty(target, "placeholderText", value);
  if (Is(name, "Title")) {
    // Title applies only to menus, group boxes and top-level windows; any other target yields
    // false.
    if (qobject_cast<QMenu*>(target) || qobject_cast<QGroupBox*>(target)) return SetCaption(target, form, value);
    if (auto* w = qobject_cast<QWidget*>(target); w && w->isWindow()) return w->setWindowTitle(value), true;
    return false;
  }
  return SetQtTextProperty(target, name, value);
}

bool SetFontProperty(QObject* target, const QString& name, const QString& value) {
  auto* widget = qobject_cast<QWidget*>(target);
  if (!widget) return false;
  QFont font = widget->font();
  bool ok = true;
  if (Is(name, "Name")) {
    font.setFamily(value.trimmed());
  } else if (Is(name, "Size")) {
    const int size = value.trimmed().toInt(&ok);
    // Size is in points and must lie between 1 and 400.
    if (!ok || size <= 0 || size > 400) return false;
    font.setPointSize(size);
  } else if (Is(name, "Height")) {
    const int height = value.trimmed().toInt(&ok);
    if (!ok || height == 0 || std::abs(height) > 400) return false;
    // A negative height means pixels and a positive one means points: -12 gives 12 px and 9 gives
    // 9 pt; 0, or a magnitude over 400, is rejected.
    if (height < 0) font.setPixelSize(-height);
    else font.setPointSize(height);
  } else {
    return false;  // Charset, Color, Style: not texts of a language
  }
  widget->setFont(font);
  return true;
}

// A middle part that names a property which is not an object: the line is skipped.
bool NamesNonObjectProperty(QObject* target, const QString& part) {
  static const char* const aliases[] = {"Caption", "Hint", "Text", "Items", "Lines", "TextHint", "Title"};
  for (const char* alias : aliases)
    if (Is(part, alias)) return true;
  // An unknown name returns false, so ApplyLanguageLine passes over that part; a known property
  // that is not a QObject pointer holds a plain value, so the line is skipped.
  const QByteArray name = part.toLatin1();
  const int index = target->metaObject()->indexOfProperty(name.constData());
  if (index < 0) return false;
  return !(target->metaObject()->property(index).metaType().flags() & QMetaType::PointerToQObject);
}

void ApplyFont(QWidget* form, const TVelLanguageItem& item) {
  if (item.UseDefaultFont()) {
    form->setFont(QFont());  // back to the application's font, undoing another language's font
    return;
  }
  QFont font(QString::fromStdString(item.Font().Name));
  const int height = item.Font().Height;
  // A height of 0 keeps the font's default size.
  if (height < 0) font.setPixelSize(-height);
  else if (height > 0) font.setPointSize(height);
  form->setFont(font);
}

}  // namespace

QString FormClassName(const QWidget* form) {
  // A formClass property, when set, names the section and the class used in place of the C++ class
  // name.
  const QVariant explicitName = form->property("formClass");
  if (explicitName.isValid()) return explicitName.toString();
  return QString::fromLatin1(form->metaObject()->className());
}

bool ApplyLanguageLine(QWidget* form, const std::string& path, const std::string& value) {
  const QStringList parts = QString::fromStdString(path).split('.');
  // Any empty part, such as "btn..Caption" or a trailing dot, rejects the whole line.
  for (const QString& p : parts)
    if (p.trimmed().isEmpty()) return false;
  const QString text = QString::fromStdString(value);
  QObject* target = form;
  qsizetype i = 0;
  // A one-part path like "Caption" targets the form itself; otherwise the first part names a
  // component, found without regard to case.
  if (parts.size() > 1) {
    target = FindComponent(form, parts[0].trimmed());
    if (!target) return false;
    i = 1;
  }
  bool inFont = false;
  for (; i + 1 < parts.size(); ++i) {
    const QString part = parts[i].trimmed();
    // "Font" switches to font mode: "lblTitle.Font.Size" becomes SetFontProperty(lblTitle,
    // "Size"), and any further middle part after Font rejects the line.
    if (Is(part, "Font")) {
      inFont = true;
      continue;
    }
    // The target never changes after the first part; middle parts that name object-valued
    // properties or nothing at all are skipped.
    if (inFont || NamesNonObjectProperty(target, part)) return false;
    // a part that names nothing is passed over
  }
  const QString last = parts.back().trimmed();
  return inFont ? SetFontProperty(target, last, text) : SetProperty(target, form, last, text);
}

void TranslateForm(QWidget* form, const TVelMultiLanguage& lang) {
  // Does nothing without a form or when the catalogue cannot translate.
  if (!form || !lang.CanTranslate()) return;
  // The form font is set before the section's lines, so a Font line in the section overrides it.
  if (const TVelLanguageItem* item = lang.ActiveItem()) ApplyFont(form, *item);
  for (const auto& [path, value] : lang.ReadSection(FormClassName(form).toStdString()))
    ApplyLanguageLine(form, path, value);
}

void TranslateForm(QWidget* form) {
  if (const TVelMultiLanguage* lang = MessageCatalogue()) TranslateForm(form, *lang);
}

namespace {

bool WantsTranslation(QWidget* widget, const TVelMultiLanguage& lang) {
  const QString name = FormClassName(widget);
  // A window counts as a form when it has a formClass property or its class name starts with
  // "Tfrm"; any widget with a section of its own also qualifies.
  const bool isForm = widget->isWindow() && (widget->property("formClass").isValid() || name.startsWith("Tfrm"));
  return isForm || lang.HasSection(name.toStdString());
}

// Dialogs live in libraries below the application shell and cannot call TranslateForm
// themselves; a window is polished once, after its constructor and before it is first shown,
// so translating there labels every window of the program on its creation.
class TranslateOnPolish : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Polish arrives once for each widget before it is first shown; returning false lets the event
    // continue to the widget.
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
      const TVelMultiLanguage* lang = MessageCatalogue();
      auto* widget = static_cast<QWidget*>(watched);
      if (lang && lang->CanTranslate() && WantsTranslation(widget, *lang)) TranslateForm(widget, *lang);
    }
    return false;
  }
};

}  // namespace

void InstallFormTranslation(TVelMultiLanguage& lang) {
  // Translates every existing widget again, because polish happens only once per widget; each call
  // replaces the callback on this catalogue.
  lang.OnTranslateAllForms = [](TVelMultiLanguage* sender) {
    for (QWidget* widget : QApplication::allWidgets())
      if (WantsTranslation(widget, *sender)) TranslateForm(widget, *sender);
  };
  // The filter is parented to qApp, so the QPointer becomes null when the application is destroyed
  // and a later application gets a new filter; a second call installs none.
  static QPointer<TranslateOnPolish> filter;  // one per application, however many catalogues
  if (qApp && !filter) {
    filter = new TranslateOnPolish(qApp);
    qApp->installEventFilter(filter);
  }
}
