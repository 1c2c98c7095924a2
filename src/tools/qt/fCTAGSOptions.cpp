/*
 * Builds the function-list options page and moves values between it and the function-list
 * settings. LoadSettings copies the settings into the controls, and SaveSettings copies them back
 * and tells the caller whether anything changed. Browse only fills the executable field, so
 * nothing reaches the settings until SaveSettings runs.
 */
#include "tools/qt/fCTAGSOptions.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "controls/qt/NamedWidget.h"

TfrmCTAGSOptions::TfrmCTAGSOptions(TFunctionListSettings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings) {
  setObjectName("frmCTAGSOptions");
  setWindowTitle(QStringLiteral("CTAGS 옵션"));
  chkActive = Named<QCheckBox>("chkActive", QStringLiteral("활성화(&T)"), this);
  txtExecutable = Named<QLineEdit>("txtExecutable", this);
  txtExecutable->setMinimumWidth(280);
  btnBrowse = Named<QToolButton>("btnBrowse", this);
  btnBrowse->setText(QStringLiteral("..."));
  btnBrowse->setToolTip(QStringLiteral("찾아 보기"));
  seDelay = Named<QSpinBox>("seDelay", this);
  // The spin box clamps values to 100–1500 ms. A stored delay outside that range is shown clamped
  // by LoadSettings, and SaveSettings then stores the clamped value and reports a change.
  seDelay->setRange(100, 1500);
  seDelay->setSingleStep(100);
  QLabel* lblExecutable = NamedLabel(this, "lblExecutable", QStringLiteral("CTAGS 실행 파일(&E)"), txtExecutable);
  QLabel* lblDelay = NamedLabel(this, "lblDelay", QStringLiteral("자동 갱신 시간 지연(&D)"), seDelay);
  auto* lblMsec = Named<QLabel>("lblMsec", QStringLiteral("msec"), this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(chkActive, 0, 0, 1, 3);
  grid->addWidget(lblExecutable, 1, 0, 1, 3);
  grid->addWidget(txtExecutable, 2, 0, 1, 2);
  grid->addWidget(btnBrowse, 2, 2);
  grid->addWidget(lblDelay, 3, 0, 1, 3);
  grid->addWidget(seDelay, 4, 0);
  grid->addWidget(lblMsec, 4, 1);
  grid->setRowStretch(5, 1);
  connect(btnBrowse, &QToolButton::clicked, this, &TfrmCTAGSOptions::Browse);
}

void TfrmCTAGSOptions::LoadSettings() {
  chkActive->setChecked(m_settings.Active);
  txtExecutable->setText(QString::fromStdString(m_settings.Executable));
  seDelay->setValue(m_settings.ChangeDelay);
}

bool TfrmCTAGSOptions::SaveSettings() {
  bool changed = false;
  // The lambda is generic, so one helper serves the string, int and bool fields. It assigns only
  // on inequality. Example: same executable and active flag, delay 300 changed to 500: only
  // ChangeDelay is assigned, and the result is true.
  auto takeOver = [&changed](auto& value, const auto& shown) {
    if (value == shown) return;
    value = shown;
    changed = true;
  };
  takeOver(m_settings.Executable, txtExecutable->text().toStdString());
  takeOver(m_settings.ChangeDelay, seDelay->value());
  takeOver(m_settings.Active, chkActive->isChecked());
  return changed;
}

void TfrmCTAGSOptions::Browse() {
  // Programs here carry no extension to filter by.
  const QString name = QFileDialog::getOpenFileName(this, btnBrowse->toolTip(), txtExecutable->text());
  // An empty name means the dialog was cancelled, so the field keeps its text.
  if (!name.isEmpty()) txtExecutable->setText(name);
}
