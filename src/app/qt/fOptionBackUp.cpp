/*
 * Option page for the backup mode, shown as three radio buttons, and the backup folder.
 * LoadSettings reads the mode through a scratch TQuorEdit and the folder from the General section.
 * SaveSettings writes the mode as three bools and the folder, then sets the running program's
 * BackupMode.
 */
#include "app/qt/fOptionBackUp.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/OptionPageHelpers.h"

namespace {

// The three keys of the mode, in the order of BackupMode 0, 1, 2.
const char* const ModeKeys[] = {"NoBackUp", "BackUpBAK", "BackUpTilt"};

}  // namespace

TfrmOptionBackUp::TfrmOptionBackUp(std::string iniFileName, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionBackUp", QStringLiteral("백업 옵션"));
  const char* const names[] = {"rbNoBackUp", "rbBackUpBAK", "rbBackUpTilt"};
  const char* const captions[] = {"백업 안함", "BAK 확장자로 백업", "확장자 앞에 ~ 문자를 붙여서 백업"};
  for (int i = 0; i < 3; ++i) {
    m_modes[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
    m_modes[i]->setObjectName(names[i]);
    layout->addWidget(m_modes[i]);
  }
  auto* row = new QHBoxLayout;
  m_txtFolder = new QLineEdit(this);
  m_txtFolder->setObjectName("txtBackUpFolder");
  auto* browse = new QToolButton(this);
  browse->setObjectName("btnBackUpFolder");
  browse->setText(QStringLiteral("..."));
  row->addWidget(NewBuddyLabel(this, "lblBackUpFolder", QStringLiteral("백업할 폴더(&F)"), m_txtFolder));
  row->addWidget(m_txtFolder, 1);
  row->addWidget(browse);
  layout->addLayout(row);
  layout->addStretch();
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_txtFolder->text());
    if (!folder.isEmpty()) m_txtFolder->setText(folder);
  });
  // Choosing no backup disables the folder field and its browse button.
  connect(m_modes[0], &QRadioButton::toggled, this, [this](bool none) {
    m_txtFolder->setEnabled(!none);
    findChild<QToolButton*>("btnBackUpFolder")->setEnabled(!none);
  });
}

void TfrmOptionBackUp::LoadSettings() {
  // A scratch object takes the result of ReadBackupMode, so the running program's BackupMode
  // changes only in SaveSettings.
  TQuorEdit scratch;
  const TVelIniFile ini(m_iniFileName);
  scratch.ReadBackupMode(ini);
  m_modes[scratch.BackupMode]->setChecked(true);
  // setChecked emits toggled only on a change, so the signal is sent by hand to set the folder
  // controls' enabled state on every load.
  emit m_modes[0]->toggled(m_modes[0]->isChecked());
  m_txtFolder->setText(QString::fromStdString(ini.ReadString("General", "BackUpFolder", "")));
}

void TfrmOptionBackUp::SaveSettings() {
  int mode = 0;
  for (int i = 0; i < 3; ++i)
    if (m_modes[i]->isChecked()) mode = i;
  TVelIniFile ini(m_iniFileName);
  ini.BeginUpdate();
  // Exactly one of the three keys is written true, the one at the mode's index.
  for (int i = 0; i < 3; ++i) ini.WriteBool("General", ModeKeys[i], i == mode);
  ini.WriteString("General", "BackUpFolder", m_txtFolder->text().trimmed().toStdString());
  ini.EndUpdate();
  QuorEdit().BackupMode = mode;
}
