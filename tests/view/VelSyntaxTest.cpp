/*
 * Exercises TVelSyntax, the syntax-highlighting definition, through its defaults, setters, keyword
 * hashing and lookup, the Rebuild step that derives fonts and character sets, and the line-based
 * definition format it reads and writes. Some tests call Rebuild before a lookup and others look
 * up straight after a setter or Assign, so both paths are covered. Files go to a temporary folder
 * named after the process, and each save is loaded back and saved again to check that the lines
 * come out the same.
 */
#include "view/VelSyntax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "text/FileIO.h"

namespace {

// Copies the literals into owned strings, the vector form that LoadFromStrings takes and
// SaveToStrings fills.
std::vector<std::string> Lines(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

// Builds a path inside a folder under the system temp directory named after the process id, and
// creates the folder if needed, so separate test processes don't share files. The folder is not
// removed afterwards.
std::string TempPath(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("qe_view_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace

// The delimiter is the 32 ASCII punctuation marks plus a trailing blank, which gives 33
// characters. Keyword groups 3 to 6 and operators default to colour 0.
TEST(VelSyntax, DefaultsOfAFreshDefinition) {
  TVelSyntax s;
  EXPECT_TRUE(s.CaseSensitive());
  EXPECT_EQ(s.Delimiter(), "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ");
  EXPECT_EQ(s.Delimiter().size(), 33u);
  EXPECT_EQ(s.CommentColor(), 0xFF0000u);
  EXPECT_EQ(s.KeywordColor(1), 0x008000u);
  EXPECT_EQ(s.KeywordColor(2), 0x800000u);
  for (int g = 3; g <= 6; ++g) EXPECT_EQ(s.KeywordColor(g), 0u);
  EXPECT_EQ(s.StringColor(), 0xFFFF00u);
  EXPECT_EQ(s.NumberColor(), 0x800080u);
  EXPECT_EQ(s.OperatorColor(), 0u);
  EXPECT_TRUE(s.CommentStyles().Empty());
  EXPECT_TRUE(s.StringChar().empty());
}

// SetDelimiter stores its argument with one blank appended, and an empty argument leaves the old
// value in place. Passing the current value back appends a second blank, which does no harm
// because only the set of characters is used after Rebuild.
TEST(VelSyntax, DelimiterSetterAppendsABlankAndIgnoresEmpty) {
  TVelSyntax s;
  s.SetDelimiter(",;");
  EXPECT_EQ(s.Delimiter(), ",; ");
  s.SetDelimiter("");
  EXPECT_EQ(s.Delimiter(), ",; ");
  s.SetDelimiter(s.Delimiter());
  EXPECT_EQ(s.Delimiter(), ",;  ");  // only the set of characters matters
  // Rebuild turns the string into DelimiterSet and WordDelimiters, checked here for the blank and
  // the comma.
  s.Rebuild();
  EXPECT_TRUE(s.DelimiterSet().Contains(uint8_t(' ')));
  EXPECT_TRUE(s.WordDelimiters().Contains(uint8_t(',')));
}

// Hash weighs byte i by 33 to the power i, so the first byte counts once: "ab" gives 97 + 98*33 =
// 3331. With the second argument true, lower case folds to upper, so that hash of "ab" equals the
// plain hash of "AB".
TEST(VelSyntax, HashIsSumOfBytesTimesPowersOf33) {
  EXPECT_EQ(TVelSyntax::Hash(""), 0u);
  EXPECT_EQ(TVelSyntax::Hash("ab"), 97u + 98u * 33u);
  EXPECT_EQ(TVelSyntax::Hash("ab", true), TVelSyntax::Hash("AB"));
  // Bytes above 127 count unsigned.
  EXPECT_EQ(TVelSyntax::Hash("\xB0"), 0xB0u);
  // 32-bit wrap-around on long words.
  std::string longWord(40, 'z');
  uint32_t expect = 0;
  // Horner's rule run from the last byte back to the first gives the same sum of byte times 33^i,
  // wrapping modulo 2^32 just as Hash must for a 40-byte word.
  for (size_t i = longWord.size(); i-- > 0;) expect = expect * 33u + 'z';
  EXPECT_EQ(TVelSyntax::Hash(longWord), expect);
}

// 120 + 65*33 and 87 + 66*33 both equal 2265, so FindKeyword has to compare the word itself on a
// hash hit. On a miss it resets the outputs to clNone and sfBase.
TEST(VelSyntax, FindKeywordComparesTheWordOnAHashHit) {
  // "xA" and "WB" hash alike (120 + 65*33 == 87 + 66*33).
  ASSERT_EQ(TVelSyntax::Hash("xA"), TVelSyntax::Hash("WB"));
  TVelSyntax s;
  s.SetKeyword(1, {"xA"});
  TColor c;
  TVelSyntaxFontIndex f;
  EXPECT_TRUE(s.FindKeyword("xA", c, f));
  EXPECT_EQ(c, s.KeywordColor(1));
  EXPECT_EQ(f, sfKeyword1);
  EXPECT_FALSE(s.FindKeyword("WB", c, f));
  EXPECT_EQ(c, clNone);
  EXPECT_EQ(f, sfBase);
  // Both colliding words as entries of different groups: each finds its own.
  s.SetKeyword(3, {"WB"});
  // Once both colliding words are keywords, each lookup returns its own group, so colliding
  // entries coexist and neither overwrites the other.
  ASSERT_TRUE(s.FindKeyword("WB", c, f));
  EXPECT_EQ(f, sfKeyword3);
  ASSERT_TRUE(s.FindKeyword("xA", c, f));
  EXPECT_EQ(f, sfKeyword1);
}

// The group number decides, not the order of the calls: group 4 is set first, yet group 2 wins.
TEST(VelSyntax, SameWordInTwoGroupsTakesTheLowerGroup) {
  TVelSyntax s;
  s.SetKeyword(4, {"int"});
  s.SetKeyword(2, {"int"});
  TColor c;
  TVelSyntaxFontIndex f;
  ASSERT_TRUE(s.FindKeyword("int", c, f));
  EXPECT_EQ(f, sfKeyword2);
}

// Only ASCII letters fold. The bytes 0xA1 and 0xC1 differ by 0x20, like 'A' and 'a', yet they do
// not match, while the trailing x still matches X.
TEST(VelSyntax, CaseInsensitiveFoldsAsciiLettersOnly) {
  TVelSyntax s;
  s.LoadFromStrings(Lines({"#CaseSensitive=False", "#Keyword1=", "begin", "\xB0\xA1x"}));
  s.Rebuild();
  TColor c;
  TVelSyntaxFontIndex f;
  EXPECT_TRUE(s.FindKeyword("BEGIN", c, f));
  EXPECT_TRUE(s.FindKeyword("BeGiN", c, f));
  EXPECT_TRUE(s.FindKeyword("\xB0\xA1X", c, f));
  EXPECT_FALSE(s.FindKeyword("\xB0\xC1X", c, f));
  // After switching sensitivity back on and rebuilding, only the exact spelling matches.
  s.SetCaseSensitive(true);
  s.Rebuild();
  EXPECT_FALSE(s.FindKeyword("BEGIN", c, f));
}

// Of these calls only SetOperator and AssignFont raise OnChange. The derived fonts keep the base
// font's name and size but take their element's own styles in place of the base's underline; bold
// gives weight 700 and its absence 400.
TEST(VelSyntax, RebuildDerivesFontsAndSetsAndRaisesOnChange) {
  TVelSyntax s;
  int changes = 0;
  s.OnChange = [&] { ++changes; };
  TVelSyntaxFont base;
  base.Name = "Noto Sans Mono CJK KR";
  base.Size = 12;
  base.Style = TFontStyles{fsUnderline};
  s.SetCommentStyles(TFontStyles{fsBold, fsItalic});
  s.SetKeywordStyles(2, TFontStyles{fsStrikeOut});
  s.SetLineComment1("//");
  s.SetBlockCommentStart1("(*");
  s.SetBlockCommentEnd1("*)");
  s.SetStringChar("'");
  s.SetHexPrefix("$");
  s.SetOperator({"+=", ":="});
  s.AssignFont(base);
  EXPECT_EQ(changes, 2);  // SetOperator and AssignFont
  EXPECT_EQ(s.BaseFont(), base);
  EXPECT_EQ(s.Font(sfComment).Name, "Noto Sans Mono CJK KR");
  EXPECT_EQ(s.Font(sfComment).Size, 12);
  EXPECT_EQ(s.Font(sfComment).Weight(), 700);
  EXPECT_EQ(s.Font(sfComment).Style, (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(s.Font(sfKeyword2).Style, TFontStyles{fsStrikeOut});
  EXPECT_EQ(s.Font(sfString).Weight(), 400);

  // SpecialStartSet holds the dot and the digits for numbers, the comment-marker characters, the
  // string quote and the hex prefix, but not letters.
  const TCharSet special = s.SpecialStartSet();
  for (char c : std::string(".0123456789/(*)'$")) EXPECT_TRUE(special.Contains(c)) << c;
  EXPECT_FALSE(special.Contains('a'));
  // CommentCharSet holds the block-comment characters but not the line comment's '/', and
  // OperatorCharSet holds the characters of all operators. TouchesComment follows the
  // block-comment characters: '*' counts and '/' does not.
  EXPECT_EQ(s.CommentCharSet(), (TCharSet{'(', '*', ')'}));
  EXPECT_EQ(s.OperatorCharSet(), (TCharSet{'+', '=', ':'}));
  EXPECT_TRUE(s.TouchesComment("a*b"));
  EXPECT_FALSE(s.TouchesComment("a/b"));
}

// EndsWithBlockBegin ignores trailing blanks and compares under the current case rule. An empty
// BlockBegin matches nothing, not even "begin".
TEST(VelSyntax, EndsWithBlockBeginHonoursCase) {
  TVelSyntax s;
  s.SetBlockBegin("begin");
  EXPECT_TRUE(s.EndsWithBlockBegin("  if x then begin  "));
  EXPECT_FALSE(s.EndsWithBlockBegin("  if x then BEGIN"));
  s.SetCaseSensitive(false);
  EXPECT_TRUE(s.EndsWithBlockBegin("  if x then BEGIN"));
  s.SetBlockBegin("");
  EXPECT_FALSE(s.EndsWithBlockBegin("begin"));
}

// Each property is written as #Name=value, sorted by key. Colours are hex with at least six digits
// and styles are a bracketed list. A blank line comes before each list header, and the list's
// entries follow the header.
TEST(VelSyntaxFile, FreshDefinitionSavesInCanonicalOrderAndLoadsBack) {
  TVelSyntax s;
  std::vector<std::string> lines;
  s.SaveToStrings(lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "#Author=");
  EXPECT_EQ(lines.back(), "#SyntaxName=");
  const std::vector<std::string> expectedStart = {
      "#Author=", "#BlockBegin=", "#BlockCommentEnd1=", "#BlockCommentEnd2=", "#BlockCommentStart1=",
      "#BlockCommentStart2=", "#BlockEnd=", "#CaseSensitive=True", "#CommentColor=FF0000", "#CommentStyles=[]",
      "#Delimiter=!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ", "#Extensions=", "#HexPrefix=", "", "#Keyword1=", "",
      "#Keyword2=", "", "#Keyword3=", "", "#Keyword4=", "", "#Keyword5=", "", "#Keyword6=", "#KeywordColor1=008000",
      "#KeywordColor2=800000", "#KeywordColor3=000000"};
  // Only the head and the tail are compared here; the lines between are covered by the round trip
  // below.
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), lines.begin()));
  const std::vector<std::string> expectedEnd = {
      "#NumberColor=800080", "#NumberStyles=[]", "", "#Operator=", "#OperatorColor=000000", "#OperatorStyles=[]",
      "#StringChar=", "#StringColor=FFFF00", "#StringStyles=[]", "#SyntaxName="};
  EXPECT_TRUE(std::equal(expectedEnd.rbegin(), expectedEnd.rend(), lines.rbegin()));

  // Setting non-default case sensitivity and comment colour before loading shows that loading
  // overwrites them instead of keeping earlier values.
  TVelSyntax back;
  back.SetCaseSensitive(false);
  back.SetCommentColor(1);
  back.LoadFromStrings(lines);
  std::vector<std::string> again;
  back.SaveToStrings(again);
  EXPECT_EQ(again, lines);
}

// Gives every property a non-default value, saves to a file and checks the raw bytes. 0x80000008
// keeps all eight hex digits, clNone comes out as 1FFFFFFF, the four styles appear in a fixed
// order, and keyword entries that begin with # or contain blanks are written as they are.
TEST(VelSyntaxFile, EveryPropertyRoundTripsThroughAFileWithCrLf) {
  TVelSyntax s;
  s.SetSyntaxName("Demo");
  s.SetExtensions("*.dm;*.demo");
  s.SetAuthor("someone");
  s.SetCaseSensitive(false);
  s.SetDelimiter(",;");
  s.SetLineComment1("//");
  s.SetLineComment2("#");
  s.SetBlockCommentStart1("/*");
  s.SetBlockCommentEnd1("*/");
  s.SetBlockCommentStart2("{");
  s.SetBlockCommentEnd2("}");
  s.SetCommentColor(0x80000008);
  s.SetCommentStyles(TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut});
  for (int g = 1; g <= 6; ++g) {
    s.SetKeyword(g, {"w" + std::to_string(g), "#include", "x y"});
    s.SetKeywordColor(g, 0x10 * g);
    s.SetKeywordStyles(g, g % 2 ? TFontStyles{fsItalic} : TFontStyles{fsBold, fsStrikeOut});
  }
  s.SetOperator({"+", "<<="});
  s.SetOperatorColor(clNone);
  s.SetStringChar("\"");
  s.SetHexPrefix("0x");
  s.SetBlockBegin("{");
  s.SetBlockEnd("}");
  const std::string path = TempPath("demo.stx");
  s.SaveToFile(path);

  const std::string bytes = ReadWholeFile(path);
  EXPECT_NE(bytes.find("#CommentColor=80000008\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("#CommentStyles=[fsBold,fsItalic,fsUnderline,fsStrikeOut]\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("#OperatorColor=1FFFFFFF\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("#KeywordColor1=000010\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n\r\n#Keyword1=\r\nw1\r\n#include\r\nx y\r\n\r\n#Keyword2="), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("#SyntaxName=Demo\r\n"));
  // The first LF directly follows the first CR, so lines end in CRLF and not a bare LF.
  EXPECT_EQ(bytes.find('\n'), bytes.find('\r') + 1);

  // Loading the file and saving it again must reproduce its bytes exactly. The delimiter still
  // ends in a single blank, so loading does not append another.
  TVelSyntax back;
  back.LoadFromFile(path);
  back.SaveToFile(path + ".2");
  EXPECT_EQ(ReadWholeFile(path + ".2"), bytes);
  EXPECT_EQ(back.Delimiter(), ",; ");
  EXPECT_EQ(back.Keyword(3), (std::vector<std::string>{"w3", "#include", "x y"}));
  EXPECT_FALSE(back.CaseSensitive());
}

TEST(VelSyntaxFile, ReadingRules) {
  TVelSyntax s;
  s.SetSyntaxName("kept");
  // Keys match regardless of case, and surrounding blanks are trimmed. A list header's value is
  // ignored. Inside a list a known key is applied and the list goes on, while an unknown #-line
  // becomes an entry. Lines starting with ';' and blank lines are skipped, and a key without '='
  // still takes effect.
  s.LoadFromStrings(Lines({
      "  #KeywordColor1=8000  ",
      "#commentstyles=[fsBold]",
      "#NumberStyles=fsItalic and fsUnderline, fsbold",
      "#StringColor=xyz",
      "#CaseSensitive=maybe",
      "#Keyword1=ignored value",
      "first",
      "#OperatorColor=0000FF",
      "second",
      "#include",
      "; note",
      "   ",
      "#Unknown",
      "#Keyword2",
      "#define X=1",
      "third",
      "#SyntaxName",
  }));
  s.Rebuild();
  // A value that does not parse as hex gives colour 0, not the default. Only exactly spelled style
  // names count, wherever they stand in the text. CaseSensitive changes only for a recognised
  // value.
  EXPECT_EQ(s.KeywordColor(1), 0x008000u);
  EXPECT_EQ(s.CommentStyles(), TFontStyles{fsBold});
  EXPECT_EQ(s.NumberStyles(), (TFontStyles{fsItalic, fsUnderline}));  // exact case only
  EXPECT_EQ(s.StringColor(), 0u);                                     // not hexadecimal
  EXPECT_TRUE(s.CaseSensitive());                                     // not an enumeration name
  EXPECT_EQ(s.OperatorColor(), 0x0000FFu);
  EXPECT_EQ(s.Keyword(1), (std::vector<std::string>{"first", "second", "#include", "#Unknown"}));
  EXPECT_EQ(s.Keyword(2), (std::vector<std::string>{"#define X=1", "third"}));
  EXPECT_EQ(s.SyntaxName(), "");  // a name without "=" sets the empty value
}

// Lines before the first list header and unknown keys outside a list are dropped. Each load starts
// every list afresh, so nothing from the first load survives the second.
TEST(VelSyntaxFile, LinesOutsideAnyListAreIgnoredAndLoadingReplacesLists) {
  TVelSyntax s;
  s.LoadFromStrings(Lines({"stray", "#Unknown=1", "#Keyword1=", "one", "#Operator=", "+"}));
  s.LoadFromStrings(Lines({"#Keyword1=", "two"}));
  EXPECT_EQ(s.Keyword(1), (std::vector<std::string>{"two"}));
  EXPECT_TRUE(s.Operator().empty());
}

TEST(VelSyntaxFile, CaseSensitiveFalseMakesKeywordsMatchAnyCase) {
  TVelSyntax s;
  s.LoadFromStrings(Lines({"#CaseSensitive=False", "#Keyword1=", "begin"}));
  s.Rebuild();
  TColor c;
  TVelSyntaxFontIndex f;
  EXPECT_TRUE(s.FindKeyword("BEGIN", c, f));
}

// The file mixes CR, LF and CRLF breaks and has no final break, yet every break ends a line. A
// missing file raises EFileError instead of loading an empty definition.
TEST(VelSyntaxFile, LoadAcceptsAnyLineBreakAndMissingFileRaises) {
  const std::string path = TempPath("breaks.stx");
  {
    std::ofstream out(path, std::ios::binary);
    out << "#SyntaxName=Mixed\r#Keyword1=\nalpha\r\nbeta\rgamma";
  }
  TVelSyntax s;
  s.LoadFromFile(path);
  EXPECT_EQ(s.SyntaxName(), "Mixed");
  EXPECT_EQ(s.Keyword(1), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_THROW(s.LoadFromFile(TempPath("does-not-exist.stx")), EFileError);
}

// Assign copies every saved property and the keyword lists, and b finds the keyword without a
// Rebuild of its own.
TEST(VelSyntax, AssignCopiesTheDefinition) {
  TVelSyntax a;
  a.LoadFromStrings(Lines({"#SyntaxName=A", "#HexPrefix=$", "#Keyword4=", "x"}));
  a.Rebuild();
  TVelSyntax b;
  b.Assign(a);
  std::vector<std::string> la, lb;
  a.SaveToStrings(la);
  b.SaveToStrings(lb);
  EXPECT_EQ(la, lb);
  TColor c;
  TVelSyntaxFontIndex f;
  EXPECT_TRUE(b.FindKeyword("x", c, f));
}
