/*
 * Builds the modal print preview: a toolbar above a TVelEditorPrintPreview that takes all
 * remaining height. Toolbar buttons call the preview's zoom and page methods, and the preview
 * calls back through OnZoomScaleChanged and OnPageChanged so the zoom label, the page label and
 * the navigation buttons follow its state. Print sets the flag PrintRequested reads and accepts;
 * Close rejects. SetEditorPrintingSystem gives the preview its pages, and the settings button is
 * shown only when OnEditOptions is set by the time the dialog shows.
 */
#include "printing/qt/fPrintPreview.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/qt/GetMsgQt.h"
#include "printing/qt/VelEditorPrintPreview.h"

TfrmPrintPreview::TfrmPrintPreview(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPrintPreview");
  // Message 96 is the title; the built-in text is used only when that message is empty.
  setWindowTitle(GetMsgQ(96).isEmpty() ? QStringLiteral("미리보기") : GetMsgQ(96));
  setModal(true);
  auto* bar = new QToolBar(this);
  bar->setObjectName("tbPreview");
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnClose = AddButton(bar, "btnClose", QStringLiteral("닫기"), "window-close");
  btnPrint = AddButton(bar, "btnPrint", QStringLiteral("인쇄"), "document-print");
  btnOptions = AddButton(bar, "btnOptions", QStringLiteral("설정"), "document-properties");
  // addWidget made a QAction for btnOptions, the last one added so far; showEvent hides the button
  // through this action, because hiding a widget placed in a toolbar takes its action.
  m_optionsAction = bar->actions().constLast();
  bar->addSeparator();
  btnZoomAll = AddButton(bar, "btnZoomAll", QStringLiteral("실제 크기"), "zoom-original");
  btnFitPage = AddButton(bar, "btnFitPage", QStringLiteral("쪽 맞춤"), "zoom-fit-best");
  // The empty icon name makes AddButton skip setIcon, so this button shows only its text.
  btnFitWidth = AddButton(bar, "btnFitWidth", QStringLiteral("폭 맞춤"), "");
  btnZoomIn = AddButton(bar, "btnZoomIn", QStringLiteral("확대"), "zoom-in");
  btnZoomOut = AddButton(bar, "btnZoomOut", QStringLiteral("축소"), "zoom-out");
  lblZoom = new QLabel(bar);
  lblZoom->setObjectName("lblZoom");
  // The minimum width fits the text "300 %" plus 8 pixels, so the toolbar keeps its layout while
  // the zoom text stays within that width.
  lblZoom->setMinimumWidth(lblZoom->fontMetrics().horizontalAdvance(QStringLiteral("300 %")) + 8);
  lblZoom->setAlignment(Qt::AlignCenter);
  bar->addWidget(lblZoom);
  bar->addSeparator();
  btnFirst = AddButton(bar, "btnFirst", QStringLiteral("처음"), "go-first");
  btnPrev = AddButton(bar, "btnPrev", QStringLiteral("이전"), "go-previous");
  lblPage = new QLabel(bar);
  lblPage->setObjectName("lblPage");
  // Sized for four-digit page numbers on both sides, for the same reason as the zoom label.
  lblPage->setMinimumWidth(lblPage->fontMetrics().horizontalAdvance(QStringLiteral("0000 / 0000")) + 8);
  lblPage->setAlignment(Qt::AlignCenter);
  bar->addWidget(lblPage);
  btnNext = AddButton(bar, "btnNext", QStringLiteral("다음"), "go-next");
  btnLast = AddButton(bar, "btnLast", QStringLiteral("마지막"), "go-last");

  m_preview = new TVelEditorPrintPreview(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(m_preview, 1);

  // The zoom mode in use shows as the pressed one of its three buttons.
  for (QToolButton* b : {btnZoomAll, btnFitPage, btnFitWidth}) b->setCheckable(true);
  // Keeps the three zoom-mode buttons exclusive by hand, and enables zoom in and out only in
  // custom mode, since only that mode uses a scale they can step.
  auto setMode = [this](TVelPreviewZoomMode mode) {
    m_preview->SetZoomMode(mode);
    btnZoomAll->setChecked(mode == epzmCustom);
    btnFitPage->setChecked(mode == epzmFitToPage);
    btnFitWidth->setChecked(mode == epzmFitToWidth);
    btnZoomIn->setEnabled(mode == epzmCustom);
    btnZoomOut->setEnabled(mode == epzmCustom);
  };
  connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
  connect(btnPrint, &QToolButton::clicked, this, [this] {
    m_printRequested = true;
    accept();
  });
  connect(btnOptions, &QToolButton::clicked, this, [this] {
    // Nothing happens without a handler; a true result means options were applied, so the preview
    // rebuilds its pages.
    if (OnEditOptions && OnEditOptions(this)) m_preview->PagesChanged();
  });
  // "Actual size" switches to custom mode first, then sets the scale to 100.
  connect(btnZoomAll, &QToolButton::clicked, this, [this, setMode] {
    setMode(epzmCustom);
    m_preview->SetZoomScale(100);
  });
  connect(btnFitPage, &QToolButton::clicked, this, [setMode] { setMode(epzmFitToPage); });
  connect(btnFitWidth, &QToolButton::clicked, this, [setMode] { setMode(epzmFitToWidth); });
  // Each click moves the current scale by PreviewZoomStep; the buttons are enabled only in custom
  // mode (see setMode).
  connect(btnZoomIn, &QToolButton::clicked, this, [this] { m_preview->SetZoomScale(m_preview->ZoomScale() + PreviewZoomStep); });
  connect(btnZoomOut, &QToolButton::clicked, this, [this] { m_preview->SetZoomScale(m_preview->ZoomScale() - PreviewZoomStep); });
  connect(btnFirst, &QToolButton::clicked, this, [this] { m_preview->FirstPage(); });
  connect(btnPrev, &QToolButton::clicked, this, [this] { m_preview->PrevPage(); });
  connect(btnNext, &QToolButton::clicked, this, [this] { m_preview->NextPage(); });
  connect(btnLast, &QToolButton::clicked, this, [this] { m_preview->LastPage(); });
  m_preview->OnZoomScaleChanged = [this](TVelEditorPrintPreview&) { ZoomChanged(); };
  m_preview->OnPageChanged = [this](TVelEditorPrintPreview&) { PageChanged(); };
  // The dialog opens fitted to the page, and this call also sets the initial checked and enabled
  // states.
  setMode(epzmFitToPage);
}

// Creates a text-beside-icon tool button owned by the toolbar and adds it as a widget; the icon
// comes from the desktop theme by name.
QToolButton* TfrmPrintPreview::AddButton(QToolBar* bar, const char* name, const QString& text, const char* icon) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setText(text);
  // An empty C string skips the icon.
  if (*icon) button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->addWidget(button);
  return button;
}

void TfrmPrintPreview::SetEditorPrintingSystem(TVelEditorPrintingSystem* ps, TVelPrintPainter* painter,
                                               const TVelPrintNoteContext& context) {
  m_preview->SetEditorPrintingSystem(ps, painter, context);
  // Refreshes the page label and navigation buttons from the new page count at once.
  PageChanged();
}

void TfrmPrintPreview::showEvent(QShowEvent* event) {
  // Decided on each show, so OnEditOptions may be assigned after construction.
  m_optionsAction->setVisible(static_cast<bool>(OnEditOptions));
  QDialog::showEvent(event);
  // Set after the base class shows the window, so the preview takes keyboard input.
  m_preview->setFocus();
}

// A scale of 125 reads "125 %".
void TfrmPrintPreview::ZoomChanged() { lblZoom->setText(QStringLiteral("%1 %").arg(m_preview->ZoomScale())); }

void TfrmPrintPreview::PageChanged() {
  const int count = m_preview->PageCount();
  // CurrentPage is zero-based, so page index 2 of 5 reads "3 / 5"; with no pages the label reads
  // "0 / 0" rather than "1 / 0".
  lblPage->setText(QStringLiteral("%1 / %2").arg(count == 0 ? 0 : m_preview->CurrentPage() + 1).arg(count));
  btnFirst->setEnabled(m_preview->CurrentPage() > 0);
  btnPrev->setEnabled(m_preview->CurrentPage() > 0);
  // Next and Last stay enabled while the current page lies before the page LastSheetPage returns
  // for the count and the preview's page step.
  const bool more = m_preview->CurrentPage() < LastSheetPage(count, m_preview->PageStep());
  btnNext->setEnabled(more);
  btnLast->setEnabled(more);
}
