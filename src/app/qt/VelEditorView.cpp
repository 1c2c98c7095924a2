#include "app/qt/VelEditorView.h"

#include <QEvent>

#include "app/VelIniFile.h"
#include "app/VelIniSettings.h"
#include "text/VelEditor.h"
#include "view/VelSyntax.h"
#include "view/qt/VelEditorWidget.h"
#include "view/qt/VelSyntaxAssign.h"

TVelEditorView::TVelEditorView(TVelEditor& editor, QWidget* parent)
    : QObject(parent), m_widget(new TVelEditorWidget(parent, &editor)) {
  QObject::connect(m_widget, &TVelEditorWidget::editorChanged, this, [this] {
    if (OnChanged) OnChanged();
  });
  QObject::connect(m_widget, &TVelEditorWidget::caretMoved, this, [this] {
    if (OnCaretMoved) OnCaretMoved();
  });
  m_widget->installEventFilter(this);
  // The widget goes with its window; so does this adapter.
  QObject::connect(m_widget, &QObject::destroyed, this, [this] { deleteLater(); });
}

TVelEditorView::~TVelEditorView() = default;

QWidget* TVelEditorView::Widget() { return m_widget; }

void TVelEditorView::ModelReset() {
  m_widget->UpdateMetrics();
  m_widget->UpdateScrollBars();
  m_widget->InvalidateAll();
}

bool TVelEditorView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_widget && event->type() == QEvent::FocusIn && OnFocusIn) OnFocusIn();
  return QObject::eventFilter(watched, event);
}

void TVelEditorView::AssignSyntax(const std::string& fileName, const std::string& iniFileName) {
  TVelIniFile ini(iniFileName);
  TVelIniSettings settings(ini);
  m_syntax = AssignSyntaxFor(*m_widget, fileName, settings);
}
