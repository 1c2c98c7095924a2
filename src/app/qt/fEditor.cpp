#include "app/qt/fEditor.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "app/Documents.h"

TfrmEditor::TfrmEditor(TDocument& document, TDocumentList& documents, const TEditorWidgetFactory& factory,
                       QWidget* parent)
    : QWidget(parent), m_document(&document), m_documents(documents) {
  setObjectName(QStringLiteral("frmEditor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_editor = factory(document.Editor(), this);
  m_editorWidget = m_editor->Widget();
  layout->addWidget(m_editor->Widget());
  setFocusProxy(m_editor->Widget());
  m_tmrUpdateStatusBar.setSingleShot(true);
  m_tmrUpdateStatusBar.setInterval(50);
  connect(&m_tmrUpdateStatusBar, &QTimer::timeout, this, [this] {
    UpdateCaption();
    emit statusChanged(this);
  });
  m_editor->OnChanged = [this] { m_tmrUpdateStatusBar.start(); };
  m_editor->OnCaretMoved = [this] { emit caretMoved(this); };
  m_editor->OnFocusIn = [this] {
    m_tmrUpdateStatusBar.start();
    emit focused(this);
  };
  document.OnStateChanged = [this] { DocumentReset(); };
  UpdateCaption();
}

void TfrmEditor::UpdateCaption() {
  if (m_document) setWindowTitle(QString::fromStdString(m_document->Caption()));
}

void TfrmEditor::DocumentReset() {
  if (!m_document) return;
  m_editor->ModelReset();
  UpdateCaption();
  emit statusChanged(this);
}

void TfrmEditor::Detach() {
  if (!m_document) return;
  m_document->OnStateChanged = nullptr;
  m_document = nullptr;
  m_tmrUpdateStatusBar.stop();
  // This may run inside one of the editor widget's own handlers: it is only hidden here and
  // goes with the window, before the document it shows (see the destructor).
  m_editor->OnChanged = nullptr;
  m_editor->OnCaretMoved = nullptr;
  m_editor->OnFocusIn = nullptr;
  m_editor->Widget()->hide();
  m_editor = nullptr;
}

void TfrmEditor::KeepDocument(std::unique_ptr<TDocument> document) { m_keptDocument = std::move(document); }

TfrmEditor::~TfrmEditor() {
  // Child widgets would only go after the members; the widget refers to the kept document.
  delete m_editorWidget.data();
}

void TfrmEditor::closeEvent(QCloseEvent* event) {
  if (!m_document) {  // already let go by the document list
    event->accept();
    return;
  }
  if (!m_documents.CloseQuery(*m_document)) {
    event->ignore();
    return;
  }
  m_documents.RemoveWithoutAsking(*m_document);  // detaches this window
  event->accept();
}
