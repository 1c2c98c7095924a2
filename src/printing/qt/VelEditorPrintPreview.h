// The preview control: shows the sheets of a printing system on white paper at a zoom, with
// sheet moves by keys, scroll bars and click zoom. Pages are drawn by the same painter that
// prints them, in printer pixels scaled onto the paper.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "printing/VelPrintNoteText.h"
#include "printing/VelPrintPreviewPaging.h"

class TVelEditorPrintingSystem;
class TVelPrintPainter;

class TVelEditorPrintPreview : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TVelEditorPrintPreview(QWidget* parent = nullptr);

  // The pages to show and their painter (neither owned); context gives the bands' date, time
  // and file name. Without pages the system is paginated for the whole document first.
  void SetEditorPrintingSystem(TVelEditorPrintingSystem* ps, TVelPrintPainter* painter,
                               const TVelPrintNoteContext& context);
  TVelEditorPrintingSystem* EditorPrintingSystem() const { return m_ps; }
  // The system's pages or layout changed (options applied): recompute and repaint.
  void PagesChanged();

  TVelPreviewZoomMode ZoomMode() const { return m_zoomMode; }
  void SetZoomMode(TVelPreviewZoomMode mode);
  int ZoomScale() const { return m_zoomScale; }
  // 10 … 300; in the fit modes the scale follows the window instead.
  void SetZoomScale(int percent);

  // The first page shown (0-based) and the pages one sheet holds (k x k).
  int CurrentPage() const { return m_page; }
  void SetCurrentPage(int page);
  int PageStep() const;
  int PageCount() const;
  void FirstPage() { SetCurrentPage(0); }
  void PrevPage();
  void NextPage();
  void LastPage();
  // The paper as shown, in the viewport's coordinates.
  QRect PaperRect() const;

  // Raised after every recomputation of the scale and after every page change.
  std::function<void(TVelEditorPrintPreview&)> OnZoomScaleChanged;
  std::function<void(TVelEditorPrintPreview&)> OnPageChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  TVelPreviewSize PaperOnScreen() const;
  void Recompute();
  void DrawSheet(QPainter& p, const QRect& paper);

  TVelEditorPrintingSystem* m_ps = nullptr;
  TVelPrintPainter* m_painter = nullptr;
  TVelPrintNoteContext m_context;
  TVelPreviewZoomMode m_zoomMode = epzmFitToPage;
  int m_zoomScale = 100;
  int m_page = 0;
  TVelPreviewSize m_shown;
};
