// What a document's editor reports to the main window: clicked links, double clicks in result
// documents, and the progress of a playing macro (which Esc stops).
#include "app/qt/fQuorEditMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "app/QuorEditUtils.h"
#include "app/ShellMessages.h"
#include "app/VelMultiLanguage.h"
#include "app/qt/MainCommandSet.h"
#include "controls/qt/MainStatusBar.h"
#include "extensions/VelEditorCommander.h"
#include "extensions/qt/VelMacroCancelFilter.h"
#include "view/qt/VelEditorWidget.h"

namespace {
constexpr int MacroProgressPanel = 12;
}

void TfrmQuorEditMain::InstallDocumentEvents() {
  // Playback lets the window process its events between repetitions; while it plays, this
  // filter turns Esc into a stop and keeps other keys from landing between the steps.
  qApp->installEventFilter(new TVelMacroCancelFilter(*m_macro, this));
}

void TfrmQuorEditMain::ConnectEditorEvents(TDocument& doc, TVelEditorWidget& editor) {
  connect(&editor, &TVelEditorWidget::hyperLinkClicked, this, &TfrmQuorEditMain::OpenLink);
  connect(&editor, &TVelEditorWidget::editorDoubleClicked, this, [this, &doc] {
    if (doc.IsResultDocument) OpenResultLine(doc);
  });
  TVelEditorCommander& commander = editor.Commander();
  commander.OnMacroPlayingProgress = [this](TVelEditor&, int count, int total, bool&) {
    m_commands->StatusBar().SetPanelText(MacroProgressPanel, QString::fromStdString(GetMsg(93, count, total)));
    QApplication::processEvents();
  };
  commander.OnMacroPlayingEnd = [this](TVelEditor&) {
    m_commands->StatusBar().SetPanelText(MacroProgressPanel, QString());
  };
}

void TfrmQuorEditMain::OpenLink(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid()) return;
  // A file link opens as a document; the desktop gets only the web and mail schemes.
  if (url.isLocalFile()) {
    const std::string path = url.toLocalFile().toStdString();
    if (ExistingFile(path)) m_documents.OpenDocument(path);
    else ShowMessageNo(79, path);
    return;
  }
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto") QDesktopServices::openUrl(url);
}
