/*
 * Dialog that edits one syntax definition held in m_syntax. LoadFile resets and loads it,
 * ShowDefinition copies it into the widgets, and Apply copies the widgets back and saves the file.
 * The ten colour and style elements are buffered in m_colors and m_styles, indexed by their row in
 * the element list: 0 comment, 1 operator, 2 string, 3 number, 4..9 keyword groups 1..6. The check
 * boxes and the colour button act on the entry at m_element, which is -1 while no element is
 * selected or while ElementChanged reloads the boxes. OK closes the dialog only when Apply
 * succeeds.
 */
#include "view/qt/fSyntaxEdit.h"

#include "view/qt/QtColors.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "app/VelMultiLanguage.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "view/qt/QtAnsi.h"

namespace {

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

// A row caption named so a language file can re-label it.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}

// Gives one entry per line. ListFromText reverses this, trimming each line and dropping blank
// ones, so "if\n  \n else " becomes {"if", "else"}.
QString ListText(const std::vector<std::string>& list) {
  QStringList lines;
  for (const std::string& s : list) lines << AnsiToQString(s);
  return lines.join('\n');
}

std::vector<std::string> ListFromText(const QString& text) {
  std::vector<std::string> list;
  // Splitting on '\n' alone still works for "\r\n" text, because trimmed() strips the '\r'.
  for (const QString& line : text.split('\n')) {
    const QString t = line.trimmed();
    if (!t.isEmpty()) list.push_back(QStringToAnsi(t));
  }
  return list;
}

QColor ToQColor(TColor c) { return TColorToQColor(c, QPalette()); }

// The delimiter is shown without its trailing blanks: the blank is always a separator, and
// saving through the setter adds it again instead of piling up blanks.
QString DelimiterText(const std::string& d) {
  // Only trailing spaces are dropped, and leading ones are kept. For example, ".,; " is shown as
  // ".,;".
  size_t e = d.size();
  while (e > 0 && d[e - 1] == ' ') --e;
  return AnsiToQString(std::string_view(d).substr(0, e));
}

}  // namespace

TfrmSyntaxEdit::TfrmSyntaxEdit(const TVelDataFolders& folders, QWidget* parent)
    : QDialog(parent), m_folders(folders) {
  setObjectName("frmSyntaxEdit");
  setWindowTitle(QStringLiteral("문법 강조 기능 설정"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("pgcSyntax");
  BuildGeneralPage(tabs);
  BuildSyntaxPage(tabs);
  BuildKeywordPage(tabs);
  BuildColorPage(tabs);
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // A cancelled colour dialog gives an invalid QColor, so the function returns false and leaves
  // the colour unchanged. Otherwise only red, green and blue are kept.
  ChooseColor = [this](TColor& color) {
    const QColor c = QColorDialog::getColor(ToQColor(color), this);
    if (!c.isValid()) return false;
    color = RGBColor(c.red(), c.green(), c.blue());
    return true;
  };
  // Filling the widgets from the empty definition also selects element 0, so the colour page has a
  // current element before any LoadFile.
  ShowDefinition();
}

void TfrmSyntaxEdit::BuildGeneralPage(QTabWidget* tabs) {
  auto* page = new QWidget(tabs);
  auto* form = new QFormLayout(page);
  auto* fileRow = new QHBoxLayout;
  m_txtFile = NewEdit(page, "txtFile");
  auto* browse = new QPushButton(QStringLiteral("..."), page);
  browse->setObjectName("btnBrowse");
  connect(browse, &QPushButton::clicked, this, [this] {
    // The dialog starts at the current path, and save mode lets a new name be typed. The choice
    // only fills the box, and nothing is written until Apply.
    QFileDialog dlg(this, QString(), m_txtFile->text(), QStringLiteral("Syntax Files (*.stx);;All Files (*)"));
    // The suffix is added when the typed name has none.
    dlg.setDefaultSuffix("STX");
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) m_txtFile->setText(dlg.selectedFiles().first());
  });
  fileRow->addWidget(m_txtFile);
  fileRow->addWidget(browse);
  form->addRow(NewLabel(page, "lblFile", QStringLiteral("문법 파일"), m_txtFile), fileRow);
  m_txtName = NewEdit(page, "txtName");
  form->addRow(NewLabel(page, "lblName", QStringLiteral("문법 이름"), m_txtName), m_txtName);
  m_txtExtensions = NewEdit(page, "txtExtensions");
  form->addRow(NewLabel(page, "lblExtensions", QStringLiteral("파일 확장자"), m_txtExtensions), m_txtExtensions);
  m_txtDelimiter = NewEdit(page, "txtDelimiter");
  form->addRow(NewLabel(page, "lblDelimiter", QStringLiteral("단어 구분 기호"), m_txtDelimiter), m_txtDelimiter);
  m_chkCaseSensitive = new QCheckBox(QStringLiteral("대/소문자 구분"), page);
  m_chkCaseSensitive->setObjectName("chkCaseSensitive");
  form->addRow(m_chkCaseSensitive);
  page->setObjectName("tabGeneral");
  tabs->addTab(page, QStringLiteral("일반"));
}

void TfrmSyntaxEdit::BuildSyntaxPage(QTabWidget* tabs) {
  auto* page = new QWidget(tabs);
  auto* form = new QFormLayout(page);
  m_txtStringChar = NewEdit(page, "txtStringChar");
  form->addRow(NewLabel(page, "lblStringChar", QStringLiteral("문자열 기호"), m_txtStringChar), m_txtStringChar);
  m_txtBlockBegin = NewEdit(page, "txtBlockBegin");
  form->addRow(NewLabel(page, "lblBlockBegin", QStringLiteral("블록 시작 문자열"), m_txtBlockBegin), m_txtBlockBegin);
  m_txtBlockEnd = NewEdit(page, "txtBlockEnd");
  form->addRow(NewLabel(page, "lblBlockEnd", QStringLiteral("블록 끝 문자열"), m_txtBlockEnd), m_txtBlockEnd);
  m_txtHexPrefix = NewEdit(page, "txtHexPrefix");
  form->addRow(NewLabel(page, "lblHexPrefix", QStringLiteral("16진수 접두어"), m_txtHexPrefix), m_txtHexPrefix);
  m_txtLineComment1 = NewEdit(page, "txtLineComment1");
  form->addRow(NewLabel(page, "lblLineComment1", QStringLiteral("한 줄 주석 1"), m_txtLineComment1), m_txtLineComment1);
  m_txtLineComment2 = NewEdit(page, "txtLineComment2");
  form->addRow(NewLabel(page, "lblLineComment2", QStringLiteral("한 줄 주석 2"), m_txtLineComment2), m_txtLineComment2);
  m_txtBlockCommentStart1 = NewEdit(page, "txtBlockCommentStart1");
  m_txtBlockCommentEnd1 = NewEdit(page, "txtBlockCommentEnd1");
  auto* pair1 = new QHBoxLayout;
  pair1->addWidget(m_txtBlockCommentStart1);
  pair1->addWidget(m_txtBlockCommentEnd1);
  // The caption's buddy is the start field, so its shortcut focuses the first of the pair.
  form->addRow(NewLabel(page, "lblBlockComment1", QStringLiteral("블록 주석 1 (시작, 끝)"), m_txtBlockCommentStart1), pair1);
  m_txtBlockCommentStart2 = NewEdit(page, "txtBlockCommentStart2");
  m_txtBlockCommentEnd2 = NewEdit(page, "txtBlockCommentEnd2");
  auto* pair2 = new QHBoxLayout;
  pair2->addWidget(m_txtBlockCommentStart2);
  pair2->addWidget(m_txtBlockCommentEnd2);
  form->addRow(NewLabel(page, "lblBlockComment2", QStringLiteral("블록 주석 2 (시작, 끝)"), m_txtBlockCommentStart2), pair2);
  page->setObjectName("tabSyntax");
  tabs->addTab(page, QStringLiteral("문법"));
}

void TfrmSyntaxEdit::BuildKeywordPage(QTabWidget* tabs) {
  auto* page = new QTabWidget(tabs);
  page->setObjectName("pgcKeywords");
  // Seven panes: indices 0..5 hold keyword groups 1..6 (memKeyword1..memKeyword6), and index 6
  // holds the operators (memOperator).
  for (int i = 0; i < 7; ++i) {
    auto* pane = new QPlainTextEdit(page);
    pane->setObjectName(i < 6 ? QString("memKeyword%1").arg(i + 1) : QString("memOperator"));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_keywordPanes[i] = pane;
    page->addTab(pane, i < 6 ? QStringLiteral("예약어 %1").arg(i + 1) : QStringLiteral("연산자"));
  }
  tabs->addTab(page, QStringLiteral("예약어"));
}

void TfrmSyntaxEdit::BuildColorPage(QTabWidget* tabs) {
  auto* page = new QWidget(tabs);
  auto* row = new QHBoxLayout(page);
  m_lstElements = new QListWidget(page);
  m_lstElements->setObjectName("lstElements");
  // The row order here sets the indices that ShowDefinition and Apply use for m_colors and
  // m_styles.
  m_lstElements->addItems({QStringLiteral("주석"), QStringLiteral("연산자"), QStringLiteral("문자열"),
                           QStringLiteral("숫자")});
  for (int g = 1; g <= 6; ++g) m_lstElements->addItem(QStringLiteral("예약어 %1").arg(g));
  row->addWidget(m_lstElements);
  auto* right = new QVBoxLayout;
  right->addWidget(NewLabel(page, "lblColorStyle", QStringLiteral("색상 및 글꼴 스타일"), m_lstElements));
  m_btnColor = new QPushButton(page);
  m_btnColor->setObjectName("btnColor");
  m_btnColor->setMinimumWidth(80);
  right->addWidget(m_btnColor);
  m_chkBold = new QCheckBox(QStringLiteral("굵게"), page);
  m_chkBold->setObjectName("chkBold");
  m_chkItalic = new QCheckBox(QStringLiteral("기울임꼴"), page);
  m_chkItalic->setObjectName("chkItalic");
  m_chkUnderline = new QCheckBox(QStringLiteral("밑줄"), page);
  m_chkUnderline->setObjectName("chkUnderline");
  right->addWidget(m_chkBold);
  right->addWidget(m_chkItalic);
  right->addWidget(m_chkUnderline);
  right->addStretch();
  row->addLayout(right);
  page->setObjectName("tabColor");
  tabs->addTab(page, QStringLiteral("색상"));

  connect(m_lstElements, &QListWidget::currentRowChanged, this, &TfrmSyntaxEdit::ElementChanged);
  connect(m_btnColor, &QPushButton::clicked, this, [this] {
    // The colour is edited in a copy, so a cancelled chooser leaves m_colors as it was.
    if (m_element < 0) return;
    TColor c = m_colors[m_element];
    if (ChooseColor && ChooseColor(c)) {
      m_colors[m_element] = c;
      UpdateColorButton();
    }
  });
  // Every toggle stores all three boxes into the current element. While ElementChanged sets the
  // boxes, m_element is -1, so StoreElement returns at once.
  for (QCheckBox* box : {m_chkBold, m_chkItalic, m_chkUnderline})
    connect(box, &QCheckBox::toggled, this, [this] { StoreElement(m_element); });
}

void TfrmSyntaxEdit::StoreElement(int row) {
  if (row < 0) return;
  TFontStyles& s = m_styles[row];
  s.Set(fsBold, m_chkBold->isChecked());
  s.Set(fsItalic, m_chkItalic->isChecked());
  s.Set(fsUnderline, m_chkUnderline->isChecked());
}

void TfrmSyntaxEdit::ElementChanged(int row) {
  m_element = -1;  // the check boxes below must not store into the new row while they change
  if (row < 0) return;
  // The style is copied before the boxes change, because each setChecked fires a toggle while
  // m_element is -1.
  const TFontStyles s = m_styles[row];
  m_chkBold->setChecked(s.Contains(fsBold));
  m_chkItalic->setChecked(s.Contains(fsItalic));
  m_chkUnderline->setChecked(s.Contains(fsUnderline));
  m_element = row;
  UpdateColorButton();
}

void TfrmSyntaxEdit::UpdateColorButton() {
  if (m_element < 0) return;
  const TColor c = m_colors[m_element];
  // "No colour" shows a text label and clears any earlier background style.
  if (c == clNone) {
    m_btnColor->setText(QStringLiteral("없음"));
    m_btnColor->setStyleSheet(QString());
    return;
  }
  // A colour with the clSystemColor bit set is shown as colour 0 rather than converted. The label
  // text is white on a dark button (lightness below 128) and black otherwise, so #000000, with
  // lightness 0, gets white text.
  const QColor q = ToQColor(c & clSystemColor ? 0 : c);
  m_btnColor->setText(q.name());
  m_btnColor->setStyleSheet(QString("background-color: %1; color: %2").arg(q.name(), q.lightness() < 128 ? "white" : "black"));
}

void TfrmSyntaxEdit::ShowDefinition() {
  const TVelSyntax& s = m_syntax;
  m_txtName->setText(AnsiToQString(s.SyntaxName()));
  m_txtExtensions->setText(AnsiToQString(s.Extensions()));
  m_txtDelimiter->setText(DelimiterText(s.Delimiter()));
  m_chkCaseSensitive->setChecked(s.CaseSensitive());
  m_txtStringChar->setText(AnsiToQString(s.StringChar()));
  m_txtBlockBegin->setText(AnsiToQString(s.BlockBegin()));
  m_txtBlockEnd->setText(AnsiToQString(s.BlockEnd()));
  m_txtHexPrefix->setText(AnsiToQString(s.HexPrefix()));
  m_txtLineComment1->setText(AnsiToQString(s.LineComment1()));
  m_txtLineComment2->setText(AnsiToQString(s.LineComment2()));
  m_txtBlockCommentStart1->setText(AnsiToQString(s.BlockCommentStart1()));
  m_txtBlockCommentEnd1->setText(AnsiToQString(s.BlockCommentEnd1()));
  m_txtBlockCommentStart2->setText(AnsiToQString(s.BlockCommentStart2()));
  m_txtBlockCommentEnd2->setText(AnsiToQString(s.BlockCommentEnd2()));
  // Keyword groups are numbered from 1 in TVelSyntax, and the panes are indexed from 0.
  for (int g = 1; g <= 6; ++g) m_keywordPanes[g - 1]->setPlainText(ListText(s.Keyword(g)));
  m_keywordPanes[6]->setPlainText(ListText(s.Operator()));
  // The first four elements are set here, and the loop fills indices 4..9 (3 + g for g = 1..6).
  m_colors = {s.CommentColor(), s.OperatorColor(), s.StringColor(), s.NumberColor()};
  m_styles = {s.CommentStyles(), s.OperatorStyles(), s.StringStyles(), s.NumberStyles()};
  for (int g = 1; g <= 6; ++g) {
    m_colors[3 + g] = s.KeywordColor(g);
    m_styles[3 + g] = s.KeywordStyles(g);
  }
  // Selecting -1 and then 0 fires currentRowChanged even when row 0 was already current, so the
  // boxes and the colour button reload from the new arrays.
  m_lstElements->setCurrentRow(-1);
  m_lstElements->setCurrentRow(0);
}

void TfrmSyntaxEdit::LoadFile(const QString& fileName) {
  m_txtFile->setText(fileName);
  TVelSyntax fresh;
  // The definition is reset first, so values from a file shown earlier do not remain when this
  // file is missing.
  m_syntax.Assign(fresh);
  const std::string path = QStringToPath(fileName);
  // A path that is not an existing file shows the empty definition without a warning. A load error
  // shows a warning, and the dialog still shows what m_syntax then holds.
  if (QFileInfo(fileName).isFile()) {
    try {
      m_syntax.LoadFromFile(path);
    } catch (const std::exception& e) {
      ShowWarning(this, QString::fromStdString(e.what()));
    }
  }
  ShowDefinition();
}

QString TfrmSyntaxEdit::FileName() const { return m_txtFile->text(); }

bool TfrmSyntaxEdit::Apply() {
  // The current element's check boxes are written into m_styles before the arrays are copied out.
  StoreElement(m_element);
  TVelSyntax& s = m_syntax;
  s.SetSyntaxName(QStringToAnsi(m_txtName->text()));
  s.SetExtensions(QStringToAnsi(m_txtExtensions->text()));
  s.SetDelimiter(QStringToAnsi(m_txtDelimiter->text()));
  s.SetCaseSensitive(m_chkCaseSensitive->isChecked());
  s.SetStringChar(QStringToAnsi(m_txtStringChar->text()));
  s.SetBlockBegin(QStringToAnsi(m_txtBlockBegin->text()));
  s.SetBlockEnd(QStringToAnsi(m_txtBlockEnd->text()));
  s.SetHexPrefix(QStringToAnsi(m_txtHexPrefix->text()));
  s.SetLineComment1(QStringToAnsi(m_txtLineComment1->text()));
  s.SetLineComment2(QStringToAnsi(m_txtLineComment2->text()));
  s.SetBlockCommentStart1(QStringToAnsi(m_txtBlockCommentStart1->text()));
  s.SetBlockCommentEnd1(QStringToAnsi(m_txtBlockCommentEnd1->text()));
  s.SetBlockCommentStart2(QStringToAnsi(m_txtBlockCommentStart2->text()));
  s.SetBlockCommentEnd2(QStringToAnsi(m_txtBlockCommentEnd2->text()));
  s.SetCommentColor(m_colors[0]);
  s.SetCommentStyles(m_styles[0]);
  s.SetOperatorColor(m_colors[1]);
  s.SetOperatorStyles(m_styles[1]);
  s.SetStringColor(m_colors[2]);
  s.SetStringStyles(m_styles[2]);
  s.SetNumberColor(m_colors[3]);
  s.SetNumberStyles(m_styles[3]);
  for (int g = 1; g <= 6; ++g) {
    s.SetKeywordColor(g, m_colors[3 + g]);
    s.SetKeywordStyles(g, m_styles[3 + g]);
    // Blank lines in a pane are dropped, so an empty pane gives an empty list.
    s.SetKeyword(g, ListFromText(m_keywordPanes[g - 1]->toPlainText()));
  }
  s.SetOperator(ListFromText(m_keywordPanes[6]->toPlainText()));

  // The fields are already copied into m_syntax, so Syntax() reflects them even when the name
  // check or the save below fails.
  const QString name = m_txtFile->text().trimmed();
  if (name.isEmpty()) {
    // Without a file name nothing is written, and false keeps the dialog open.
    ShowWarning(this, QString::fromStdString(GetMsg(3302)));
    return false;
  }
  const std::string target = m_folders.WritableSyntaxFile(QStringToPath(name));
  try {
    std::error_code ec;
    // Errors from creating the folder are absorbed through ec, so only an exception from
    // SaveToFile is reported.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    s.SaveToFile(target);
  } catch (const std::exception& e) {
    ShowWarning(this, QString::fromStdString(e.what()));
    return false;
  }
  // The box shows the path that was actually written, which FileName() then returns to the caller.
  m_txtFile->setText(PathToQString(target));
  return true;
}

void TfrmSyntaxEdit::accept() {
  // When Apply fails, the dialog stays open with the user's input.
  if (Apply()) QDialog::accept();
}
