/*
 * Builds the tool editor dialog: text fields with "..." buttons, two placeholder menus that append
 * tokens to a field, the error-line expression group, and the run-option check boxes. A caller
 * fills the controls with LoadDefaults or LoadFrom, runs exec, and on acceptance calls SaveTo to
 * copy them into a TVelToolItem. The dialog never touches a tool itself. The minimize box is the
 * inverse of the tool's Show flag in both directions.
 */
#include "tools/qt/fToolOptions.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <span>

#include "app/qt/GetMsgQt.h"
#include "controls/qt/NamedWidget.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "search/qt/fTestRegExpr.h"
#include "tools/VelEditorTools.h"
#include "tools/qt/HotKeyEdit.h"

namespace {

// Every text field gets the same minimum width, so the form rows line up.
QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = Named<QLineEdit>(name, parent);
  edit->setMinimumWidth(320);
  return edit;
}

QToolButton* Button(QWidget* parent, const char* name) {
  auto* button = Named<QToolButton>(name, parent);
  button->setText(QStringLiteral("..."));
  return button;
}

// Sub-expression numbers run from 0 to 10. LoadFrom's setValue clamps larger stored numbers into
// that range, and SaveTo writes back the clamped value.
QSpinBox* SubExpr(QWidget* parent, const char* name) {
  auto* spin = Named<QSpinBox>(name, parent);
  spin->setRange(0, 10);
  return spin;
}

// Puts a field and its button in one margin-free row so the pair fills a single form cell. The
// stretch factor 1 gives the field all spare width.
QWidget* WithButton(QWidget* parent, QWidget* edit, QWidget* button) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  layout->addWidget(button);
  return row;
}

// Name becomes the action's object name, Caption is the menu text with its accelerator, and Text
// is the token appended to the field.
struct TPlaceholderItem {
  const char* Name;
  const char* Caption;
  const char* Text;
};

// The argument placeholders, shown in this order in the arguments menu.
const TPlaceholderItem ParameterItems[] = {
    {"mnuCurCol", "활성화된 파일에서의 커서 열 번호(&C)", "%CURCOL%"},
    {"mnuCurRow", "활성화된 파일에서의 커서 줄 번호(&L)", "%CURROW%"},
    {"mnuCurToken", "활성화된 파일에서의 커서 위치에 있는 단어(&T)", "%CURTOKEN%"},
    {"mnuSelBlock", "활성화된 파일에서의 선택된 블럭(&B)", "%SELBLOCK%"},
    {"mnuFullName", "활성화된 전체 파일명(&F)", "%FULLNAME%"},
    {"mnuPath", "활성화된 파일의 경로(&P)", "%PATH%"},
    {"mnuName", "활성화된 파일의 이름(&N)", "%NAME%"},
    {"mnuNameOnly", "활성화된 파일의 이름만(&O)", "%NAMEONLY%"},
    {"mnuExt", "활성화된 파일의 확장자(&E)", "%EXT%"},
    {"mnuPrjFullName", "프로젝트 파일의 전체 이름(&R)", "%PRJFULLNAME%"},
    {"mnuPrjPath", "프로젝트 파일의 경로(&H)", "%PRJPATH%"},
    {"mnuPrjName", "프로젝트 파일의 이름(&M)", "%PRJNAME%"},
    {"mnuPrjNameOnly", "프로젝트 파일의 이름만(&Y)", "%PRJNAMEONLY%"},
    {"mnuCurDir", "현재 디렉토리(&D)", "%CURDIR%"},
    {"mnuWorkDir", "작업 디렉토리(&W)", "%WORKDIR%"},
};

// The working-folder menu offers only these two placeholders, followed by the "other" entry added
// in the constructor.
const TPlaceholderItem WorkDirItems[] = {
    {"mnuWorkDirPath", "활성화된 파일의 경로(&P)", "%PATH%"},
    {"mnuWorkDirCurDir", "현재 디렉토리(&D)", "%CURDIR%"},
};

// A menu whose items append their placeholder to the end of target's text.
QMenu* PlaceholderMenu(QWidget* owner, const char* name, QLineEdit* target, std::span<const TPlaceholderItem> items) {
  auto* menu = Named<QMenu>(name, owner);
  for (const TPlaceholderItem& item : items) {
    QAction* action = menu->addAction(QString::fromUtf8(item.Caption));
    action->setObjectName(item.Name);
    const QString text = QString::fromUtf8(item.Text);
    // The token is appended at the end of the field, not at the cursor. Example: parameters "-c "
    // plus the full-name item gives "-c %FULLNAME%". The field is the connection context, so the
    // connection goes away with the field.
    QObject::connect(action, &QAction::triggered, target, [target, text] { target->setText(target->text() + text); });
  }
  return menu;
}

}  // namespace

TfrmToolOptions::TfrmToolOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("frmToolOptions");
  setWindowTitle(QStringLiteral("사용자 도구 옵션"));
  setModal(true);
  txtTitle = Edit(this, "txtTitle");
  txtCommand = Edit(this, "txtCommand");
  txtParameters = Edit(this, "txtParameters");
  txtWorkDir = Edit(this, "txtWorkDir");
  HotKey = Named<THotKeyEdit>("HotKey", this);
  btnCommand = Button(this, "btnCommand");
  btnParameters = Button(this, "btnParameters");
  btnWorkDir = Button(this, "btnWorkDir");

  // The menus are built before the layout so the button handlers below can show them.
  ParametersMenu = PlaceholderMenu(this, "ParametersMenu", txtParameters, ParameterItems);
  WorkDirMenu = PlaceholderMenu(this, "WorkDirMenu", txtWorkDir, WorkDirItems);
  // Added after the placeholders, this entry ends the menu. Unlike them, it opens a folder chooser
  // whose choice replaces the field's text.
  QAction* other = WorkDirMenu->addAction(QStringLiteral("기타(&E)"));
  other->setObjectName("mnuWorkDirOther");
  connect(other, &QAction::triggered, this, &TfrmToolOptions::BrowseWorkDir);
  connect(btnCommand, &QToolButton::clicked, this, &TfrmToolOptions::BrowseCommand);
  connect(btnParameters, &QToolButton::clicked, this, [this] {
    // The menu opens under the button's bottom-left corner. exec blocks until an item is chosen or
    // the menu is dismissed.
    ParametersMenu->exec(btnParameters->mapToGlobal(QPoint(0, btnParameters->height())));
  });
  connect(btnWorkDir, &QToolButton::clicked, this, [this] {
    WorkDirMenu->exec(btnWorkDir->mapToGlobal(QPoint(0, btnWorkDir->height())));
  });

  auto* fields = new QFormLayout;
  fields->addRow(NamedLabel(this, "lblTitle", QStringLiteral("메뉴 이름(&T)"), txtTitle), txtTitle);
  fields->addRow(NamedLabel(this, "lblCommand", QStringLiteral("명령(&M)"), txtCommand), WithButton(this, txtCommand, btnCommand));
  fields->addRow(NamedLabel(this, "lblParameters", QStringLiteral("인자(&P)"), txtParameters),
                 WithButton(this, txtParameters, btnParameters));
  fields->addRow(NamedLabel(this, "lblWorkDir", QStringLiteral("작업 디렉토리(&W)"), txtWorkDir),
                 WithButton(this, txtWorkDir, btnWorkDir));
  fields->addRow(NamedLabel(this, "lblHotKey", QStringLiteral("단축키(&S)"), HotKey), HotKey);

  auto* group = Named<QGroupBox>("grpRegExpr", QStringLiteral("이동 명령(&R)"), this);
  txtFileRegExpr = Edit(group, "txtFileRegExpr");
  btnTestRegExpr = Named<QPushButton>("btnTestRegExpr", QStringLiteral("테스트"), group);
  seSubExprFile = SubExpr(group, "seSubExprFile");
  seSubExprLine = SubExpr(group, "seSubExprLine");
  seSubExprColumn = SubExpr(group, "seSubExprColumn");
  auto* grid = new QGridLayout(group);
  grid->addWidget(NamedLabel(group, "lblFileRegExpr", QStringLiteral("정규 표현식(E)"), txtFileRegExpr), 0, 0);
  // Grid columns: label in 0, expression spanning 1–5, test button in 6. Row 1 pairs each
  // sub-expression label with its spin box in columns 1–6.
  grid->addWidget(txtFileRegExpr, 0, 1, 1, 5);
  grid->addWidget(btnTestRegExpr, 0, 6);
  grid->addWidget(NamedLabel(group, "lblSubExprFile", QStringLiteral("파일"), seSubExprFile), 1, 1);
  grid->addWidget(seSubExprFile, 1, 2);
  grid->addWidget(NamedLabel(group, "lblSubExprLine", QStringLiteral("줄"), seSubExprLine), 1, 3);
  grid->addWidget(seSubExprLine, 1, 4);
  grid->addWidget(NamedLabel(group, "lblSubExprColumn", QStringLiteral("열"), seSubExprColumn), 1, 5);
  grid->addWidget(seSubExprColumn, 1, 6);
  connect(btnTestRegExpr, &QPushButton::clicked, this, &TfrmToolOptions::TestExpression);

  auto check = [this](const char* name, const QString& text) { return Named<QCheckBox>(name, text, this); };
  chkCapture = check("chkCapture", QStringLiteral("도스 화면 캡쳐"));
  chkClearOutput = check("chkClearOutput", QStringLiteral("출력 윈도 내용 비우기"));
  chkMinimize = check("chkMinimize", QStringLiteral("최소화해서 실행 하기"));
  chkWait = check("chkWait", QStringLiteral("실행이 종료될 때까지 대기"));
  chkPrompt = check("chkPrompt", QStringLiteral("인자 물어 보기"));
  chkDosFormat = check("chkDosFormat", QStringLiteral("DOS 형식 파일명(8.3)"));
  chkSaveAll = check("chkSaveAll", QStringLiteral("실행하기 전에 열려 있는 파일 모두 저장"));
  chkSaveActive = check("chkSaveActive", QStringLiteral("실행하기 전에 활성화된 파일 저장"));
  chkNewOutput = check("chkNewOutput", QStringLiteral("새 출력 탭"));
  // Short file names and the window state of a started program do not exist here; the values
  // are kept for the file.
  chkDosFormat->setEnabled(false);
  chkMinimize->setEnabled(false);
  // Ticking capture also ticks wait. Unticking capture leaves wait alone, and wait can still be
  // unticked by hand afterwards.
  connect(chkCapture, &QCheckBox::toggled, this, [this](bool on) {
    if (on) chkWait->setChecked(true);
  });
  auto* checks = new QGridLayout;
  QCheckBox* const order[] = {chkCapture, chkClearOutput, chkNewOutput, chkWait,     chkPrompt,
                              chkSaveAll, chkSaveActive,  chkMinimize,  chkDosFormat};
  // Fills column-major with five rows: index i goes to row i % 5, column i / 5. Capture, clear,
  // new tab, wait and prompt fill column 0. Save all, save active, minimize and DOS format fill
  // rows 0–3 of column 1.
  for (int i = 0; i < 9; ++i) checks->addWidget(order[i], i % 5, i / 5);

  btnOK = Named<QPushButton>("btnOK", QStringLiteral("확인"), this);
  btnOK->setDefault(true);
  btnCancel = Named<QPushButton>("btnCancel", QStringLiteral("취소"), this);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(group);
  layout->addLayout(checks);
  layout->addLayout(buttons);
  // The constructor ends in the default state, so a dialog used without LoadFrom still shows
  // defined values.
  LoadDefaults();
}

void TfrmToolOptions::LoadDefaults() {
  for (QLineEdit* edit : {txtTitle, txtCommand, txtParameters, txtWorkDir, txtFileRegExpr}) edit->clear();
  HotKey->SetShortCut(0);
  for (QSpinBox* spin : {seSubExprFile, seSubExprLine, seSubExprColumn}) spin->setValue(0);
  // Every box is ticked, including the two disabled ones. So a new tool saved unchanged has Show
  // false and DosFormat true.
  for (QCheckBox* box : {chkCapture, chkClearOutput, chkMinimize, chkWait, chkPrompt, chkDosFormat, chkSaveAll,
                         chkSaveActive, chkNewOutput})
    box->setChecked(true);
}

void TfrmToolOptions::LoadFrom(const TVelToolItem& tool) {
  txtTitle->setText(QString::fromStdString(tool.Title));
  txtCommand->setText(QString::fromStdString(tool.Command));
  txtParameters->setText(QString::fromStdString(tool.Parameters));
  txtWorkDir->setText(QString::fromStdString(tool.WorkDir));
  HotKey->SetShortCut(tool.ShortCut);
  txtFileRegExpr->setText(QString::fromStdString(tool.FileRegExpr));
  seSubExprFile->setValue(tool.SubExprNoForFile);
  seSubExprLine->setValue(tool.SubExprNoForLine);
  seSubExprColumn->setValue(tool.SubExprNoForColumn);
  chkCapture->setChecked(tool.Capture);
  chkClearOutput->setChecked(tool.ClearOutput);
  // Shown inverted: a tool with Show true appears with minimize unticked.
  chkMinimize->setChecked(!tool.Show);
  chkWait->setChecked(tool.Wait);
  chkPrompt->setChecked(tool.Prompt);
  chkDosFormat->setChecked(tool.DosFormat);
  chkSaveAll->setChecked(tool.SaveAllFirst);
  chkSaveActive->setChecked(tool.SaveActiveFirst);
  chkNewOutput->setChecked(tool.NewOutputWindow);
}

void TfrmToolOptions::SaveTo(TVelToolItem& tool) const {
  tool.Title = txtTitle->text().toStdString();
  tool.Command = txtCommand->text().toStdString();
  tool.Parameters = txtParameters->text().toStdString();
  tool.WorkDir = txtWorkDir->text().toStdString();
  tool.ShortCut = HotKey->ShortCut();
  tool.FileRegExpr = txtFileRegExpr->text().toStdString();
  // Only the file expression is edited here. Whatever the tool held in these two expressions is
  // dropped on save.
  tool.LineRegExpr.clear();
  tool.ColumnRegExpr.clear();
  tool.SubExprNoForFile = seSubExprFile->value();
  tool.SubExprNoForLine = seSubExprLine->value();
  tool.SubExprNoForColumn = seSubExprColumn->value();
  tool.Capture = chkCapture->isChecked();
  tool.ClearOutput = chkClearOutput->isChecked();
  // Inverted back, matching LoadFrom, so a load-then-save round trip keeps Show.
  tool.Show = !chkMinimize->isChecked();
  tool.Wait = chkWait->isChecked();
  tool.Prompt = chkPrompt->isChecked();
  tool.DosFormat = chkDosFormat->isChecked();
  tool.SaveAllFirst = chkSaveAll->isChecked();
  tool.SaveActiveFirst = chkSaveActive->isChecked();
  tool.NewOutputWindow = chkNewOutput->isChecked();
}

void TfrmToolOptions::TestExpression() {
  TfrmTestRegExpr test(this);
  test.SetExpression(txtFileRegExpr->text());
  // The expression is taken back only when the test window is accepted.
  if (test.exec() == QDialog::Accepted) txtFileRegExpr->setText(test.Expression());
}

void TfrmToolOptions::BrowseCommand() {
  const QString name = QFileDialog::getOpenFileName(this, GetMsgQ(60), txtCommand->text(),
                                                    GetMsgQ(61).section('|', 0, 0));
  if (!name.isEmpty()) txtCommand->setText(name);
}

void TfrmToolOptions::BrowseWorkDir() {
  const QString folder = QFileDialog::getExistingDirectory(this, GetMsgQ(55), txtWorkDir->text());
  // An empty result means the chooser was cancelled, so the field keeps its text.
  if (!folder.isEmpty()) txtWorkDir->setText(folder);
}

void TfrmToolOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres on the parent after the base show event, once the size is final.
  CenterForm(this, parentWidget());
}
