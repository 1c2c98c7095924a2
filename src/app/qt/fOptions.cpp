/*
 * Builds the options dialog: a tree on the left chooses which page of a stacked widget is shown on
 * the right, and Apply, OK and Cancel store or drop the edits. Pages come from factories indexed
 * by page id. Each page is created, added to the stack and loaded once in the constructor, then
 * listed in the tree, whose items carry the page index in Qt::UserRole. Apply stores the pages in
 * OptionApplyOrder, each inside a BeginUpdate/EndUpdate bracket on the shared ini file. It stops
 * at the first exception, shows that page and reports the message.
 */
#include "app/qt/fOptions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/VelIniSettings.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/FileIO.h"

namespace {

// Restores the cursor on every exit from its scope, including one by exception.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Without auto-default a focused button does not take Enter, so OK, made default below, remains
  // the Enter button.
  b->setAutoDefault(false);
  return b;
}

QString EntryTitle(TOptionPageId id) {
  const TOptionPageEntry& e = OptionPageEntry(id);
  // Falls back to the built-in title when the entry has no message number or its message is empty.
  const QString text = e.TitleMessage ? GetMsgQ(e.TitleMessage) : QString();
  return text.isEmpty() ? QString::fromUtf8(e.Title) : text;
}

}  // namespace

TfrmOptions::TfrmOptions(const TOptionPageFactories& factories, std::string iniFileName, QWidget* parent)
    : QDialog(parent), m_iniFileName(std::move(iniFileName)) {
  WaitCursor wait;
  setObjectName("frmOptions");
  setWindowTitle(QStringLiteral("환경 설정"));
  setProperty("keepPlacement", false);  // sized to its pages and centred over the main window
  m_ini = std::make_unique<TVelIniFile>(m_iniFileName);
  // m_settings refers to *m_ini, so it is created after it; the destructor relies on both
  // outliving the pages.
  m_settings = std::make_unique<TVelIniSettings>(*m_ini);

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName("tvOptions");
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  m_tree->setMinimumWidth(160);
  m_tree->setMaximumWidth(220);
  body->addWidget(m_tree);
  auto* right = new QVBoxLayout;
  m_title = new QLabel(this);
  m_title->setObjectName("lblTitle");
  m_title->setTextFormat(Qt::PlainText);
  QFont bold = m_title->font();
  bold.setBold(true);
  bold.setPointSize(10);
  m_title->setFont(bold);
  right->addWidget(m_title);
  m_stack = new QStackedWidget(this);
  m_stack->setObjectName("pnlPages");
  right->addWidget(m_stack, 1);
  body->addLayout(right, 1);
  layout->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  QPushButton* help = NewButton(this, "btnHelp", QStringLiteral("도움말"));
  buttons->addWidget(help);
  buttons->addStretch();
  QPushButton* apply = NewButton(this, "btnApply", QStringLiteral("적용"));
  QPushButton* ok = NewButton(this, "btnOK", QStringLiteral("확인"));
  QPushButton* cancel = NewButton(this, "btnCancel", QStringLiteral("취소"));
  ok->setDefault(true);
  for (QPushButton* b : {apply, ok, cancel}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // Every page is created and filled now; each loads once, so switching pages keeps edits.
  const TOptionPageContext context{m_iniFileName, *m_settings, TVelDataFolders::Default(), m_stack};
  for (int i = 0; i < OptionPageCount; ++i) {
    // A missing factory or a page without a widget leaves the slot empty: the tree skips it and
    // Page() returns null for it.
    if (!factories[i]) continue;
    TOptionPage page = factories[i](context);
    if (!page.Widget) continue;
    m_stack->addWidget(page.Widget);
    if (page.LoadSettings) page.LoadSettings();
    m_pages[i] = std::move(page);
  }
  BuildTree();

  const QString helpIndex = QString::fromStdString(FindDataFile("Help/index.html"));
  // Help is enabled only when the help index file exists; the click handler opens the path
  // captured here.
  help->setEnabled(ExistingFile(helpIndex.toStdString()));
  OnWarning = [this](const QString& text) { ShowWarning(this, text, QStringLiteral("QuorEdit")); };
  connect(help, &QPushButton::clicked, this, [helpIndex] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpIndex)); });
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(ok, &QPushButton::clicked, this, [this] {
    // The dialog closes only when every page stored its settings.
    if (Apply()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { ShowEntry(); });
  // Called explicitly because BuildTree selected the first item before currentItemChanged was
  // connected.
  ShowEntry();
  // The page area takes the largest page; the window fits the tree and that area.
  adjustSize();
}

TfrmOptions::~TfrmOptions() {
  // The pages go before the settings they were given.
  while (m_stack->count() > 0) delete m_stack->widget(0);
}

void TfrmOptions::BuildTree() {
  QTreeWidgetItem* top = nullptr;
  for (int i = 0; i < OptionPageCount; ++i) {
    const auto id = static_cast<TOptionPageId>(i);
    if (!m_pages[i].Widget) continue;
    // A child entry hangs under the most recent top-level entry; a child with no earlier top-level
    // entry goes to the top level. A child never becomes the parent of later entries.
    auto* item = OptionPageEntry(id).IsChild && top ? new QTreeWidgetItem(top) : new QTreeWidgetItem(m_tree);
    item->setText(0, EntryTitle(id));
    item->setData(0, Qt::UserRole, i);
    if (!OptionPageEntry(id).IsChild) top = item;
  }
  m_tree->expandAll();
  if (m_tree->topLevelItemCount() > 0) m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void TfrmOptions::ShowEntry() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return;
  const int id = item->data(0, Qt::UserRole).toInt();
  m_stack->setCurrentWidget(m_pages[id].Widget);
  m_title->setText(item->text(0));
}

void TfrmOptions::SelectPage(TOptionPageId id) {
  // Every item is checked; the one whose stored index matches becomes current, which shows its
  // page through ShowEntry.
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == id) m_tree->setCurrentItem(*it);
}

TOptionPageId TfrmOptions::CurrentPage() const {
  QTreeWidgetItem* item = m_tree->currentItem();
  // With no current item, opGeneral is reported.
  return item ? static_cast<TOptionPageId>(item->data(0, Qt::UserRole).toInt()) : opGeneral;
}

bool TfrmOptions::Apply() {
  QString failure;
  {
    WaitCursor wait;
    for (TOptionPageId id : OptionApplyOrder) {
      const TOptionPage& page = m_pages[id];
      if (!page.Widget || !page.SaveSettings) continue;
      try {
        // A page writing through the shared settings stores them in one locked write.
        m_ini->BeginUpdate();
        // The inner handler closes the update bracket before rethrowing, so a failing page never
        // leaves the ini file mid-update. Only std::exception is caught by the outer handler.
        try {
          page.SaveSettings();
        } catch (...) {
          m_ini->EndUpdate();
          throw;
        }
        m_ini->EndUpdate();
      } catch (const std::exception& e) {
        // The failing page is shown; the pages after it in the order are not stored, and OnApplied
        // is skipped.
        SelectPage(id);
        failure = QString::fromStdString(e.what());
        break;
      }
    }
    // OnApplied runs under the wait cursor; the warning is shown after the cursor is restored.
    if (failure.isEmpty() && OnApplied) OnApplied();
  }
  if (failure.isEmpty()) return true;
  OnWarning(failure);
  return false;
}
