/*
 * Connects the property saver to Qt windows. TQtPropertyOwner turns a component name into the
 * window itself or one of its descendants by objectName. It maps the saver's property names to Qt
 * meta-properties through QtName and converts values to and from the settings file's text forms by
 * meta-type. Splitter "Sizes", main-window "State" and combo or list "Items"/"Lines" are handled
 * before the generic meta-property path. TVelPropSaverQt is parented to the window, filters its
 * events and calls OwnerShown on the first Show only.
 */
#include "app/qt/VelPropSaverQt.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>
#include "controls/qt/QuorEditUtilsQt.h"
#include <QMetaProperty>
#include <QScreen>
#include <QSplitter>

#include "app/VelIniValueForms.h"
#include "controls/qt/VelFontDescQt.h"
#include "view/qt/QtColors.h"

namespace {

// The names windows use in their property lists, mapped to Qt's names.
QByteArray QtName(const QObject* obj, const std::string& property) {
  // Names missing from this table pass through unchanged, so a Qt property name such as "toolTip"
  // can also be used directly.
  static const std::pair<const char*, const char*> aliases[] = {
      {"Checked", "checked"},   {"ItemIndex", "currentIndex"}, {"Value", "value"},     {"Visible", "visible"},
      {"Enabled", "enabled"},   {"Hint", "toolTip"},           {"Width", "width"},     {"Height", "height"},
      {"Font", "font"},         {"Color", "color"}};
  // Caption becomes windowTitle for a top-level window, "title" for an object that has such a
  // property, and "text" otherwise; a push button's Caption therefore sets its text.
  if (property == "Caption") return obj->isWidgetType() && static_cast<const QWidget*>(obj)->isWindow() ? "windowTitle"
         : obj->metaObject()->indexOfProperty("title") >= 0                                         ? "title"
                                                                                                     : "text";
  // Objects with a currentText property, such as combo boxes, read and write their selected entry
  // as Text.
  if (property == "Text") return obj->metaObject()->indexOfProperty("currentText") >= 0 ? "currentText" : "text";
  for (const auto& [from, to] : aliases)
    if (property == from) return to;
  return QByteArray::fromStdString(property);
}

// Only combo boxes and list widgets have entries; for any other object the list is empty.
QStringList ItemsOf(const QObject* obj) {
  QStringList items;
  if (auto* combo = qobject_cast<const QComboBox*>(obj))
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  if (auto* list = qobject_cast<const QListWidget*>(obj))
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// The text form comes from StringListToIniText, and TextStringList reverses it through
// IniTextToStringList, so a saved list reads back as the same entries.
std::string StringListText(const QStringList& list) {
  std::vector<std::string> lines;
  for (const auto& s : list) lines.push_back(s.toStdString());
  return StringListToIniText(lines);
}

QStringList TextStringList(const std::string& text) {
  QStringList list;
  for (const auto& l : IniTextToStringList(text)) list << QString::fromStdString(l);
  return list;
}

bool IsItems(const std::string& property) { return property == "Items" || property == "Lines"; }

}  // namespace

QObject* TQtPropertyOwner::Component(const std::string& name) const {
  if (name == OwnerName()) return m_window;
  return m_window->findChild<QObject*>(QString::fromStdString(name));
}

std::string TQtPropertyOwner::OwnerName() const { return m_window->objectName().toStdString(); }

// The special names are checked first and count only for their own class: "Sizes" on a
// non-splitter is apkNone even though the meta-object is never asked. A missing or unlisted
// meta-type also gives apkNone. Bool is an enumeration because its text is "True"/"False".
TVelPropKind TQtPropertyOwner::PropertyKind(const std::string& component, const std::string& property) const {
  QObject* obj = Component(component);
  if (!obj) return apkNone;
  if (property == "Sizes") return qobject_cast<QSplitter*>(obj) ? apkString : apkNone;
  if (property == "State") return qobject_cast<QMainWindow*>(obj) ? apkString : apkNone;
  if (IsItems(property))
    return qobject_cast<QComboBox*>(obj) || qobject_cast<QListWidget*>(obj) ? apkStringList : apkNone;
  // The same QtName mapping as in Get and Set keeps the reported kind in step with the value
  // actually read or written.
  int index = obj->metaObject()->indexOfProperty(QtName(obj, property));
  if (index < 0) return apkNone;
  switch (obj->metaObject()->property(index).metaType().id()) {
    case QMetaType::Bool: return apkEnumeration;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: return apkInteger;
    case QMetaType::Double: return apkFloat;
    case QMetaType::QString: return apkString;
    case QMetaType::QStringList: return apkStringList;
    case QMetaType::QColor: return apkColor;
    case QMetaType::QFont: return apkObject;
    default: return apkNone;
  }
}

// An unknown component gives an empty string. Splitter sizes are joined with commas, so panes of
// 200 and 600 pixels give "200,600". Main-window state is base64 text from saveState.
std::string TQtPropertyOwner::GetPropertyText(const std::string& component, const std::string& property) const {
  QObject* obj = Component(component);
  if (!obj) return {};
  if (auto* splitter = qobject_cast<QSplitter*>(obj); splitter && property == "Sizes") {
    std::string text;
    for (int s : splitter->sizes()) {
      if (!text.empty()) text += ',';
      text += std::to_string(s);
    }
    return text;
  }
  if (auto* main = qobject_cast<QMainWindow*>(obj); main && property == "State")
    return main->saveState().toBase64().toStdString();
  if (IsItems(property)) return StringListText(ItemsOf(obj));
  QVariant v = obj->property(QtName(obj, property));
  // A property the object lacks gives an invalid QVariant, which falls to the default branch and
  // yields an empty string.
  switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? "True" : "False";
    case QMetaType::QStringList: return StringListText(v.toStringList());
    case QMetaType::QColor: {
      QColor c = v.value<QColor>();
      return ColorToIniText(QColorToTColor(c));
    }
    case QMetaType::QFont: {
      QFont f = v.value<QFont>();
      TVelFontDesc d;
      d.Name = f.family().toStdString();
      d.Size = f.pointSize();
      // Height holds the negated pixel size, next to Size in points.
      d.Height = -f.pixelSize();
      if (f.bold()) d.Style.Include(fsBold);
      if (f.italic()) d.Style.Include(fsItalic);
      if (f.underline()) d.Style.Include(fsUnderline);
      if (f.strikeOut()) d.Style.Include(fsStrikeOut);
      return FontToIniText(d);
    }
    default: return v.toString().toStdString();
  }
}

// The target type is taken from the property's current value, so the same text is parsed
// differently depending on the property it lands on.
void TQtPropertyOwner::SetPropertyText(const std::string& component, const std::string& property,
                                       const std::string& text) {
  QObject* obj = Component(component);
  if (!obj) return;
  if (auto* splitter = qobject_cast<QSplitter*>(obj); splitter && property == "Sizes") {
    QList<int> sizes;
    // Empty parts are dropped, so "200,,600" gives two sizes; text with no parts leaves the
    // splitter as it is.
    for (const auto& part : QString::fromStdString(text).split(',', Qt::SkipEmptyParts)) sizes << part.toInt();
    if (!sizes.isEmpty()) splitter->setSizes(sizes);
    return;
  }
  if (auto* main = qobject_cast<QMainWindow*>(obj); main && property == "State") {
    main->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(text)));
    return;
  }
  // Items and Lines replace every existing entry of a combo box or list widget; on any other
  // object the text is ignored.
  if (IsItems(property)) {
    QStringList items = TextStringList(text);
    if (auto* combo = qobject_cast<QComboBox*>(obj)) {
      combo->clear();
      combo->addItems(items);
    } else if (auto* list = qobject_cast<QListWidget*>(obj)) {
      list->clear();
      list->addItems(items);
    }
    return;
  }
  QByteArray name = QtName(obj, property);
  QMetaType type = obj->property(name).metaType();
  QString value = QString::fromStdString(text);
  switch (type.id()) {
    // Any text other than "False" (trimmed, any case) sets true.
    case QMetaType::Bool: obj->setProperty(name, value.trimmed().compare("False", Qt::CaseInsensitive) != 0); break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: obj->setProperty(name, value.toInt()); break;
    case QMetaType::Double: obj->setProperty(name, value.toDouble()); break;
    case QMetaType::QStringList: obj->setProperty(name, TextStringList(text)); break;
    case QMetaType::QColor: {
      // Text that does not parse as a colour yields clNone and leaves the property untouched.
      TColor c = IniTextToColor(text, clNone);
      if (c != clNone) obj->setProperty(name, TColorToQColor(c, QPalette()));
      break;
    }
    // The parsed description is applied over the current font, so the existing font supplies the
    // base.
    case QMetaType::QFont: obj->setProperty(name, FontFromDesc(IniTextToFont(text), obj->property(name).value<QFont>())); break;
    default: obj->setProperty(name, value); break;
  }
}

// A dialog owned by the main window is still a window of its own; a page embedded in another
// window (a document window in the frame, an option page) is not.
bool TQtPropertyOwner::IsTopLevel() const { return m_window->isWindow(); }

// A maximized or minimized window reports its restored rectangle through normalGeometry. When that
// is invalid, the current geometry is used instead. The Maximized flag is stored separately.
TVelPlacement TQtPropertyOwner::NormalPlacement() const {
  QRect r = m_window->isMaximized() || m_window->isMinimized() ? m_window->normalGeometry() : m_window->geometry();
  if (!r.isValid()) r = m_window->geometry();
  return {r.x(), r.y(), r.width(), r.height(), m_window->isMaximized()};
}

// The normal rectangle is set before maximizing, so the window comes back to that size when
// un-maximized. Other state bits are kept, and a false Maximized never clears an existing
// maximized state.
void TQtPropertyOwner::ApplyPlacement(const TVelPlacement& p) {
  m_window->setGeometry(p.Left, p.Top, p.Width, p.Height);
  if (p.Maximized) m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

// The area spans all screens minus reserved areas such as task bars. With no primary screen, every
// output is zero.
void TQtPropertyOwner::DesktopArea(int& left, int& top, int& width, int& height) const {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect r = screen ? screen->availableVirtualGeometry() : QRect();
  left = r.x(), top = r.y(), width = r.width(), height = r.height();
}

// m_owner is declared before m_saver, so it is built first and the saver can refer to it.
// SaveToRegistry is switched off so the saver writes only to the settings file.
TVelPropSaverQt::TVelPropSaverQt(QWidget* window) : QObject(window), m_owner(window), m_saver(m_owner) {
  m_saver.SaveToRegistry = false;
  window->installEventFilter(this);
}

bool TVelPropSaverQt::eventFilter(QObject* watched, QEvent* event) {
  // m_shown limits OwnerShown to the first Show; later shows pass straight through.
  if (event->type() == QEvent::Show && !m_shown) {
    m_shown = true;
    try {
      m_saver.OwnerShown();
    } catch (const std::exception& e) {
      // The window is still shown; the failure is reported as any other error.
      ShowWarning(qobject_cast<QWidget*>(watched), QString::fromStdString(e.what()));
    }
  }
  // The base filter returns false, so the Show event still reaches the window.
  return QObject::eventFilter(watched, event);
}
