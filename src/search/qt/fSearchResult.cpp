/*
 * Builds one result page around a TSearchResultsModel, shown in a header-less tree with a custom
 * delegate. Rows for which ResultOf is null act as group rows that open and close, and their state
 * is copied into the group through SetExpanded. The toolbar and the context menu share the same
 * QAction objects. An event filter on the tree and its viewport handles keys and resizes. A
 * single-shot timer delays FitColumn so that a run of row inserts costs one measurement. A chosen
 * result leaves through GotoResult with a 0-based column.
 */
#include "search/qt/fSearchResult.h"

#include <QActionGroup>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "search/SearchMessages.h"
#include "search/qt/SearchResultDelegate.h"
#include "search/qt/SearchResultsModel.h"

TfrmSearchResult::TfrmSearchResult(QWidget* parent) : QWidget(parent) {
  setObjectName("frmSearchResult");
  m_model = new TSearchResultsModel(this);

  actClear = new QAction(QStringLiteral("비우기(&C)"), this);
  actClear->setObjectName("actClear");
  actFont = new QAction(QStringLiteral("글꼴 변경(&F)"), this);
  actFont->setObjectName("actFont");
  actGoto = new QAction(QStringLiteral("이동(&G)"), this);
  actGoto->setObjectName("actGoto");
  actExpandAll = new QAction(QStringLiteral("모두 펼치기(&E)"), this);
  actExpandAll->setObjectName("actExpandAll");
  actExpandAll->setCheckable(true);
  // Expand-all starts checked, so groups open as they arrive (see the rowsInserted handler below).
  actExpandAll->setChecked(true);
  actCollapseAll = new QAction(QStringLiteral("모두 모으기(&C)"), this);
  actCollapseAll->setObjectName("actCollapseAll");
  actCollapseAll->setCheckable(true);
  // A QActionGroup is exclusive by default, so exactly one of expand-all and collapse-all is
  // checked at a time.
  auto* group = new QActionGroup(this);
  group->addAction(actExpandAll);
  group->addAction(actCollapseAll);
  actToolbar = new QAction(this);
  actToolbar->setObjectName("actToolbar");

  tbSearchResult = new QToolBar(this);
  tbSearchResult->setObjectName("tbSearchResult");
  tbSearchResult->addActions({actClear, actFont, actGoto, actExpandAll, actCollapseAll});
  lblTitle = new QLabel(this);
  lblTitle->setObjectName("lblTitle");
  // Plain text, so a title containing markup characters is shown as written.
  lblTitle->setTextFormat(Qt::PlainText);
  tbSearchResult->addWidget(lblTitle);

  lstSearchResults = new QTreeView(this);
  lstSearchResults->setObjectName("lstSearchResults");
  lstSearchResults->setModel(m_model);
  lstSearchResults->setHeaderHidden(true);
  lstSearchResults->setUniformRowHeights(true);
  lstSearchResults->setItemDelegate(new TSearchResultDelegate(lstSearchResults));
  lstSearchResults->setContextMenuPolicy(Qt::CustomContextMenu);
  // A single click already toggles a group row, so letting the view also toggle on double-click
  // would undo that toggle.
  lstSearchResults->setExpandsOnDoubleClick(false);
  // The column has a fixed size and does not stretch, so FitColumn alone decides its width.
  lstSearchResults->header()->setSectionResizeMode(QHeaderView::Fixed);
  lstSearchResults->header()->setStretchLastSection(false);
  // The tree itself receives the key presses; its viewport receives the resize events.
  lstSearchResults->installEventFilter(this);
  lstSearchResults->viewport()->installEventFilter(this);
  // The interval is the default of zero, and start() restarts a running timer. So every insert,
  // reset or expansion handled before control returns to the event loop produces a single
  // FitColumn call.
  auto* fit = new QTimer(this);  // one measure for a burst of batches
  fit->setSingleShot(true);
  connect(fit, &QTimer::timeout, this, &TfrmSearchResult::FitColumn);
  connect(m_model, &QAbstractItemModel::rowsInserted, fit, qOverload<>(&QTimer::start));
  connect(m_model, &QAbstractItemModel::modelReset, fit, qOverload<>(&QTimer::start));
  connect(lstSearchResults, &QTreeView::expanded, fit, qOverload<>(&QTimer::start));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbSearchResult);
  layout->addWidget(lstSearchResults);

  connect(actClear, &QAction::triggered, this, &TfrmSearchResult::Clear);
  connect(actFont, &QAction::triggered, this, &TfrmSearchResult::ChooseFont);
  connect(actGoto, &QAction::triggered, this, &TfrmSearchResult::GotoSelected);
  connect(actExpandAll, &QAction::triggered, this, &TfrmSearchResult::ExpandAll);
  connect(actCollapseAll, &QAction::triggered, this, &TfrmSearchResult::CollapseAll);
  connect(actToolbar, &QAction::triggered, this, [this] {
    SetToolbarVisible(!ToolbarVisible());
    // Emitted after the change, so the receiver gets the new visibility.
    emit ToolbarToggled(ToolbarVisible());
  });
  connect(lstSearchResults, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double-click on a group row does nothing here; only result rows navigate.
    if (m_model->ResultOf(index)) GotoSelected();
  });
  connect(lstSearchResults, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    // a click on a file row opens or closes it
    if (!m_model->ResultOf(index)) lstSearchResults->setExpanded(index, !lstSearchResults->isExpanded(index));
  });
  connect(lstSearchResults, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    if (auto* g = m_model->GroupOf(i)) g->SetExpanded(true);
  });
  connect(lstSearchResults, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (auto* g = m_model->GroupOf(i)) g->SetExpanded(false);
  });
  // groups that arrive while "expand all" is on open at once
  connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
    // Only top-level inserts are opened. Rows added inside an existing group leave that group's
    // state alone.
    if (parent.isValid() || !actExpandAll->isChecked()) return;
    for (int row = first; row <= last; ++row) lstSearchResults->expand(m_model->index(row, 0));
  });
  connect(lstSearchResults, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    menu.addActions({actClear, actFont, actGoto});
    menu.addSeparator();
    menu.addActions({actExpandAll, actCollapseAll});
    menu.addSeparator();
    menu.addAction(actToolbar);
    menu.exec(lstSearchResults->viewport()->mapToGlobal(pos));
  });
  // actToolbar is created without text, and this call gives it its first text.
  SetToolbarVisible(true);
}

void TfrmSearchResult::SetTitle(const QString& text) { lblTitle->setText(text); }
QString TfrmSearchResult::Title() const { return lblTitle->text(); }
bool TfrmSearchResult::IsEmpty() const { return m_model->GroupCount() == 0; }

void TfrmSearchResult::GotoSelected() {
  QModelIndex index = lstSearchResults->currentIndex();
  const TVelSearchResult* r = m_model->ResultOf(index);
  if (!r) return;
  // The header documents the column as 0-based and MatchPos has 1 subtracted, so a MatchPos of 5
  // becomes column 4. The group is looked up only after ResultOf has confirmed a result row.
  emit GotoResult(QString::fromStdString(m_model->GroupOf(index)->FileName()), r->LineNo, r->MatchPos - 1);
}

void TfrmSearchResult::ExpandAll() {
  // Updates are switched off so the tree repaints once rather than for each opened row.
  lstSearchResults->setUpdatesEnabled(false);
  lstSearchResults->expandAll();
  lstSearchResults->setUpdatesEnabled(true);
  lstSearchResults->setFocus();
  // Setting the check here keeps the action group in step when this is called directly rather than
  // from the action.
  actExpandAll->setChecked(true);
}

void TfrmSearchResult::CollapseAll() {
  lstSearchResults->setUpdatesEnabled(false);
  lstSearchResults->collapseAll();
  lstSearchResults->setUpdatesEnabled(true);
  actCollapseAll->setChecked(true);
}

void TfrmSearchResult::Clear() { m_model->Clear(); }

void TfrmSearchResult::SetToolbarVisible(bool visible) {
  tbSearchResult->setVisible(visible);
  // The action's text depends on the state: message 99 while the toolbar is shown, 98 while it is
  // hidden.
  actToolbar->setText(QString::fromStdString(SearchMsg(visible ? 99 : 98)));
}

// isHidden reflects the toolbar's own setting, so the answer holds even while the page itself is
// off screen.
bool TfrmSearchResult::ToolbarVisible() const { return !tbSearchResult->isHidden(); }

void TfrmSearchResult::ChooseFont() {
  QFontDialog dialog(lstSearchResults->font(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  QFont font = dialog.selectedFont();
  // The size is capped at 20 points; a choice of 28 is applied as 20.
  if (font.pointSize() > 20) font.setPointSize(20);
  lstSearchResults->setFont(font);
  // Fits at once rather than through the timer, because a font change inserts no rows that would
  // start it.
  FitColumn();
  emit FontChosen(font);
}

// Starts from the viewport width and widens it to the widest row's delegate hint plus one
// indentation per level, counting the top level. For example, a row with one parent, a hint of 300
// and an indentation of 20 needs 300 + 2 * 20 = 340. With a 500-pixel viewport the column stays
// 500.
void TfrmSearchResult::FitColumn() {
  int width = lstSearchResults->viewport()->width();
  const QModelIndex widest = m_model->WidestRow();
  if (widest.isValid()) {
    QStyleOptionViewItem option;
    option.initFrom(lstSearchResults);
    option.font = lstSearchResults->font();
    int depth = 0;
    for (QModelIndex i = widest; i.parent().isValid(); i = i.parent()) ++depth;
    const int hint = lstSearchResults->itemDelegate()->sizeHint(option, widest).width();
    width = std::max(width, hint + (depth + 1) * lstSearchResults->indentation());
  }
  // The section is resized only when its width changes, so a repeated fit does not relayout the
  // header.
  if (lstSearchResults->header()->sectionSize(0) != width) lstSearchResults->header()->resizeSection(0, width);
}

bool TfrmSearchResult::eventFilter(QObject* watched, QEvent* event) {
  // There is no return here, so the resize still reaches the viewport.
  if (watched == lstSearchResults->viewport() && event->type() == QEvent::Resize) FitColumn();
  if (watched == lstSearchResults && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    QModelIndex current = lstSearchResults->currentIndex();
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (m_model->ResultOf(current)) GotoSelected();
        else if (current.isValid()) lstSearchResults->setExpanded(current, !lstSearchResults->isExpanded(current));
        // Return and Enter are consumed even when there is no current row.
        return true;
      case Qt::Key_Escape:
        emit HideRequested();
        return true;
      case Qt::Key_Space:
      case Qt::Key_Plus:
      case Qt::Key_Minus:
      case Qt::Key_Equal:
      case Qt::Key_Underscore:
        // These keys toggle only group rows. On a result row, or with no current row, they fall
        // through to the tree's own handling.
        if (current.isValid() && !m_model->ResultOf(current)) {
          lstSearchResults->setExpanded(current, !lstSearchResults->isExpanded(current));
          return true;
        }
        break;
      default:
        break;
    }
  }
  // Every other event goes to the base filter.
  return QWidget::eventFilter(watched, event);
}
