/*
 * Reads a seekable stream byte by byte while keeping its own position and size, so callers can put
 * bytes back and jump anywhere. The constructor measures the stream once by seeking to its end.
 * Every move goes through SetPosition, which clears the stream's error flags before seeking, so
 * reaching the end does not block later reads.
 */
#include "extensions/VelScanner.h"

TVelScanner::TStoppers TVelScanner::Stoppers(std::string_view bytes) {
  TStoppers set;
  for (char ch : bytes) set.set(static_cast<unsigned char>(ch));
  return set;
}

TVelScanner::TVelScanner(std::istream* stream) : m_stream(stream) {
  if (!m_stream) return;
  m_stream->clear();
  m_stream->seekg(0, std::ios::end);
  const std::streamoff size = m_stream->tellg();
  // A failed tellg gives -1, which counts as an empty stream, so AtEnd holds at once.
  m_size = size < 0 ? 0 : static_cast<int64_t>(size);
  SetPosition(0);
}

void TVelScanner::SetPosition(int64_t position) {
  // A negative target, such as putting back more bytes than were read, clamps to the start.
  m_position = position < 0 ? 0 : position;
  if (!m_stream) return;
  m_stream->clear();
  m_stream->seekg(static_cast<std::streamoff>(m_position));
}

char TVelScanner::ReadChar() {
  if (AtEnd()) return 0;
  const int ch = m_stream->get();
  if (ch == std::char_traits<char>::eof()) {
    m_size = m_position;  // the stream was shorter than it claimed
    return 0;
  }
  ++m_position;
  return static_cast<char>(ch);
}

void TVelScanner::PutBack(int count) { SetPosition(m_position - count); }

void TVelScanner::SkipBlanks() {
  while (!AtEnd()) {
    const char ch = ReadChar();
    if (ch != '\t' && ch != '\n' && ch != '\r' && ch != ' ') {
      PutBack(1);
      return;
    }
  }
}

bool TVelScanner::AtEnd() const { return !m_stream || m_position >= m_size; }

std::string TVelScanner::ReadUntil(const TStoppers& stoppers, bool includeStopper) {
  std::string text;
  if (AtEnd()) return text;
  for (;;) {
    const char ch = ReadChar();
    if (stoppers.test(static_cast<unsigned char>(ch))) {
      if (includeStopper) text.push_back(ch);
      else PutBack(1);
      return text;
    }
    text.push_back(ch);
    if (AtEnd()) return text;
  }
}
