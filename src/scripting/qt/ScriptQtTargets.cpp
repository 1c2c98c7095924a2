/*
 * Connects the script's editor, form and application targets to the Qt objects behind them. The
 * window is held through a QPointer, so once it is destroyed the caption reads empty, SetCaption
 * does nothing and the bounds are all zero. Text passes between the ANSI code page and QString.
 */
#include "scripting/qt/ScriptQtTargets.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "view/qt/QtAnsi.h"
#include "view/qt/VelEditorWidget.h"
#include "view/qt/VelQtClipboard.h"

TScriptWidgetEditor::TScriptWidgetEditor(TVelEditorWidget& widget)
    : TScriptModelEditor(widget.Editor(), widget.Syntax(), &widget.Presentation()), m_widget(&widget) {
  TVelEditor* editor = &widget.Editor();
  // Captures the model editor rather than the widget, and reads the selection when the script asks
  // for RTF.
  OnRtf = [editor](std::string_view rtf) { TVelQtClipboard::SetRich(editor->SelText(), rtf, "text/rtf"); };
}

std::string TScriptQtForm::Caption() const { return m_window ? QStringToAnsi(m_window->windowTitle()) : std::string(); }

void TScriptQtForm::SetCaption(const std::string& caption) {
  if (m_window) m_window->setWindowTitle(AnsiToQString(caption));
}

TVelRect TScriptQtForm::Bounds() const {
  if (!m_window) return {};
  const QRect r = m_window->frameGeometry();
  // Converts width and height into right and bottom edges: left 10 and width 100 give right 110.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::string TScriptQtApplication::Title() const { return QStringToAnsi(QGuiApplication::applicationDisplayName()); }

void TScriptQtApplication::SetTitle(const std::string& title) {
  QGuiApplication::setApplicationDisplayName(AnsiToQString(title));
}

std::string TScriptQtApplication::ExeName() const {
  return CodePage::Ansi().FromUtf8(QCoreApplication::applicationFilePath().toStdString());
}
