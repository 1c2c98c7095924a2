// The preview window "미리보기": the preview control under a toolbar of close, print, zoom
// (all at 100 %, fit page, fit width, in, out) and sheet moves with the page label.
#pragma once

#include <QDialog>
#include <functional>

#include "printing/VelPrintNoteText.h"

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TVelEditorPrintingSystem;
class TVelEditorPrintPreview;
class TVelPrintPainter;

class TfrmPrintPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPrintPreview(QWidget* parent = nullptr);

  void SetEditorPrintingSystem(TVelEditorPrintingSystem* ps, TVelPrintPainter* painter,
                               const TVelPrintNoteContext& context);
  TVelEditorPrintPreview& Preview() { return *m_preview; }
  // True when the window was closed through its print button.
  bool PrintRequested() const { return m_printRequested; }
  // Runs the print option page; true when options were applied (the pages are then redone).
  // Without a handler the settings button is hidden.
  std::function<bool(QWidget* parent)> OnEditOptions;

  QToolButton* btnClose;
  QToolButton* btnPrint;
  QToolButton* btnOptions;
  QToolButton* btnZoomAll;
  QToolButton* btnFitPage;
  QToolButton* btnFitWidth;
  QToolButton* btnZoomIn;
  QToolButton* btnZoomOut;
  QLabel* lblZoom;
  QToolButton* btnFirst;
  QToolButton* btnPrev;
  QLabel* lblPage;
  QToolButton* btnNext;
  QToolButton* btnLast;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QToolButton* AddButton(QToolBar* bar, const char* name, const QString& text, const char* icon);
  void ZoomChanged();
  void PageChanged();

  TVelEditorPrintPreview* m_preview;
  QAction* m_optionsAction;
  bool m_printRequested = false;
};
