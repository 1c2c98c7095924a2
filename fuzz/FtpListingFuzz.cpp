// Directory listings as FTP servers send them, read in each format and by detection: every item
// read is a named entry of one line with a size and a date in range.
#include <algorithm>
#include <string>

#include "ftp/FtpListing.h"
#include "fuzz/FuzzInput.h"

namespace {

bool DateInRange(const TFtpDateTime& t) {
  if (t.Year == 0) return true;
  return t.Month >= 1 && t.Month <= 12 && t.Day >= 1 && t.Day <= 31 && t.Hour >= 0 && t.Hour < 24 && t.Minute >= 0 &&
         t.Minute < 60 && t.Second >= 0 && t.Second <= 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  // The first bytes choose the day the listing is read on (recent Unix entries carry no year).
  TFtpToday today;
  today.Year = 1990 + input.Byte() % 60;
  today.Month = 1 + input.Byte() % 12;
  today.Day = 1 + input.Byte() % 31;
  const std::string_view listing = input.Rest();
  const size_t lines = static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n')) + 1;
  for (TFtpListingFormat format : {flfDetect, flfUnix, flfDos, flfMlsd}) {
    const std::vector<TFtpListItem> items = ParseFtpListing(listing, format, today);
    QE_FUZZ_CHECK(items.size() <= lines);
    for (const TFtpListItem& item : items) {
      QE_FUZZ_CHECK(!item.Name.empty() && item.Name != ".");
      QE_FUZZ_CHECK(item.Name.find('\n') == std::string::npos);
      QE_FUZZ_CHECK(item.Size >= -1);
      QE_FUZZ_CHECK(item.Kind != fikDirectory || item.Size == -1 || format != flfMlsd);
      QE_FUZZ_CHECK(DateInRange(item.Modified));
    }
  }
  return 0;
}
