/*
 * Builds the code-template option page. It has a group with a sample of the chooser's font and two
 * size spin boxes, and a table of template files and their masks with add, delete, edit and
 * auto-search buttons. Every dialog goes through the replaceable ChooseFile, ChooseFont and
 * Confirm members, which the constructor sets to real dialogs, so the button paths behave the same
 * with test doubles. Settings are read once, on the first show (guarded by m_loaded), and
 * SaveSettings writes the table back through codetemplates::WriteRows together with three keys of
 * the editor section. File names are shown resolved against the template folders and are passed
 * through codetemplates::Compact before they are stored.
 */
#include "extensions/qt/fOptionCodeTemplate.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CodeTemplateFiles.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "controls/qt/VelFontDescQt.h"
#include "extensions/qt/OptionTable.h"
#include "view/qt/QtAnsi.h"

namespace {

// Column indices of the template table: the file in column 0 and its masks in column 1.
enum Column { colFile, colMasks };
// Section that holds the chooser's width, height and font; ReadInt, LoadSettings and SaveSettings
// all use it.
constexpr const char* EditorSection = "Editor Settings";
constexpr int MaxFontSize = 16;

// Creates a spin box limited to [low, high]; QSpinBox clamps any value set later into that range,
// so a stored width of 900 shows as 640.
QSpinBox* NewSpin(QWidget* parent, const char* name, int low, int high) {
  auto* spin = NamedWidget(new QSpinBox(parent), name);
  spin->setRange(low, high);
  return spin;
}

// Trims the stored text before parsing, so " 250 " gives 250, while an absent, empty or
// non-numeric value such as "abc" returns fallback.
int ReadInt(const TVelKeyValueSettings& settings, const char* key, int fallback) {
  bool ok = false;
  const int value = QString::fromStdString(settings.ReadString(EditorSection, key, "")).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

}  // namespace

TfrmOptionCodeTemplate::TfrmOptionCodeTemplate(TVelKeyValueSettings& settings, const TVelDataFolders& folders,
                                               QWidget* parent)
    : QWidget(parent), m_settings(settings), m_folders(folders) {
  setObjectName(QStringLiteral("frmOptionCodeTemplate"));
  setWindowTitle(QStringLiteral("코드 템플릿 옵션"));

  // The template window group: a font button, a label that shows the chosen font on sample text,
  // and the height (100 to 300) and width (200 to 640) spin boxes.
  auto* window = NamedWidget(new QGroupBox(QStringLiteral(" 템플릿 창 "), this), "grpWindow");
  auto* font = NamedWidget(new QPushButton(QStringLiteral("글꼴"), window), "btnTemplatesFont");
  m_lblTemplatesFont = NamedWidget(new QLabel(QStringLiteral("글꼴 AaBbCc"), window), "lblTemplatesFont");
  m_lblTemplatesFont->setFrameShape(QFrame::StyledPanel);
  m_lblTemplatesFont->setMinimumWidth(180);
  m_spTemplatesHeight = NewSpin(window, "spTemplatesHeight", 100, 300);
  m_spTemplatesWidth = NewSpin(window, "spTemplatesWidth", 200, 640);
  auto* heightLabel = NamedWidget(new QLabel(QStringLiteral("높이"), window), "lblTemplatesHeight");
  auto* widthLabel = NamedWidget(new QLabel(QStringLiteral("폭"), window), "lblTemplatesWidth");
  heightLabel->setBuddy(m_spTemplatesHeight);
  widthLabel->setBuddy(m_spTemplatesWidth);
  auto* windowLayout = new QHBoxLayout(window);
  windowLayout->addWidget(font);
  windowLayout->addWidget(m_lblTemplatesFont, 1);
  windowLayout->addWidget(heightLabel);
  windowLayout->addWidget(m_spTemplatesHeight);
  windowLayout->addWidget(widthLabel);
  windowLayout->addWidget(m_spTemplatesWidth);

  auto* files = NamedWidget(new QGroupBox(QStringLiteral(" 등록된 템플릿 "), this), "grpTemplates");
  // Cells open for editing only through the edit key or StartEditing, so a double click reaches
  // EditRow instead of editing the file cell in place.
  m_vtTemplate = NewOptionTable(files, "vtTemplate");
  m_vtTemplate->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_vtTemplate->setColumnWidth(colFile, 320);
  auto* add = NamedWidget(new QPushButton(QStringLiteral("추가"), files), "btnAdd");
  auto* del = NamedWidget(new QPushButton(QStringLiteral("삭제"), files), "btnDelete");
  auto* edit = NamedWidget(new QPushButton(QStringLiteral("편집"), files), "btnEdit");
  auto* search = NamedWidget(new QPushButton(QStringLiteral("자동 검색"), files), "btnAutoSearch");
  auto* filesLayout = new QHBoxLayout(files);
  filesLayout->addWidget(m_vtTemplate, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add, del, edit, search}) buttons->addWidget(b);
  buttons->addStretch();
  filesLayout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(window);
  layout->addWidget(files, 1);

  // Default dialogs that tests may replace; the file and font paths treat an empty function as a
  // cancel.
  ChooseFile = [this](const QString& start) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("코드 템플릿 열기"), start,
                                        QStringLiteral("Code Template Files (*.cdt);;All Files (*)"));
  };
  // Writes the picked font back into chosen only when the dialog is accepted, so a cancel leaves
  // the caller's font untouched.
  ChooseFont = [this](QFont& chosen) {
    bool ok = false;
    const QFont picked = QFontDialog::getFont(&ok, chosen, this);
    if (ok) chosen = picked;
    return ok;
  };
  Confirm = [](const QString& text, const QString& caption) { return AskYesNo(text, caption); };

  // Starts from the label's current font, so the dialog opens on the present choice.
  connect(font, &QPushButton::clicked, this, [this] {
    QFont chosen = m_lblTemplatesFont->font();
    if (!ChooseFont || !ChooseFont(chosen)) return;
    // The chooser is a small list: its font stays at most 16 points.
    if (chosen.pointSize() > MaxFontSize) chosen.setPointSize(MaxFontSize);
    m_lblTemplatesFont->setFont(chosen);
  });
  connect(add, &QPushButton::clicked, this, [this] {
    // The open dialog starts in the user templates folder; an empty name, from a cancel or a
    // missing chooser, adds nothing.
    const QString file = ChooseFile ? ChooseFile(PathToQString(codetemplates::FoldersOf(m_folders).User)) : QString();
    if (!file.isEmpty()) AddFile(file);
  });
  connect(del, &QPushButton::clicked, this, [this] { DeleteRow(m_vtTemplate->currentRow()); });
  // The current column decides whether the edit button edits the masks or picks another file.
  connect(edit, &QPushButton::clicked, this, [this] { EditRow(m_vtTemplate->currentRow(), m_vtTemplate->currentColumn()); });
  connect(search, &QPushButton::clicked, this, [this] { AutoSearch(); });
  connect(m_vtTemplate, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) { EditRow(row, column); });
}

// Loads only on the first show, so edits survive hiding and showing the page; a direct
// LoadSettings before that also sets m_loaded and prevents this load.
void TfrmOptionCodeTemplate::showEvent(QShowEvent* event) {
  if (!m_loaded) LoadSettings();
  QWidget::showEvent(event);
}

// Resolves a stored name against the template folders, so a bare name is shown with the folder it
// is found in.
QString TfrmOptionCodeTemplate::ShownFile(const std::string& file) const {
  return PathToQString(codetemplates::Resolve(file, codetemplates::FoldersOf(m_folders)));
}

QFont TfrmOptionCodeTemplate::TemplatesFont() const { return m_lblTemplatesFont->font(); }

// Setting the flag first keeps a later first show from reloading over this call.
void TfrmOptionCodeTemplate::LoadSettings() {
  m_loaded = true;
  m_vtTemplate->setHorizontalHeaderLabels({GetMsgQ(9), GetMsgQ(10)});
  m_lblTemplatesFont->setFont(FontFromIniText(m_settings.ReadString(EditorSection, "CodeTemplatesFont", ""), font()));
  // Falls back to 400 wide and 100 high when the keys are missing or unreadable.
  m_spTemplatesWidth->setValue(ReadInt(m_settings, "CodeTemplatesWidth", 400));
  m_spTemplatesHeight->setValue(ReadInt(m_settings, "CodeTemplatesHeight", 100));
  // Empties the table first so that repeated loads do not append duplicate rows.
  m_vtTemplate->setRowCount(0);
  for (const TCodeTemplateRow& row : codetemplates::ReadRows(m_settings.ReadSection(codetemplates::Section), m_folders))
    AppendOptionRow(m_vtTemplate, {ShownFile(row.File), QString::fromStdString(row.Masks)});
}

// Collects every row with both cells trimmed and the file compacted against the template folders,
// then hands them to codetemplates::WriteRows.
void TfrmOptionCodeTemplate::SaveSettings() {
  std::vector<TCodeTemplateRow> rows;
  const codetemplates::TFolders folders = codetemplates::FoldersOf(m_folders);
  for (int r = 0; r < m_vtTemplate->rowCount(); ++r)
    rows.push_back({codetemplates::Compact(QStringToPath(OptionCell(m_vtTemplate, r, colFile).trimmed()), folders),
                    OptionCell(m_vtTemplate, r, colMasks).trimmed().toStdString()});
  codetemplates::WriteRows(m_settings, rows);
  m_settings.WriteString(EditorSection, "CodeTemplatesWidth", std::to_string(m_spTemplatesWidth->value()));
  m_settings.WriteString(EditorSection, "CodeTemplatesHeight", std::to_string(m_spTemplatesHeight->value()));
  m_settings.WriteString(EditorSection, "CodeTemplatesFont", FontToIniText(m_lblTemplatesFont->font()));
}

// Appends the file with empty masks and opens the masks cell, so that the user types the masks
// next.
void TfrmOptionCodeTemplate::AddFile(const QString& fileName) {
  const int row = AppendOptionRow(m_vtTemplate, {fileName, QString()});
  StartEditing(m_vtTemplate, row, colMasks);
}

// Out-of-range rows do nothing, including -1 when no row is current.
void TfrmOptionCodeTemplate::EditRow(int row, int column) {
  if (row < 0 || row >= m_vtTemplate->rowCount()) return;
  if (column == colMasks) {
    StartEditing(m_vtTemplate, row, colMasks);
    return;
  }
  // The file dialog starts at the row's current file; cancelling keeps it.
  const QString file = ChooseFile ? ChooseFile(OptionCell(m_vtTemplate, row, colFile)) : QString();
  if (!file.isEmpty()) SetOptionCell(m_vtTemplate, row, colFile, file);
}

void TfrmOptionCodeTemplate::DeleteRow(int row) {
  DeleteOptionRow(m_vtTemplate, row, Confirm, windowTitle());
}

// Adds one row for each found template file that the table does not list yet, compared by trimmed
// path, and returns the count; for example, 3 files found with 1 already listed returns 2.
int TfrmOptionCodeTemplate::AutoSearch() {
  // The user's templates first, then the shipped ones that the user has no copy of.
  const codetemplates::TFolders folders = codetemplates::FoldersOf(m_folders);
  std::vector<std::string> found = codetemplates::FindFiles(folders.User);
  for (const std::string& path : codetemplates::FindFiles(folders.Shared))
    if (codetemplates::Resolve(codetemplates::Compact(path, folders), folders) == path) found.push_back(path);
  int added = 0;
  for (const std::string& path : found) {
    bool present = false;
    // Scans the rows for each file and stops at the first match.
    for (int r = 0; r < m_vtTemplate->rowCount() && !present; ++r)
      present = QStringToPath(OptionCell(m_vtTemplate, r, colFile).trimmed()) == path;
    if (present) continue;
    // New rows get empty masks, for the user to fill in.
    AppendOptionRow(m_vtTemplate, {PathToQString(path), QString()});
    ++added;
  }
  return added;
}
