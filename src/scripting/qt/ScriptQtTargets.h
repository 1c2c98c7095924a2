// What a script's Editor, Self and Application stand for in the program: a document's editor
// widget (its syntax, look and the system clipboard), a window, and the application.
#pragma once

#include <QPointer>
#include <QWidget>

#include "view/qt/VelEditorWidget.h"

#include "scripting/ScriptSession.h"

class TScriptWidgetEditor : public TScriptModelEditor {
 public:
  explicit TScriptWidgetEditor(TVelEditorWidget& widget);
  bool Alive() const override { return !m_widget.isNull(); }

 private:
  QPointer<TVelEditorWidget> m_widget;
};

class TScriptQtForm : public IScriptForm {
 public:
  explicit TScriptQtForm(QWidget* window) : m_window(window) {}
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  TVelRect Bounds() const override;

 private:
  QPointer<QWidget> m_window;
};

class TScriptQtApplication : public IScriptApplication {
 public:
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  std::string ExeName() const override;
};
