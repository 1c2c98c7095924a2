// The print commands of the main window: printer set-up, print, print preview and print all,
// on the one printing system the window owns.
#include <QFontMetrics>

#include "app/QuorEdit.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "app/qt/VelEditorView.h"
#include "app/qt/fEditor.h"
#include "app/qt/fQuorEditMain.h"
#include "printing/qt/VelPrintFlow.h"
#include "view/qt/VelEditorWidget.h"

TVelPrintDocument TfrmQuorEditMain::PrintDocumentOf(TDocument& doc) const {
  TVelPrintDocument print;
  TfrmEditor* form = WindowOf(doc);
  auto* view = form ? dynamic_cast<TVelEditorView*>(form->EditorWidget()) : nullptr;
  if (!view) return print;
  TVelEditorWidget& widget = view->EditorWidget();
  print.Editor = &widget.Editor();
  print.Syntax = widget.Syntax();
  print.FileName = doc.FileName();
  print.Spacing = {widget.Presentation().LineSpace, QFontMetrics(widget.EditorFont()).height()};
  return print;
}

void TfrmQuorEditMain::InstallPrintCommands() {
  m_printFlow = std::make_unique<TVelPrintFlow>(this, QuorEdit().IniFileName);
  TMainActions& a = m_commands->Actions();
  // The options are read again for every command, so settings applied anywhere take effect.
  m_commands->Menus().SetItemHandler("mnuPrinterSetup", [this] { m_printFlow->PrinterSetup(); });
  a.SetHandler("actPrint", [this] {
    if (TDocument* doc = m_documents.Active()) {
      m_printFlow->LoadOptions();
      m_printFlow->Print(PrintDocumentOf(*doc));
    }
  });
  a.SetHandler("actPrintPreview", [this] {
    if (TDocument* doc = m_documents.Active()) {
      m_printFlow->LoadOptions();
      m_printFlow->Preview(PrintDocumentOf(*doc));
    }
  });
  a.SetHandler("actPrintAll", [this] {
    std::vector<TVelPrintDocument> documents;
    for (const auto& doc : m_documents.Items()) documents.push_back(PrintDocumentOf(*doc));
    m_printFlow->LoadOptions();
    m_printFlow->PrintAll(documents);
  });
}
