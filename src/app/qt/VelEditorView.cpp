#include "app/qt/VelEditorView.h"

#include <QEvent>
#include <QPainter>

#include "app/EditorSettings.h"
#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/EditorSettingsQt.h"
#include "app/VelIniSettings.h"
#include "text/VelEditor.h"
#include "view/VelSyntax.h"
#include "view/qt/QtColors.h"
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
  // Column guide lines of the settings, in the gutter colour, following horizontal scrolling.
  m_widget->OnAfterLineBackgroundPaint = [](TVelEditorWidget& w, QPainter& p, int, const QRect& row, bool&) {
    const TQuorEdit& q = QuorEdit();
    if (!q.ShowColumnIndicator) return;
    p.setPen(TColorToQColor(w.Presentation().GutterColor, w.palette()));
    for (int column : q.ColumnIndicators) {
      const int x = row.left() + (column - w.Editor().LeftCol()) * w.CharWidth();
      if (x >= row.left() && x <= row.right()) p.drawLine(x, row.top(), x, row.bottom());
    }
  };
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
  // With highlighting switched off in the settings the document stays plain; a file that no
  // definition matches switches it off for this document.
  TVelIniFile ini(iniFileName);
  if (!ReadEditorOptions(ini).Contains(aeoHighlightSyntax)) {
    m_widget->Editor().SetOption(aeoHighlightSyntax, false);
    m_widget->SetSyntax(nullptr);
    m_syntax.reset();
    return;
  }
  TVelIniSettings settings(ini);
  m_syntax = AssignSyntaxFor(*m_widget, fileName, settings);
  if (m_syntax) SyntaxFollowsEditorFont(*m_widget);
}
