/*
 * Shows a grid of SpecialCharRows by SpecialCharColumns cells filled from SpecialCharCode for the
 * group picked in the combo box, with a large label echoing the current cell. Changing the group
 * refills the grid, and changing the cell refreshes the label. A double-click, Enter or the Insert
 * button passes the cell's bytes to the InsertChar callback. An event filter on the grid turns
 * Page Up and Page Down into group steps. LoadSettings restores the group and cell from the ini
 * file, and done saves them on every close.
 */
#include "app/qt/fSpecialChar.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/SpecialChars.h"
#include "app/VelIniFile.h"
#include "view/qt/QtAnsi.h"

namespace {

// The section's name is a resource text of the program, not a translated one.
constexpr const char* Section = "Special Char";

// The array position is the group number passed to SpecialCharCode and stored as Index, so the
// entries must stay in this order.
const char* const GroupNames[SpecialCharGroups] = {
    "기호 1", "기호 2", "영/숫자", "한글자모", "그리스어", "선", "도량형", "원", "괄호", "일본어(히라가나)",
    "일본어(가다가나)", "러시아어"};

}  // namespace

TfrmSpecialChar::TfrmSpecialChar(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSpecialChar"));
  setProperty("formClass", QStringLiteral("TfrmSpecialChar"));
  setWindowTitle(QStringLiteral("특수문자"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("구분"), this);
  label->setObjectName(QStringLiteral("lblGroup"));
  m_cbGroup = new QComboBox(this);
  m_cbGroup->setObjectName(QStringLiteral("cbGroup"));
  // Items are added in GroupNames order, so the combo index is the group number itself.
  for (const char* name : GroupNames) m_cbGroup->addItem(QString::fromUtf8(name));
  label->setBuddy(m_cbGroup);
  top->addWidget(label);
  top->addWidget(m_cbGroup, 1);
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  m_grid = new QTableWidget(SpecialCharRows, SpecialCharColumns, this);
  m_grid->setObjectName(QStringLiteral("sgChar"));
  m_grid->horizontalHeader()->hide();
  m_grid->verticalHeader()->hide();
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont cellFont = m_grid->font();
  cellFont.setPointSizeF(cellFont.pointSizeF() * 1.3);
  m_grid->setFont(cellFont);
  // Cells are square: the font height plus 10 pixels. For example, a 20-pixel font height gives
  // 30-pixel cells.
  const int cell = QFontMetrics(cellFont).height() + 10;
  m_grid->horizontalHeader()->setDefaultSectionSize(cell);
  m_grid->verticalHeader()->setDefaultSectionSize(cell);
  // Exactly all cells plus the frame on both sides, so every cell is visible with both scroll bars
  // turned off.
  m_grid->setFixedSize(cell * SpecialCharColumns + 2 * m_grid->frameWidth(),
                       cell * SpecialCharRows + 2 * m_grid->frameWidth());
  // Lets eventFilter see the grid's key presses before the grid handles them.
  m_grid->installEventFilter(this);
  middle->addWidget(m_grid);
  m_zoom = new QLabel(this);
  m_zoom->setObjectName(QStringLiteral("pnZoom"));
  m_zoom->setAlignment(Qt::AlignCenter);
  m_zoom->setFrameShape(QFrame::Panel);
  m_zoom->setFrameShadow(QFrame::Sunken);
  QFont zoomFont = font();
  // The zoomed character is three cells tall, in a square label that is SpecialCharRows cells on
  // each side.
  zoomFont.setPixelSize(cell * 3);
  m_zoom->setFont(zoomFont);
  m_zoom->setFixedSize(cell * SpecialCharRows, cell * SpecialCharRows);
  middle->addWidget(m_zoom);
  layout->addLayout(middle);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* insert = buttons->addButton(QStringLiteral("삽입"), QDialogButtonBox::ActionRole);
  insert->setObjectName(QStringLiteral("btnInsert"));
  insert->setDefault(true);
  buttons->addButton(QStringLiteral("닫기"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnClose"));
  // An ActionRole button does not accept the dialog, so several characters can be inserted before
  // closing.
  connect(insert, &QPushButton::clicked, this, [this] { InsertCurrent(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // A group change rebuilds every cell; setItem replaces the previous item in each one.
  connect(m_cbGroup, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { ShowZoom(); });
  connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { InsertCurrent(); });
  FillGrid();
  m_grid->setFocus();  // arrows move in the grid, Page Up/Down change the group
}

int TfrmSpecialChar::Group() const { return m_cbGroup->currentIndex(); }

void TfrmSpecialChar::SetGroup(int group) {
  // Keeps stored or stepped values inside the groups; for example, 99 selects the last group and
  // -1 the first.
  m_cbGroup->setCurrentIndex(std::clamp(group, 0, SpecialCharGroups - 1));
}

void TfrmSpecialChar::FillGrid() {
  // Cells are numbered row by row: with 10 columns, cell 23 goes to row 2, column 3. CurrentCode
  // inverts the same mapping.
  for (int i = 0; i < SpecialCharColumns * SpecialCharRows; ++i) {
    auto* item = new QTableWidgetItem(AnsiToQString(SpecialCharCode(Group(), i)));
    item->setTextAlignment(Qt::AlignCenter);
    m_grid->setItem(i / SpecialCharColumns, i % SpecialCharColumns, item);
  }
  // After a group change the current cell can stay the same, so currentCellChanged would not fire;
  // the zoom is refreshed here instead.
  ShowZoom();
}

std::string TfrmSpecialChar::CurrentCode() const {
  const int row = m_grid->currentRow(), column = m_grid->currentColumn();
  // Without a current cell (index -1), the result is empty and nothing gets inserted.
  if (row < 0 || column < 0) return {};
  return SpecialCharCode(Group(), row * SpecialCharColumns + column);
}

void TfrmSpecialChar::ShowZoom() { m_zoom->setText(AnsiToQString(CurrentCode())); }

void TfrmSpecialChar::InsertCurrent() {
  const std::string code = CurrentCode();
  if (!code.empty() && InsertChar) InsertChar(code);
}

bool TfrmSpecialChar::eventFilter(QObject* watched, QEvent* event) {
  // Page keys step one group without wrapping, and are consumed even at either end. Enter and
  // Return insert instead of moving the cell.
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_PageUp:
        if (Group() > 0) SetGroup(Group() - 1);
        return true;
      case Qt::Key_PageDown:
        if (Group() < SpecialCharGroups - 1) SetGroup(Group() + 1);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        InsertCurrent();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSpecialChar::LoadSettings() {
  const TVelIniFile ini(QuorEdit().IniFileName);
  SetGroup(ini.ReadInteger(Section, "Index", 0));
  // The group is set first, so the grid already shows that group when the stored cell becomes
  // current; row and column are clamped into the grid.
  m_grid->setCurrentCell(std::clamp(ini.ReadInteger(Section, "Row", 0), 0, SpecialCharRows - 1),
                         std::clamp(ini.ReadInteger(Section, "Column", 0), 0, SpecialCharColumns - 1));
}

void TfrmSpecialChar::SaveSettings() const {
  TVelIniFile ini(QuorEdit().IniFileName);
  ini.BeginUpdate();
  ini.WriteInteger(Section, "Index", Group());
  // Without a current cell, -1 would be stored; zero is written instead.
  ini.WriteInteger(Section, "Column", std::max(0, m_grid->currentColumn()));
  ini.WriteInteger(Section, "Row", std::max(0, m_grid->currentRow()));
  ini.EndUpdate();
}

void TfrmSpecialChar::done(int result) {
  // Every way of closing, Insert aside, passes through done, so the last group and cell are always
  // kept.
  SaveSettings();
  QDialog::done(result);
}
