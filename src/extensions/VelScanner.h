// Byte reader over a stream, for the small hand-rolled file formats (tag layout of
// item collections, code templates).
#pragma once

#include <bitset>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

class TVelScanner {
 public:
  using TStoppers = std::bitset<256>;
  static TStoppers Stoppers(std::string_view bytes);

  // The stream stays the caller's; the scanner starts at its beginning.
  explicit TVelScanner(std::istream* stream);

  // The next byte, or 0 at the end (the position then stays).
  char ReadChar();
  void PutBack(int count);
  // Skips tabs, line feeds, carriage returns and blanks.
  void SkipBlanks();
  bool AtEnd() const;
  // Bytes up to the first one in stoppers; that byte is kept when includeStopper, else
  // left for the next read. Empty at the end of the stream.
  std::string ReadUntil(const TStoppers& stoppers, bool includeStopper);
  std::string ReadUntil(char stopper, bool includeStopper) { return ReadUntil(Stoppers({&stopper, 1}), includeStopper); }

  int64_t Position() const { return m_position; }
  void SetPosition(int64_t position);

 private:
  std::istream* m_stream;
  int64_t m_size = 0;
  int64_t m_position = 0;
};
