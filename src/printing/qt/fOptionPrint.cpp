/*
 * Builds the print option page as four tabs of controls and moves values between them and a
 * TVelEditorPrintOptions. LoadSettings reads the settings into options, and SetOptions copies them
 * both into the controls and into m_options. Options reads the controls back over a copy of
 * m_options, so fields without a control, and the fonts changed through the font buttons, come
 * from m_options. Settings are loaded lazily on the first show, and SaveSettings writes whatever
 * Options returns. One placeholder menu serves all six header and footer boxes through
 * m_placeholderTarget.
 */
#include "printing/qt/fOptionPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/qt/DateTimeFormatQt.h"
#include "controls/qt/fFontChooser.h"
#include "printing/VelPrintNoteText.h"
#include "view/VelKeyValueSettings.h"
#include "view/qt/VelCellPainter.h"

namespace {

// Choices for an editable box: the user may also type a format not in this list.
const char* const DateFormats[] = {
    "c", "yyyy'년' M'월' d'일' dddd", "yyyy'년' M'월' d'일'", "yy'년' M'월' d'일' dddd", "yy'년' M'월' d'일'",
    "yyyy'년' MM'월' dd'일' dddd", "yyyy'년' MM'월' dd'일'", "gg yyyy'년' M'월' d'일' dddd", "gg yyyy'년' M'월' d'일'",
    "gg yyyy'년' MM'월' dd'일' dddd", "gg yyyy'년' MM'월' dd'일'", "dddd, MMMM dd, yyyy", "MMMM dd, yyyy"};
const char* const TimeFormats[] = {"t", "tt", "h:m:s", "hh:mm:ss", "ampm h:m:s", "ampm hh:mm:ss"};
// An item's index is the TVelPagesPerSheet value: SetOptions selects by casting the option and
// Options casts the index back, so this order has to follow that enumeration.
const char* const PagesPerSheetItems[] = {"1", "4", "9", "16"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

template <typename T>
T* Named(T* widget, const char* name) {
  // Every control gets an object name, by which it can be looked up with findChild.
  widget->setObjectName(name);
  return widget;
}

QSpinBox* MarginBox(QWidget* parent, const char* name) {
  auto* box = Named(new QSpinBox(parent), name);
  // QSpinBox clamps out-of-range values, so a stored margin of 60 shows as 50 and Options then
  // returns 50.
  box->setRange(TfrmOptionPrint::MinMargin, TfrmOptionPrint::MaxMargin);
  box->setSuffix(QStringLiteral(" mm"));
  return box;
}

QComboBox* FormatBox(QWidget* parent, const char* name, const char* const* items, size_t count) {
  auto* box = Named(new QComboBox(parent), name);
  // Typed text stays as the edit text without being added as an item; currentText returns what was
  // typed.
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (size_t i = 0; i < count; ++i) box->addItem(QString::fromUtf8(items[i]));
  box->setMinimumContentsLength(28);
  return box;
}

}  // namespace

TfrmOptionPrint::TfrmOptionPrint(TVelKeyValueSettings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings) {
  setObjectName("frmOptionPrint");
  // The tab builders run before the layout and create every member control, so all member pointers
  // are set once the constructor finishes.
  pcPrint = Named(new QTabWidget(this), "pcPrint");
  pcPrint->addTab(GeneralTab(), QStringLiteral("일반"));
  pcPrint->addTab(FontTab(), QStringLiteral("글꼴 / 여백"));
  pcPrint->addTab(NotesTab(), QStringLiteral("머리말 / 꼬리말"));
  pcPrint->addTab(FormatTab(), QStringLiteral("날자 / 시간 형식"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pcPrint);

  // The default chooser starts from the stored name, size, bold and italic; on cancel it returns
  // false and leaves the description untouched.
  ChooseFont = [this](TVelFontDesc& font, const QString& title) {
    QFont chosen = CellGridFont(Q(font.Name), std::max(1, font.Size));
    chosen.setBold(font.Style.Contains(fsBold));
    chosen.setItalic(font.Style.Contains(fsItalic));
    if (!TfrmFontChooser::Choose(this, chosen, title, true)) return false;
    font.Name = chosen.family().toStdString();
    // The printer font dialog offers at most 20 points.
    font.Size = std::clamp(chosen.pointSize() > 0 ? chosen.pointSize() : font.Size, 1, MaxFontSize);
    // Height as a negative pixel height at 96 dpi, rounded to nearest by adding 36 (half of 72):
    // 10 pt gives -(960 + 36) / 72 = -13.
    font.Height = -(font.Size * 96 + 36) / 72;
    font.Style.Set(fsBold, chosen.bold());
    font.Style.Set(fsItalic, chosen.italic());
    font.Style.Set(fsUnderline, chosen.underline());
    font.Style.Set(fsStrikeOut, chosen.strikeOut());
    return true;
  };
}

QWidget* TfrmOptionPrint::GeneralTab() {
  auto* page = Named(new QWidget, "tsGeneral");
  chkPrintLineNo = Named(new QCheckBox(QStringLiteral("행 번호 인쇄"), page), "chkPrintLineNo");
  chkPrintSeperator = Named(new QCheckBox(QStringLiteral("머리말/꼬리말 구분선 인쇄"), page), "chkPrintSeperator");
  chkWordWrap = Named(new QCheckBox(QStringLiteral("인쇄할 때 자동 줄바꿈"), page), "chkWordWrap");
  chkSyntaxHighlight = Named(new QCheckBox(QStringLiteral("문법 강조"), page), "chkSyntaxHighlight");
  cmbPagesPerSheet = Named(new QComboBox(page), "cmbPagesPerSheet");
  // Items in index order 1, 4, 9, 16.
  for (const char* item : PagesPerSheetItems) cmbPagesPerSheet->addItem(QString::fromLatin1(item));
  auto* label = Named(new QLabel(QStringLiteral("쪽당 페이지수"), page), "lblPagesPerSheet");
  label->setBuddy(cmbPagesPerSheet);
  auto* layout = new QVBoxLayout(page);
  for (QCheckBox* c : {chkPrintLineNo, chkPrintSeperator, chkWordWrap, chkSyntaxHighlight}) layout->addWidget(c);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(cmbPagesPerSheet);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

QWidget* TfrmOptionPrint::FontTab() {
  auto* page = Named(new QWidget, "tsFont");
  auto* fonts = Named(new QGroupBox(QStringLiteral("글꼴"), page), "grpFont");
  auto* grid = new QGridLayout(fonts);
  struct Row {
    const char* button;
    const char* caption;
    const char* sample;
    QLabel** label;
    TVelFontDesc TVelEditorPrintOptions::*font;
    TVelPrintNote TVelEditorPrintOptions::*note;
  } const rows[] = {
      {"btnBodyFont", "본문", "lblBodyFont", &lblBodyFont, &TVelEditorPrintOptions::Font, nullptr},
      {"btnHeaderFont", "머리말", "lblHeaderFont", &lblHeaderFont, nullptr, &TVelEditorPrintOptions::Header},
      {"btnFooterFont", "꼬리말", "lblFooterFont", &lblFooterFont, nullptr, &TVelEditorPrintOptions::Footer},
  };
  int r = 0;
  for (const Row& row : rows) {
    auto* button = Named(new QPushButton(QString::fromUtf8(row.caption), fonts), row.button);
    QLabel* sample = Named(new QLabel(QStringLiteral("글꼴 AaBbCc"), fonts), row.sample);
    sample->setFrameShape(QFrame::StyledPanel);
    sample->setMinimumWidth(220);
    *row.label = sample;
    grid->addWidget(button, r, 0);
    grid->addWidget(sample, r, 1);
    ++r;
    const QString title = QString::fromUtf8(row.caption);
    auto font = row.font;
    auto note = row.note;
    // The member pointers and sample label are captured by value; PickFont then edits m_options in
    // place, which is how a picked font reaches Options.
    connect(button, &QPushButton::clicked, this, [this, font, note, sample, title] {
      PickFont(font ? m_options.*font : (m_options.*note).Font, sample, title);
    });
  }
  auto* margins = Named(new QGroupBox(QStringLiteral("여백"), page), "grpMargin");
  auto* form = new QGridLayout(margins);
  spnMarginLeft = MarginBox(margins, "spnMarginLeft");
  spnMarginRight = MarginBox(margins, "spnMarginRight");
  spnMarginTop = MarginBox(margins, "spnMarginTop");
  spnMarginBottom = MarginBox(margins, "spnMarginBottom");
  const std::pair<const char*, const char*> captions[] = {
      {"lblMarginLeft", "왼쪽"}, {"lblMarginRight", "오른쪽"}, {"lblMarginTop", "위쪽"}, {"lblMarginBottom", "아래쪽"}};
  QSpinBox* boxes[] = {spnMarginLeft, spnMarginRight, spnMarginTop, spnMarginBottom};
  for (int i = 0; i < 4; ++i) {
    auto* label = Named(new QLabel(QString::fromUtf8(captions[i].second), margins), captions[i].first);
    label->setBuddy(boxes[i]);
    // Lays the four boxes out two per row: left at row 0, columns 0 and 1; right at row 0, columns
    // 2 and 3; top and bottom on row 1.
    form->addWidget(label, i / 2, (i % 2) * 2);
    form->addWidget(boxes[i], i / 2, (i % 2) * 2 + 1);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(fonts);
  layout->addWidget(margins);
  layout->addStretch();
  return page;
}

QWidget* TfrmOptionPrint::NoteGroup(const QString& title, const char* prefix, QCheckBox*& visible,
                                    QLineEdit* (&edits)[3]) {
  const QString p = QString::fromLatin1(prefix);
  // The group is made without a parent; NotesTab gives it one. Object names come from prefix, so
  // "Header" yields grpHeader, chkHeaderVisible, txtHeaderLeft, btnHeaderLeft and so on.
  auto* group = new QGroupBox(title);
  group->setObjectName("grp" + p);
  visible = new QCheckBox(QStringLiteral("인쇄 여부"), group);
  visible->setObjectName("chk" + p + "Visible");
  auto* grid = new QGridLayout(group);
  grid->addWidget(visible, 0, 0, 1, 3);
  const std::pair<const char*, const char*> places[] = {{"Left", "왼쪽"}, {"Center", "가운데"}, {"Right", "오른쪽"}};
  for (int i = 0; i < 3; ++i) {
    const QString slot = QString::fromLatin1(places[i].first);
    auto* label = new QLabel(QString::fromUtf8(places[i].second), group);
    label->setObjectName("lbl" + p + slot);
    edits[i] = new QLineEdit(group);
    edits[i]->setObjectName("txt" + p + slot);
    label->setBuddy(edits[i]);
    auto* button = new QToolButton(group);
    button->setObjectName("btn" + p + slot);
    button->setText(QStringLiteral("..."));
    QLineEdit* edit = edits[i];
    connect(button, &QToolButton::clicked, this, [this, button, edit] {
      // Records which box the shared menu should append to before opening it just below the
      // button.
      m_placeholderTarget = edit;
      pmPlaceholder->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    grid->addWidget(label, i + 1, 0);
    grid->addWidget(edits[i], i + 1, 1);
    grid->addWidget(button, i + 1, 2);
  }
  return group;
}

QWidget* TfrmOptionPrint::NotesTab() {
  auto* page = Named(new QWidget, "tsNotes");
  // One menu serves the six edit boxes: it appends to the box whose button opened it.
  pmPlaceholder = Named(new QMenu(page), "pmPlaceholder");
  for (const TVelPrintPlaceholder& ph : PrintPlaceholders) {
    QAction* a = pmPlaceholder->addAction(QString::fromUtf8(ph.Caption));
    a->setObjectName(QString::fromLatin1(ph.Name));
    const QString text = QString::fromLatin1(ph.Text);
    connect(a, &QAction::triggered, this, [this, text] {
      // Until a button has opened the menu there is no target, and choosing an item does nothing.
      if (m_placeholderTarget) AppendPlaceholder(m_placeholderTarget, text);
    });
  }
  // Filled by NoteGroup in left, center, right order and then copied into the member pointers.
  QLineEdit* header[3];
  QLineEdit* footer[3];
  auto* layout = new QVBoxLayout(page);
  QWidget* h = NoteGroup(QStringLiteral("머리말"), "Header", chkHeaderVisible, header);
  QWidget* f = NoteGroup(QStringLiteral("꼬리말"), "Footer", chkFooterVisible, footer);
  h->setParent(page);
  f->setParent(page);
  layout->addWidget(h);
  layout->addWidget(f);
  layout->addStretch();
  txtHeaderLeft = header[0];
  txtHeaderCenter = header[1];
  txtHeaderRight = header[2];
  txtFooterLeft = footer[0];
  txtFooterCenter = footer[1];
  txtFooterRight = footer[2];
  return page;
}

QWidget* TfrmOptionPrint::FormatTab() {
  auto* page = Named(new QWidget, "tsFormat");
  cmbDateFormat = FormatBox(page, "cmbDateFormat", DateFormats, std::size(DateFormats));
  cmbTimeFormat = FormatBox(page, "cmbTimeFormat", TimeFormats, std::size(TimeFormats));
  lblDateExample = Named(new QLabel(page), "lblDateExample");
  lblTimeExample = Named(new QLabel(page), "lblTimeExample");
  // Plain text, so a formatted example is never read as rich text.
  for (QLabel* l : {lblDateExample, lblTimeExample}) l->setTextFormat(Qt::PlainText);
  auto* dateLabel = Named(new QLabel(QStringLiteral("날자 형식"), page), "lblDateFormat");
  auto* timeLabel = Named(new QLabel(QStringLiteral("시간 형식"), page), "lblTimeFormat");
  dateLabel->setBuddy(cmbDateFormat);
  timeLabel->setBuddy(cmbTimeFormat);
  auto* grid = new QGridLayout(page);
  grid->addWidget(dateLabel, 0, 0);
  grid->addWidget(cmbDateFormat, 0, 1);
  grid->addWidget(lblDateExample, 1, 1);
  grid->addWidget(timeLabel, 2, 0);
  grid->addWidget(cmbTimeFormat, 2, 1);
  grid->addWidget(lblTimeExample, 3, 1);
  grid->setRowStretch(4, 1);
  // Either format box refreshes both examples on each edit, typed or chosen.
  connect(cmbDateFormat, &QComboBox::editTextChanged, this, [this] { UpdateExamples(); });
  connect(cmbTimeFormat, &QComboBox::editTextChanged, this, [this] { UpdateExamples(); });
  return page;
}

void TfrmOptionPrint::AppendPlaceholder(QLineEdit* edit, const QString& placeholder) {
  // Appends at the end of the text, not at the cursor, then returns focus to the box.
  edit->setText(edit->text() + placeholder);
  edit->setFocus();
}

void TfrmOptionPrint::UpdateExamples() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale = InterfaceLocale();
  // Examples use the current moment and the interface locale, so they show exactly what
  // FormatDateTimeText would give now.
  lblDateExample->setText(FormatDateTimeText(cmbDateFormat->currentText(), now, locale));
  lblTimeExample->setText(FormatDateTimeText(cmbTimeFormat->currentText(), now, locale));
}

void TfrmOptionPrint::ShowFont(QLabel* sample, const TVelFontDesc& font) {
  // The size is clamped for the sample only; the tooltip still shows the stored size.
  QFont f = CellGridFont(Q(font.Name), std::clamp(font.Size, 1, MaxFontSize));
  f.setBold(font.Style.Contains(fsBold));
  f.setItalic(font.Style.Contains(fsItalic));
  sample->setFont(f);
  sample->setToolTip(QStringLiteral("%1, %2 pt").arg(Q(font.Name)).arg(font.Size));
}

void TfrmOptionPrint::PickFont(TVelFontDesc& font, QLabel* sample, const QString& title) {
  TVelFontDesc chosen = font;
  // Works on a copy, so a missing chooser or a cancel leaves the stored font unchanged; the clamp
  // is applied again because ChooseFont can be replaced.
  if (!ChooseFont || !ChooseFont(chosen, title)) return;
  chosen.Size = std::clamp(chosen.Size, 1, MaxFontSize);
  font = chosen;
  ShowFont(sample, font);
}

void TfrmOptionPrint::showEvent(QShowEvent* event) {
  // Only the first show loads; later shows keep unsaved edits. An explicit LoadSettings before
  // showing also sets m_loaded, so the show does not reload.
  if (!m_loaded) LoadSettings();
  QWidget::showEvent(event);
}

void TfrmOptionPrint::LoadSettings() {
  m_loaded = true;
  TVelEditorPrintOptions options;
  options.LoadFromIni(m_settings);
  SetOptions(options);
}

// Saves exactly what Options returns, including fields kept in m_options that have no control.
void TfrmOptionPrint::SaveSettings() { Options().SaveToIni(m_settings); }

void TfrmOptionPrint::SetOptions(const TVelEditorPrintOptions& o) {
  // Kept so Options can return the fields no control shows and the fonts picked through the
  // buttons.
  m_options = o;
  chkPrintLineNo->setChecked(o.PrintLineNo);
  chkPrintSeperator->setChecked(o.PrintSeperator);
  chkWordWrap->setChecked(o.WordWrap);
  chkSyntaxHighlight->setChecked(o.SyntaxHighlight);
  cmbPagesPerSheet->setCurrentIndex(static_cast<int>(o.PagesPerSheet));
  ShowFont(lblBodyFont, o.Font);
  ShowFont(lblHeaderFont, o.Header.Font);
  ShowFont(lblFooterFont, o.Footer.Font);
  spnMarginLeft->setValue(o.MarginLeft);
  spnMarginRight->setValue(o.MarginRight);
  spnMarginTop->setValue(o.MarginTop);
  spnMarginBottom->setValue(o.MarginBottom);
  chkHeaderVisible->setChecked(o.Header.Visible);
  txtHeaderLeft->setText(Q(o.Header.TextLeft));
  txtHeaderCenter->setText(Q(o.Header.TextCenter));
  txtHeaderRight->setText(Q(o.Header.TextRight));
  chkFooterVisible->setChecked(o.Footer.Visible);
  txtFooterLeft->setText(Q(o.Footer.TextLeft));
  txtFooterCenter->setText(Q(o.Footer.TextCenter));
  txtFooterRight->setText(Q(o.Footer.TextRight));
  // setEditText shows a stored format even when it is not among the list's items.
  cmbDateFormat->setEditText(Q(o.DateFormat));
  cmbTimeFormat->setEditText(Q(o.TimeFormat));
  UpdateExamples();
}

TVelEditorPrintOptions TfrmOptionPrint::Options() const {
  TVelEditorPrintOptions o = m_options;
  o.PrintLineNo = chkPrintLineNo->isChecked();
  o.PrintSeperator = chkPrintSeperator->isChecked();
  o.WordWrap = chkWordWrap->isChecked();
  o.SyntaxHighlight = chkSyntaxHighlight->isChecked();
  // currentIndex is -1 when nothing is selected; the clamp maps it to the first value, 1 page per
  // sheet.
  o.PagesPerSheet = static_cast<TVelPagesPerSheet>(std::clamp(cmbPagesPerSheet->currentIndex(), 0, 3));
  o.MarginLeft = spnMarginLeft->value();
  o.MarginRight = spnMarginRight->value();
  o.MarginTop = spnMarginTop->value();
  o.MarginBottom = spnMarginBottom->value();
  o.Header.Visible = chkHeaderVisible->isChecked();
  o.Header.TextLeft = txtHeaderLeft->text().toStdString();
  o.Header.TextCenter = txtHeaderCenter->text().toStdString();
  o.Header.TextRight = txtHeaderRight->text().toStdString();
  o.Footer.Visible = chkFooterVisible->isChecked();
  o.Footer.TextLeft = txtFooterLeft->text().toStdString();
  o.Footer.TextCenter = txtFooterCenter->text().toStdString();
  o.Footer.TextRight = txtFooterRight->text().toStdString();
  o.DateFormat = cmbDateFormat->currentText().toStdString();
  o.TimeFormat = cmbTimeFormat->currentText().toStdString();
  return o;
}
