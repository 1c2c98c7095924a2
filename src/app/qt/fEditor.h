// A document window: the MDI child that shows one document's editor.
#pragma once

#include <QPointer>
#include <QTimer>
#include <memory>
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
  // The document is gone from the list: the window stops showing it.
  void Detach();
  // Keeps the removed document alive until this window is gone: its editor widget refers to it.
  void KeepDocument(std::unique_ptr<TDocument> document);
  ~TfrmEditor() override;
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
  QPointer<QWidget> m_editorWidget;
  std::unique_ptr<TDocument> m_keptDocument;
  QTimer m_tmrUpdateStatusBar;
};
