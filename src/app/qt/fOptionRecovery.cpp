/*
 * Builds the recovery option page, fills it from the recovery settings read from the ini file, and
 * writes it back under the General section. The interval spin box follows the check box: it is
 * enabled only while the box is checked, both after loading and on each toggle.
 */
#include "app/qt/fOptionRecovery.h"

#include <QHBoxLayout>

#include "app/VelIniFile.h"
#include "app/qt/OptionPageHelpers.h"
#include "recovery/RecoveryKeeper.h"

TfrmOptionRecovery::TfrmOptionRecovery(std::string iniFileName, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionRecovery", QStringLiteral("복구 옵션"));
  m_chkEnabled = AddCheckBox(this, layout, "chkAutoRecover", QStringLiteral("저장하지 않은 문서를 복구 파일에 보관(&K)"));
  // The interval is limited to 5 through 600 seconds.
  m_spnInterval = NewSpinBox(this, "spnAutoRecoverInterval", 5, 600);
  auto* row = new QHBoxLayout;
  row->addWidget(NewBuddyLabel(this, "lblAutoRecoverInterval", QStringLiteral("바뀌는 동안 최대 저장 간격(초)(&I)"), m_spnInterval));
  row->addWidget(m_spnInterval);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  connect(m_chkEnabled, &QCheckBox::toggled, m_spnInterval, &QWidget::setEnabled);
}

void TfrmOptionRecovery::LoadSettings() {
  const TRecoverySettings settings = ReadRecoverySettings(m_iniFileName);
  m_chkEnabled->setChecked(settings.Enabled);
  m_spnInterval->setValue(settings.IntervalSeconds);
  // Set directly because toggled fires only on a change, so a loaded state equal to the box's
  // current state would leave the spin box's enabled state unset.
  m_spnInterval->setEnabled(settings.Enabled);
}

void TfrmOptionRecovery::SaveSettings() {
  TVelIniFile ini(m_iniFileName);
  // The two writes are grouped into one update of the ini file.
  ini.BeginUpdate();
  ini.WriteBool("General", RecoveryEnabledKey, m_chkEnabled->isChecked());
  ini.WriteInteger("General", RecoveryIntervalKey, m_spnInterval->value());
  ini.EndUpdate();
}
