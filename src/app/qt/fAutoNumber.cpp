/*
 * Dialog for a format string, a start number, an increment and a repeat count. The constructor
 * fills the fields from the [AutoIncNumber] section of the program's settings file. SaveSettings
 * writes the current values back and runs only when the caller invokes it. The objectName and
 * "formClass" property let FormClassName report TfrmAutoNumber, so the dialog takes part in
 * translation and in placement keeping.
 */
#include "app/qt/fAutoNumber.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "controls/qt/NamedWidget.h"

namespace {
constexpr const char* Section = "AutoIncNumber";
}

TfrmAutoNumber::TfrmAutoNumber(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAutoNumber"));
  // FormClassName reads this property, giving "TfrmAutoNumber" as the section name.
  setProperty("formClass", QStringLiteral("TfrmAutoNumber"));
  setWindowTitle(QStringLiteral("자동 증감 숫자 삽입"));
  auto* form = new QFormLayout(this);
  m_edFormat = new QLineEdit(this);
  m_edFormat->setObjectName(QStringLiteral("edFormat"));
  m_edStart = new QDoubleSpinBox(this);
  m_edStart->setObjectName(QStringLiteral("edStartNo"));
  m_edDiff = new QDoubleSpinBox(this);
  m_edDiff->setObjectName(QStringLiteral("edDiff"));
  for (QDoubleSpinBox* box : {m_edStart, m_edDiff}) {
    // Both boxes accept ±1e12 with four decimals, so a stored 0.123456 shows as 0.1235.
    box->setRange(-1e12, 1e12);
    box->setDecimals(4);
  }
  m_edCount = new QSpinBox(this);
  m_edCount->setObjectName(QStringLiteral("edCount"));
  // setValue clamps to this range, so a stored Count of 0 loads as 1.
  m_edCount->setRange(1, 1000000);
  form->addRow(NamedLabel(this, "lblFormat", QStringLiteral("형식 문자열"), m_edFormat), m_edFormat);
  form->addRow(NamedLabel(this, "lblStartNo", QStringLiteral("시작 번호"), m_edStart), m_edStart);
  form->addRow(NamedLabel(this, "lblDiff", QStringLiteral("증감량"), m_edDiff), m_edDiff);
  form->addRow(NamedLabel(this, "lblCount", QStringLiteral("횟수"), m_edCount), m_edCount);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
  buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  LoadSettings();
}

std::string TfrmAutoNumber::Format() const { return m_edFormat->text().toStdString(); }
double TfrmAutoNumber::StartNo() const { return m_edStart->value(); }
double TfrmAutoNumber::Diff() const { return m_edDiff->value(); }
int TfrmAutoNumber::Count() const { return m_edCount->value(); }

void TfrmAutoNumber::LoadSettings() {
  const TVelIniFile ini(QuorEdit().IniFileName);
  m_edFormat->setText(QString::fromStdString(ini.ReadString(Section, "Format", "%d")));
  m_edStart->setValue(QString::fromStdString(ini.ReadString(Section, "StartNo", "1")).toDouble());
  m_edDiff->setValue(QString::fromStdString(ini.ReadString(Section, "Diff", "1")).toDouble());
  m_edCount->setValue(ini.ReadInteger(Section, "Count", 1));
}

void TfrmAutoNumber::SaveSettings() const {
  TVelIniFile ini(QuorEdit().IniFileName);
  // All four writes sit between BeginUpdate and EndUpdate.
  ini.BeginUpdate();
  ini.WriteString(Section, "Format", Format());
  ini.WriteString(Section, "StartNo", QString::number(StartNo()).toStdString());
  ini.WriteString(Section, "Diff", QString::number(Diff()).toStdString());
  ini.WriteInteger(Section, "Count", Count());
  ini.EndUpdate();
}
