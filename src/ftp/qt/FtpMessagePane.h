// The FTP log as the windows show it: one coloured line per entry, scrolled to the last.
#pragma once

#include <QString>

class QTextEdit;

// status black, sent commands blue, replies green, errors red (TFtpLogColor).
void AppendFtpMessage(QTextEdit* pane, QString text, int color);
