/*
 * Implements the FTP open and save dialog. The tool bar picks a site and connects through a
 * TFtpSession, and the tree shows the current folder's listing with commands for folders,
 * deletion, renaming by F2, and upload of dropped files. Each tree item keeps the server's raw
 * name bytes in RawNameRole while showing FtpText of them, and RawName maps shown or typed text
 * back to bytes. Server requests go through m_session->Run, which handles window events while it
 * waits, so handlers check Running first. Transfer moves documents over this window's connection,
 * or over a temporary session when that is busy or on another site.
 */
#include "ftp/qt/fFTP.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "ftp/FtpBrowserModel.h"
#include "ftp/FtpName.h"
#include "ftp/FtpTransfer.h"
#include "ftp/uFTPSite.h"
#include "ftp/qt/FtpMessagePane.h"
#include "ftp/qt/FtpSession.h"
#include "ftp/qt/fFTPProgress.h"
#include "ftp/qt/fFTPSite.h"

namespace {

const QString Caption = QStringLiteral("QuorEdit");
// Item data: the TFtpEntry image kind and the name's raw bytes, which the shown text cannot always
// reproduce.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int RawNameRole = Qt::UserRole + 2;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

QString DateText(const TFtpDateTime& t) {
  // Year 0 means the listing gave no date, so the column stays blank. UTC times are shown in local
  // time.
  if (t.Year == 0) return {};
  QDateTime time(QDate(t.Year, t.Month, t.Day), QTime(t.Hour, t.Minute, t.Second), t.Utc ? Qt::UTC : Qt::LocalTime);
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QIcon EntryIcon(QWidget* w, int image) {
  switch (image) {
    case feiParent: return w->style()->standardIcon(QStyle::SP_FileDialogToParent);
    case feiFolder: return w->style()->standardIcon(QStyle::SP_DirIcon);
    case feiLink: return w->style()->standardIcon(QStyle::SP_DirLinkIcon);
    default: return w->style()->standardIcon(QStyle::SP_FileIcon);
  }
}

// Text ordered by the user's locale, letter case counting.
int CompareNames(const std::string& a, const std::string& b) {
  // Built once and reused for every comparison while sorting.
  static QCollator collator = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
  return collator.compare(FtpText(a), FtpText(b));
}

}  // namespace

TfrmFTP::TfrmFTP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFTP"));
  setWindowTitle(QStringLiteral("FTP 열기"));
  setAcceptDrops(true);
  m_session = new TFtpSession(this);
  m_questions = new TFtpQtQuestions(this);
  BuildControls();
  connect(m_session, &TFtpSession::message, this,
          [this](const QString& text, int color) { AppendFtpMessage(m_reMessage, text, color); });
}

TfrmFTP::~TfrmFTP() {
  // A running request is left alone rather than waited for.
  if (m_session->Ftp().Connected() && !m_session->Running()) m_session->Ftp().Disconnect();
}

void TfrmFTP::BuildControls() {
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("tbFTP"));
  m_cbHost = new QComboBox(toolbar);
  m_cbHost->setObjectName(QStringLiteral("cbHost"));
  m_cbHost->setMinimumWidth(140);
  toolbar->addWidget(m_cbHost);
  m_btnConnect = ToolButton(toolbar, "btnConnect", QStringLiteral("서버 접속(&E)"), QStyle::SP_DriveNetIcon);
  m_btnDisconnect = ToolButton(toolbar, "btnDisconnect", QStringLiteral("접속 끊기(&D)"), QStyle::SP_DialogCloseButton);
  m_btnAbort = ToolButton(toolbar, "btnAbort", QStringLiteral("작업 중지"), QStyle::SP_BrowserStop);
  m_btnAccounts = ToolButton(toolbar, "btnAccounts", QStringLiteral("계정 관리(&A)"), QStyle::SP_FileDialogInfoView);
  m_btnRefresh = ToolButton(toolbar, "btnRefresh", QStringLiteral("새로 고침"), QStyle::SP_BrowserReload);
  m_btnRefresh->setShortcut(QKeySequence(Qt::Key_F5));
  m_btnCD = ToolButton(toolbar, "btnCD", QStringLiteral("디렉토리 이동"), QStyle::SP_DirOpenIcon);
  m_btnNewDir = ToolButton(toolbar, "btnNewDir", QStringLiteral("새 디렉토리"), QStyle::SP_FileDialogNewFolder);
  m_btnDelete = ToolButton(toolbar, "btnDelete", QStringLiteral("삭제"), QStyle::SP_TrashIcon);
  m_btnList = ToolButton(toolbar, "btnList", QStringLiteral("간단히(&L)"), QStyle::SP_FileDialogListView);
  m_btnReport = ToolButton(toolbar, "btnReport", QStringLiteral("자세히(&D)"), QStyle::SP_FileDialogDetailedView);
  m_btnList->setCheckable(true);
  m_btnReport->setCheckable(true);
  for (QToolButton* b : {m_btnConnect, m_btnDisconnect, m_btnAbort, m_btnAccounts}) toolbar->addWidget(b);
  // The folder's own commands sit on the folder's line, as icons with their names as tips.
  auto* folderBar = new QToolBar(this);
  folderBar->setObjectName(QStringLiteral("tbFolder"));
  folderBar->setIconSize(QSize(16, 16));
  for (QToolButton* b : {m_btnRefresh, m_btnCD, m_btnNewDir, m_btnDelete, m_btnList, m_btnReport}) {
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The tip is the button text without the '&' mnemonic markers.
    b->setToolTip(QString(b->text()).remove('&'));
    folderBar->addWidget(b);
    if (b == m_btnDelete) folderBar->addSeparator();
  }

  m_reMessage = new QTextEdit(this);
  m_reMessage->setObjectName(QStringLiteral("reMessage"));
  m_reMessage->setReadOnly(true);
  m_lblFolder = new QLabel(this);
  m_lblFolder->setObjectName(QStringLiteral("lblFolder"));
  m_lvFTP = new QTreeWidget(this);
  m_lvFTP->setObjectName(QStringLiteral("lvFTP"));
  m_lvFTP->setColumnCount(3);
  m_lvFTP->setHeaderLabels({GetMsgQ(75), GetMsgQ(101), GetMsgQ(102)});
  m_lvFTP->setRootIsDecorated(false);
  m_lvFTP->setSortingEnabled(false);
  m_lvFTP->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The filter handles F2 and Delete in the list; see eventFilter.
  m_lvFTP->installEventFilter(this);
  auto* listPane = new QWidget(this);
  auto* listLayout = new QVBoxLayout(listPane);
  listLayout->setContentsMargins(0, 0, 0, 0);
  auto* folderLine = new QHBoxLayout;
  folderLine->addWidget(m_lblFolder, 1);
  folderLine->addWidget(folderBar);
  listLayout->addLayout(folderLine);
  listLayout->addWidget(m_lvFTP);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("splMessage"));
  splitter->addWidget(m_reMessage);
  splitter->addWidget(listPane);
  splitter->setStretchFactor(1, 1);

  auto* lblName = new QLabel(QStringLiteral("파일 이름(&N):"), this);
  lblName->setObjectName(QStringLiteral("lblFileName"));
  m_txtFileName = new QLineEdit(this);
  m_txtFileName->setObjectName(QStringLiteral("txtFileName"));
  lblName->setBuddy(m_txtFileName);
  auto* lblFilter = new QLabel(QStringLiteral("파일 형식(&T):"), this);
  lblFilter->setObjectName(QStringLiteral("lblFilter"));
  m_txtFilter = new QLineEdit(this);
  m_txtFilter->setObjectName(QStringLiteral("txtFilter"));
  lblFilter->setBuddy(m_txtFilter);
  m_chkCloseAfter = new QCheckBox(QStringLiteral("전송 후 대화상자 닫기(&L)"), this);
  m_chkCloseAfter->setObjectName(QStringLiteral("chkCloseAfter"));
  m_chkKeepConnection = new QCheckBox(QStringLiteral("연결 유지(&K)"), this);
  m_chkKeepConnection->setObjectName(QStringLiteral("chkKeepConnection"));
  m_btnOK = new QPushButton(GetMsgQ(86), this);
  m_btnOK->setObjectName(QStringLiteral("btnOK"));
  m_btnCancel = new QPushButton(QStringLiteral("취소"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* grid = new QGridLayout;
  grid->addWidget(lblName, 0, 0);
  grid->addWidget(m_txtFileName, 0, 1);
  grid->addWidget(m_btnOK, 0, 2);
  grid->addWidget(lblFilter, 1, 0);
  grid->addWidget(m_txtFilter, 1, 1);
  grid->addWidget(m_btnCancel, 1, 2);
  auto* checks = new QHBoxLayout;
  checks->addWidget(m_chkCloseAfter);
  checks->addWidget(m_chkKeepConnection);
  checks->addStretch();
  grid->addLayout(checks, 2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(toolbar);
  // Wide enough for every command of the tool bar, whatever width the settings remember.
  setMinimumWidth(toolbar->sizeHint().width() + 2 * layout->contentsMargins().left());
  layout->addWidget(splitter, 1);
  layout->addLayout(grid);

  connect(m_btnConnect, &QToolButton::clicked, this, &TfrmFTP::ConnectSite);
  connect(m_btnDisconnect, &QToolButton::clicked, this, &TfrmFTP::DisconnectSite);
  connect(m_btnAbort, &QToolButton::clicked, this, [this] { m_session->Abort(); });
  connect(m_btnAccounts, &QToolButton::clicked, this, &TfrmFTP::ShowAccounts);
  connect(m_btnRefresh, &QToolButton::clicked, this, &TfrmFTP::Refresh);
  connect(m_btnCD, &QToolButton::clicked, this, [this] {
    QString path = Q(m_folder);
    // The folder box starts with the current folder. The typed path is sent as UTF-8, while a new
    // folder name goes through RawName in the listing's encoding.
    if (InputQueryBox(Caption, GetMsgQ(81), nullptr, false, path) && !path.isEmpty()) ChangeFolder(FtpBytes(path, true));
  });
  connect(m_btnNewDir, &QToolButton::clicked, this, [this] {
    QString name;
    if (InputQueryBox(Caption, GetMsgQ(80), nullptr, false, name) && !name.isEmpty()) MakeFolder(RawName(name));
  });
  connect(m_btnDelete, &QToolButton::clicked, this, [this] { DeleteSelected(); });
  connect(m_btnList, &QToolButton::clicked, this, [this] {
    // List mode hides the header and the size and date columns; report mode shows them again.
    m_lvFTP->setHeaderHidden(true);
    for (int c : {1, 2}) m_lvFTP->setColumnHidden(c, true);
    m_btnList->setChecked(true);
    m_btnReport->setChecked(false);
  });
  connect(m_btnReport, &QToolButton::clicked, this, [this] {
    m_lvFTP->setHeaderHidden(false);
    for (int c : {1, 2}) m_lvFTP->setColumnHidden(c, false);
    m_btnList->setChecked(false);
    m_btnReport->setChecked(true);
  });
  connect(m_lvFTP, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // The Enter key that ends a rename edit also activates the item. This flag swallows that
    // activation, so a just-renamed file is not opened.
    if (m_justEdited) {
      m_justEdited = false;
      return;
    }
    ActivateEntry(item);
  });
  connect(m_lvFTP, &QTreeWidget::itemSelectionChanged, this, &TfrmFTP::SelectionChanged);
  connect(m_lvFTP, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // itemChanged fires for any change. Only the rename started by F2, in the name column, is
    // acted on. FillList and RenameEntry block signals, so their own text changes never reach this
    // handler.
    if (!m_renaming || column != 0) return;
    m_renaming = false;
    m_justEdited = true;
    RenameEntry(item, item->text(0));
  });
  connect(m_txtFilter, &QLineEdit::returnPressed, this, &TfrmFTP::FillList);
  connect(m_txtFileName, &QLineEdit::textChanged, this, &TfrmFTP::UpdateButtons);
  connect(m_btnOK, &QPushButton::clicked, this, &TfrmFTP::Confirm);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Buttons follow the end of every request.
  connect(m_session, &TFtpSession::finished, this, &TfrmFTP::UpdateButtons);
}

std::string TfrmFTP::SiteName() const { return m_cbHost->currentText().toStdString(); }

void TfrmFTP::FillHosts() {
  const std::string keep = SiteName();
  // Signals are blocked while the box is refilled, and the earlier choice is selected again when
  // it still exists.
  QSignalBlocker block(m_cbHost);
  m_cbHost->clear();
  for (const std::string& name : FTPSites().SortedNames()) m_cbHost->addItem(Q(name));
  SelectSite(keep);
}

void TfrmFTP::SelectSite(const std::string& name) {
  int index = m_cbHost->findText(Q(name));
  if (index >= 0) m_cbHost->setCurrentIndex(index);
  UpdateButtons();
}

void TfrmFTP::ReadSettings() {
  TVelIniFile ini(QuorEdit().IniFileName);
  m_chkCloseAfter->setChecked(ini.ReadBool("FTP", "CloseAfterFTPTransfer", true));
  m_chkKeepConnection->setChecked(ini.ReadBool("FTP", "KeepFTPConnection", false));
  m_txtFilter->setText(Q(ini.ReadString("FTP", "FTPFileListingMask", "")));
  // Report mode is taken from either of the two keys that WriteSettings writes.
  const bool report = ini.ReadBool("FTP", "FTPListingReportMode", false) ||
                      ini.ReadString("FTP", "ListViewStyle", "vsList") == "vsReport";
  (report ? m_btnReport : m_btnList)->click();
  resize(ini.ReadInteger("FTP", "WindowWidth", 506), ini.ReadInteger("FTP", "WindowHeight", 432));
  m_reMessage->setMinimumHeight(0);
  m_reMessage->resize(m_reMessage->width(), ini.ReadInteger("FTP", "MessageWindowHeight", 120));
  if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splMessage"))) {
    const int message = ini.ReadInteger("FTP", "MessageWindowHeight", 120);
    // Example: a window 432 high with a 120-pixel log gets a list part of max(100, 432 - 120 -
    // 120) = 192.
    splitter->setSizes({message, std::max(100, height() - message - 120)});
  }
  for (int c = 0; c < 3; ++c) {
    const int width = ini.ReadInteger("FTP", "ColumnWidth" + std::to_string(c), 0);
    // A missing or very narrow width, below 20, falls back to 220, 90 or 130 for name, size and
    // date.
    m_lvFTP->setColumnWidth(c, width >= 20 ? width : c == 0 ? 220 : c == 1 ? 90 : 130);
  }
}

void TfrmFTP::WriteSettings() {
  try {
    TVelIniFile ini(QuorEdit().IniFileName);
    // The writes are batched between BeginUpdate and EndUpdate. A failure only warns, so closing
    // still goes on.
    ini.BeginUpdate();
    ini.WriteString("FTP", "FTPSite", SiteName());
    ini.WriteBool("FTP", "CloseAfterFTPTransfer", m_chkCloseAfter->isChecked());
    ini.WriteBool("FTP", "KeepFTPConnection", m_chkKeepConnection->isChecked());
    ini.WriteString("FTP", "FTPFileListingMask", m_txtFilter->text().toStdString());
    ini.WriteBool("FTP", "FTPListingListMode", m_btnList->isChecked());
    ini.WriteBool("FTP", "FTPListingReportMode", m_btnReport->isChecked());
    ini.WriteString("FTP", "ListViewStyle", m_btnReport->isChecked() ? "vsReport" : "vsList");
    ini.WriteInteger("FTP", "WindowWidth", width());
    ini.WriteInteger("FTP", "WindowHeight", height());
    ini.WriteInteger("FTP", "MessageWindowHeight", m_reMessage->height());
    // Hidden columns (list view) have no width to remember.
    for (int c = 0; c < 3; ++c)
      if (!m_lvFTP->isColumnHidden(c)) ini.WriteInteger("FTP", "ColumnWidth" + std::to_string(c), m_lvFTP->columnWidth(c));
    ini.EndUpdate();
  } catch (const std::exception& e) {
    ShowWarning(this, Q(e.what()), Caption);
  }
}

void TfrmFTP::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Settings are read only at the first showing, so a later showing keeps what the user changed.
  // The host list is filled once and selects the remembered site.
  if (!m_settingsRead) {
    m_settingsRead = true;
    ReadSettings();
  }
  if (m_cbHost->count() == 0) {
    FillHosts();
    SelectSite(TVelIniFile(QuorEdit().IniFileName).ReadString("FTP", "FTPSite", ""));
  }
  m_questions->Caption = windowTitle();
  // Catalogue texts: the language may have changed since the last showing.
  m_lvFTP->setHeaderLabels({GetMsgQ(75), GetMsgQ(101), GetMsgQ(102)});
  UpdateButtons();
}

void TfrmFTP::ExecuteOpen(const QString& caption) {
  m_mode = fmOpen;
  setWindowTitle(caption);
  m_btnOK->setText(GetMsgQ(86));
  // Several files may be chosen; Confirm reports each one through OnOpen.
  m_lvFTP->setSelectionMode(QAbstractItemView::ExtendedSelection);
  exec();
}

std::string TfrmFTP::ExecuteSave(const QString& caption, const std::string& fileName) {
  m_mode = fmSave;
  setWindowTitle(caption);
  m_btnOK->setText(GetMsgQ(85));
  m_lvFTP->setSelectionMode(QAbstractItemView::SingleSelection);
  m_txtFileName->setText(FtpText(fileName));
  // Empty when cancelled. Otherwise the name is built from the site, the folder kept when the
  // dialog was accepted, and the typed name in the listing's encoding.
  if (exec() != QDialog::Accepted) return {};
  const std::string name = RawName(m_txtFileName->text().trimmed());
  return MakeFtpName(SiteName(), m_remoteFolder, name);
}

void TfrmFTP::SetBusy(bool busy) {
  // Each true must be followed by a false, since override cursors stack.
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
  UpdateButtons();
}

void TfrmFTP::UpdateButtons() {
  const bool running = m_session->Running();
  // Connected is not asked while a request runs, since the wrapper serves one thread at a time.
  // Disconnect stays enabled while a request runs, so it can stop that request.
  const bool connected = !running && m_session->Ftp().Connected();
  m_btnConnect->setEnabled(!running && m_cbHost->currentIndex() >= 0);
  m_btnAccounts->setEnabled(!running);
  m_btnDisconnect->setEnabled(running || connected);
  m_btnAbort->setEnabled(running);
  for (QToolButton* b : {m_btnRefresh, m_btnCD, m_btnNewDir, m_btnDelete}) b->setEnabled(connected);
  m_btnOK->setEnabled(connected && !m_txtFileName->text().trimmed().isEmpty());
}

void TfrmFTP::ConnectSite() {
  if (m_session->Running() || m_cbHost->currentIndex() < 0) return;
  TQuorEditFTP& ftp = m_session->Ftp();
  m_btnConnect->setEnabled(false);
  m_btnAccounts->setEnabled(false);
  // An existing connection is closed before another site is prepared.
  if (ftp.Connected()) m_session->Run([](TQuorEditFTP& f) {
      f.Disconnect();
      return true;
    });
  m_session->StopKeepAlive();
  m_questions->Caption = windowTitle();
  std::string initial;
  // PrepareSite runs on the window thread while no request runs, so a password prompt appears
  // directly. On failure the buttons are restored and nothing else changes.
  if (!ftp.PrepareSite(SiteName(), m_questions, &initial)) {
    UpdateButtons();
    return;
  }
  // The log is cleared only once preparation has succeeded.
  m_reMessage->clear();
  SetBusy(true);
  m_session->Run([](TQuorEditFTP& f) {
    f.Connect();
    return f.Connected();
  });
  SetBusy(false);
  if (ftp.Connected()) {
    m_connectedSite = SiteName();
    m_session->StartKeepAlive();
    if (!initial.empty()) ChangeFolder(initial);
    else Refresh();
  } else if (TFTPSite* site = FTPSites().FindByName(SiteName())) {
    site->TypedPassword.clear();
  }
  UpdateButtons();
}

void TfrmFTP::DisconnectSite() {
  // The completion of the aborted request is queued to this thread, so events are processed until
  // Running drops.
  if (m_session->Running()) m_session->Abort();
  while (m_session->Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  m_session->StopKeepAlive();
  m_session->Run([](TQuorEditFTP& f) {
    f.Disconnect();
    return true;
  });
  m_connectedSite.clear();
  m_lvFTP->clear();
  m_listing.clear();
  m_folder.clear();
  m_lblFolder->clear();
  UpdateButtons();
}

void TfrmFTP::Refresh() {
  // Skipped while dropped files upload, so the folder is listed once at the end rather than after
  // every file.
  if (m_dropping || m_session->Running()) return;
  TQuorEditFTP& ftp = m_session->Ftp();
  if (!ftp.Connected()) return;
  SetBusy(true);
  const bool ok = m_session->Run([](TQuorEditFTP& f) {
    f.SetTransferType(false);
    return f.List(true);
  });
  SetBusy(false);
  if (!ok) return;
  // The raw listing is also written to the log in the status colour.
  AppendFtpMessage(m_reMessage, FtpText(ftp.ListingText()).trimmed(), 0);
  // The folder shown comes from the wrapper, so after ChangeFolder it is the folder the server
  // accepted.
  m_folder = ftp.CurrentDir();
  m_lblFolder->setText(FtpText(m_folder));
  m_listing = ftp.Listing();
  FillList();
}

void TfrmFTP::FillList() {
  QSignalBlocker block(m_lvFTP);
  m_lvFTP->clear();
  // The filter text is converted to raw bytes like a name. FtpBrowserEntries orders the entries
  // with CompareNames.
  for (const TFtpEntry& entry : FtpBrowserEntries(m_listing, RawName(m_txtFilter->text()), m_folder, CompareNames)) {
    auto* item = new QTreeWidgetItem(m_lvFTP);
    item->setText(0, FtpText(entry.Item.Name));
    item->setIcon(0, EntryIcon(this, entry.Image));
    item->setData(0, ImageRole, static_cast<int>(entry.Image));
    item->setData(0, RawNameRole, QByteArray::fromStdString(entry.Item.Name));
    // The parent entry and entries of unknown size leave the size column blank.
    if (entry.Item.Size >= 0 && entry.Image != feiParent) item->setText(1, QString::number(entry.Item.Size));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(2, DateText(entry.Item.Modified));
    // Items are editable, but with no edit triggers only F2 opens the editor.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
}

// A shown name found in the listing returns that entry's own bytes. Other text is encoded as
// UTF-8, unless some listed name is not valid UTF-8, in which case the ANSI code page is used.
// Example: with an empty listing, the text is always encoded as UTF-8.
std::string TfrmFTP::RawName(const QString& shown) const {
  // The listing's own bytes for a name shown from it; new names in the listing's encoding.
  bool utf8 = true;
  for (const TFtpListItem& item : m_listing) {
    if (FtpText(item.Name) == shown) return item.Name;
    if (FtpText(item.Name).toStdString() != item.Name) utf8 = false;
  }
  return FtpBytes(shown, utf8);
}

void TfrmFTP::ChangeFolder(const std::string& path) {
  if (m_session->Running()) return;
  // User activity restarts the keep-alive cycle.
  m_session->Ftp().ResetKeepAlive();
  SetBusy(true);
  const bool ok = m_session->Run([path](TQuorEditFTP& f) { return f.ChangeDir(path); });
  SetBusy(false);
  // The folder is listed only when the server accepted the change.
  if (ok) Refresh();
}

void TfrmFTP::MakeFolder(const std::string& name) {
  if (m_session->Running()) return;
  if (m_session->Run([name](TQuorEditFTP& f) { return f.MakeDir(name); })) Refresh();
}

void TfrmFTP::ActivateEntry(QTreeWidgetItem* item) {
  if (!item || m_session->Running()) return;
  m_session->Ftp().ResetKeepAlive();
  const int image = item->data(0, ImageRole).toInt();
  const std::string name = item->data(0, RawNameRole).toByteArray().toStdString();
  // Folders and links are entered by their raw name. Any other entry counts as a file and is
  // confirmed.
  if (image == feiParent) ChangeFolder("..");
  else if (image == feiFolder || image == feiLink) ChangeFolder(name);
  else Confirm();
}

void TfrmFTP::SelectionChanged() {
  std::vector<std::string> files;
  QStringList shown;
  for (QTreeWidgetItem* item : m_lvFTP->selectedItems())
    if (item->data(0, ImageRole).toInt() == feiFile) shown << item->text(0);
  if (shown.size() == 1) {
    m_txtFileName->setText(shown.first());
  } else if (shown.size() > 1) {
    std::vector<std::string> names;
    for (const QString& s : shown) names.push_back(s.toStdString());
    // Several names are quoted together. Confirm splits them again and maps each back with
    // RawName.
    m_txtFileName->setText(Q(QuotedNames(names)));
  }
}

void TfrmFTP::Confirm() {
  if (!m_session->Ftp().Connected() || m_session->Running()) return;
  const QString text = m_txtFileName->text().trimmed();
  if (text.isEmpty()) return;
  if (m_mode == fmOpen) {
    // In open mode each name becomes an FTP name in the current folder and is handed to OnOpen one
    // by one.
    for (const std::string& shown : SplitQuotedNames(text.toStdString())) {
      const std::string ftpName = MakeFtpName(SiteName(), m_folder, RawName(Q(shown)));
      if (OnOpen) OnOpen(ftpName);
    }
  }
  // Save mode always closes. Open mode closes only with the close-after box checked, and otherwise
  // stays open and in front.
  if (m_chkCloseAfter->isChecked() || m_mode == fmSave) {
    // Kept for ExecuteSave, which builds the name after the dialog has closed.
    m_remoteFolder = m_folder;
    accept();
  } else {
    raise();
    activateWindow();
  }
}

void TfrmFTP::DeleteSelected(bool ask) {
  if (m_session->Running() || !m_session->Ftp().Connected()) return;
  QList<QTreeWidgetItem*> items = m_lvFTP->selectedItems();
  if (items.isEmpty()) return;
  if (ask && ShowMessageDialog(this, GetMsgQ(66), QMessageBox::Question, {mbYes, mbNo}) != mbYes) return;
  std::vector<std::pair<std::string, int>> targets;
  // The raw names and kinds are copied out before the request, so the worker thread never touches
  // tree items.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    targets.emplace_back((*it)->data(0, RawNameRole).toByteArray().toStdString(), (*it)->data(0, ImageRole).toInt());
  // Files are removed with DELE and folders with RMD, while links and the parent entry are
  // skipped. A failed deletion does not stop the rest, and the list is refreshed afterwards.
  m_session->Run([targets](TQuorEditFTP& f) {
    for (const auto& [name, image] : targets) {
      if (image == feiFile) f.DeleteFile(name);
      else if (image == feiFolder) f.RemoveDir(name);
    }
    return true;
  });
  Refresh();
}

bool TfrmFTP::RenameEntry(QTreeWidgetItem* item, const QString& newName) {
  const std::string oldName = item->data(0, RawNameRole).toByteArray().toStdString();
  const std::string name = RawName(newName.trimmed());
  // Puts the old name back without firing itemChanged again.
  auto revert = [&] {
    QSignalBlocker block(m_lvFTP);
    item->setText(0, FtpText(oldName));
    return false;
  };
  // An empty, dot, unchanged or already-listed name is refused and the old text is restored.
  if (name.empty() || name == "." || name == ".." || name == oldName || !m_session->Ftp().Connected()) return revert();
  for (const TFtpListItem& existing : m_listing)
    if (existing.Name == name) return revert();
  if (m_session->Running() || !m_session->Run([oldName, name](TQuorEditFTP& f) { return f.Rename(oldName, name); }))
    return revert();
  // On success the cached listing and the item's raw name are updated in place, without listing
  // the folder again.
  for (TFtpListItem& entry : m_listing)
    if (entry.Name == oldName) entry.Name = name;
  QSignalBlocker block(m_lvFTP);
  item->setData(0, RawNameRole, QByteArray::fromStdString(name));
  item->setText(0, FtpText(name));
  return true;
}

void TfrmFTP::ShowAccounts() {
  if (m_session->Running()) return;
  const std::string site = SiteName();
  TfrmFTPSite dialog(this);
  dialog.Execute(site);
  FillHosts();
  // The site dialog may add, rename or replace sites. The box selects the site chosen there, or
  // else the earlier one.
  SelectSite(dialog.SelectedSite().empty() ? site : dialog.SelectedSite());
}

bool TfrmFTP::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_lvFTP && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // F2 is always consumed, but editing starts only on a connected, idle window for an entry
    // other than . or ..
    if (key->key() == Qt::Key_F2) {
      QTreeWidgetItem* item = m_lvFTP->currentItem();
      if (item && item->text(0) != QStringLiteral(".") && item->text(0) != QStringLiteral("..") &&
          m_session->Ftp().Connected() && !m_session->Running()) {
        m_renaming = true;
        m_lvFTP->editItem(item, 0);
      }
      return true;
    }
    // While the editor is open, Delete belongs to the editor rather than deleting files.
    if (key->key() == Qt::Key_Delete && !m_renaming) {
      DeleteSelected();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmFTP::dragEnterEvent(QDragEnterEvent* event) {
  // Only URL drops are accepted, and only while connected, so there is a folder to upload into.
  if (event->mimeData()->hasUrls() && m_session->Ftp().Connected()) event->acceptProposedAction();
}

void TfrmFTP::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  event->acceptProposedAction();
  UploadDropped(files);
}

void TfrmFTP::UploadDropped(const QStringList& files) {
  if (m_session->Running()) return;
  m_dropping = true;
  int sent = 0;
  for (const QString& file : files) {
    if (!m_session->Ftp().Connected()) break;
    // Each file goes into the current folder under its local file name as UTF-8. The loop stops at
    // the first failure or when the connection is lost.
    const std::string ftpName = MakeFtpName(m_connectedSite, m_session->Ftp().CurrentDir(),
                                            FtpBytes(QFileInfo(file).fileName(), true));
    if (!UploadTo(file.toStdString(), ftpName)) break;
    ++sent;
  }
  m_dropping = false;
  if (sent > 0) Refresh();
}

// Covers every way of closing, including OK, Cancel and the window's close button.
void TfrmFTP::done(int result) {
  if (m_session->Running()) {
    // Closing while a request runs stops it first.
    m_session->Abort();
    while (m_session->Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  WriteSettings();
  // Without keep-connection the session disconnects when the dialog closes; otherwise it stays
  // open with keep-alive running.
  if (!m_chkKeepConnection->isChecked() && m_session->Ftp().Connected()) {
    m_session->StopKeepAlive();
    m_session->Run([](TQuorEditFTP& f) {
      f.Disconnect();
      return true;
    });
  }
  QDialog::done(result);
}

// ---- document transfers ---------------------------------------------------------------------

void TfrmFTP::ReportFailure(TQuorEditFTP& ftp, const std::string& ftpName) {
  // A cancelled transfer gets no message box.
  if (ftp.Aborted()) return;  // the user stopped it
  QWidget* owner = isVisible() ? this : parentWidget();
  const std::string reason = ftp.LastError();
  // Without a client error the catalogue message is shown; otherwise the name and the client's
  // reason are shown.
  if (reason.empty()) ShowWarning(owner, GetMsgQ(79, FtpText(ftpName)), Caption);
  else ShowWarning(owner, QStringLiteral("\"%1\"\n\n%2").arg(FtpText(ftpName), FtpText(reason)), Caption);
}

bool TfrmFTP::Transfer(const std::string& ftpName, const std::string& localFile, bool download) {
  TFtpName name;
  if (!ParseFtpName(ftpName, name)) {
    ShowWarning(parentWidget(), GetMsgQ(79, FtpText(ftpName)), Caption);
    return false;
  }
  // This window's connection when it is on that site and idle; otherwise one for this transfer.
  const bool own = !m_session->Running() && m_session->Ftp().Connected() && m_connectedSite == name.Site;
  std::unique_ptr<TFtpSession> temporary;
  TFtpSession* session = m_session;
  if (!own) {
    temporary = std::make_unique<TFtpSession>();
    session = temporary.get();
    m_questions->Caption = windowTitle();
    if (!session->Ftp().PrepareSite(name.Site, m_questions)) {
      // A warning is shown here only for an unknown site. A cancelled prompt or a proxy error just
      // returns false.
      if (!FTPSites().FindByName(name.Site)) ShowWarning(parentWidget(), GetMsgQ(79, FtpText(ftpName)), Caption);
      return false;
    }
  }
  // The overwrite setting is read again for every transfer.
  const bool prompt = TVelIniFile(QuorEdit().IniFileName).ReadBool("General", "PromptOverwriteOnFTP", false);
  TfrmFTPProgress progress(isVisible() ? static_cast<QWidget*>(this) : parentWidget());
  TFtpQtQuestions* questions = m_questions;
  // The transfer runs inside the progress dialog on the chosen session. The lambda captures by
  // value, so it holds copies of the names.
  const bool ok = progress.Execute(*session, [=](TQuorEditFTP& ftp, const TFtpTransferEvents& events) {
    return download ? DownloadFtpName(ftp, ftpName, localFile, events)
                    : UploadFtpName(ftp, localFile, ftpName, prompt, questions, events);
  });
  if (!ok) ReportFailure(session->Ftp(), ftpName);
  // After an upload over this window's connection, the folder is listed again if the window is
  // shown. Refresh itself skips this during a drop.
  if (own && ok && !download && isVisible()) Refresh();
  // Transfer ran through the session, which may have paused keep-alive, so it is restarted for
  // this window's connection.
  if (own) m_session->StartKeepAlive();
  return ok;
}

std::string TfrmFTP::DownloadToTemp(const std::string& ftpName) {
  std::string temp;
  try {
    temp = CreateTempFile("QE");
  } catch (const std::exception& e) {
    ShowWarning(parentWidget(), Q(e.what()), Caption);
    return {};
  }
  // On failure the temporary file is removed and an empty name returned, so the caller never opens
  // a partial download.
  if (Transfer(ftpName, temp, true)) return temp;
  std::remove(temp.c_str());
  return {};
}

bool TfrmFTP::UploadTo(const std::string& localFile, const std::string& ftpName) {
  // A file that ReportFileLocked reports as locked is not uploaded.
  if (ReportFileLocked(isVisible() ? this : parentWidget(), localFile, true)) return false;
  return Transfer(ftpName, localFile, false);
}
