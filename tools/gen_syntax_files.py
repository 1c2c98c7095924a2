#!/usr/bin/env python3
"""Writes the shipped syntax definitions (data/Syntax/*.stx) in the canonical .stx layout:
properties in ascending name order, lists after an empty line, CR LF line breaks.
Edit the tables here and run the script again; the editor writes the same layout."""
import os
import sys

DEFAULT_DELIM = "".join(chr(c) for c in range(33, 127) if not chr(c).isalnum())

# Colours are $00BBGGRR written as hexadecimal.
NAVY, TEAL, OLIVE, GREEN, MAROON, PURPLE = 0x800000, 0x808000, 0x008080, 0x008000, 0x000080, 0x800080
DARKRED, BLUE, GRAY, DARKCYAN, BROWN = 0x0000A0, 0xFF0000, 0x808080, 0x8B8B00, 0x2A2AA5
NONE = 0x1FFFFFFF

C_OPS = "+ - * / % = == != < > <= >= && || ! & | ^ ~ << >> += -= *= /= %= &= |= ^= <<= >>= ++ -- -> ? : ; , .".split()


def delim(remove=""):
    return "".join(c for c in DEFAULT_DELIM if c not in remove)


BASE = dict(
    Author="QuorEdit", BlockBegin="", BlockEnd="", CaseSensitive=True,
    BlockCommentStart1="", BlockCommentEnd1="", BlockCommentStart2="", BlockCommentEnd2="",
    LineComment1="", LineComment2="", CommentColor=GREEN, CommentStyles=["fsItalic"],
    Delimiter=delim("_"), HexPrefix="", StringChar="", StringColor=DARKRED, StringStyles=[],
    NumberColor=PURPLE, NumberStyles=[], Operator=[], OperatorColor=MAROON, OperatorStyles=[],
    KeywordColor=[NAVY, TEAL, OLIVE, BROWN, DARKCYAN, GRAY],
    KeywordStyles=[["fsBold"], [], [], ["fsBold"], [], []],
    Keywords=[[], [], [], [], [], []],
)

C_LIKE = dict(BlockBegin="{", BlockEnd="}", BlockCommentStart1="/*", BlockCommentEnd1="*/",
              LineComment1="//", HexPrefix="0x", StringChar='"', Operator=C_OPS, Delimiter=delim("_#"))

C_KEYWORDS = "auto break case const continue default do else enum extern for goto if inline register restrict return sizeof static struct switch typedef union volatile while _Alignas _Alignof _Atomic _Bool _Complex _Generic _Noreturn _Static_assert _Thread_local".split()
C_TYPES = "char double float int long short signed unsigned void size_t ssize_t ptrdiff_t intptr_t uintptr_t int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t bool wchar_t FILE".split()
C_PREPROC = "#include #define #undef #if #ifdef #ifndef #elif #else #endif #error #pragma #line".split()
C_CONST = "NULL true false EOF stdin stdout stderr".split()

CPP_KEYWORDS = C_KEYWORDS[:21] + ("alignas alignof and asm catch class co_await co_return co_yield concept consteval "
    "constexpr constinit const_cast decltype delete dynamic_cast explicit export final friend mutable namespace new "
    "noexcept not operator or override private protected public reinterpret_cast requires static_assert "
    "static_cast template this thread_local throw try typeid typename using virtual xor").split()
CPP_TYPES = C_TYPES + "char8_t char16_t char32_t std string string_view vector map set unordered_map unique_ptr shared_ptr".split()
CPP_CONST = "nullptr true false NULL".split()

LANGS = {}

LANGS["c"] = dict(C_LIKE, SyntaxName="C", Extensions="*.c;*.h",
                  Keywords=[C_KEYWORDS, C_TYPES, C_PREPROC, C_CONST, [], []])
LANGS["cpp"] = dict(C_LIKE, SyntaxName="C++", Extensions="*.cpp;*.cxx;*.cc;*.hpp;*.hxx;*.hh;*.inl",
                    Operator=C_OPS + ["::", "->*", ".*", "<=>"],
                    Keywords=[CPP_KEYWORDS, CPP_TYPES, C_PREPROC, CPP_CONST, [], []])
LANGS["csharp"] = dict(C_LIKE, SyntaxName="C#", Extensions="*.cs",
    Operator=C_OPS + ["=>", "??", "??=", "?."],
    Keywords=["abstract as base break case catch checked class const continue default delegate do else enum event "
              "explicit extern finally fixed for foreach goto if implicit in interface internal is lock namespace new "
              "operator out override params private protected public readonly ref return sealed sizeof stackalloc "
              "static struct switch this throw try typeof unchecked unsafe using virtual volatile while async await "
              "var yield get set value when where record init".split(),
              "bool byte char decimal double float int long object sbyte short string uint ulong ushort void dynamic".split(),
              "#if #else #elif #endif #define #undef #warning #error #line #region #endregion #pragma #nullable".split(),
              "true false null".split(), [], []])
LANGS["java"] = dict(C_LIKE, SyntaxName="Java", Extensions="*.java",
    Operator=C_OPS + [">>>", ">>>=", "::"],
    Keywords=["abstract assert break case catch class const continue default do else enum extends final finally for "
              "goto if implements import instanceof interface native new package private protected public return "
              "static strictfp super switch synchronized this throw throws transient try volatile while var record "
              "sealed permits yield".split(),
              "boolean byte char double float int long short void String Object Integer Long Double Boolean".split(),
              "@Override @Deprecated @SuppressWarnings @FunctionalInterface @SafeVarargs".split(),
              "true false null".split(), [], []],
    Delimiter=delim("_#@"))
JS_KEYWORDS = ("break case catch class const continue debugger default delete do else export extends finally for "
               "function if import in instanceof let new return super switch this throw try typeof var void while "
               "with yield async await of static get set from as").split()
JS_BUILTINS = "Array Boolean Date Error JSON Map Math Number Object Promise Proxy Reflect RegExp Set String Symbol WeakMap WeakSet console document window globalThis".split()
JS_OPS = C_OPS + ["===", "!==", "=>", "**", "**=", "??", "??=", "?.", "...", ">>>", ">>>="]
LANGS["javascript"] = dict(C_LIKE, SyntaxName="JavaScript", Extensions="*.js;*.mjs;*.cjs;*.jsx",
    Operator=JS_OPS, Delimiter=delim("_$"),
    Keywords=[JS_KEYWORDS, JS_BUILTINS, [], "true false null undefined NaN Infinity".split(), [], []])
LANGS["typescript"] = dict(C_LIKE, SyntaxName="TypeScript", Extensions="*.ts;*.tsx;*.mts;*.cts",
    Operator=JS_OPS, Delimiter=delim("_$@"),
    Keywords=[JS_KEYWORDS + "abstract declare enum implements interface keyof namespace private protected public readonly type infer is asserts satisfies module".split(),
              "any bigint boolean never number object string symbol unknown void".split() + JS_BUILTINS,
              [], "true false null undefined NaN Infinity".split(), [], []])
LANGS["python"] = dict(SyntaxName="Python", Extensions="*.py;*.pyw;*.pyi", BlockBegin=":", LineComment1="#",
    HexPrefix="0x", StringChar='"', Delimiter=delim("_@"),
    Operator="+ - * / // % ** = == != < > <= >= & | ^ ~ << >> += -= *= /= //= %= **= &= |= ^= >>= <<= -> := : , . ;".split(),
    Keywords=["and as assert async await break class continue def del elif else except finally for from global if "
              "import in is lambda nonlocal not or pass raise return try while with yield match case".split(),
              "int float complex str bytes bytearray bool list tuple dict set frozenset object type range".split(),
              "abs all any print len open isinstance issubclass enumerate zip map filter sorted reversed min max sum "
              "super property staticmethod classmethod getattr setattr hasattr iter next repr format input".split(),
              "True False None self cls".split(), [], []])
LANGS["go"] = dict(C_LIKE, SyntaxName="Go", Extensions="*.go",
    Operator=C_OPS + [":=", "<-", "&^", "&^=", "..."], Delimiter=delim("_"),
    Keywords=["break case chan const continue default defer else fallthrough for func go goto if import interface "
              "map package range return select struct switch type var".split(),
              "bool byte complex64 complex128 error float32 float64 int int8 int16 int32 int64 rune string uint "
              "uint8 uint16 uint32 uint64 uintptr any".split(),
              "append cap close complex copy delete imag len make new panic print println real recover".split(),
              "true false nil iota".split(), [], []])
LANGS["rust"] = dict(C_LIKE, SyntaxName="Rust", Extensions="*.rs",
    Operator=C_OPS + ["::", "=>", "..", "..=", "?"], Delimiter=delim("_#"),
    Keywords=["as async await break const continue crate dyn else enum extern fn for if impl in let loop match mod "
              "move mut pub ref return self Self static struct super trait type unsafe use where while".split(),
              "bool char f32 f64 i8 i16 i32 i64 i128 isize str u8 u16 u32 u64 u128 usize String Vec Option Result Box".split(),
              "println print eprintln eprint format vec panic assert assert_eq assert_ne macro_rules write "
              "writeln todo unimplemented unreachable derive cfg".split(),
              "true false None Some Ok Err".split(), [], []])
LANGS["pascal"] = dict(SyntaxName="Pascal", Extensions="*.pas;*.dpr;*.pp;*.lpr;*.inc", CaseSensitive=False,
    BlockBegin="begin", BlockEnd="end", LineComment1="//", BlockCommentStart1="{", BlockCommentEnd1="}",
    BlockCommentStart2="(*", BlockCommentEnd2="*)", HexPrefix="$", StringChar="'",
    Operator="+ - * / := = <> < > <= >= ^ @ ; : , . ..".split(),
    Keywords=["and array as asm begin case class const constructor destructor div do downto else end except exports "
              "file finalization finally for function goto if implementation in inherited initialization inline "
              "interface is label library mod nil not object of or out packed procedure program property raise "
              "record repeat resourcestring set shl shr string then threadvar to try type unit until uses var while "
              "with xor private protected public published override virtual overload forward".split(),
              "Integer Cardinal ShortInt SmallInt LongInt Int64 Byte Word LongWord Boolean Char AnsiChar WideChar "
              "Real Single Double Extended Currency Pointer AnsiString WideString Variant TObject".split(),
              [], "True False Self Result".split(), [], []])
LANGS["php"] = dict(C_LIKE, SyntaxName="PHP", Extensions="*.php;*.php3;*.php4;*.php5;*.phtml", CaseSensitive=False,
    LineComment2="#", Delimiter=delim("_$"), Operator=C_OPS + ["===", "!==", "=>", "::", "??", ".=", "**"],
    Keywords=["abstract and array as break callable case catch class clone const continue declare default do echo "
              "else elseif empty enddeclare endfor endforeach endif endswitch endwhile extends final finally fn for "
              "foreach function global goto if implements include include_once instanceof insteadof interface isset "
              "list match namespace new or print private protected public readonly require require_once return "
              "static switch throw trait try unset use var while xor yield".split(),
              "int float bool string void mixed object iterable never self parent".split(),
              "php $this __CLASS__ __DIR__ __FILE__ __FUNCTION__ __LINE__ __METHOD__ __NAMESPACE__".split(),
              "true false null".split(), [], []])
LANGS["perl"] = dict(SyntaxName="Perl", Extensions="*.pl;*.pm;*.t", BlockBegin="{", BlockEnd="}", LineComment1="#",
    HexPrefix="0x", StringChar='"', Delimiter=delim("_$@%"),
    Operator="+ - * / % ** = == != < > <= >= <=> && || ! & | ^ ~ << >> += -= *= /= .= =~ !~ -> => , . ; :: ..".split(),
    Keywords=["if elsif else unless while until for foreach do last next redo return my our local sub package use "
              "no require BEGIN END and or not eq ne lt gt le ge cmp".split(),
              [], "print printf open close chomp chop split join push pop shift unshift keys values each defined "
              "delete exists die warn sprintf length substr index lc uc ref bless scalar map grep sort reverse".split(),
              "__END__ __DATA__ STDIN STDOUT STDERR @ARGV %ENV".split(), [], []])
LANGS["ruby"] = dict(SyntaxName="Ruby", Extensions="*.rb;*.rake;*.gemspec", LineComment1="#",
    BlockCommentStart1="=begin", BlockCommentEnd1="=end", HexPrefix="0x", StringChar='"', Delimiter=delim("_@$?!"),
    Operator="+ - * / % ** = == === != < > <= >= <=> && || ! & | ^ ~ << >> += -= *= /= ||= &&= => -> :: .. ... , . ;".split(),
    Keywords=["alias and begin break case class def defined? do else elsif end ensure for if in module next not or "
              "redo rescue retry return self super then undef unless until when while yield".split(),
              "Array Hash String Integer Float Symbol Proc Object Kernel Struct".split(),
              "require require_relative include extend attr_reader attr_writer attr_accessor puts print raise lambda proc private protected public".split(),
              "true false nil __FILE__ __LINE__".split(), [], []])
LANGS["lua"] = dict(SyntaxName="Lua", Extensions="*.lua", LineComment1="--", HexPrefix="0x", StringChar='"',
    Operator="+ - * / // % ^ # == ~= < > <= >= = .. ... & | ~ << >> : , . ;".split(),
    Keywords=["and break do else elseif end for function goto if in local not or repeat return then until while".split(),
              [], "print pairs ipairs type tostring tonumber require pcall error assert setmetatable getmetatable "
              "select next rawget rawset string table math io os coroutine".split(),
              "true false nil self".split(), [], []])
LANGS["sql"] = dict(SyntaxName="SQL", Extensions="*.sql", CaseSensitive=False, LineComment1="--",
    BlockCommentStart1="/*", BlockCommentEnd1="*/", HexPrefix="0x", StringChar="'",
    Operator="+ - * / % = <> != < > <= >= || , ; .".split(),
    Keywords=["add all alter and any as asc begin between by case check column commit constraint create cross "
              "database default delete desc distinct drop else end except exists foreign from full grant group "
              "having if in index inner insert intersect into is join key left like limit not null offset on or "
              "order outer primary references revoke right rollback select set table then top transaction truncate "
              "union unique update values view when where with".split(),
              "bigint binary bit blob boolean char date datetime decimal double float int integer numeric real "
              "smallint text time timestamp tinyint varchar nvarchar".split(),
              "avg count max min sum coalesce nullif cast convert upper lower substring trim length now".split(),
              "true false".split(), [], []])
HTML_TAGS = ("a abbr address article aside audio b blockquote body br button canvas caption code col dd div dl dt "
             "em embed fieldset figure footer form h1 h2 h3 h4 h5 h6 head header hr html i iframe img input label "
             "li link main meta nav noscript ol optgroup option p pre script section select small source span "
             "strong style sub sup table tbody td template textarea tfoot th thead title tr u ul video").split()
LANGS["html"] = dict(SyntaxName="HTML", Extensions="*.htm;*.html;*.xhtml;*.shtml", CaseSensitive=False,
    BlockCommentStart1="<!--", BlockCommentEnd1="-->", StringChar='"', Delimiter=delim("_-!&#"),
    Operator="< > </ /> = <!".split(),
    Keywords=[HTML_TAGS, "href src class id style type name value alt title rel content charset width height "
              "action method for lang target".split(), "DOCTYPE doctype".split(),
              "&nbsp &lt &gt &amp &quot &copy".split(), [], []])
LANGS["xml"] = dict(SyntaxName="XML", Extensions="*.xml;*.xsd;*.xsl;*.xslt;*.svg;*.plist;*.ui;*.qrc",
    BlockCommentStart1="<!--", BlockCommentEnd1="-->", StringChar='"', Delimiter=delim("_-!:&;"),
    Operator="< > </ /> = <? ?>".split(),
    Keywords=["xml".split(), "version encoding standalone xmlns xmlns:xsi xsi:schemaLocation".split(),
              "!DOCTYPE !ELEMENT !ATTLIST !ENTITY".split(), "&lt; &gt; &amp; &quot; &apos;".split(), [], []])
LANGS["css"] = dict(SyntaxName="CSS", Extensions="*.css;*.scss;*.less", CaseSensitive=False, BlockBegin="{",
    BlockEnd="}", BlockCommentStart1="/*", BlockCommentEnd1="*/", HexPrefix="#", StringChar='"',
    Delimiter=delim("_-@!"), Operator=": ; , > + ~ * =".split(),
    Keywords=["align-items background background-color border border-radius bottom box-shadow box-sizing color "
              "cursor display flex flex-direction float font font-family font-size font-style font-weight gap "
              "grid height justify-content left letter-spacing line-height list-style margin margin-bottom "
              "margin-left margin-right margin-top max-width min-height min-width opacity outline overflow padding "
              "padding-bottom padding-left padding-right padding-top position right text-align text-decoration "
              "top transform transition vertical-align visibility white-space width z-index".split(),
              "absolute auto block bold center fixed hidden inherit initial inline inline-block italic none "
              "normal relative solid static sticky transparent underline".split(),
              "@media @import @font-face @keyframes @charset @supports !important".split(),
              "px em rem vh vw pt".split(), [], []])
LANGS["shell"] = dict(SyntaxName="Shell script", Extensions="*.sh;*.bash;*.zsh;*.ksh", LineComment1="#",
    HexPrefix="0x", StringChar='"', Delimiter=delim("_$-"),
    Operator="= == != < > && || | ; ;; & >> << ! =~".split(),
    Keywords=["if then else elif fi case esac for while until do done in function select time return break "
              "continue local export readonly declare unset shift source exit".split(), [],
              "echo printf read cd pwd test set trap eval exec alias grep sed awk cat ls mkdir rm cp mv".split(),
              "true false".split(), [], []])
LANGS["makefile"] = dict(SyntaxName="Makefile", Extensions="Makefile;makefile;GNUmakefile;*.mk;*.mak",
    LineComment1="#", StringChar='"', Delimiter=delim("_-."),
    Operator="= := ::= ?= += != : ; | @".split(),
    Keywords=["ifeq ifneq ifdef ifndef else endif include -include sinclude define endef export unexport override "
              "private vpath".split(), ".PHONY .SUFFIXES .DEFAULT .PRECIOUS .INTERMEDIATE .SECONDARY .DELETE_ON_ERROR .ONESHELL".split(),
              "subst patsubst strip findstring filter filter-out sort word words wordlist firstword lastword dir "
              "notdir suffix basename addsuffix addprefix join wildcard realpath abspath if or and foreach call "
              "value eval origin flavor shell error warning info".split(),
              "CC CXX CFLAGS CXXFLAGS LDFLAGS LDLIBS CPPFLAGS MAKE SHELL".split(), [], []])
LANGS["ini"] = dict(SyntaxName="INI", Extensions="*.ini;*.cfg;*.conf;*.desktop;*.inf", CaseSensitive=False,
    LineComment1=";", LineComment2="#", StringChar='"', Operator=["="],
    Keywords=["true false yes no on off".split(), [], [], [], [], []])
LANGS["markdown"] = dict(SyntaxName="Markdown", Extensions="*.md;*.markdown;*.mkd", BlockCommentStart1="<!--",
    BlockCommentEnd1="-->", StringChar="`", Delimiter=delim("_"),
    Operator="# ## ### #### ##### ###### * ** *** - + > | ---".split(), OperatorColor=NAVY, OperatorStyles=["fsBold"],
    NumberColor=NONE, Keywords=[[], [], [], [], [], []])
LANGS["text"] = dict(SyntaxName="Plain text", Extensions="*.txt;*.text;*.log", NumberColor=NONE,
    CommentStyles=[], Keywords=[[], [], [], [], [], []])


def render(lang):
    d = dict(BASE)
    d.update(lang)
    out = []
    def s(name): out.append("#%s=%s" % (name, d[name]))
    def col(name, v): out.append("#%s=%06X" % (name, v))
    def sty(name, v): out.append("#%s=[%s]" % (name, ",".join(x for x in ["fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"] if x in v)))
    def lst(name, items):
        out.append("")
        out.append("#%s=" % name)
        # A line starting with ";" is a comment in the file form, so such entries cannot exist.
        for it in [i for i in items if not i.startswith(";")]:
            assert it == it.strip() and it and not it.startswith(";"), (name, it)
            out.append(it)
    for n in ["Author", "BlockBegin", "BlockCommentEnd1", "BlockCommentEnd2", "BlockCommentStart1",
              "BlockCommentStart2", "BlockEnd"]:
        s(n)
    out.append("#CaseSensitive=%s" % ("True" if d["CaseSensitive"] else "False"))
    col("CommentColor", d["CommentColor"])
    sty("CommentStyles", d["CommentStyles"])
    out.append("#Delimiter=%s " % d["Delimiter"])
    s("Extensions")
    s("HexPrefix")
    for g in range(6):
        lst("Keyword%d" % (g + 1), d["Keywords"][g])
    for g in range(6):
        col("KeywordColor%d" % (g + 1), d["KeywordColor"][g])
    for g in range(6):
        sty("KeywordStyles%d" % (g + 1), d["KeywordStyles"][g])
    s("LineComment1")
    s("LineComment2")
    col("NumberColor", d["NumberColor"])
    sty("NumberStyles", d["NumberStyles"])
    lst("Operator", d["Operator"])
    col("OperatorColor", d["OperatorColor"])
    sty("OperatorStyles", d["OperatorStyles"])
    s("StringChar")
    col("StringColor", d["StringColor"])
    sty("StringStyles", d["StringStyles"])
    s("SyntaxName")
    return "".join(line + "\r\n" for line in out)


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Syntax")
    os.makedirs(top, exist_ok=True)
    for name, lang in LANGS.items():
        with open(os.path.join(top, name + ".stx"), "wb") as f:
            f.write(render(lang).encode("ascii"))
    print("wrote %d definitions to %s" % (len(LANGS), os.path.normpath(top)), file=sys.stderr)


if __name__ == "__main__":
    main()
