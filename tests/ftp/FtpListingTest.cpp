// Listing lines as servers send them, and the FTP document names.
#include <gtest/gtest.h>

#include "ftp/FtpBrowserModel.h"
#include "ftp/FtpClient.h"
#include "ftp/FtpProxySettings.h"
#include "ftp/FtpListing.h"
#include "ftp/FtpName.h"

namespace {

// A fixed today lets year-less Unix dates resolve the same way on every run: Oct 1 lies after Mar
// 15 and becomes 2023, while Mar 14 stays 2024.
const TFtpToday Today{2024, 3, 15};

// One expected parse. An empty {} Time means no date was set, and the empty Target default means
// no link target.
struct Case {
  const char* Line;
  bool Ok;
  const char* Name;
  TFtpItemKind Kind;
  int64_t Size;
  TFtpDateTime Time;
  const char* Target = "";
};

// A failed parse stops after the ok check, so the fields of a rejected line are never compared;
// SCOPED_TRACE tags every failure with its input line.
void Check(const Case& c, bool ok, const TFtpListItem& item) {
  SCOPED_TRACE(c.Line);
  ASSERT_EQ(ok, c.Ok);
  if (!ok) return;
  EXPECT_EQ(item.Name, c.Name);
  EXPECT_EQ(item.Kind, c.Kind);
  EXPECT_EQ(item.Size, c.Size);
  EXPECT_EQ(item.Modified, c.Time);
  EXPECT_EQ(item.LinkTarget, c.Target);
}

}  // namespace

TEST(FtpListing, UnixLines) {
  // Rows cover month-name dates with a time or a year, a link split into name and target, and the
  // year-less rule above. A "total" line, a line cut off after the month, and the empty line are
  // rejected.
  const Case cases[] = {
      {"-rw-r--r--   1 kim  staff      1234 Jan  5 12:34 index.html", true, "index.html", fikFile, 1234, {2024, 1, 5, 12, 34}},
      {"drwxr-xr-x   2 kim  staff      4096 Dec 31  2019 old stuff", true, "old stuff", fikDirectory, 4096, {2019, 12, 31}},
      // A date ahead of today belongs to last year.
      {"-rw-r--r--   1 kim  staff         7 Oct  1 08:00 a.txt", true, "a.txt", fikFile, 7, {2023, 10, 1, 8, 0}},
      {"lrwxrwxrwx   1 root root         11 Mar  1 10:00 www -> /var/www", true, "www", fikLink, 11, {2024, 3, 1, 10, 0}, "/var/www"},
      // No group column; a name with two blanks inside and a leading blank kept after the one separator.
      {"-rw-r--r-- 1 ftp 10 Feb 29 2020  two  blanks", true, " two  blanks", fikFile, 10, {2020, 2, 29}},
      // Korean names in UTF-8 and in CP949, Korean month and day words.
      {"-rw-r--r--   1 kim staff 5 Mar 14 09:00 \xED\x95\x9C\xEA\xB8\x80.txt", true, "\xED\x95\x9C\xEA\xB8\x80.txt", fikFile, 5, {2024, 3, 14, 9, 0}},
      {"drwxr-xr-x   2 kim staff 0 3\xEC\x9B\x94 14\xEC\x9D\xBC 09:00 \xC7\xD1\xB1\xDB", true, "\xC7\xD1\xB1\xDB", fikDirectory, 0, {2024, 3, 14, 9, 0}},
      // ISO dates (ls --time-style=long-iso), carriage return at the end.
      {"-rw-r--r-- 1 kim staff 99 2023-07-08 17:45 iso.txt\r", true, "iso.txt", fikFile, 99, {2023, 7, 8, 17, 45}},
      {"total 12", false, "", fikFile, 0, {}},
      {"-rw-r--r-- 1 kim staff 99 Jan", false, "", fikFile, 0, {}},
      {"", false, "", fikFile, 0, {}},
  };
  for (const Case& c : cases) {
    TFtpListItem item;
    Check(c, ParseUnixListLine(c.Line, Today, item), item);
  }
}

TEST(FtpListing, DosLines) {
  // Dates come as MM-DD-YY, MM-DD-YYYY or ISO, and "20" becomes 2020. 03:04PM gives hour 15 and
  // 12:05AM gives hour 0. <DIR> rows get Size -1. Month 13 and a time without the hh:mm form are
  // rejected.
  const Case cases[] = {
      {"01-02-20  03:04PM       <DIR>          folder name", true, "folder name", fikDirectory, -1, {2020, 1, 2, 15, 4}},
      {"12-31-2019  12:05AM             123456 report.doc", true, "report.doc", fikFile, 123456, {2019, 12, 31, 0, 5}},
      {"2021-06-07  23:59             17 iso.txt", true, "iso.txt", fikFile, 17, {2021, 6, 7, 23, 59}},
      {"13-01-20  03:04PM 5 bad-month", false, "", fikFile, 0, {}},
      {"01-02-20  nope 5 x", false, "", fikFile, 0, {}},
  };
  for (const Case& c : cases) {
    TFtpListItem item;
    Check(c, ParseDosListLine(c.Line, item), item);
  }
}

TEST(FtpListing, MlsdLines) {
  TFtpDateTime utc{2024, 1, 2, 3, 4, 5, true};
  // The facts end at the first space, so the name after it keeps its own semicolons. Fact names
  // match regardless of case (Type=, Size=), and OS.unix=symlink gives a link. cdir, pdir and
  // untyped lines are dropped, and directories get Size -1.
  const Case cases[] = {
      {"modify=20240102030405;perm=adfr;size=5;type=file;unique=1; \xED\x8C\x8C\xEC\x9D\xBC.txt", true, "\xED\x8C\x8C\xEC\x9D\xBC.txt", fikFile, 5, utc},
      {"type=dir;modify=20240102030405; a dir; with semicolons", true, "a dir; with semicolons", fikDirectory, -1, utc},
      {"Type=OS.unix=symlink;Size=3; link", true, "link", fikLink, 3, {}},
      {"type=cdir;modify=20240102030405; .", false, "", fikFile, 0, {}},
      {"type=pdir; ..", false, "", fikFile, 0, {}},
      {"size=5; untyped", false, "", fikFile, 0, {}},
      // A modification time out of range leaves the date unknown.
      {"type=file;size=1;modify=20200191231235; day 91", true, "day 91", fikFile, 1, {}},
      {"type=file;size=1;modify=20201301000000; month 13", true, "month 13", fikFile, 1, {}},
      {"type=file;size=1;modify=20200101246000; hour 24", true, "hour 24", fikFile, 1, {}},
  };
  for (const Case& c : cases) {
    TFtpListItem item;
    Check(c, ParseMlsdLine(c.Line, item), item);
  }
}

TEST(FtpListing, WholeListingDetectsEachLine) {
  const std::string listing =
      "total 8\r\n"
      "drwxr-xr-x 2 kim staff 4096 Jan  5 12:34 .\r\n"
      "drwxr-xr-x 2 kim staff 4096 Jan  5 12:34 ..\r\n"
      "-rw-r--r-- 1 kim staff 3 Jan  5 12:34 a.txt\r\n"
      "01-02-20  03:04PM       <DIR>          dosdir\r\n"
      "garbage line\r\n";
  // Detection runs line by line: "total 8", the "." entry and the garbage line are dropped while
  // ".." is kept, and a DOS line is accepted among Unix ones. A forced format parses only its own
  // lines, so an MLSD line under flfUnix gives nothing.
  auto items = ParseFtpListing(listing, flfDetect, Today);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Name, "..");
  EXPECT_EQ(items[1].Name, "a.txt");
  EXPECT_EQ(items[2].Name, "dosdir");
  EXPECT_TRUE(ParseFtpListing("type=file; x\n", flfUnix, Today).empty());
}

TEST(FtpName, PartsAndPaths) {
  TFtpName n;
  // A name parses only when it starts with FTP:, has a non-empty site, and has a non-empty path
  // after the second colon with no further colon. MakeFtpName joins folder and file with one '/'
  // and adds none when the folder is empty.
  ASSERT_TRUE(ParseFtpName("FTP:work:/www/index.html", n));
  EXPECT_EQ(n.Site, "work");
  EXPECT_EQ(n.Path, "/www/index.html");
  EXPECT_FALSE(ParseFtpName("/home/kim/FTP:notes", n));  // a local file that only holds the text
  EXPECT_FALSE(ParseFtpName("FTP::/x", n));
  EXPECT_FALSE(ParseFtpName("FTP:work:", n));
  EXPECT_FALSE(ParseFtpName("FTP:work:/a:b", n));
  EXPECT_EQ(MakeFtpName("work", "/www", "a.txt"), "FTP:work:/www/a.txt");
  EXPECT_EQ(MakeFtpName("work", "/", "a.txt"), "FTP:work:/a.txt");
  EXPECT_EQ(MakeFtpName("work", "", "a.txt"), "FTP:work:a.txt");
  EXPECT_EQ(RemoteFolderPart("/www/index.html"), "/www/");
  EXPECT_EQ(RemoteNamePart("/www/index.html"), "index.html");
  EXPECT_EQ(RemoteFolderPart("index.html"), "");
  // JoinRemotePath resolves ".." against the base, takes a leading '/' as absolute, and stops at
  // the root, so '/' plus ".." stays '/'. RemoteParent ignores a trailing slash: "/a/b/" gives
  // "/a".
  EXPECT_EQ(JoinRemotePath("/www", "../pub/x"), "/pub/x");
  EXPECT_EQ(JoinRemotePath("/www", "/abs"), "/abs");
  EXPECT_EQ(JoinRemotePath("/", ".."), "/");
  EXPECT_EQ(RemoteParent("/a/b/"), "/a");
  // A name holding CR LF is refused, while blanks and UTF-8 pass.
  EXPECT_FALSE(SafeRemoteName("x\r\nDELE y"));
  EXPECT_TRUE(SafeRemoteName("한 글.txt"));
}

TEST(FtpBrowser, EntriesMaskAndNameField) {
  std::vector<TFtpListItem> listing;
  auto add = [&](const char* name, TFtpItemKind kind) {
    TFtpListItem item;
    item.Name = name;
    item.Kind = kind;
    listing.push_back(item);
  };
  add("b.TXT", fikFile);
  add("zeta", fikDirectory);
  add("a.c", fikFile);
  add("link", fikLink);
  add("alpha", fikDirectory);
  // A plain byte comparison returning negative, zero or positive, the form the comparer argument
  // takes.
  auto compare = [](const std::string& a, const std::string& b) { return a.compare(b); };
  std::vector<std::string> names;
  for (const TFtpEntry& e : FtpBrowserEntries(listing, "*.txt", "/www", compare)) names.push_back(e.Item.Name);
  // Order is ".." (only below the root), then folders and links sorted together by the comparer,
  // then files. The mask filters only files and ignores case, so b.TXT passes *.txt and a.c is
  // dropped.
  EXPECT_EQ(names, (std::vector<std::string>{"..", "alpha", "link", "zeta", "b.TXT"}));
  names.clear();
  for (const TFtpEntry& e : FtpBrowserEntries(listing, "", "/", compare)) names.push_back(e.Item.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "link", "zeta", "a.c", "b.TXT"}));  // no ".." at the root

  EXPECT_TRUE(MatchesFileMask("Index.HTML", "*.html"));
  // ';' separates alternatives and '?' stands for exactly one character, so a12.c fails a?.c.
  EXPECT_TRUE(MatchesFileMask("a1.c", "a?.c;*.h"));
  EXPECT_FALSE(MatchesFileMask("a12.c", "a?.c"));
  // No 'b' occurs in the 200 'a's, so thirty stars followed by "b*" must give false; only the
  // result is checked.
  EXPECT_TRUE(MatchesFileMask(std::string(200, 'a'), std::string(30, '*') + "b*") == false);

  // Each name is quoted and followed by a blank, the last one too. Splitting reverses this: an
  // unquoted string gives one trimmed name, text before the first quote and an unclosed quote are
  // dropped, and a string of only blanks gives nothing.
  EXPECT_EQ(QuotedNames({"a.txt", "b c.txt"}), "\"a.txt\" \"b c.txt\" ");
  EXPECT_EQ(SplitQuotedNames("\"a.txt\" \"b c.txt\" "), (std::vector<std::string>{"a.txt", "b c.txt"}));
  EXPECT_EQ(SplitQuotedNames("  plain name.txt "), std::vector<std::string>{"plain name.txt"});
  EXPECT_EQ(SplitQuotedNames("bare \"a\"  \"b\" \"unclosed"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SplitQuotedNames("   ").empty());
}

TEST(FtpProxy, GatewayMethodsMapOntoTheLogin) {
  TFtpProxySettings proxy;
  proxy.FtpHost = "gw.local";
  proxy.FtpPort = 2121;
  proxy.FtpUser = "fw";
  proxy.FtpPassword = "fwpass";
  struct Case {
    TFtpProxyType Type;
    const char* Host;
    int Port;
    const char* User;
    const char* Password;
  };
  // None and transparent keep the target host and login. The user@site form connects to the
  // gateway with the user as user@host:port. The firewall form also adds the gateway user and
  // appends the gateway password after '@'.
  const Case cases[] = {{fptNone, "ftp.example.com", 2100, "kim", "pw"},
                        {fptTransparent, "ftp.example.com", 2100, "kim", "pw"},
                        {fptUserSite, "gw.local", 2121, "kim@ftp.example.com:2100", "pw"},
                        {fptUserFireWallUser, "gw.local", 2121, "kim@fw@ftp.example.com:2100", "pw@fwpass"}};
  for (const Case& c : cases) {
    proxy.FtpType = c.Type;
    TFtpLogin login = MapFtpLogin(proxy, "ftp.example.com", 2100, "kim", "pw");
    EXPECT_EQ(login.Host, c.Host) << c.Type;
    EXPECT_EQ(login.Port, c.Port) << c.Type;
    EXPECT_EQ(login.User, c.User) << c.Type;
    EXPECT_EQ(login.Password, c.Password) << c.Type;
  }
  // Site and open gateways are reported as unsupported, and mapping a login with them throws
  // runtime_error.
  for (TFtpProxyType unsupported : {fptSite, fptOpen}) {
    proxy.FtpType = unsupported;
    EXPECT_FALSE(FtpProxyTypeSupported(unsupported));
    EXPECT_THROW(MapFtpLogin(proxy, "h", 21, "u", "p"), std::runtime_error);
  }
  proxy.SocksHost = "127.0.0.1";
  // An unset SOCKS port comes out as 1080, and SOCKS5 uses the socks5h scheme, under which the
  // proxy resolves host names.
  for (auto [type, url] : {std::pair{sptNone, ""}, std::pair{sptSocks4, "socks4://127.0.0.1:1080"},
                           std::pair{sptSocks4A, "socks4a://127.0.0.1:1080"}, std::pair{sptSocks5, "socks5h://127.0.0.1:1080"}}) {
    proxy.SocksType = type;
    EXPECT_EQ(SocksProxyUrl(proxy), url);
  }
  // Everything after PASS is hidden, the gateway password included, while USER lines are kept
  // whole.
  EXPECT_EQ(MaskFtpCommand("PASS s3cret@fwpass"), "PASS ****");
  EXPECT_EQ(MaskFtpCommand("USER kim@fw@host"), "USER kim@fw@host");
}
