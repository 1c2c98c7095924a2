/*
 * Drives the function list: a document switch or save restarts a delay timer, and its tick hands
 * the file to a TCtagsRun whose Done signal feeds the tag bytes to the model. A busy strip with a
 * stop button appears only when a run outlasts a short delay. Settings are read in the
 * constructor, and the refresh delay written back is taken from the timer's interval. The main
 * window supplies the document count, active file and line jump through std::function members,
 * each of which may be empty.
 */
#include "tools/qt/ClassBrowserPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/fContainer.h"
#include "text/FileIO.h"
#include "tools/ToolOutput.h"
#include "tools/qt/ClassBrowserModel.h"
#include "tools/qt/CtagsRun.h"
#include "tools/qt/fCTAGSOptions.h"

namespace {
// A quick generator shows nothing; a slow one shows that it runs and can be stopped.
constexpr int BusyDelayMs = 300;
}  // namespace

TClassBrowserPage::TClassBrowserPage(QWidget* parent) : QWidget(parent) {
  setObjectName("ClassBrowser");
  m_settings = ReadFunctionListSettings(TVelIniFile(QuorEdit().IniFileName));
  m_model = new TClassBrowserModel(this);
  vtClassBrowser = new QTreeView(this);
  vtClassBrowser->setObjectName("vtClassBrowser");
  vtClassBrowser->setModel(m_model);
  vtClassBrowser->setHeaderHidden(true);
  vtClassBrowser->setRootIsDecorated(false);
  vtClassBrowser->setUniformRowHeights(true);
  vtClassBrowser->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vtClassBrowser->header()->setStretchLastSection(false);
  vtClassBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
  vtClassBrowser->installEventFilter(this);
  ClassBrowserPopupMenu = new QMenu(this);
  ClassBrowserPopupMenu->setObjectName("ClassBrowserPopupMenu");

  m_busy = new QWidget(this);
  m_busyLabel = new QLabel(m_busy);
  m_stop = new QPushButton(m_busy);
  auto* busyLayout = new QHBoxLayout(m_busy);
  busyLayout->setContentsMargins(4, 2, 4, 2);
  busyLayout->addWidget(m_busyLabel, 1);
  busyLayout->addWidget(m_stop);
  m_busy->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(vtClassBrowser);
  layout->addWidget(m_busy);

  m_run = new TCtagsRun(this);
  connect(m_run, &TCtagsRun::Done, this, [this](bool written, const QByteArray& tags) {
    // Stopping the delay first keeps a run quicker than BusyDelayMs from ever showing the strip.
    m_busyDelay.stop();
    m_busy->hide();
    if (written) Fill(tags);  // no tag file: the list keeps what it had
  });
  connect(m_stop, &QPushButton::clicked, this, &TClassBrowserPage::StopBuilding);
  m_busyDelay.setSingleShot(true);
  m_busyDelay.setInterval(BusyDelayMs);
  connect(&m_busyDelay, &QTimer::timeout, this, [this] {
    // texts of the language in use now, which was not loaded yet when the page was made
    m_busyLabel->setText(GetMsgQ(143));
    m_stop->setText(GetMsgQ(144));
    m_busy->show();
  });

  // The refresh timer repeats; TimerTick stops it only once a document is open, so a tick with
  // none retries after the same delay.
  tmrClassBrowserRefresh.setInterval(m_settings.ChangeDelay);
  connect(&tmrClassBrowserRefresh, &QTimer::timeout, this, &TClassBrowserPage::TimerTick);
  connect(vtClassBrowser, &QTreeView::doubleClicked, this, &TClassBrowserPage::GoToFunction);
  // Right-clicking a row makes it current first, so menu actions that read the current entry act
  // on it; on empty space the earlier current entry stays.
  connect(vtClassBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex under = vtClassBrowser->indexAt(pos);
    if (under.isValid()) vtClassBrowser->setCurrentIndex(under);
    ClassBrowserPopupMenu->exec(vtClassBrowser->viewport()->mapToGlobal(pos));
  });
}

TClassBrowserPage::~TClassBrowserPage() {
  m_destroying = true;
  tmrClassBrowserRefresh.stop();
  // A destructor must not let an exception out, so a failed write is dropped.
  try {
    WriteSettings();
  } catch (const std::exception&) {
    // the program is ending; there is no one left to tell
  }
}

void TClassBrowserPage::WriteSettings() const {
  TVelIniFile ini(QuorEdit().IniFileName);
  TFunctionListSettings s = m_settings;
  // The delay stored is the timer's current interval, which can differ from m_settings once it is
  // set through RefreshTimer.
  s.ChangeDelay = tmrClassBrowserRefresh.interval();
  WriteFunctionListSettings(ini, s);
}

void TClassBrowserPage::SetPopupActions(const std::vector<QAction*>& actions) {
  ClassBrowserPopupMenu->clear();
  for (QAction* action : actions) {
    if (action) ClassBrowserPopupMenu->addAction(action);
    else ClassBrowserPopupMenu->addSeparator();
  }
}

const std::vector<TClassBrowserNode>& TClassBrowserPage::Entries() const { return m_model->Entries(); }

void TClassBrowserPage::SetFunctionListFile(const std::string& fileName) {
  if (!m_settings.Active || fileName == m_functionListFile) return;
  m_functionListFile = fileName;
  // Stopping and starting restarts the delay, so quick switches through several documents build
  // only the last one.
  tmrClassBrowserRefresh.stop();
  tmrClassBrowserRefresh.start();
}

void TClassBrowserPage::DocumentSaved(const std::string& fileName) {
  if (!m_settings.Active) return;
  m_functionListFile = fileName;
  tmrClassBrowserRefresh.stop();
  tmrClassBrowserRefresh.start();
}

void TClassBrowserPage::TimerTick() {
  if (m_destroying || !DocumentCount || DocumentCount() == 0) return;  // ticks again later
  // Stopped before building so one change gives one run; a file that no longer exists ends the
  // cycle and leaves the list as it was.
  tmrClassBrowserRefresh.stop();
  if (ExistingFile(m_functionListFile)) BuildFunctionList(m_functionListFile);
}

void TClassBrowserPage::BuildFunctionList(const std::string& fileName) {
  // Inactive settings, a missing generator or a missing file empty the list rather than keep
  // another file's entries.
  if (!m_settings.Active || !ExistingFile(m_settings.Executable) || !ExistingFile(fileName)) {
    ClearFunctionList();
    return;
  }
  // An absolute name can never be taken for one of the generator's options.
  if (m_run->Start(m_settings.Executable, ExpandFileName(fileName))) m_busyDelay.start();
}

bool TClassBrowserPage::Building() const { return m_run->Running(); }

void TClassBrowserPage::StopBuilding() { m_run->Stop(); }

void TClassBrowserPage::Fill(const QByteArray& tags) {
  // Repaints are held while the model resets and the column width changes, so the list redraws
  // once.
  vtClassBrowser->setUpdatesEnabled(false);
  m_model->SetEntries(ParseTagFile(std::string_view(tags.constData(), static_cast<size_t>(tags.size()))));
  // The column is as wide as the widest name.
  const QFontMetrics metrics(vtClassBrowser->font());
  int widest = 0;
  for (const QString& name : m_model->Names()) widest = std::max(widest, metrics.horizontalAdvance(name));
  // For example, a widest name of 120 pixels, an average character of 7 and an indentation of 20
  // give 154 pixels.
  vtClassBrowser->setColumnWidth(0, widest + 2 * metrics.averageCharWidth() + vtClassBrowser->indentation());
  vtClassBrowser->setUpdatesEnabled(true);
  emit ListBuilt();
}

void TClassBrowserPage::ClearFunctionList() {
  // Stopping first lets a pending run deliver its Done, and any Fill, before the clear, so no late
  // tags refill the emptied list.
  m_run->Stop();
  m_model->Clear();
}

void TClassBrowserPage::FocusIndex(int row) {
  vtClassBrowser->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
}

void TClassBrowserPage::GoToFunction() {
  const QModelIndex current = vtClassBrowser->currentIndex();
  // Nothing happens without a current row or an open document; DocumentCount must be set for any
  // jump.
  if (!current.isValid() || !DocumentCount || DocumentCount() == 0) return;
  FocusIndex(current.row());
  if (GoToLine) GoToLine(Entries()[static_cast<size_t>(current.row())].Line);
}

std::string TClassBrowserPage::FocusedFunctionName() {
  const QModelIndex current = vtClassBrowser->currentIndex();
  if (!current.isValid() || !DocumentCount || DocumentCount() == 0) return {};
  FocusIndex(current.row());
  return ToolTextToAnsi(Entries()[static_cast<size_t>(current.row())].Name);
}

void TClassBrowserPage::Refresh() {
  // Unlike the delayed path, this builds at once and takes the active file, not the one last
  // passed to SetFunctionListFile.
  if (!DocumentCount || DocumentCount() == 0 || !ActiveFileName) return;
  const std::string name = ActiveFileName();
  if (!ExistingFile(name)) return;
  m_functionListFile = name;
  BuildFunctionList(name);
}

void TClassBrowserPage::ShowOptions() {
  // The dialog edits a copy; m_settings changes only when the dialog is accepted and the page's
  // SaveSettings succeeds.
  TFunctionListSettings edited = m_settings;
  edited.ChangeDelay = tmrClassBrowserRefresh.interval();
  TfrmContainer container(window());
  auto* page = new TfrmCTAGSOptions(edited);
  page->LoadSettings();
  container.SetPage(page);
  if (container.exec() != QDialog::Accepted || !page->SaveSettings()) return;
  m_settings = edited;
  tmrClassBrowserRefresh.setInterval(edited.ChangeDelay);
  WriteSettings();
  // Turning the list on builds it at once; turning it off stops any run and empties it.
  if (m_settings.Active) Refresh();
  else ClearFunctionList();
}

bool TClassBrowserPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == vtClassBrowser && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GoToFunction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
