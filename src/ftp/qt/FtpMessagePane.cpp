/*
 * Appends one log entry to a text pane in its TFtpLogColor colour, with trailing line ends
 * stripped, and scrolls to the end.
 */
#include "ftp/qt/FtpMessagePane.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include "ftp/FtpClient.h"

void AppendFtpMessage(QTextEdit* pane, QString text, int color) {
  while (text.endsWith('\r') || text.endsWith('\n')) text.chop(1);
  static const Qt::GlobalColor colors[] = {Qt::black, Qt::blue, Qt::darkGreen, Qt::red};
  QTextCharFormat format;
  // A value outside flcStatus to flcError is shown in the status colour.
  format.setForeground(colors[color >= flcStatus && color <= flcError ? color : flcStatus]);
  QTextCursor cursor(pane->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text + '\n', format);
  pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
}
