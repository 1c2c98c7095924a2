/*
 * Option page that edits the ordered list of syntax entries and the highlighting switch. The table
 * is filled once, on first show, from the settings or else from the shipped defaults, and
 * SaveSettings writes it back. Each button calls a public method. The dialogs and questions go
 * through the std::function members set in the constructor (MessageText, Confirm, RunDialog),
 * while OnAssociate is left to the owner. The file column is read-only, and RowPath resolves a
 * bare file name through the data folders.
 */
#include "view/qt/fOptionSyntax.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/qt/QuorEditUtilsQt.h"
#include "view/VelSyntax.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/RowTableKit.h"
#include "view/qt/fSyntaxEdit.h"

namespace {

// These indices follow the order of the header labels given to NewRowTable. MoveRow relies on
// there being exactly three columns.
enum Column { colName, colExtensions, colFile };

QPushButton* NewButton(QWidget* parent, const QString& text, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TfrmOptionSyntax::TfrmOptionSyntax(TVelKeyValueSettings& settings, const TVelDataFolders& folders, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_folders(folders) {
  setObjectName("frmOptionSyntax");
  auto* layout = new QVBoxLayout(this);
  m_chkHighlight = new QCheckBox(QStringLiteral("문법 강조 기능 활성화"), this);
  m_chkHighlight->setObjectName("chkHighlightSyntax");
  layout->addWidget(m_chkHighlight);

  auto* middle = new QHBoxLayout;
  m_table = NewRowTable(this, "tblSyntax", {QStringLiteral("문법 이름"), QStringLiteral("확장자"), QStringLiteral("문법 파일")});
  // Only the edit key starts editing in place. A double click is handled by the cellDoubleClicked
  // handler below, which edits a name or extension cell in place and opens the definition dialog
  // for a file cell.
  m_table->setEditTriggers(QAbstractItemView::EditKeyPressed);
  middle->addWidget(m_table);
  QToolButton *up, *down;
  // AddMoveButtons fills in up and down, which are connected to MoveRow further down.
  AddMoveButtons(this, middle, up, down);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  auto* add = NewButton(this, QStringLiteral("추가"), "btnAdd");
  auto* search = NewButton(this, QStringLiteral("자동 검색"), "btnAutoSearch");
  auto* edit = NewButton(this, QStringLiteral("편집"), "btnEdit");
  auto* del = NewButton(this, QStringLiteral("삭제"), "btnDelete");
  auto* assoc = NewButton(this, QStringLiteral("연결"), "btnAssociate");
  auto* restore = NewButton(this, QStringLiteral("복원"), "btnRestore");
  for (QPushButton* b : {add, search, edit, del, assoc, restore}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // Only number 12 has a text, and any other number gives an empty string. DeleteRow puts the
  // row's name in place of "%s".
  MessageText = [](int number) {
    return number == 12 ? QStringLiteral("'%s' 문법 설정을 삭제하시겠습니까?") : QString();
  };
  // Only the Yes button counts as consent; closing the box or answering No keeps the row.
  Confirm = [this](const QString& text) {
    return ShowMessageDialog(this, text, QMessageBox::Question, {mbYes, mbNo}) == mbYes;
  };
  // The exec result is returned unchanged; EditRow compares it with QDialog::Accepted.
  RunDialog = [](TfrmSyntaxEdit& dialog) { return dialog.exec(); };

  connect(add, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("문법 강조 파일 열기"),
                                                      PathToQString(m_folders.UserSyntaxFolder()),
                                                      QStringLiteral("Syntax Files(*.stx);;All Files(*)"));
    // A cancelled file dialog returns an empty name, and nothing is added.
    if (!file.isEmpty()) AddFile(file);
  });
  connect(search, &QPushButton::clicked, this, [this] { AutoSearch(); });
  connect(edit, &QPushButton::clicked, this, [this] { EditRow(m_table->currentRow()); });
  connect(del, &QPushButton::clicked, this, [this] { DeleteRow(m_table->currentRow()); });
  connect(assoc, &QPushButton::clicked, this, [this] { Associate(m_table->currentRow(), true); });
  connect(restore, &QPushButton::clicked, this, [this] { Associate(m_table->currentRow(), false); });
  connect(up, &QToolButton::clicked, this, [this] { MoveRow(m_table->currentRow(), -1); });
  connect(down, &QToolButton::clicked, this, [this] { MoveRow(m_table->currentRow(), 1); });
  connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column == colName || column == colExtensions) m_table->editItem(m_table->item(row, column));
    else EditRow(row);
  });
}

void TfrmOptionSyntax::showEvent(QShowEvent* event) {
  // The table is loaded only once. Later shows keep unsaved edits in the table. Calling
  // LoadSettings directly sets m_loaded, so the first show does not reload over it.
  if (!m_loaded) LoadSettings();
  QWidget::showEvent(event);
}

void TfrmOptionSyntax::AddRow(const TVelSyntaxMapEntry& entry) {
  const int row = m_table->rowCount();
  m_table->insertRow(row);
  m_table->setItem(row, colName, new QTableWidgetItem(AnsiToQString(entry.SyntaxName)));
  // Extensions go through fromStdString here and toStdString in Rows(), so they round-trip as
  // UTF-8, while names go through the code-page converters.
  m_table->setItem(row, colExtensions, new QTableWidgetItem(QString::fromStdString(entry.Extensions)));
  auto* file = new QTableWidgetItem(PathToQString(entry.SyntaxFile));
  // The file cell is read-only; only AddFile and the definition dialog in EditRow set its text.
  file->setFlags(file->flags() & ~Qt::ItemIsEditable);
  m_table->setItem(row, colFile, file);
}

void TfrmOptionSyntax::LoadSettings() {
  m_loaded = true;
  // Clearing the table first keeps repeated calls from appending duplicate rows.
  m_table->setRowCount(0);
  // Without rows of their own, documents are coloured by the shipped rows: the page shows those.
  std::vector<TVelSyntaxMapEntry> rows = TVelSyntaxMap::ReadEntries(m_settings);
  if (rows.empty()) rows = TVelSyntaxMap::DefaultEntries(m_folders);
  for (const TVelSyntaxMapEntry& e : rows) AddRow(e);
  m_chkHighlight->setChecked(TVelSyntaxMap::ReadHighlightSyntax(m_settings));
}

std::vector<TVelSyntaxMapEntry> TfrmOptionSyntax::Rows() const {
  std::vector<TVelSyntaxMapEntry> rows;
  for (int r = 0; r < m_table->rowCount(); ++r) {
    // A cell without an item reads as an empty string, and every cell is trimmed before
    // conversion.
    auto text = [&](int c) { return m_table->item(r, c) ? m_table->item(r, c)->text().trimmed() : QString(); };
    rows.push_back({QStringToAnsi(text(colName)), text(colExtensions).toStdString(), QStringToPath(text(colFile))});
  }
  return rows;
}

bool TfrmOptionSyntax::HighlightSyntax() const { return m_chkHighlight->isChecked(); }

void TfrmOptionSyntax::SaveSettings() {
  TVelSyntaxMap::WriteEntries(m_settings, Rows());
  TVelSyntaxMap::WriteHighlightSyntax(m_settings, m_chkHighlight->isChecked());
}

std::string TfrmOptionSyntax::RowPath(int row) const {
  // The row must have a file item. A name without '/' is looked up through SyntaxFile, and any
  // name with a slash is used as a path. For example, "c.stx" becomes
  // m_folders.SyntaxFile("c.stx"), while "/home/u/x.stx" is returned unchanged.
  const std::string file = QStringToPath(m_table->item(row, colFile)->text().trimmed());
  return file.find('/') == std::string::npos ? m_folders.SyntaxFile(file) : file;
}

void TfrmOptionSyntax::AddFile(const QString& fileName) {
  // The definition is loaded into a scratch object only to read its name and extensions. If the
  // load throws, a warning is shown and no row is added.
  TVelSyntax scratch;
  try {
    scratch.LoadFromFile(QStringToPath(fileName));
  } catch (const std::exception& e) {
    ShowWarning(this, QString::fromStdString(e.what()));
    return;
  }
  // The stored file name is absolute, so RowPath later uses it as it stands.
  AddRow({scratch.SyntaxName(), scratch.Extensions(), QStringToPath(QFileInfo(fileName).absoluteFilePath())});
  const int row = m_table->rowCount() - 1;
  m_table->setCurrentCell(row, colExtensions);
  // When the page is hidden, the cell is only made current and no editor is opened.
  if (isVisible()) m_table->editItem(m_table->item(row, colExtensions));
}

int TfrmOptionSyntax::AutoSearch() {
  int added = 0;
  // Each file the folders report is added unless some row already leads to the same path.
  for (const std::string& path : m_folders.SyntaxFiles()) {
    bool present = false;
    // Rows may name a file with or without its folder; compare where they lead.
    for (int r = 0; r < m_table->rowCount() && !present; ++r) present = RowPath(r) == path;
    if (present) continue;
    AddFile(PathToQString(path));
    ++added;
  }
  return added;
}

void TfrmOptionSyntax::EditRow(int row) {
  // A row out of range, including -1 when no cell is current, is ignored.
  if (row < 0 || row >= m_table->rowCount()) return;
  TfrmSyntaxEdit dialog(m_folders, this);
  dialog.LoadFile(PathToQString(RowPath(row)));
  // When the dialog is cancelled, the row keeps its old name, extensions and file.
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const TVelSyntax& s = dialog.Syntax();
  m_table->item(row, colName)->setText(AnsiToQString(s.SyntaxName()));
  m_table->item(row, colExtensions)->setText(QString::fromStdString(s.Extensions()));
  // After a successful Apply, the dialog's file box holds the path that was actually written.
  const std::string saved = QStringToPath(dialog.FileName());
  const std::string bare = QStringToPath(m_table->item(row, colFile)->text().trimmed());
  // A row that names its file without folder keeps doing so when the user's copy is meant.
  const bool keepBare = bare.find('/') == std::string::npos && saved == m_folders.UserSyntaxFolder() + bare;
  // Example: a row holding "c.stx" whose dialog saved to UserSyntaxFolder() + "c.stx" keeps
  // "c.stx"; a save to any other path replaces the cell with the full saved path.
  m_table->item(row, colFile)->setText(PathToQString(keepBare ? bare : saved));
}

void TfrmOptionSyntax::DeleteRow(int row) {
  if (row < 0 || row >= m_table->rowCount()) return;
  // Without MessageText the question is empty, and without Confirm the row is removed without
  // asking.
  QString text = MessageText ? MessageText(12) : QString();
  text.replace(QStringLiteral("%s"), m_table->item(row, colName)->text());
  if (Confirm && !Confirm(text)) return;
  m_table->removeRow(row);
}

int TfrmOptionSyntax::Associate(int row, bool doRegister) {
  // A bad row or a missing OnAssociate handler returns 0 before any pattern is examined.
  if (row < 0 || row >= m_table->rowCount() || !OnAssociate) return 0;
  int count = 0;
  // Each pattern that yields an extension is handed to OnAssociate, and the count includes only
  // the calls that return true.
  for (const std::string& pattern : TVelSyntaxMap::SplitPatterns(m_table->item(row, colExtensions)->text().toStdString())) {
    // Only '*.ext' with a real extension: '*' or '*.*' would claim every file.
    const auto ext = TVelSyntaxMap::AssociationExtension(pattern);
    if (!ext) continue;
    if (OnAssociate(*ext, doRegister)) ++count;
  }
  return count;
}

void TfrmOptionSyntax::MoveRow(int row, int delta) {
  const int target = row + delta;
  // Both rows must exist, so moving the first row up or the last row down does nothing.
  if (row < 0 || target < 0 || row >= m_table->rowCount() || target >= m_table->rowCount()) return;
  for (int c = 0; c < 3; ++c) {
    // Both items are taken out before being put back, so each cell is empty when setItem fills it
    // and neither item is replaced.
    QTableWidgetItem* a = m_table->takeItem(row, c);
    QTableWidgetItem* b = m_table->takeItem(target, c);
    m_table->setItem(row, c, b);
    m_table->setItem(target, c, a);
  }
  // The current cell follows the moved row and keeps its column (column 0 when none is current),
  // so repeated clicks keep moving the same entry.
  m_table->setCurrentCell(target, m_table->currentColumn() < 0 ? 0 : m_table->currentColumn());
}
