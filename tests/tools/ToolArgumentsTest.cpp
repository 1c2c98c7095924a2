/*
 * Checks how a user tool's parameter template becomes an argument list. ExpandToolArguments
 * replaces percent placeholders from a TToolContext and splits the result into separate arguments.
 * SplitPromptedArguments, JoinToolArguments and ToolCommandLine turn text into arguments and back
 * again. Document builds one fixed context, and Expand wraps a template and working folder in a
 * TVelToolItem, so each case reads as template in, list out. The last test checks working-folder
 * expansion and SplitToolFileName, which gives the name parts the placeholders draw on.
 */
#include "tools/ToolArguments.h"

#include <gtest/gtest.h>

#include <random>

#include "tools/VelEditorTools.h"

namespace {

// Builds a context with a document open; the caret, token, selection and project values are fixed
// so each expected list below can name them literally.
TToolContext Document(const std::string& fileName) {
  TToolContext c;
  c.HasDocument = true;
  c.FileName = fileName;
  c.CurrentDir = "/home/user";
  c.CaretCol = 7;
  c.CaretRow = 42;
  c.Token = "main";
  c.Selection = "int x;";
  c.ProjectFileName = "/prj/web.site.qpj";
  return c;
}

// workDir defaults to empty; the first test passes "%P%build" so its %W% case can show what the
// working-folder placeholder yields.
std::vector<std::string> Expand(const std::string& parameters, const TToolContext& c, const std::string& workDir = "") {
  TVelToolItem tool;
  tool.Parameters = parameters;
  tool.WorkDir = workDir;
  return ExpandToolArguments(tool, c);
}

using Args = std::vector<std::string>;

TEST(ToolArgumentsTest, PlaceholdersOfTheActiveDocument) {
  struct Case {
    const char* parameters;
    Args expected;
  };
  // With two dots in the name, the name-only placeholders cut at the first dot ("main") and the
  // extension ones at the last (".c"); the project name "web.site.qpj" shows the same split for
  // %PRJNAMEONLY%.
  const TToolContext c = Document("/src/main.test.c");
  // Blanks split arguments, but a placeholder glued to text stays in that argument, so "-o%n%"
  // gives "-omain"; in "%%N%" the first percent sign stays literal and the second starts %N%.
  const Case cases[] = {
      {"%n%.obj", {"main.obj"}},
      {"%N% %NAME%", {"main.test.c", "main.test.c"}},
      {"%E% %EXT%", {".c", ".c"}},
      {"%P% %PATH%", {"/src/", "/src/"}},
      {"%F% %FULLNAME%", {"/src/main.test.c", "/src/main.test.c"}},
      {"%NAMEONLY%", {"main"}},
      {"%PRJFULLNAME% %PRJPATH% %PRJNAME% %PRJNAMEONLY%", {"/prj/web.site.qpj", "/prj/", "web.site.qpj", "web"}},
      {"%D% %CURDIR%", {"/home/user", "/home/user"}},
      {"%CURCOL%:%CURROW%", {"7:42"}},
      {"-t %CURTOKEN%", {"-t", "main"}},
      {"%SELBLOCK%", {"int x;"}},
      {"%W%/%WORKDIR%", {"%P%build/%P%build"}},
      {"-o%n%", {"-omain"}},
      // case-sensitive names; unknown names and lone percent signs stay
      {"%f% %path% 100% %%N% %X%", {"%f%", "%path%", "100%", "%main.test.c", "%X%"}},
  };
  // Each case runs with WorkDir "%P%build"; the %W% case expects that text back unchanged, so
  // placeholders inside the working folder are not expanded a second time when they land in an
  // argument.
  for (const Case& k : cases) EXPECT_EQ(Expand(k.parameters, c, "%P%build"), k.expected) << k.parameters;
}

TEST(ToolArgumentsTest, WithoutADocumentFilePlaceholdersAreEmpty) {
  TToolContext c;
  c.CurrentDir = "/home/user";
  // An argument made only of an empty expansion is dropped, not kept as an empty string.
  EXPECT_EQ(Expand("%PATH%", c), Args{});
  EXPECT_EQ(Expand("\"%PATH%\"", c), Args{""});  // a quoted argument stays, empty
  // Caret placeholders give the context's defaults "0", and %D% still gives CurrentDir with no
  // document.
  EXPECT_EQ(Expand("%CURCOL% %CURROW% %D%", c), (Args{"0", "0", "/home/user"}));
  // Two empty expansions glued together are still one empty, unquoted argument, so the list stays
  // empty.
  EXPECT_EQ(Expand("%CURTOKEN%%SELBLOCK%", c), Args{});
}

TEST(ToolArgumentsTest, FileNamesNeverChangeTheCommand) {
  // whatever a name holds, it is one argument, and expanded text is not expanded again
  const char* names[] = {"/tmp/a b.c", "/tmp/a;touch pwned.c", "/tmp/$(rm -rf ~).c", "/tmp/`id`.c",
                         "/tmp/it's \"quoted\".c", "/tmp/%N%%CURROW%.c", "/tmp/x\\ny.c", "/tmp/a|b&c>d.c"};
  // The expected %n% is the text from index 5 (just after "/tmp/") up to the first dot; for
  // "/tmp/a b.c" that is "a b", so the last argument is "a b.o".
  for (const char* name : names) {
    EXPECT_EQ(Expand("-c %F% -o %n%.o", Document(name)),
              (Args{"-c", name, "-o", std::string(name).substr(5, std::string(name).find('.', 5) - 5) + ".o"}))
        << name;
    // A quoted %F% also gives exactly the name, quote marks inside the name included, so the
    // template's quoting never re-splits it.
    EXPECT_EQ(Expand("\"%F%\"", Document(name)), Args{name}) << name;
  }
  TToolContext c = Document("/src/a.c");
  c.Selection = "x; rm -rf /";
  c.Token = "$(id)";
  // Selection and token text containing blanks each stay one argument, just as file names do.
  EXPECT_EQ(Expand("%SELBLOCK% %CURTOKEN%", c), (Args{"x; rm -rf /", "$(id)"}));
}

TEST(ToolArgumentsTest, TemplateSplitting) {
  struct Case {
    const char* text;
    Args expected;
  };
  // Blanks and tabs separate arguments, and quotes group text and can join it to text on either
  // side. A backslash escapes the next character outside quotes and inside double quotes. Inside
  // single quotes the backslash is kept and the next single quote ends the quoting, so 'it\'s'
  // gives "it\s". An unclosed quote runs to the end, and an empty pair of quotes is one empty
  // argument.
  const Case cases[] = {
      {"  a   b\tc ", {"a", "b", "c"}},
      {"\"a b\" 'c d'", {"a b", "c d"}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"\"say \\\"hi\\\"\" 'it\\'s'", {"say \"hi\"", "it\\s"}},
      {"a\\ b c\\\\d", {"a b", "c\\d"}},
      {"\"unclosed rest", {"unclosed rest"}},
      {"'' \"\"", {"", ""}},
      {"", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(SplitPromptedArguments(k.text), k.expected) << k.text;
}

TEST(ToolArgumentsTest, JoinedArgumentsSplitBackToTheSameList) {
  // The fixed seed 29 makes the 500 random rounds build the same lists on every run.
  std::mt19937 random(29);
  // The alphabet mixes blanks, both quote marks, backslash, shell characters, percent signs and
  // three bytes above 0x7F, so each specially treated character turns up in some argument.
  const std::string alphabet = "ab \t\"'\\$;%()|&<>\xea\xb0\x80";
  for (int round = 0; round < 500; ++round) {
    // Each round makes 0 to 4 arguments of 0 to 7 characters; empty arguments must survive the
    // round trip too.
    Args args(random() % 5);
    for (std::string& arg : args) {
      const size_t length = random() % 8;
      for (size_t i = 0; i < length; ++i) arg += alphabet[random() % alphabet.size()];
    }
    // JoinToolArguments must quote each argument so that SplitPromptedArguments rebuilds exactly
    // the same list, including empty strings and escapes.
    EXPECT_EQ(SplitPromptedArguments(JoinToolArguments(args)), args) << JoinToolArguments(args);
  }
  // ToolCommandLine puts the program first and quotes an argument only when it needs it: "a b.c"
  // is quoted, "-c" is not, and with no arguments only the program remains.
  EXPECT_EQ(ToolCommandLine("/usr/bin/gcc", {"-c", "a b.c"}), "/usr/bin/gcc -c \"a b.c\"");
  EXPECT_EQ(ToolCommandLine("/usr/bin/make", {}), "/usr/bin/make");
}

TEST(ToolArgumentsTest, WorkingFolderAndFtpNames) {
  TVelToolItem tool;
  tool.WorkDir = "%P%out:%PATH%:%D%:%CURDIR%:%N%";
  // %P% and %PATH% give the document's folder with its trailing slash, and %D% and %CURDIR% give
  // the current folder; %N% is not expanded in a working folder and stays as text.
  EXPECT_EQ(ExpandToolWorkDir(tool, Document("/src/a.c")), "/src/out:/src/:/home/user:/home/user:%N%");
  TToolContext none;
  none.CurrentDir = "/cwd";
  // With no document the path placeholders give nothing, so "%P%out" becomes "out".
  EXPECT_EQ(ExpandToolWorkDir(tool, none), "out::/cwd:/cwd:%N%");

  // an FTP document's file placeholders use the remote path
  const TToolNameParts ftp = SplitToolFileName("FTP:my site:/var/www/index.html");
  // For an "FTP:<site>:<path>" name, everything up to the second colon is dropped, even when the
  // site name holds a blank.
  EXPECT_EQ(ftp.FullName, "/var/www/index.html");
  EXPECT_EQ(ftp.Path, "/var/www/");
  EXPECT_EQ(ftp.Name, "index.html");
  EXPECT_EQ(ftp.NameOnly, "index");
  EXPECT_EQ(ftp.Ext, ".html");
  // local names split at "/" only; a dot file has no name part before its dot
  const TToolNameParts local = SplitToolFileName("/d/a:b\\c/.bashrc");
  // A colon or backslash inside a local path does not split it, unlike the FTP form above.
  EXPECT_EQ(local.Path, "/d/a:b\\c/");
  EXPECT_EQ(local.NameOnly, "");
  EXPECT_EQ(local.Ext, ".bashrc");
  // A dot in a folder name is not an extension; only the part after the last "/" is looked at.
  EXPECT_EQ(SplitToolFileName("/d.x/Makefile").Ext, "");
}

}  // namespace
