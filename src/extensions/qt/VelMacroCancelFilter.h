// Lets Esc stop a macro that is playing. Playback processes pending window messages after
// each repetition; this filter, installed on the application, turns an Esc press into a
// cancel request and keeps other keys from reaching the document meanwhile.
#pragma once

#include <QObject>

class TVelEditorMacro;

class TVelMacroCancelFilter : public QObject {
  Q_OBJECT

 public:
  TVelMacroCancelFilter(TVelEditorMacro& macro, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TVelEditorMacro& m_macro;
};
