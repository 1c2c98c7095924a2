/*
 * Shows the keeper's orphans one row each; the recovery file name stored as UserRole data in
 * column 0 maps a row back to its TRecoveryInfo through Selected. The current row drives the
 * preview and which buttons are enabled; restore, discard and compare call the keeper, and a
 * success removes the row, closing the dialog with accept when none are left.
 * OfferRecoveredDocuments looks for orphans and opens the dialog only when there are any.
 */
#include "recovery/qt/fRecovery.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/qt/GetMsgQt.h"
#include "controls/qt/DateTimeFormatQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryMessages.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/HangulCode.h"

namespace {

const QString Caption = QStringLiteral("QuorEdit");
// At most 16 KiB of text is read for a preview.
constexpr size_t PreviewBytes = 16 * 1024;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString ShownName(const TRecoveryInfo& info) {
  // An unreadable file's header cannot be used, so its own base name is shown instead.
  return info.Readable() ? Q(info.Header.Name) : QFileInfo(Q(info.FileName)).fileName();
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // No button becomes the default on focus, so Enter does not press whichever button has focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TfrmRecovery::TfrmRecovery(TRecoveryKeeper& keeper, const QString& compareProgram, QWidget* parent)
    : QDialog(parent), m_keeper(keeper), m_compareProgram(compareProgram) {
  setObjectName(QStringLiteral("frmRecovery"));
  setWindowTitle(QStringLiteral("저장하지 않은 문서 복구"));
  lblInfo = new QLabel(QStringLiteral("QuorEdit가 정상적으로 끝나지 않아 저장하지 않은 문서가 남아 있습니다. 문서마다 "
                                      "복구하거나, 디스크의 파일과 비교하거나, 버릴 수 있습니다. 창을 닫으면 남은 "
                                      "문서는 다음에 시작할 때 다시 보여 줍니다."),
                       this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setWordWrap(true);
  lvFiles = new QTreeWidget(this);
  lvFiles->setObjectName(QStringLiteral("lvFiles"));
  lvFiles->setRootIsDecorated(false);
  lvFiles->setUniformRowHeights(true);
  lvFiles->setAllColumnsShowFocus(true);
  lblPreview = new QLabel(QStringLiteral("미리 보기(&P)"), this);
  lblPreview->setObjectName(QStringLiteral("lblPreview"));
  memPreview = new QPlainTextEdit(this);
  memPreview->setObjectName(QStringLiteral("memPreview"));
  memPreview->setReadOnly(true);
  memPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
  memPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lblPreview->setBuddy(memPreview);
  btnRestore = Button(this, "btnRestore", QStringLiteral("복구(&R)"));
  btnRestoreAll = Button(this, "btnRestoreAll", QStringLiteral("모두 복구(&A)"));
  btnCompare = Button(this, "btnCompare", QStringLiteral("디스크의 파일과 비교(&C)"));
  btnDiscard = Button(this, "btnDiscard", QStringLiteral("버리기(&D)"));
  btnClose = Button(this, "btnClose", QStringLiteral("나중에(&L)"));

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btnRestore, btnRestoreAll, btnCompare, btnDiscard}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInfo);
  layout->addWidget(lvFiles, 3);
  layout->addWidget(lblPreview);
  layout->addWidget(memPreview, 2);
  layout->addLayout(buttons);
  resize(760, 540);

  connect(lvFiles, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(btnRestore, &QPushButton::clicked, this, [this] { RestoreSelected(); });
  connect(btnRestoreAll, &QPushButton::clicked, this, [this] { RestoreAll(); });
  connect(btnCompare, &QPushButton::clicked, this, [this] { CompareSelected(); });
  connect(btnDiscard, &QPushButton::clicked, this, [this] { DiscardSelected(); });
  // Closing leaves every remaining file in place to be offered at the next start.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  Fill();
}

QString TfrmRecovery::StateText(const TRecoveryInfo& info) const {
  switch (info.Problem) {
    case rpNone: return GetMsgQ(MsgRecoveryReadable);
    case rpForeign: return GetMsgQ(MsgRecoveryForeign);
    case rpNewerVersion: return GetMsgQ(MsgRecoveryNewer);
    case rpDamaged: return GetMsgQ(MsgRecoveryDamaged);
    case rpTruncated: return GetMsgQ(MsgRecoveryTruncated);
    // Every other problem shows the system's reason.
    default: return GetMsgQ(MsgRecoveryUnreadable, info.Reason);
  }
}

void TfrmRecovery::Fill() {
  lvFiles->clear();
  lvFiles->setHeaderLabels({GetMsgQ(MsgRecoveryColumnName), GetMsgQ(MsgRecoveryColumnTime),
                            GetMsgQ(MsgRecoveryColumnSize), GetMsgQ(MsgRecoveryColumnState)});
  const QLocale locale = InterfaceLocale();
  // Rebuilt from the keeper's list, in its order (newest first).
  for (const TRecoveryInfo& info : m_keeper.Orphans()) {
    auto* item = new QTreeWidgetItem(lvFiles);
    item->setText(0, ShownName(info));
    item->setToolTip(0, info.Readable() ? Q(info.Header.Name) : Q(info.FileName));
    // Only a readable header has a time; unreadable rows leave the column empty.
    if (info.Readable())
      item->setText(1, locale.toString(QDateTime::fromSecsSinceEpoch(info.Header.Time), QLocale::ShortFormat));
    // Readable files show their text length, others their size on disk.
    const auto bytes = static_cast<qlonglong>(info.Readable() ? info.TextLength : info.FileSize);
    item->setText(2, GetMsgQ(MsgRecoverySize, locale.toString(bytes)));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(3, StateText(info));
    item->setData(0, Qt::UserRole, Q(info.FileName));
  }
  lvFiles->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < 4; ++column) lvFiles->resizeColumnToContents(column);
  // Selecting the first row shows its preview at once; SelectionChanged still runs on an empty
  // list, disabling the buttons.
  if (lvFiles->topLevelItemCount() > 0) lvFiles->setCurrentItem(lvFiles->topLevelItem(0));
  SelectionChanged();
}

// The pointer points into the keeper's list and stays valid only until that list changes.
const TRecoveryInfo* TfrmRecovery::Selected() const {
  const QTreeWidgetItem* item = lvFiles->currentItem();
  if (!item) return nullptr;
  const std::string file = item->data(0, Qt::UserRole).toString().toStdString();
  for (const TRecoveryInfo& info : m_keeper.Orphans())
    if (info.FileName == file) return &info;
  return nullptr;
}

QString TfrmRecovery::Preview(const TRecoveryInfo& info) const {
  if (!info.Readable()) return StateText(info);
  std::string bytes = ReadRecoveryPreview(info, PreviewBytes);
  // A cut preview ends at a line break, never inside a double-byte character.
  if (info.TextLength > bytes.size()) {
    const size_t lastBreak = bytes.find_last_of("\r\n");
    if (lastBreak != std::string::npos) bytes.resize(lastBreak + 1);
  }
  // Johab text is turned into Wansung before decoding with the ANSI code page.
  if (info.Header.HangulCode == aectJohab) bytes = ConvertHangulCode(bytes, ToWansung);
  QString text = Q(CodePage::Ansi().ToUtf8(bytes));
  // CRLF must go before lone CR, or each CRLF would become two breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString TfrmRecovery::CompareRefusal(const TRecoveryInfo& info) const {
  // An empty result means comparing is allowed; otherwise the text becomes the Compare button's
  // tooltip.
  if (m_compareProgram.isEmpty() || !QFileInfo(m_compareProgram).isExecutable()) return GetMsgQ(MsgRecoveryNoCompareProgram);
  // Only a local file that exists on disk has something to compare against.
  if (info.Header.Kind != rkFile || !ExistingFile(info.Header.Name)) return GetMsgQ(MsgRecoveryNoFileOnDisk);
  return {};
}

void TfrmRecovery::SelectionChanged() {
  const TRecoveryInfo* info = Selected();
  memPreview->setPlainText(info ? Preview(*info) : QString());
  const bool readable = info && info->Readable();
  btnRestore->setEnabled(readable);
  const QString refusal = readable ? CompareRefusal(*info) : QString();
  btnCompare->setEnabled(readable && refusal.isEmpty());
  btnCompare->setToolTip(refusal);
  // Unreadable rows can still be discarded, though not restored or compared.
  btnDiscard->setEnabled(info != nullptr);
  bool anyReadable = false;
  for (const TRecoveryInfo& i : m_keeper.Orphans()) anyReadable = anyReadable || i.Readable();
  btnRestoreAll->setEnabled(anyReadable);
}

void TfrmRecovery::RemoveSelected() {
  delete lvFiles->currentItem();
  if (lvFiles->topLevelItemCount() == 0) {
    // accept, not reject: every offered file was dealt with.
    accept();  // nothing left to decide
    return;
  }
  SelectionChanged();
}

bool TfrmRecovery::Restore(const TRecoveryInfo& info) {
  const QString name = ShownName(info);
  // Checked here to show the conflict message; Restore itself would refuse with a generic error.
  if (m_keeper.ConflictingDocument(info.FileName)) {
    ShowWarning(this, GetMsgQ(MsgRecoveryConflict, name), Caption);
    return false;
  }
  try {
    m_keeper.Restore(info.FileName);
  } catch (const EFileError& e) {
    ShowWarning(this, GetMsgQ(MsgRecoveryRestoreFailed, name, Q(e.Reason())), Caption);
    return false;
  }
  return true;
}

bool TfrmRecovery::RestoreSelected() {
  const TRecoveryInfo* info = Selected();
  if (!info || !info->Readable() || !Restore(*info)) return false;
  RemoveSelected();
  return true;
}

void TfrmRecovery::RestoreAll() {
  // Goes from the last row up, so removing a row never shifts the rows still to visit; each row is
  // made current so Selected and RemoveSelected act on it. Failures keep their row and warn one by
  // one.
  for (int row = lvFiles->topLevelItemCount() - 1; row >= 0; --row) {
    lvFiles->setCurrentItem(lvFiles->topLevelItem(row));
    const TRecoveryInfo* info = Selected();
    if (info && info->Readable() && Restore(*info)) RemoveSelected();
  }
}

bool TfrmRecovery::CompareSelected() {
  const TRecoveryInfo* info = Selected();
  if (!info || !info->Readable() || !CompareRefusal(*info).isEmpty()) return false;
  const QString name = ShownName(*info);
  QString copy;
  try {
    copy = Q(m_keeper.WriteComparisonCopy(info->FileName));
  } catch (const EFileError& e) {
    ShowWarning(this, GetMsgQ(MsgRecoveryCompareFailed, name, Q(e.Reason())), Caption);
    return false;
  }
  // The file on disk on the left, the recovered text on the right.
  if (!QProcess::startDetached(m_compareProgram, {Q(info->Header.Name), copy})) {
    ShowWarning(this, GetMsgQ(MsgRecoveryCompareFailed, name, GetMsgQ(MsgRecoveryNoCompareProgram)), Caption);
    return false;
  }
  return true;
}

bool TfrmRecovery::DiscardSelected() {
  const TRecoveryInfo* info = Selected();
  if (!info) return false;
  // Discarding is final, so it is confirmed first.
  if (!AskYesNo(GetMsgQ(MsgRecoveryDiscardAsk, ShownName(*info)), Caption)) return false;
  try {
    m_keeper.Discard(info->FileName);
  } catch (const EFileError& e) {
    ShowWarning(this, Q(e.what()), Caption);
    return false;
  }
  RemoveSelected();
  return true;
}

void OfferRecoveredDocuments(QWidget* owner, TRecoveryKeeper* keeper, const QString& compareProgram) {
  // A null keeper means the driver could not start; the first FindOrphans takes over the ended
  // sessions.
  if (!keeper || keeper->FindOrphans().empty()) return;
  TfrmRecovery window(*keeper, compareProgram, owner);
  if (owner) CenterForm(&window, owner->window());
  window.exec();
}
