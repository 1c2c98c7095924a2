/*
 * Lets the user build the main toolbar from two lists, the entries that can be added and the
 * entries in use, both kept in the TToolbarEdit member. Every button and every drop calls one
 * TToolbarEdit operation, which returns the in-use row to select. ShowInUse then refills the
 * in-use list from the model and selects that row, and UpdateButtons enables the buttons from the
 * current selections. Apply and OK pass the model's layout text to OnApply; Cancel only closes.
 */
#include "app/qt/fEditToolbar.h"

#include "app/qt/GetMsgQt.h"
#include "app/qt/MainIcons.h"
#include "app/qt/ToolbarEntryList.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The separator has no action and so no image; a thin etched bar stands in for it.
QIcon SeparatorIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(128, 128, 128));
  // A grey line at x 7 and a white line at x 8 beside it, both from y 1 to 14 on a transparent 16
  // by 16 pixmap, give the etched look.
  painter.drawLine(7, 1, 7, 14);
  painter.setPen(Qt::white);
  painter.drawLine(8, 1, 8, 14);
  return QIcon(pixmap);
}

// The selected row; a list that got the focus has a current row that is not selected.
int SelectedRow(const QListWidget* list) {
  const QList<QListWidgetItem*> items = list->selectedItems();
  // With nothing selected the result is -1, which UpdateButtons treats as no row.
  return items.isEmpty() ? -1 : list->row(items.front());
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Without auto-default a focused push button does not take Enter, so Enter goes to OK, the one
  // default button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TfrmEditToolbar::TfrmEditToolbar(std::vector<TToolbarEntry> available, std::vector<TToolbarEntry> inUse,
                                 TActionLookup actionOf, QWidget* parent)
    : QDialog(parent), m_edit(std::move(available), std::move(inUse)), m_actionOf(std::move(actionOf)) {
  setObjectName(QStringLiteral("frmEditToolbar"));
  setProperty("formClass", QStringLiteral("TfrmEditToolbar"));
  setWindowTitle(QStringLiteral("도구 모음 사용자 정의"));
  setModal(true);

  auto* lblAvailable = new QLabel(QStringLiteral("사용 가능한 도구"), this);
  lblAvailable->setObjectName(QStringLiteral("lblAvailable"));
  auto* lblInUse = new QLabel(QStringLiteral("현재 사용하고 있는 도구"), this);
  lblInUse->setObjectName(QStringLiteral("lblInUse"));
  m_available = new TToolbarEntryList(this);
  m_available->setObjectName(QStringLiteral("lbxAvailable"));
  m_inUse = new TToolbarEntryList(this);
  m_inUse->setObjectName(QStringLiteral("lbxInUse"));
  lblAvailable->setBuddy(m_available);
  lblInUse->setBuddy(m_inUse);
  // The available list takes drops only from the in-use list, and the in-use list takes them from
  // both lists; the Dropped callbacks below tell the sources apart.
  m_available->AcceptDropsFrom({m_inUse}, false);
  m_inUse->AcceptDropsFrom({m_available, m_inUse}, true);
  m_available->Dropped = [this](const QListWidget*, int from, int) { DropOnAvailable(from); };
  m_inUse->Dropped = [this](const QListWidget* source, int from, int row) {
    if (source == m_available) DropAvailable(from, row);
    else DropInUse(from, row);
  };

  m_btnAdd = Button(this, "btnAdd", QStringLiteral("추가(&A) ->"));
  m_btnDelete = Button(this, "btnDelete", QStringLiteral("<- 삭제(&D)"));
  m_btnUp = Button(this, "btnUp", QStringLiteral("위로 이동"));
  m_btnDown = Button(this, "btnDown", QStringLiteral("아래로 이동"));
  QPushButton* btnApply = Button(this, "btnApply", QStringLiteral("적용"));
  QPushButton* btnOK = Button(this, "btnOK", QStringLiteral("확인"));
  QPushButton* btnCancel = Button(this, "btnCancel", QStringLiteral("취소"));
  btnOK->setDefault(true);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(m_btnAdd);
  middle->addWidget(m_btnDelete);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addStretch();
  right->addWidget(m_btnUp);
  right->addWidget(m_btnDown);
  right->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  for (QPushButton* b : {btnApply, btnOK, btnCancel}) bottom->addWidget(b);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblAvailable, 0, 0);
  grid->addWidget(lblInUse, 0, 2);
  grid->addWidget(m_available, 1, 0);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(m_inUse, 1, 2);
  grid->addLayout(right, 1, 3);
  grid->addLayout(bottom, 2, 0, 1, 4);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  resize(600, 440);

  connect(m_btnAdd, &QPushButton::clicked, this,
          [this] { ShowInUse(m_edit.Add(SelectedRow(m_available), SelectedRow(m_inUse))); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { ShowInUse(m_edit.Delete(SelectedRow(m_inUse))); });
  connect(m_btnUp, &QPushButton::clicked, this, [this] { ShowInUse(m_edit.MoveUp(SelectedRow(m_inUse))); });
  connect(m_btnDown, &QPushButton::clicked, this, [this] { ShowInUse(m_edit.MoveDown(SelectedRow(m_inUse))); });
  connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A selection change in either list can change which buttons apply.
  for (QListWidget* list : {static_cast<QListWidget*>(m_available), static_cast<QListWidget*>(m_inUse)})
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

  FillAvailable();
  ShowInUse(-1);
}

QListWidget* TfrmEditToolbar::AvailableList() const { return m_available; }
QListWidget* TfrmEditToolbar::InUseList() const { return m_inUse; }

namespace {

void FillList(QListWidget* list, const std::vector<TToolbarEntry>& entries,
              const TfrmEditToolbar::TActionLookup& actionOf) {
  static const QIcon separator = SeparatorIcon();
  list->clear();
  for (const TToolbarEntry& entry : entries) {
    // Separators, and every entry when no lookup is set, get no action; an entry whose name has no
    // action also falls to the branch below.
    QAction* action = entry.IsSeparator() || !actionOf ? nullptr : actionOf(entry.Action);
    auto* item = new QListWidgetItem(list);
    if (!action) {
      // Without an action the raw entry name is shown, or message 94 for a separator, with a drawn
      // icon.
      item->setText(entry.IsSeparator() ? GetMsgQ(94) : QString::fromStdString(entry.Action));
      item->setIcon(entry.IsSeparator() ? separator : DrawnActionIcon(QString::fromStdString(entry.Action)));
      continue;
    }
    // iconText: the caption without its mnemonic marks, as a toolbar button shows it.
    item->setText(action->iconText());
    item->setToolTip(action->iconText());
    item->setIcon(action->icon().isNull() ? DrawnActionIcon(action->objectName()) : action->icon());
  }
}

}  // namespace

void TfrmEditToolbar::FillAvailable() { FillList(m_available, m_edit.Available(), m_actionOf); }

void TfrmEditToolbar::ShowInUse(int select) {
  // Refilling clears the list and resets its scroll position, so the position is saved before and
  // restored after to keep the view still.
  const int scroll = m_inUse->verticalScrollBar()->value();
  FillList(m_inUse, m_edit.InUse(), m_actionOf);
  m_inUse->verticalScrollBar()->setValue(scroll);
  // A select of -1 leaves no current row; otherwise the row is made current and scrolled into
  // view.
  m_inUse->setCurrentRow(select);
  if (select >= 0) m_inUse->scrollToItem(m_inUse->item(select));
  UpdateButtons();
}

void TfrmEditToolbar::UpdateButtons() {
  const int row = SelectedRow(m_inUse);
  const int count = m_inUse->count();
  m_btnAdd->setEnabled(SelectedRow(m_available) >= 0);
  m_btnDelete->setEnabled(row >= 0);
  m_btnUp->setEnabled(row > 0);
  // Down needs a row below: with 5 entries it is off for row 4 and on for row 3.
  m_btnDown->setEnabled(row >= 0 && row + 1 < count);
}

void TfrmEditToolbar::DropAvailable(int from, int row) { ShowInUse(m_edit.Add(from, row)); }

void TfrmEditToolbar::DropInUse(int from, int row) { ShowInUse(m_edit.Exchange(from, row)); }

void TfrmEditToolbar::DropOnAvailable(int from) {
  const int row = SelectedRow(m_inUse);
  const int next = m_edit.Delete(from);
  // Keeps the selection on the same entry. If the dropped entry was selected, the row Delete
  // returns is selected. A selected row below the dropped one moves up by one, so selected 3 with
  // from 1 becomes 2. A row above, or -1, stays.
  ShowInUse(row == from ? next : row > from ? row - 1 : row);
}

void TfrmEditToolbar::Apply() {
  // Does nothing when no OnApply handler is set; OK calls this before accepting, Cancel never
  // does.
  if (OnApply) OnApply(m_edit.Layout());
}
