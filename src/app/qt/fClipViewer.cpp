/*
 * Keeps a history of clipboard texts in a three-column tree list and shows the current entry's
 * full text in a read-only pane below a splitter. Each clipboard change that carries non-empty
 * text adds a row. Column 0 shows only the row's first line, while the whole text is kept in the
 * FullText role. Selecting a row copies that role into the pane, and activating it or choosing the
 * insert action passes it to InsertIntoDocument. Column widths and the splitter's top size are
 * read at construction and written back on close.
 */
#include "app/qt/fClipViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "view/qt/QtAnsi.h"

namespace {
constexpr const char* Section = "ClipViewer";
// Item data role on column 0 that holds the whole clipboard text, while the visible column 0 text
// is cut to the first line.
constexpr int FullText = Qt::UserRole;
}  // namespace

TfrmClipViewer::TfrmClipViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmClipViewer"));
  setProperty("formClass", QStringLiteral("TfrmClipViewer"));
  setWindowTitle(QStringLiteral("클립보드"));
  resize(520, 460);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* menu = bar->addMenu(QStringLiteral("클립보드(&C)"));
  menu->setObjectName(QStringLiteral("mnuClipboard"));
  auto item = [&](const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromUtf8(name));
    return a;
  };
  QAction* del = item("mnuDelete", QStringLiteral("삭제(&D)"));
  QAction* delAll = item("mnuDeleteAll", QStringLiteral("모두 삭제(&A)"));
  m_insert = item("mnuInsert", QStringLiteral("문서에 삽입(&I)"));
  menu->addSeparator();
  m_scrollToNew = item("mnuShowNewClip", QStringLiteral("새 클립 보기(&K)"));
  m_scrollToNew->setCheckable(true);
  // Scrolling to each new clip is on from the start; inserting new clips first is off, so by
  // default they go to the end of the list.
  m_scrollToNew->setChecked(true);
  m_newFirst = item("mnuInsertFirst", QStringLiteral("새 클립을 처음에 삽입하기(&F)"));
  m_newFirst->setCheckable(true);
  menu->addSeparator();
  QAction* close = item("mnuClose", QStringLiteral("닫기(&C)"));

  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("Splitter"));
  m_list = new QTreeWidget(split);
  m_list->setObjectName(QStringLiteral("lvClip"));
  m_list->setRootIsDecorated(false);
  m_list->setColumnCount(3);
  m_list->setUniformRowHeights(true);
  m_text = new QPlainTextEdit(split);
  m_text->setObjectName(QStringLiteral("memClip"));
  m_text->setReadOnly(true);
  layout->addWidget(split);

  // Deleting the current item removes it from the tree; with no current item this deletes a null
  // pointer and does nothing.
  connect(del, &QAction::triggered, this, [this] { delete m_list->currentItem(); });
  connect(delAll, &QAction::triggered, this, [this] {
    m_list->clear();
    m_text->clear();
  });
  connect(m_insert, &QAction::triggered, this, &TfrmClipViewer::InsertSelected);
  connect(close, &QAction::triggered, this, &QWidget::close);
  connect(m_list, &QTreeWidget::currentItemChanged, this, &TfrmClipViewer::ShowSelected);
  // Double-click or Enter on a row inserts it just as the menu command does.
  connect(m_list, &QTreeWidget::itemActivated, this, &TfrmClipViewer::InsertSelected);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmClipViewer::ClipboardChanged);
  LoadSettings();
}

QString TfrmClipViewer::EntryText(int index) const {
  QTreeWidgetItem* item = m_list->topLevelItem(index);
  return item ? item->data(0, FullText).toString() : QString();
}

void TfrmClipViewer::ClipboardChanged() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  const QString text = data->text();
  if (text.isEmpty()) return;
  auto* item = new QTreeWidgetItem;
  // Column 0 shows the text up to the first line feed with any carriage return dropped, so
  // "ab\r\ncd" shows as "ab".
  QString line = text.section('\n', 0, 0);
  line.remove('\r');
  item->setText(0, line);
  item->setData(0, FullText, text);
  // The size column counts the text after conversion by QStringToAnsi, not its UTF-16 length.
  item->setText(1, QStringLiteral("%1 B").arg(QStringToAnsi(text).size()));
  item->setText(2, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
  if (m_newFirst->isChecked()) m_list->insertTopLevelItem(0, item);
  else m_list->addTopLevelItem(item);
  if (m_scrollToNew->isChecked()) m_list->scrollToItem(item);
}

void TfrmClipViewer::ShowSelected() {
  QTreeWidgetItem* item = m_list->currentItem();
  m_text->setPlainText(item ? item->data(0, FullText).toString() : QString());
  m_text->moveCursor(QTextCursor::Start);
}

void TfrmClipViewer::InsertSelected() {
  QTreeWidgetItem* item = m_list->currentItem();
  if (item && InsertIntoDocument) InsertIntoDocument(item->data(0, FullText).toString());
}

void TfrmClipViewer::LoadSettings() {
  const TVelIniFile ini(QuorEdit().IniFileName);
  SetColumnTitles();
  const int defaults[] = {300, 100, 100};
  // Widths come from keys Col0 to Col2, defaulting to 300, 100 and 100.
  for (int i = 0; i < 3; ++i) m_list->setColumnWidth(i, ini.ReadInteger(Section, "Col" + std::to_string(i), defaults[i]));
  if (auto* split = findChild<QSplitter*>(QStringLiteral("Splitter"))) {
    const int top = ini.ReadInteger(Section, "SplitSize", 300);
    // The pane below gets the rest of the window height but never less than 60: at height 460 with
    // SplitSize 300 it gets 160, with SplitSize 420 it gets 60.
    split->setSizes({top, std::max(60, height() - top)});
  }
  QFont f(QStringLiteral("Monospace"));
  // The style hint lets font matching fall back to a fixed-pitch face when no font of this family
  // exists.
  f.setStyleHint(QFont::TypeWriter);
  m_text->setFont(f);
}

void TfrmClipViewer::SetColumnTitles() { m_list->setHeaderLabels({GetMsgQ(100), GetMsgQ(101), GetMsgQ(102)}); }

void TfrmClipViewer::SaveSettings() const {
  TVelIniFile ini(QuorEdit().IniFileName);
  ini.BeginUpdate();
  for (int i = 0; i < 3; ++i) ini.WriteInteger(Section, "Col" + std::to_string(i), m_list->columnWidth(i));
  if (auto* split = findChild<QSplitter*>(QStringLiteral("Splitter")))
    ini.WriteInteger(Section, "SplitSize", split->sizes().value(0, 300));
  ini.EndUpdate();
}

void TfrmClipViewer::closeEvent(QCloseEvent* event) {
  SaveSettings();
  event->accept();  // hidden, not destroyed: the history stays
}
