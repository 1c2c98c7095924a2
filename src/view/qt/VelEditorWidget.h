// The editor on screen: paints one TVelEditor model on a fixed cell grid and feeds it mouse,
// keyboard and input-method events. It keeps no document state of its own.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRawFont>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/VelEditor.h"
#include "view/VelEditorPresentation.h"
#include "view/qt/VelCellPainter.h"
#include "view/qt/VelQtClipboard.h"

class TVelSyntax;
class TVelHighlighter;
class TVelEditorCommander;
class TVelEditorShortCut;
class TVelEditorMacro;
class TVelEditorSyntaxLink;
class QPainter;

// A detected web or mail address of the painted rows.
struct TVelEditorHyperLink {
  std::string LinkData;
  int LineNo = 0;
  QRect Rect;
};

class TVelEditorWidget : public QAbstractScrollArea, public IVelEditorView, public IVelMessages {
  Q_OBJECT

 public:
  // Shows the given model (not owned), or a model of its own when none is given.
  explicit TVelEditorWidget(QWidget* parent = nullptr, TVelEditor* editor = nullptr);
  ~TVelEditorWidget() override;

  TVelEditor& Editor() { return *m_editor; }
  const TVelEditor& Editor() const { return *m_editor; }
  // The definition used for highlighting and word rules (not owned; nullptr for none).
  void SetSyntax(TVelSyntax* syntax);
  TVelSyntax* Syntax() const { return m_syntax; }

  const TVelEditorPresentation& Presentation() const { return m_look; }
  void SetPresentation(const TVelEditorPresentation& look);
  // The base font by name and size; Hangul and Hanja come from a CJK face when it lacks them.
  void SetEditorFont(const QString& family, int pointSize);
  const QFont& EditorFont() const { return m_font; }
  // The face that draws what the base font lacks (Hangul, Hanja).
  QRawFont FallbackFace() { return m_cells.KoreanFace(m_font); }
  void SetGutterImages(const QList<QPixmap>& images);
  const QList<QPixmap>& GutterImages() const { return m_gutterImages; }
  void SetWantTabs(bool value) { m_wantTabs = value; }
  // Keys reach the editor through a key map (shared, not owned; the built-in defaults when
  // none is set) and typed text is recorded into the shared macro recorder.
  void SetShortCut(const TVelEditorShortCut* keyMap);
  void SetMacro(TVelEditorMacro* macro);
  TVelEditorCommander& Commander() { return *m_commander; }

  int CharWidth() const { return m_charWidth; }
  int RowHeight() const { return m_rowHeight; }
  // The baseline's distance from the top of a row's text (below the half line space).
  int RowAscent() const { return m_rowAscent; }
  QRect TextRect() const;
  const std::vector<TVelEditorHyperLink>& HyperLinks() const { return m_hyperLinks; }
  bool InImeComposition() const { return m_inComposition; }
  // The caret rectangle as drawn (client coordinates); empty while hidden.
  QRect CaretRect() const;
  TVelPoint CellAt(QPoint client) const;
  // Recomputes fonts and metrics after the font, LineSpace or options changed.
  void UpdateMetrics();

  // --- custom drawing, each with the painter clipped to its area ---
  using DrawHook = std::function<void(TVelEditorWidget&, QPainter&, int line, const QRect&, bool& defaultDrawing)>;
  DrawHook OnCustomDrawLineBackground;
  DrawHook OnAfterLineBackgroundPaint;
  DrawHook OnAfterBackgroundPaint;
  DrawHook OnAfterGutterPaint;
  DrawHook OnCustomDrawLineText;
  DrawHook OnAfterLinePaint;

  // --- IVelEditorView ---
  void InvalidateLines(int fromLine, int toLine) override;
  void InvalidatePos(TVelPoint pos) override;
  void InvalidateAll() override;
  void Scroll(int deltaCols, int deltaLines) override;
  void UpdateScrollBars() override;
  void CaretChanged() override;

  // --- IVelMessages (caption "QuorEdit" unless one is given) ---
  void ShowError(const std::string& text) override;
  void ShowWarning(const std::string& caption, const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  bool Confirm(const std::string& text) override;

 signals:
  void hyperLinkClicked(const QString& url);
  void hyperLinkHover(const QString& linkText);
  void editorChanged();
  void caretMoved();
  void editorDoubleClicked();
  // A key the editor does not handle itself (the key map and the main window take it).
  void unhandledKey(QKeyEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  struct RowText;
  void Attach();
  QColor ToQColor(TColor color) const;
  QFont FontFor(int syntaxFontIndex) const;
  void LayoutText();
  int RowTop(int line) const;
  QRect RowRect(int line) const;
  std::string DisplayedLine(int line) const;
  void PaintRuler(QPainter& p);
  void PaintMargins(QPainter& p);
  void PaintBackgrounds(QPainter& p, const QRect& area);
  void PaintRowBackground(QPainter& p, int line, const QRect& row);
  void PaintTexts(QPainter& p, const QRect& area);
  void PaintGutterRow(QPainter& p, int line, const QRect& row);
  void PaintRowText(QPainter& p, int line, const std::string& displayed, const QRect& row, bool scanned);
  void DrawCells(QPainter& p, std::string_view text, int firstCol, int y, const QFont& font, const QColor& color);
  void PaintNewLineMark(QPainter& p, int x, int y);
  void PaintHyperLinks(QPainter& p, int line, const std::string& displayed, int y);
  void PaintSelection(QPainter& p, int line, const QRect& row);
  void PaintCaret(QPainter& p);
  bool NeedsRow(int line, const QRect& area) const;
  void UpdateCaretBlink();
  void MoveCaretToCell(TVelPoint cell);
  void AutoScrollStep(QPoint pos);
  bool InTextArea(QPoint pos) const;
  const TVelEditorHyperLink* LinkAt(QPoint pos) const;
  void UpdateCursor(QPoint pos, Qt::KeyboardModifiers mods);
  bool HandleKey(QKeyEvent* event);
  std::string KeyText(const QString& text) const;
  void StartTextDrag();
  void SyncScrollBarsFromModel();

  std::unique_ptr<TVelEditor> m_ownedEditor;
  TVelEditor* m_editor;
  TVelSyntax* m_syntax = nullptr;
  std::unique_ptr<TVelHighlighter> m_highlighter;
  std::unique_ptr<TVelEditorSyntaxLink> m_syntaxLink;
  std::unique_ptr<TVelEditorCommander> m_commander;
  TVelQtClipboard m_clipboard;
  TVelEditorPresentation m_look;
  QFont m_font;
  QFont m_metricFont;
  QList<QPixmap> m_gutterImages;
  int m_charWidth = 8;
  int m_rowHeight = 16;
  int m_rowAscent = 12;  // the baseline's distance from the top of a row's text
  // Glyphs placed cell by cell without text shaping.
  TVelCellPainter m_cells;
  bool m_wantTabs = true;
  int m_lastLineCount = -1;

  std::vector<TVelEditorHyperLink> m_hyperLinks;
  bool m_caretVisible = true;
  QBasicTimer m_blinkTimer;
  QBasicTimer m_autoScrollTimer;
  int m_autoScrollStep = 1;
  QPoint m_pressPoint;
  QPoint m_lastMousePos;
  bool m_dragPending = false;
  bool m_selectingDrag = false;
  bool m_pressed = false;
  QElapsedTimer m_doubleClickTime;
  QPoint m_doubleClickPoint;
  bool m_ignoreRelease = false;
  bool m_inComposition = false;
  bool m_syncingScroll = false;
};
