/*
 * Collects the fill text, an alignment, an overwrite switch and auto-increment settings for a
 * block fill. It turns these choices into a TVelFillBlockOptions set plus start and step numbers.
 * The constructor builds the form and then loads the INI file's FillBlock section, so the dialog
 * opens with the last saved values. SaveSettings writes every control back to the same keys.
 */
#include "app/qt/fFillBlock.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "controls/qt/NamedWidget.h"

namespace {
constexpr const char* Section = "FillBlock";
}

TfrmFillBlock::TfrmFillBlock(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFillBlock"));
  setProperty("formClass", QStringLiteral("TfrmFillBlock"));
  setWindowTitle(QStringLiteral("블럭 채우기"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  m_edFill = new QLineEdit(this);
  m_edFill->setObjectName(QStringLiteral("edFillStr"));
  top->addRow(NamedLabel(this, "lblFillStr", QStringLiteral("채울 문자열"), m_edFill), m_edFill);
  layout->addLayout(top);
  auto* options = new QGroupBox(this);
  auto* optionsLayout = new QVBoxLayout(options);
  // Creates a widget of the type box points to, with text and the options box as parent, stores it
  // through box and adds it to the group's layout; it serves the three radio buttons and the
  // overwrite check box alike.
  auto make = [&](auto*& box, const char* name, const QString& text) {
    box = new std::remove_reference_t<decltype(*box)>(text, options);
    box->setObjectName(QString::fromUtf8(name));
    optionsLayout->addWidget(box);
  };
  // The three radio buttons share the options group box as parent, so Qt's auto-exclusivity lets
  // only one be checked.
  make(m_rbLeft, "rbLeftAlign", QStringLiteral("왼쪽 정렬"));
  make(m_rbRight, "rbRightAlign", QStringLiteral("오른쪽 정렬"));
  make(m_rbAll, "rbFillAll", QStringLiteral("모두 채우기"));
  make(m_cbOverwrite, "cbOverwrite", QStringLiteral("덮어 쓰기"));
  layout->addWidget(options);
  auto* inc = new QGroupBox(this);
  auto* incLayout = new QFormLayout(inc);
  m_cbAutoInc = new QCheckBox(QStringLiteral("자동 증감 숫자 채우기"), inc);
  m_cbAutoInc->setObjectName(QStringLiteral("cbUseAutoInc"));
  m_cbCurrent = new QCheckBox(QStringLiteral("현재 숫자를 기준으로 증감"), inc);
  m_cbCurrent->setObjectName(QStringLiteral("cbUseCurrentValue"));
  m_edStart = new QLineEdit(inc);
  m_edStart->setObjectName(QStringLiteral("edStartNumber"));
  m_edDiff = new QLineEdit(inc);
  m_edDiff->setObjectName(QStringLiteral("edDiff"));
  incLayout->addRow(m_cbAutoInc);
  incLayout->addRow(m_cbCurrent);
  incLayout->addRow(NamedLabel(inc, "lblStartNumber", QStringLiteral("시작 번호"), m_edStart), m_edStart);
  incLayout->addRow(NamedLabel(inc, "lblDiff", QStringLiteral("증감량"), m_edDiff), m_edDiff);
  layout->addWidget(inc);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
  buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  LoadSettings();
}

QString TfrmFillBlock::FillText() const { return m_edFill->text(); }

TVelFillBlockOptions TfrmFillBlock::Options() const {
  TVelFillBlockOptions o;
  // Exactly one alignment flag is set: left is tested first, then right, and anything else means
  // fill all.
  o += m_rbLeft->isChecked() ? afboLeftAlign : m_rbRight->isChecked() ? afboRightALign : afboFillAll;
  if (m_cbAutoInc->isChecked()) o += afboUseAutoInc;
  if (m_cbCurrent->isChecked()) o += afboIncDecOnly;
  if (m_cbOverwrite->isChecked()) o += afboOverwrite;
  return o;
}

long double TfrmFillBlock::StartNumber() const { return m_edStart->text().toDouble(); }
long double TfrmFillBlock::Diff() const { return m_edDiff->text().toDouble(); }

void TfrmFillBlock::LoadSettings() {
  const TVelIniFile ini(QuorEdit().IniFileName);
  m_edFill->setText(QString::fromStdString(ini.ReadString(Section, "FillStr", "")));
  m_rbLeft->setChecked(ini.ReadBool(Section, "LeftAlign", false));
  m_rbRight->setChecked(ini.ReadBool(Section, "RightAlign", false));
  // Checking an auto-exclusive button unchecks its siblings, so a stored or missing FillAll of
  // true wins over Left or Right. The || makes sure fill all is chosen whenever neither of the
  // others ended up checked.
  m_rbAll->setChecked(ini.ReadBool(Section, "FillAll", true) || (!m_rbLeft->isChecked() && !m_rbRight->isChecked()));
  m_cbAutoInc->setChecked(ini.ReadBool(Section, "UseAutoInc", false));
  // Start and step are kept as text, defaulting to "1", so the field shows exactly what was typed
  // last time.
  m_edStart->setText(QString::fromStdString(ini.ReadString(Section, "StartNumber", "1")));
  m_edDiff->setText(QString::fromStdString(ini.ReadString(Section, "Diff", "1")));
  m_cbCurrent->setChecked(ini.ReadBool(Section, "UseCurrentValue", false));
  m_cbOverwrite->setChecked(ini.ReadBool(Section, "Overwrite", false));
}

void TfrmFillBlock::SaveSettings() const {
  TVelIniFile ini(QuorEdit().IniFileName);
  ini.BeginUpdate();
  ini.WriteString(Section, "FillStr", m_edFill->text().toStdString());
  ini.WriteBool(Section, "LeftAlign", m_rbLeft->isChecked());
  ini.WriteBool(Section, "RightAlign", m_rbRight->isChecked());
  ini.WriteBool(Section, "FillAll", m_rbAll->isChecked());
  ini.WriteBool(Section, "UseAutoInc", m_cbAutoInc->isChecked());
  ini.WriteString(Section, "StartNumber", m_edStart->text().toStdString());
  ini.WriteString(Section, "Diff", m_edDiff->text().toStdString());
  ini.WriteBool(Section, "UseCurrentValue", m_cbCurrent->isChecked());
  ini.WriteBool(Section, "Overwrite", m_cbOverwrite->isChecked());
  ini.EndUpdate();
}
