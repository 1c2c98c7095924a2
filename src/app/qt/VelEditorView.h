// The editor widget as a document window's editor view, with the document's syntax.
#pragma once

#include <QObject>
#include <memory>

#include "app/qt/EditorWidget.h"

class TVelEditor;
class TVelEditorWidget;
class TVelSyntax;

class TVelEditorView : public QObject, public TEditorWidget {
 public:
  TVelEditorView(TVelEditor& editor, QWidget* parent);
  ~TVelEditorView() override;
  QWidget* Widget() override;
  void ModelReset() override;
  TVelEditorWidget& EditorWidget() { return *m_widget; }
  // Loads the definition for this file name from [Syntax] (or the shipped rows when the
  // settings have none); no definition switches highlighting off for the document.
  void AssignSyntax(const std::string& fileName, const std::string& iniFileName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TVelEditorWidget* m_widget;
  std::unique_ptr<TVelSyntax> m_syntax;
};
