/*
 * Adapts a QPrinter to the print target interface the model drives: BeginJob names the job, sets
 * the copies and opens the painter on the printer, NewSheet advances the paper, DrawPage places
 * each page in its cell, and EndJob closes the job. The printing system and page painter are held
 * by reference, so both must outlive the target.
 */
#include "printing/qt/VelPrinterTarget.h"

#include <QFile>
#include <QPrinter>
#include <stdexcept>

#include "printing/qt/VelPrintPainter.h"

TVelPrinterTarget::TVelPrinterTarget(QPrinter& printer, const TVelEditorPrintingSystem& ps,
                                     TVelPrintPainter& painter, TVelPrintNoteContext context)
    : m_printer(printer), m_ps(ps), m_pagePainter(painter), m_context(std::move(context)) {}

bool TVelPrinterTarget::BeginJob(const std::string& title, int copies) {
  m_printer.setDocName(QString::fromStdString(title));
  m_printer.setCopyCount(copies);
  return m_painter.begin(&m_printer);
}

void TVelPrinterTarget::NewSheet() {
  // A failed sheet change throws, ending the run instead of drawing onto the previous sheet.
  if (!m_printer.newPage()) throw std::runtime_error("the printer did not take a new sheet");
}

void TVelPrinterTarget::DrawPage(int index, const TVelSheetCell& cell) {
  m_painter.save();
  // Moves the origin to the cell and scales, so the page painter keeps drawing in full-page
  // printer pixels even with several pages per sheet.
  m_painter.translate(cell.Left, cell.Top);
  m_painter.scale(cell.Scale, cell.Scale);
  m_pagePainter.DrawPage(m_painter, m_ps, index, m_context);
  m_painter.restore();
}

bool TVelPrinterTarget::EndJob(bool cancelled) {
  if (cancelled) m_printer.abort();
  // The painter is ended only if BeginJob managed to open it.
  const bool ended = m_painter.isActive() ? m_painter.end() : true;
  const QString file = m_printer.outputFileName();
  if (cancelled && !file.isEmpty()) QFile::remove(file);
  if (!cancelled && !file.isEmpty() && !QFile::exists(file)) return false;
  return ended && m_printer.printerState() != QPrinter::Error;
}
