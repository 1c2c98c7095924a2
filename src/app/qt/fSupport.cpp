/*
 * Builds the side pane as a toolbar above a stacked widget whose page order follows the Page enum:
 * ASCII table, explorer, project tree, templates, and a placeholder for the function list. Each
 * page's action is fetched from TMainActions by name, and bringing a page to the front checks its
 * action. The ASCII table lists all 256 byte values and sends a one-byte string to InsertText on
 * Enter or a double-click. LoadSettings and SaveSettings handle the ini keys, but the work folder
 * and filter are restored on the first show and are written only after it.
 */
#include "app/qt/fSupport.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "app/qt/MainActions.h"
#include "app/qt/SupportExplorer.h"
#include "app/qt/SupportProject.h"
#include "app/qt/SupportTemplates.h"
#include "text/DataFolders.h"
#include "view/qt/QtAnsi.h"

namespace {

// Position i must hold the action of page index i in the Page enum, since the constructor fetches
// them by index.
const char* const PageActionNames[] = {"actViewAsciiTablePage", "actViewExplorerPage", "actViewProjectPage",
                                       "actViewTemplatesPage", "actViewClassBrowserPage"};

// Names for bytes 0 to 31, shown in the fourth column; higher bytes leave it empty.
const char* const ControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                                      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Enter in the table inserts the row's byte (and is consumed).
class TAsciiTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  // Receives the current row, which is -1 when no row is current; InsertAsciiRow rejects that.
  std::function<void(int)> OnEnter;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Without OnEnter set, Enter falls through to the table's normal key handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnEnter) {
      OnEnter(currentRow());
      return;
    }
    QTableWidget::keyPressEvent(event);
  }
};

}  // namespace

TfrmSupport::TfrmSupport(TMainActions& actions, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmSupport"));
  setProperty("formClass", QStringLiteral("TfrmSupport"));
  setWindowTitle(QStringLiteral("보조 창"));
  setToolTip(QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_tbSupportPage = new QToolBar(this);
  m_tbSupportPage->setObjectName(QStringLiteral("tbSupportPage"));
  m_tbSupportPage->setIconSize(QSize(16, 16));
  layout->addWidget(m_tbSupportPage);
  m_nbLeftPane = new QStackedWidget(this);
  m_nbLeftPane->setObjectName(QStringLiteral("nbLeftPane"));
  layout->addWidget(m_nbLeftPane, 1);

  // Later code checks each action for null before using it.
  for (int i = 0; i < PageCount; ++i) m_pageActions[i] = actions.Action(PageActionNames[i]);
  // Toolbar order: explorer, ASCII table, project, templates, function list.
  for (int i : {PageExplorer, PageAscii, PageProject, PageTemplates, PageClassBrowser})
    m_tbSupportPage->addAction(m_pageActions[i]);

  BuildAsciiTable();
  m_explorer = new TSupportExplorer(m_nbLeftPane);
  auto* projectPage = new QWidget(m_nbLeftPane);
  projectPage->setObjectName(QStringLiteral("tsProject"));
  auto* projectLayout = new QVBoxLayout(projectPage);
  projectLayout->setContentsMargins(0, 0, 0, 0);
  m_project = new TSupportProject(projectPage);
  projectLayout->addWidget(m_project->Tree());
  // The stack order fixes the page indexes: ASCII 0, explorer 1, project 2, templates 3, function
  // list 4. The explorer is created earlier but must be added second.
  m_nbLeftPane->addWidget(m_vtAscii);
  m_nbLeftPane->addWidget(m_explorer);
  m_nbLeftPane->addWidget(projectPage);
  m_templates = new TSupportTemplates(m_nbLeftPane);
  m_nbLeftPane->addWidget(m_templates);
  // SetPageWidget later swaps this empty widget for the real function list.
  m_nbLeftPane->addWidget(new QWidget(m_nbLeftPane));  // the function list takes its place
  connect(m_nbLeftPane, &QStackedWidget::currentChanged, this, [this](int index) {
    // Keeps the toolbar's checked action in step however the page changes, including through
    // setCurrentIndex.
    if (index >= 0 && index < PageCount && m_pageActions[index]) m_pageActions[index]->setChecked(true);
  });
  SetColumnTitles();
}

void TfrmSupport::BuildAsciiTable() {
  // Columns: decimal, two-digit hex, the character, and the control name.
  auto* table = new TAsciiTable(256, 4, m_nbLeftPane);
  m_vtAscii = table;
  table->setObjectName(QStringLiteral("vtAscii"));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setShowGrid(true);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
  const int widths[] = {40, 40, 50, 58};
  for (int c = 0; c < 4; ++c) table->setColumnWidth(c, widths[c]);
  for (int row = 0; row < 256; ++row) {
    const std::string byte(1, static_cast<char>(row));
    // Control bytes show no glyph except byte 9, which shows a tab. Other bytes are decoded as
    // single-byte text.
    const QString text = row < 32 ? (row == 9 ? QStringLiteral("\t") : QString()) : AnsiToQString(byte);
    // The hex column is zero-padded and upper case; for example, 10 becomes 0A.
    const QString cells[] = {QString::number(row), QStringLiteral("%1").arg(row, 2, 16, QChar('0')).toUpper(), text,
                             row < 32 ? QString::fromLatin1(ControlNames[row]) : QString()};
    for (int c = 0; c < 4; ++c) table->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
  // The selected row is drawn bold.
  connect(table, &QTableWidget::currentCellChanged, this, [table](int row, int, int oldRow, int) {
    // Unbolds the previous row, then bolds the new one; a -1 row, such as no previous row, is
    // skipped.
    for (auto [r, bold] : {std::pair{oldRow, false}, std::pair{row, true}}) {
      if (r < 0) continue;
      for (int c = 0; c < 4; ++c)
        if (QTableWidgetItem* item = table->item(r, c)) {
          QFont f = item->font();
          f.setBold(bold);
          item->setFont(f);
        }
    }
  });
  table->OnEnter = [this](int row) { InsertAsciiRow(row); };
  connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { InsertAsciiRow(row); });
}

void TfrmSupport::InsertAsciiRow(int row) {
  // Rows outside 0 to 255, or no InsertText handler, insert nothing.
  if (row < 0 || row > 255 || !InsertText) return;
  m_vtAscii->scrollToItem(m_vtAscii->item(row, 0));
  // The row number is the byte itself; for example, row 65 inserts the single byte 65.
  InsertText(std::string(1, static_cast<char>(row)));
}

void TfrmSupport::SetColumnTitles() {
  // The last two headers are message texts, reapplied on every show through showEvent.
  m_vtAscii->setHorizontalHeaderLabels({QStringLiteral("DEC"), QStringLiteral("HEX"), GetMsgQ(20), GetMsgQ(21)});
  m_vtAscii->horizontalHeader()->setFont(font());
  m_project->SetColumnTitles();
}

void TfrmSupport::ShowSidePage(int index) {
  // Out-of-range indexes, such as a stale stored LastPage, leave the current page as it is.
  if (index < 0 || index >= PageCount) return;
  m_nbLeftPane->setCurrentIndex(index);
  if (m_pageActions[index]) m_pageActions[index]->setChecked(true);
}

int TfrmSupport::CurrentPage() const { return m_nbLeftPane->currentIndex(); }

// Inserting at index pushes the old widget to index + 1, so removing it leaves the new widget at
// the same index. The old page is deleted.
void TfrmSupport::SetPageWidget(int index, QWidget* widget) {
  QWidget* old = m_nbLeftPane->widget(index);
  m_nbLeftPane->insertWidget(index, widget);
  m_nbLeftPane->removeWidget(old);
  delete old;
}

void TfrmSupport::LoadSettings() {
  TVelIniFile ini(QuorEdit().IniFileName);
  // Without a stored page, the explorer comes first.
  ShowSidePage(ini.ReadInteger("SuppWindow", "LastPage", PageExplorer));
  if (auto* split = m_explorer->findChild<QSplitter*>(QStringLiteral("splDir"))) {
    const int dir = ini.ReadInteger("SuppWindow", "DirHeight", 100);
    // The first pane gets the stored height and the second gets the rest, but never less than 100.
    // For example, a 400-pixel splitter with a stored 100 gives {100, 300}, and with 350 gives
    // {350, 100}.
    split->setSizes({dir, std::max(100, split->height() - dir)});
  }
  QTreeWidget* tree = m_project->Tree();
  for (int i = 0; i < 2; ++i)
    tree->setColumnWidth(i, ini.ReadInteger("ProjectWindow", "ColumnWidth" + std::to_string(i), tree->columnWidth(i)));
  for (int i = 0; i < 4; ++i)
    m_vtAscii->setColumnWidth(
        i, ini.ReadInteger("AsciiWindow", "ColumnWidth" + std::to_string(i), m_vtAscii->columnWidth(i)));
  m_explorer->LoadFavorites(ProgramFolder() + "favorites.dat");
}

void TfrmSupport::SaveSettings() const {
  TVelIniFile ini(QuorEdit().IniFileName);
  ini.WriteInteger("SuppWindow", "LastPage", CurrentPage());
  if (auto* split = m_explorer->findChild<QSplitter*>(QStringLiteral("splDir")))
    ini.WriteInteger("SuppWindow", "DirHeight", split->sizes().value(0, 100));
  for (int i = 0; i < 2; ++i)
    ini.WriteInteger("ProjectWindow", "ColumnWidth" + std::to_string(i), m_project->Tree()->columnWidth(i));
  for (int i = 0; i < 4; ++i) ini.WriteInteger("AsciiWindow", "ColumnWidth" + std::to_string(i), m_vtAscii->columnWidth(i));
  // Until the first show has restored them, the explorer's folder and filter are start-up values;
  // writing them would replace the stored ones.
  if (!m_firstShow) {
    ini.WriteString("General", "WorkDir", m_explorer->Folder());
    ini.WriteInteger("Last Filter", "Filter", m_explorer->FilterIndex());
  }
  m_explorer->SaveFavorites(ProgramFolder() + "favorites.dat");
}

void TfrmSupport::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_firstShow) {
    m_firstShow = false;
    TVelIniFile ini(QuorEdit().IniFileName);
    m_explorer->SelectFilter(ini.ReadInteger("Last Filter", "Filter", 0));
    // When the stored folder cannot be opened, the explorer opens the home folder.
    if (!m_explorer->GoToFolder(ini.ReadString("General", "WorkDir", ""))) m_explorer->GoToFolder(QDir::homePath().toStdString());
  }
  // Column titles are reapplied every time the pane is shown.
  SetColumnTitles();
}
