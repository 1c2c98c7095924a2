/*
 * Connects the editor's clipboard interface to the Qt application clipboard, converting between
 * code-page text and Qt's Unicode strings through UTF-8. A column block is marked by an extra mime
 * format, and only the presence of that format is tested. Each setter builds a new QMimeData and
 * passes it to QClipboard::setMimeData, which takes ownership of it.
 */
#include "view/qt/VelQtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "text/CodePage.h"

namespace {
QString FromAnsi(std::string_view text) {
  const std::string utf8 = CodePage::Ansi().ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
}  // namespace

bool TVelQtClipboard::HasText() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

std::string TVelQtClipboard::GetText() const {
  // Qt returns Unicode text, empty when the clipboard holds none; it is narrowed to the code page
  // via UTF-8.
  const QByteArray utf8 = QApplication::clipboard()->text().toUtf8();
  return CodePage::Ansi().FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

bool TVelQtClipboard::IsColumnBlock() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasFormat(ColumnBlockMime);
}

void TVelQtClipboard::SetText(std::string_view text, bool columnBlock) {
  auto* data = new QMimeData;
  data->setText(FromAnsi(text));
  // IsColumnBlock only checks that this format is present and never reads its bytes.
  if (columnBlock) data->setData(ColumnBlockMime, QByteArray("1"));
  QApplication::clipboard()->setMimeData(data);
}

void TVelQtClipboard::SetRich(std::string_view plainAnsi, std::string_view rich, const char* mimeType) {
  auto* data = new QMimeData;
  data->setText(FromAnsi(plainAnsi));
  // The rich bytes are stored unchanged under the caller's mime type, next to the plain text.
  data->setData(mimeType, QByteArray(rich.data(), static_cast<qsizetype>(rich.size())));
  QApplication::clipboard()->setMimeData(data);
}
