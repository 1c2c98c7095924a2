// A document window: the MDI child that shows one document's editor.
#pragma once

#include <QTimer>
#include <QWidget>

#include "app/qt/EditorWidget.h"

class TDocument;
class TDocumentList;

class TfrmEditor : public QWidget {
  Q_OBJECT
 public:
  TfrmEditor(TDocument& document, TDocumentList& documents, const TEditorWidgetFactory& factory,
             QWidget* parent = nullptr);

  TDocument* Document() const { return m_document; }
  TEditorWidget* EditorWidget() const { return m_editor; }
  // The document is gone from the list: drop every reference to it before the window goes.
  void Detach();
  // Refreshes caption and status after the document changed wholesale.
  void DocumentReset();

 signals:
  void statusChanged(TfrmEditor* window);  // 50 ms after a burst of changes
  void caretMoved(TfrmEditor* window);
  void focused(TfrmEditor* window);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateCaption();
  TDocument* m_document;
  TDocumentList& m_documents;
  TEditorWidget* m_editor = nullptr;
  QTimer m_tmrUpdateStatusBar;
};
