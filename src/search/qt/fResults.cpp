/*
 * Holds a tab widget of search-result pages and tool-output pages. A tab counts as a search page
 * when its widget is a TfrmSearchResult; any other widget counts as an output page. Each new
 * search page forwards its goto and hide signals as this window's own, and writes font and toolbar
 * changes to the settings object when one is set. ShowSearchPage and ShowOutputPage emit
 * ShowRequested, then switch tabs only when the active tab is of the other kind. A page closed
 * from the tab menu is deleted.
 */
#include "search/qt/fResults.h"

#include <QMenu>
#include <QTreeView>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "search/SearchHistory.h"
#include "search/SearchMessages.h"
#include "search/qt/fSearchResult.h"

TfrmResults::TfrmResults(QWidget* parent) : QWidget(parent) {
  setObjectName("frmResults");
  setWindowTitle(QStringLiteral("사용자 도구 실행 결과 및 검색 결과"));
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName("tabResults");
  m_tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_tabs);
  connect(m_tabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    int index = m_tabs->tabBar()->tabAt(pos);
    // tabAt gives -1 outside any tab, so a right click on the empty part of the bar shows no menu.
    if (index < 0) return;
    QMenu menu(this);
    QAction* close = menu.addAction(QStringLiteral("닫기(&C)"));
    if (menu.exec(m_tabs->tabBar()->mapToGlobal(pos)) == close) ClosePage(index);
  });
}

TfrmSearchResult* TfrmResults::CurrentSearchResultPage() const {
  for (int i = m_tabs->count() - 1; i >= 0; --i)
    if (auto* page = qobject_cast<TfrmSearchResult*>(m_tabs->widget(i))) return page;
  return nullptr;
}

TfrmSearchResult* TfrmResults::NewSearchResultPage() {
  auto* page = new TfrmSearchResult(m_tabs);
  // The number counts pages ever made, not pages open: after pages 1 to 3 exist and page 2 is
  // closed, the next search page is still numbered 4.
  m_tabs->addTab(page, QString::fromStdString(SearchMsg(108)) + " " + QString::number(++m_searchPages));
  connect(page, &TfrmSearchResult::GotoResult, this, &TfrmResults::GotoResult);
  connect(page, &TfrmSearchResult::HideRequested, this, &TfrmResults::HideRequested);
  connect(page, &TfrmSearchResult::FontChosen, this, [this](const QFont& font) {
    if (m_settings) m_settings->WriteString("ResultsWindow", "ResultsFont", font.toString().toStdString());
  });
  connect(page, &TfrmSearchResult::ToolbarToggled, this, [this](bool visible) {
    if (m_settings) m_settings->WriteBool("ResultsWindow", "SearchResultToolbar", visible);
  });
  ApplySettings(page);
  return page;
}

void TfrmResults::SetSettings(ISearchSettings* settings) {
  // Existing pages get the stored settings again. A null pointer makes ApplySettings do nothing
  // and stops the font and toolbar writes.
  m_settings = settings;
  for (int i = 0; i < m_tabs->count(); ++i)
    if (auto* page = qobject_cast<TfrmSearchResult*>(m_tabs->widget(i))) ApplySettings(page);
}

void TfrmResults::ApplySettings(TfrmSearchResult* page) {
  if (!m_settings) return;
  page->SetToolbarVisible(m_settings->ReadBool("ResultsWindow", "SearchResultToolbar", true));
  QFont font;
  // The page keeps its current font unless fromString accepts the stored text.
  if (font.fromString(QString::fromStdString(m_settings->ReadString("ResultsWindow", "ResultsFont", ""))))
    page->List()->setFont(font);
}

void TfrmResults::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The defaults are made only while there are no tabs. If every tab has been closed, they are
  // made again at the next showing.
  if (m_tabs->count() > 0) return;
  // the first showing gives one page of each kind, the output page in front
  if (CreateOutputPage) AddOutputPage(CreateOutputPage());
  NewSearchResultPage();
  // Without CreateOutputPage only the search page is made, and index 0 is that page.
  m_tabs->setCurrentIndex(0);
}

void TfrmResults::AddOutputPage(QWidget* page) {
  m_tabs->addTab(page, QString::fromStdString(SearchMsg(110)) + " " + QString::number(++m_outputPages));
}

QWidget* TfrmResults::CurrentOutputPage() const {
  for (int i = m_tabs->count() - 1; i >= 0; --i)
    if (!qobject_cast<TfrmSearchResult*>(m_tabs->widget(i))) return m_tabs->widget(i);
  return nullptr;
}

void TfrmResults::ShowSearchPage() {
  emit ShowRequested();
  // An active search page stays active even when it is not the last one in tab order.
  if (qobject_cast<TfrmSearchResult*>(m_tabs->currentWidget())) return;
  TfrmSearchResult* page = CurrentSearchResultPage();
  if (!page) page = NewSearchResultPage();
  m_tabs->setCurrentWidget(page);
}

void TfrmResults::ShowOutputPage() {
  emit ShowRequested();
  QWidget* current = m_tabs->currentWidget();
  // A null current widget means there are no tabs, so the code goes on to find or make an output
  // page.
  if (current && !qobject_cast<TfrmSearchResult*>(current)) return;
  QWidget* page = CurrentOutputPage();
  // With no output page and no CreateOutputPage, nothing is activated and only ShowRequested has
  // been emitted.
  if (!page && CreateOutputPage) AddOutputPage(page = CreateOutputPage());
  if (page) m_tabs->setCurrentWidget(page);
}

void TfrmResults::ClosePage(int index) {
  QWidget* page = m_tabs->widget(index);
  // removeTab does not delete the widget, so the delete that follows is what frees the page.
  m_tabs->removeTab(index);
  delete page;
}
