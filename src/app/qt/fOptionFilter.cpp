/*
 * Shows the user's file filters in a two-column table and keeps them in [Last Filter] Filters.
 * LoadSettings parses the stored text, or message 11 when it is empty, into rows. Rows reads the
 * table back with each cell trimmed, and SaveSettings composes that list into one string. The
 * buttons call public methods that take a row index and check it themselves. Steps that need a
 * dialog or the system go through the Confirm, OnAssociate and OnWarning callbacks set in the
 * constructor, so they can be replaced.
 */
#include "app/qt/fOptionFilter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ShellRegistration.h"
#include "app/VelIniFile.h"
#include "app/VelMultiLanguage.h"
#include "app/qt/GetMsgQt.h"
#include "app/qt/OptionPageHelpers.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "view/qt/RowTableKit.h"

namespace {

enum Column { colDescription, colMasks };

// Uses the catalogue message when it has text and the built-in caption otherwise, so a header is
// never blank; if message 5 is empty, the first header reads "설명".
QString CatalogueText(int number, const char* builtIn) {
  const QString text = GetMsgQ(number);
  return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

}  // namespace

TfrmOptionFilter::TfrmOptionFilter(std::string iniFileName, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionFilter", QStringLiteral("파일 필터 옵션"));
  auto* middle = new QHBoxLayout;
  m_table = NewRowTable(this, "grdFilter", {CatalogueText(5, "설명"), CatalogueText(6, "파일 마스크")});
  // The description column starts 200 pixels wide; the masks column gets what the header gives it.
  m_table->horizontalHeader()->resizeSection(colDescription, 200);
  m_table->setWordWrap(false);
  middle->addWidget(m_table);
  // AddMoveButtons creates the up and down buttons and hands them back through these references
  // for connecting below.
  QToolButton *up, *down;
  AddMoveButtons(this, middle, up, down);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  // Each button is named, added to the row in call order and returned for connecting; the stretch
  // after Delete pushes Associate and Restore to the right end.
  auto button = [&](const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* add = button("btnAdd", "추가");
  QPushButton* edit = button("btnEdit", "편집");
  QPushButton* del = button("btnDelete", "삭제");
  buttons->addStretch();
  QPushButton* assoc = button("btnAssociate", "연결");
  QPushButton* restore = button("btnRestore", "복원");
  layout->addLayout(buttons);

  Confirm = [](const QString& text, const QString& caption) { return AskYesNo(text, caption); };
  OnAssociate = [](const std::string& ext, bool doRegister, std::string& error) {
    // When doRegister is true the extension is registered, otherwise it is unregistered; both
    // report failure text through error.
    return doRegister ? RegisterFileType(ext, {}, &error) : UnregisterFileType(ext, &error);
  };
  OnWarning = [this](const QString& text) { ShowWarning(this, text, QStringLiteral("QuorEdit")); };

  connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
  connect(edit, &QPushButton::clicked, this, [this] {
    // The cell editor opens only when the table has a current cell.
    if (QTableWidgetItem* item = m_table->currentItem()) m_table->editItem(item);
  });
  connect(del, &QPushButton::clicked, this, [this] { DeleteRow(m_table->currentRow()); });
  connect(up, &QToolButton::clicked, this, [this] { MoveRow(m_table->currentRow(), -1); });
  connect(down, &QToolButton::clicked, this, [this] { MoveRow(m_table->currentRow(), 1); });
  connect(assoc, &QPushButton::clicked, this, [this] { Associate(m_table->currentRow(), true); });
  connect(restore, &QPushButton::clicked, this, [this] { Associate(m_table->currentRow(), false); });
}

void TfrmOptionFilter::InsertRow(int row, const TFileFilterRow& filter) {
  m_table->insertRow(row);
  m_table->setItem(row, colDescription, new QTableWidgetItem(QString::fromStdString(filter.Description)));
  m_table->setItem(row, colMasks, new QTableWidgetItem(QString::fromStdString(filter.Masks)));
}

void TfrmOptionFilter::LoadSettings() {
  std::string text = TVelIniFile(m_iniFileName).ReadString("Last Filter", "Filters", "");
  // An empty stored value yields the default list held in message 11.
  if (text.empty()) text = GetMsg(11);
  // The table is emptied first, so loading twice does not double the rows.
  m_table->setRowCount(0);
  for (const TFileFilterRow& row : ParseFileFilters(text)) InsertRow(m_table->rowCount(), row);
  if (m_table->rowCount() > 0) m_table->setCurrentCell(0, colDescription);
}

std::vector<TFileFilterRow> TfrmOptionFilter::Rows() const {
  std::vector<TFileFilterRow> rows;
  for (int r = 0; r < m_table->rowCount(); ++r) {
    // A cell without an item reads as an empty string, so a new row that was never typed in gives
    // two empty fields.
    auto text = [&](int c) { return m_table->item(r, c) ? m_table->item(r, c)->text().trimmed().toStdString() : std::string(); };
    rows.push_back({text(colDescription), text(colMasks)});
  }
  return rows;
}

void TfrmOptionFilter::SaveSettings() {
  TVelIniFile(m_iniFileName).WriteString("Last Filter", "Filters", ComposeFileFilters(Rows()));
}

void TfrmOptionFilter::AddRow() {
  const int row = m_table->rowCount();
  InsertRow(row, {});
  m_table->setCurrentCell(row, colDescription);
  // Editing starts only when the page is visible, so AddRow can be called on a hidden page without
  // opening a cell editor.
  if (isVisible()) m_table->editItem(m_table->item(row, colDescription));
}

void TfrmOptionFilter::DeleteRow(int row) {
  // currentRow() returns -1 when no row is current, and that case ends here.
  if (row < 0 || row >= m_table->rowCount()) return;
  const QString text = GetMsgQ(12, m_table->item(row, colDescription)->text());
  // When Confirm is null the row is deleted without asking.
  if (Confirm && !Confirm(text, windowTitle())) return;
  m_table->removeRow(row);
  // Selection moves to the same index, or to the new last row; deleting row 4 of 5 selects row 3.
  if (m_table->rowCount() > 0) m_table->setCurrentCell(std::min(row, m_table->rowCount() - 1), colDescription);
}

void TfrmOptionFilter::MoveRow(int row, int delta) {
  const int to = row + delta;
  // A move past either end is ignored: row 0 with delta -1 gives to = -1.
  if (row < 0 || row >= m_table->rowCount() || to < 0 || to >= m_table->rowCount()) return;
  // The row's trimmed contents are copied before it is removed and then reinserted at to; row 2
  // with delta -1 is removed and inserted at 1.
  const TFileFilterRow moving = Rows()[static_cast<size_t>(row)];
  m_table->removeRow(row);
  InsertRow(to, moving);
  m_table->setCurrentCell(to, colDescription);
}

int TfrmOptionFilter::Associate(int row, bool doRegister) {
  if (row < 0 || row >= m_table->rowCount() || !OnAssociate) return 0;
  int done = 0;
  // Stops at the first failure after showing its warning, so the count covers only the extensions
  // before it; with three extensions and a failure on the second, the result is 1.
  for (const std::string& ext : FilterExtensions(Rows()[static_cast<size_t>(row)].Masks)) {
    std::string error;
    if (OnAssociate(ext, doRegister, error)) {
      ++done;
    } else {
      OnWarning(QString::fromStdString(error));
      break;
    }
  }
  return done;
}
