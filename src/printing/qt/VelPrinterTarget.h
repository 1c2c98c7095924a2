// A print job on a QPrinter (a CUPS printer or a PDF file): the sheets of the model's job,
// each page drawn by the page painter into its cell.
#pragma once

#include <QPainter>
#include <string>

#include "printing/VelEditorPrintingSystem.h"

class QPrinter;
class TVelPrintPainter;

class TVelPrinterTarget : public IVelPrintTarget {
 public:
  TVelPrinterTarget(QPrinter& printer, const TVelEditorPrintingSystem& ps, TVelPrintPainter& painter,
                    TVelPrintNoteContext context);

  bool BeginJob(const std::string& title, int copies) override;
  void NewSheet() override;
  void DrawPage(int index, const TVelSheetCell& cell) override;
  // A cancelled job to a file leaves no file behind: it would look complete.
  bool EndJob(bool cancelled) override;

 private:
  QPrinter& m_printer;
  const TVelEditorPrintingSystem& m_ps;
  TVelPrintPainter& m_pagePainter;
  TVelPrintNoteContext m_context;
  QPainter m_painter;
};
