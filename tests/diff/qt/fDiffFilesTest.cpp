// The compare window on real files: a real source file's two versions mark the lines GNU diff
// reports, and "merge all" followed by a save makes the other file byte-identical, in CP949 and
// in UTF-16.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <random>
#include <set>

#include "text/CodePage.h"
#include "text/HangulCode.h"

#include "DiffWindowTestSupport.h"

namespace {

// Korean lines with a random script of edits: changed, deleted and inserted lines, and lines
// only at the start or only at the end of either side.
std::pair<std::vector<std::string>, std::vector<std::string>> EditedPair(uint32_t seed) {
  // The fixed seed makes each pair repeatable, so a failing seed fails the same way every run.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> roll(0, 99);
  const char* words[] = {"가나다", "한글 코드", "漢字 변환", "비교 및 병합", "text", "    indented", ""};
  std::vector<std::string> left, right;
  // The left side opens with a line the right lacks, so a deletion sits at the very start.
  left.push_back("처음에만 있는 줄");
  for (int i = 0; i < 300; ++i) {
    // Appending the index keeps every line distinct even when the word repeats, e.g. i = 9 picks
    // words[2] and gives "漢字 변환 9"; the empty word yields " 6".
    std::string line = std::string(words[i % 7]) + " " + std::to_string(i);
    // A roll of 0–3 changes the line, 4–6 keeps it only on the left, 7–9 puts a new line on the
    // right before it, and 10–99 keeps it on both sides.
    const int r = roll(rng);
    if (r < 4) {
      right.push_back(line + " 고침");
      left.push_back(line);
    } else if (r < 7) {
      left.push_back(line);  // only on the left
    } else if (r < 10) {
      right.push_back("새 줄 " + std::to_string(i));  // only on the right
      right.push_back(line);
      left.push_back(line);
    } else {
      left.push_back(line);
      right.push_back(line);
    }
  }
  // Two lines only at the end of the right side cover an insertion after the last shared line.
  right.push_back("끝에만 있는 줄");
  right.push_back("끝에만 있는 줄 2");
  return {left, right};
}

std::string Cp949File(const std::vector<std::string>& lines) {
  std::string out;
  // Each line goes through CodePage::Ansi(), which initTestCase sets with SetAnsi(949), and ends
  // with a bare LF.
  for (const std::string& l : lines) (out += CodePage::Ansi().FromUtf8(l)) += '\n';
  return out;
}

// Johab bytes are made by converting the CP949 text, so both files hold the same lines as the
// CP949 case.
std::string JohabFile(const std::vector<std::string>& lines) { return ConvertHangulCode(Cp949File(lines), ToJohab); }

std::string Utf8File(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) (out += l) += '\n';
  return out;
}

// The text uses CRLF line ends and starts with a byte-order mark; each UTF-16 unit is written in
// the chosen order, e.g. '가' (U+AC00) gives AC 00 big-endian and 00 AC little-endian.
std::string Utf16File(const std::vector<std::string>& lines, bool bigEndian) {
  QString text;
  for (const std::string& l : lines) text += QString::fromStdString(l) + "\r\n";
  std::string out = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  for (QChar c : text) {
    const char16_t u = c.unicode();
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// 1-based line numbers GNU diff reports changed on each side.
std::pair<std::set<int>, std::set<int>> GnuChangedLines(const QString& left, const QString& right) {
  // The exit code is not checked, because GNU diff exits with 1 whenever the files differ.
  QProcess diff;
  diff.start(QStringLiteral("diff"), {left, right});
  diff.waitForFinished();
  std::set<int> l, r;
  // Only normal-format command lines such as "3,5c4" or "7a8,9" match; "<", ">" and "---" lines
  // are skipped.
  const QRegularExpression command(QStringLiteral("^(\\d+)(?:,(\\d+))?([acd])(\\d+)(?:,(\\d+))?$"));
  for (const QString& line : QString::fromUtf8(diff.readAllStandardOutput()).split('\n')) {
    const auto m = command.match(line);
    if (!m.hasMatch()) continue;
    // A missing second number makes a one-line range, so "7a8,9" gives l1 = l2 = 7 and r1 = 8, r2
    // = 9.
    const int l1 = m.captured(1).toInt(), l2 = m.captured(2).isEmpty() ? l1 : m.captured(2).toInt();
    const int r1 = m.captured(4).toInt(), r2 = m.captured(5).isEmpty() ? r1 : m.captured(5).toInt();
    // After an "a" the left number only says where the insertion goes, so no left line counts as
    // changed; the "d" test below mirrors this for the right side.
    if (m.captured(3) != "a")
      for (int i = l1; i <= l2; ++i) l.insert(i);
    if (m.captured(3) != "d")
      for (int i = r1; i <= r2; ++i) r.insert(i);
  }
  return {l, r};
}

}  // namespace

class fDiffFilesTest : public DiffWindowTestBase {
  Q_OBJECT

  std::set<int> MarkedLines(TfrmDiff& w, TDiffSide side) {
    // Numbers are 1-based to line up with GnuChangedLines, and any nonzero mark counts, whatever
    // its kind.
    std::set<int> out;
    const std::vector<int> marks = Marks(w, side);
    for (size_t i = 0; i < marks.size(); ++i)
      if (marks[i] != 0) out.insert(static_cast<int>(i) + 1);
    return out;
  }

  // The files must differ at first and both editors must detect `code`; every difference is merged
  // from `from`, the second comparison is awaited, the other side is saved, and the files on disk
  // must then match byte for byte.
  void MergeAllAndSave(const QString& left, const QString& right, TDiffSide from,
                       TVelEditorCodeType code = aectWansung) {
    // Any box that appears is dismissed and recorded, which fails the final check, since a clean
    // run shows none.
    ModalAnswers boxes(QMessageBox::RejectRole);
    TfrmDiff w({left, right});
    QVERIFY(ShowAndCompare(w));
    QVERIFY(!w.Counts().Identical());
    QCOMPARE(w.Editor(dsLeft).HanguelCodeType(), code);
    QCOMPARE(w.Editor(dsRight).HanguelCodeType(), code);
    Focus(w, from, 0);
    // With the left side focused, "merge right all" carries its text to the right; with the right
    // focused, "merge left all" does the reverse.
    Trigger(w, from == dsLeft ? "actMergeRightAll" : "actMergeLeftAll");
    QTRY_COMPARE(w.ComparisonsShown(), 2);
    QVERIFY(w.Counts().Identical());
    // Focusing the merged side first points the save at it.
    w.EditorWidget(OtherSide(from)).setFocus();
    Trigger(w, "actSave");
    QVERIFY(!w.Editor(OtherSide(from)).Modified());
    const QString source = from == dsLeft ? left : right, target = from == dsLeft ? right : left;
    // Comparing raw bytes also checks that the encoding, the byte-order mark and the line ends
    // survive the save.
    QVERIFY(Read(source) == Read(target));
    QVERIFY2(boxes.Texts.isEmpty(), qPrintable(boxes.Texts.join('|')));
  }

 private slots:
  void initTestCase() {
    SetUpHome();
    // The ANSI code page must be set before any test builds a CP949 file.
    CodePage::SetAnsi(949);
  }
  void init() { ResetSettings(); }

  void changedLinesOfARealSourceFileMatchGnuDiff() {
    // The test is skipped rather than failed when no diff program is on the path.
    if (QStandardPaths::findExecutable(QStringLiteral("diff")).isEmpty()) QSKIP("GNU diff is missing");
    const QString oldFile = QStringLiteral(QE_TEST_DIR "/qt/fixtures/FindInFiles.old.cpp");
    const QString newFile = QStringLiteral(QE_TEST_DIR "/qt/fixtures/FindInFiles.new.cpp");
    TfrmDiff w({oldFile, newFile});
    QVERIFY(ShowAndCompare(w));
    const auto [gnuLeft, gnuRight] = GnuChangedLines(oldFile, newFile);
    // If the fixtures had no changes, two empty sets would match trivially.
    QVERIFY(!gnuLeft.empty() && !gnuRight.empty());
    QCOMPARE(MarkedLines(w, dsLeft), gnuLeft);
    QCOMPARE(MarkedLines(w, dsRight), gnuRight);
  }

  void mergeAllMakesCp949FilesIdentical() {
    const auto [left, right] = EditedPair(1);
    MergeAllAndSave(Write("l949.txt", Cp949File(left)), Write("r949.txt", Cp949File(right)), dsLeft);
  }

  // Johab files are recognised as the editor recognises them, and written back in Johab.
  void mergeAllMakesJohabAndUtf8FilesIdentical() {
    const auto [left, right] = EditedPair(4);
    // Passing aectJohab requires both editors to detect Johab, not the default Wansung.
    MergeAllAndSave(Write("ljohab.txt", JohabFile(left)), Write("rjohab.txt", JohabFile(right)), dsLeft,
                    aectJohab);
    const auto [left2, right2] = EditedPair(5);
    // This UTF-8 pair merges from right to left and expects the default code type.
    MergeAllAndSave(Write("l8.txt", Utf8File(left2)), Write("r8.txt", Utf8File(right2)), dsRight);
  }

  void mergeAllMakesUtf16FilesIdentical() {
    const auto [left, right] = EditedPair(2);
    // Little-endian merges left to right and big-endian right to left, so both byte orders and
    // both directions are saved.
    MergeAllAndSave(Write("l16.txt", Utf16File(left, false)), Write("r16.txt", Utf16File(right, false)), dsLeft);
    const auto [left2, right2] = EditedPair(3);
    MergeAllAndSave(Write("l16be.txt", Utf16File(left2, true)), Write("r16be.txt", Utf16File(right2, true)), dsRight);
  }
};

QTEST_MAIN(fDiffFilesTest)
#include "fDiffFilesTest.moc"
