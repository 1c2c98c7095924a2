/*
 * Checks the editor widget against its TVelEditor model. Viewport pixels must map to character
 * cells, and composition and overwrite carets must span both cells of a double-width character.
 * Wheel and key events must run editor commands, and painting must put text and inverted
 * selections on a fixed grid. The helpers build mouse events from TextRect, CharWidth and
 * RowHeight, so positions follow the current font metrics. The font tests check the order of
 * family fallback and that the row height holds the ink of each face used.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QRawFont>
#include <QtTest>

#include "text/CodePage.h"
#include "view/qt/VelEditorWidget.h"

class VelEditorWidgetTest : public QObject {
  Q_OBJECT

  static void Press(TVelEditorWidget& w, QPoint pos, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(w.viewport(), Qt::LeftButton, mods, pos);
  }
  // QTest's mouseMove carries no modifiers; a drag with Alt held needs them on every move.
  static void DragTo(TVelEditorWidget& w, QPoint pos, Qt::KeyboardModifiers mods) {
    // button is NoButton while buttons holds LeftButton, which is how Qt reports a move with the
    // button held down.
    QMouseEvent ev(QEvent::MouseMove, pos, w.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w.viewport(), &ev);
  }
  static QPoint CellPoint(const TVelEditorWidget& w, int col, int line, int dx = 2) {
    const QRect t = w.TextRect();
    // Column col starts col*CharWidth from the left of the text rectangle, rows are counted from
    // TopLine, and y is the row's middle. With CharWidth 8, col 2 and dx 4, x = left + 20, in the
    // right half of the cell.
    return QPoint(t.left() + col * w.CharWidth() + dx, t.top() + (line - w.Editor().TopLine()) * w.RowHeight() + w.RowHeight() / 2);
  }

 private slots:
  void initTestCase() { CodePage::SetAnsi(949); }

  // "a" takes column 0, the two-byte character columns 1 and 2, and "z" column 3. A click in the
  // right half of column 2 puts the caret after the character, at 3; one pixel into column 1 puts
  // it before, at 1.
  void clickPlacesCaretOnCellEdgesOfKoreanText() {
    TVelEditorWidget w;
    w.resize(600, 300);
    w.show();
    w.Editor().SetText("a\xB0\xA1z");
    Press(w, CellPoint(w, 2, 0, w.CharWidth() / 2));  // right half of the syllable's cells
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, CellPoint(w, 2, 0, w.CharWidth() / 2));
    QCOMPARE(w.Editor().CaretX(), 3);
    Press(w, CellPoint(w, 1, 0, 1));
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, CellPoint(w, 1, 0, 1));
    QCOMPARE(w.Editor().CaretX(), 1);
  }

  void fontNameResolvesLikeAnyProgramsAndKoreanAndHanjaComeFromACjkFace() {
    // Whatever faces this machine has: the name comes first, then the face fontconfig makes of
    // it (so Latin text never falls straight to the CJK face), then the CJK faces for the
    // characters it lacks. Which face that is depends on the machine; the order does not.
    TVelEditorWidget w;
    w.SetEditorFont(QStringLiteral("Courier"), 10);
    QFont plain(QStringLiteral("Courier"), 10);
    plain.setStyleHint(QFont::TypeWriter);
    plain.setFixedPitch(true);
    const QStringList families = w.EditorFont().families();
    QVERIFY(families.size() >= 3);
    QCOMPARE(families.at(0), QStringLiteral("Courier"));
    QCOMPARE(families.at(1), QFontInfo(plain).family());
    QVERIFY(families.indexOf(QStringLiteral("Noto Sans Mono CJK KR")) > 1);
    QVERIFY(QRawFont::fromFont(w.EditorFont(), QFontDatabase::Latin).supportsCharacter(QChar('a')));
    // FallbackFace is the raw face for characters the first face lacks, and it must carry both a
    // Hangul syllable and a Hanja character.
    const QRawFont cjk = w.FallbackFace();
    QVERIFY(cjk.supportsCharacter(QChar(0xD55C)));  // 한
    QVERIFY(cjk.supportsCharacter(QChar(0x6F22)));  // 漢
  }

  void rowsHoldTheInkOfEveryFaceTheyDrawWith() {
    // Coding fonts whose declared descent is shorter than their "g" and "_" lost the bottoms of
    // those letters to the row below; the CJK face is measured as well.
    for (const char* family : {"NanumGothicCoding", "Noto Sans Mono CJK KR", "DejaVu Sans Mono"}) {
      if (!QFontDatabase::hasFamily(QString::fromLatin1(family))) continue;
      for (int size : {9, 10, 12, 16}) {
        TVelEditorWidget w;
        w.SetEditorFont(QString::fromLatin1(family), size);
        // Room above the baseline is RowAscent, and room below is the row height minus LineSpace
        // and the ascent. A glyph's ink top is negative above the baseline, so -top must fit above
        // and bottom must fit below.
        const int above = w.RowAscent(), below = w.RowHeight() - w.Presentation().LineSpace - above;
        const QRawFont faces[] = {QRawFont::fromFont(w.EditorFont(), QFontDatabase::Latin), w.FallbackFace()};
        for (const QRawFont& face : faces) {
          QVERIFY(face.isValid());
          for (QChar ch : QStringView(u"gjpqy_|\u00C0\u00C9\uD55C\uAE00\u6F22")) {
            quint32 glyph = 0;
            int n = 1;
            // Glyph index 0 means the face has no glyph for the character, so the character is not
            // checked against that face.
            if (!face.glyphIndexesForChars(&ch, 1, &glyph, &n) || glyph == 0) continue;
            if (&face == &faces[1] && faces[0].supportsCharacter(ch)) continue;  // drawn by the first face
            const QRectF ink = face.boundingRect(glyph);
            const QByteArray where = QByteArray(family) + " " + QByteArray::number(size) + " U+" +
                                     QByteArray::number(ch.unicode(), 16);
            QVERIFY2(-ink.top() <= above, where.constData());
            QVERIFY2(ink.bottom() <= below, where.constData());
          }
        }
      }
    }
  }

  void dragSelectsLinesAndAltDragSelectsAColumnBlock() {
    for (bool wrap : {false, true}) {
      TVelEditorWidget w;
      w.resize(600, 300);
      w.show();
      w.Editor().SetText("abcdef\nabcdef\nabcdef");
      w.Editor().SetWordWrap(wrap);
      Press(w, CellPoint(w, 1, 0, 0), Qt::AltModifier);
      DragTo(w, CellPoint(w, 2, 1, 0), Qt::AltModifier);
      DragTo(w, CellPoint(w, 3, 2, 0), Qt::AltModifier);
      QTest::mouseRelease(w.viewport(), Qt::LeftButton, Qt::AltModifier, CellPoint(w, 3, 2, 0));
      QCOMPARE(w.Editor().BlockMode(), wrap ? abmLine : abmColumn);
      QCOMPARE(w.Editor().SelText(), std::string(wrap ? "bcdef\r\nabcdef\r\nabc" : "bc\r\nbc\r\nbc\r\n"));
    }
  }

  // The selection survives the press and is only cleared by a release at the same spot, which
  // leaves the caret at the clicked column.
  void clickInsideSelectionWithoutMovingRemovesIt() {
    TVelEditorWidget w;
    w.resize(600, 300);
    w.show();
    w.Editor().SetText("hello world");
    w.Editor().SetSelStart({0, 0});
    w.Editor().SetSelEnd({5, 0});
    Press(w, CellPoint(w, 2, 0, 0));
    QVERIFY(w.Editor().SelectAvail());
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, CellPoint(w, 2, 0, 0));
    QVERIFY(!w.Editor().SelectAvail());
    QCOMPARE(w.Editor().CaretX(), 2);
  }

  // Preedit text stays out of the line: CompositionString holds it converted to the ANSI code
  // page, and the caret covers its two cells. One Undo after the commit removes only the '.', so
  // the committed text counts as separate typing actions.
  void compositionShowsInlineAndCommitTypes() {
    TVelEditorWidget w;
    w.resize(600, 300);
    w.show();
    w.setFocus();
    QInputMethodEvent pre(QString::fromUtf8("\xEA\xB0\x80"), {});  // 가 being composed
    QApplication::sendEvent(&w, &pre);
    QVERIFY(w.InImeComposition());
    QCOMPARE(w.Editor().CompositionString(), std::string("\xB0\xA1"));
    QCOMPARE(w.Editor().LineString(0), std::string());
    QCOMPARE(w.CaretRect().width(), 2 * w.CharWidth());
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xEA\xB0\x80."));
    QApplication::sendEvent(&w, &commit);
    QVERIFY(!w.InImeComposition());
    QCOMPARE(w.Editor().LineString(0), std::string("\xB0\xA1."));
    w.Editor().Undo();
    QCOMPARE(w.Editor().LineString(0), std::string("\xB0\xA1"));
  }

  // In overwrite mode the caret covers the whole character under it: two cells on the syllable at
  // column 0 and one cell on x at column 2.
  void overwriteCaretIsTwoCellsOnASyllable() {
    TVelEditorWidget w;
    w.resize(600, 300);
    w.show();
    w.setFocus();
    QTRY_VERIFY(w.hasFocus());
    w.Editor().SetText("\xB0\xA1x");
    w.Editor().SetEditMode(aemOverwrite);
    w.Editor().SetCaretXY({0, 0});
    QCOMPARE(w.CaretRect().width(), 2 * w.CharWidth());
    w.Editor().SetCaretXY({2, 0});
    QCOMPARE(w.CaretRect().width(), w.CharWidth());
  }

  // A delta of -120 is one notch that scrolls down. Ctrl scrolls one page of VisibleLines, Shift
  // scrolls nothing, and a plain notch scrolls by wheelScrollLines.
  void wheelScrollsLinesPagesOrNothing() {
    TVelEditorWidget w;
    w.resize(600, 300);
    w.show();
    std::string text;
    for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\n";
    w.Editor().SetText(text);
    auto wheel = [&](Qt::KeyboardModifiers mods) {
      QWheelEvent ev(QPointF(50, 50), w.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton, mods,
                     Qt::NoScrollPhase, false);
      QApplication::sendEvent(w.viewport(), &ev);
    };
    wheel(Qt::ControlModifier);
    QCOMPARE(w.Editor().TopLine(), w.Editor().VisibleLines());
    wheel(Qt::ShiftModifier);
    QCOMPARE(w.Editor().TopLine(), w.Editor().VisibleLines());
    wheel({});
    QCOMPARE(w.Editor().TopLine(), w.Editor().VisibleLines() + QApplication::wheelScrollLines());
  }

  void paintsTextOnTheGridWithSelectionInverted() {
    TVelEditorWidget w;
    w.resize(400, 200);
    w.Editor().SetOptions(TVelEditorOptions{aeoHighlightURL});
    w.UpdateMetrics();
    w.Editor().SetText("x mail me@example.com");
    w.show();
    const QImage plain = w.viewport()->grab().toImage();
    QCOMPARE(w.HyperLinks().size(), size_t(1));
    QCOMPARE(w.HyperLinks()[0].LineNo, 0);
    QVERIFY(w.Editor().Lines().GetHasHyperLink(0));
    // The first cell holds dark pixels of 'x'; selecting it inverts them to light.
    const QRect cell(w.TextRect().left(), w.TextRect().top(), w.CharWidth(), w.RowHeight());
    auto darkPixels = [&](const QImage& img) {
      int n = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
      return n;
    };
    QVERIFY(darkPixels(plain) > 0);
    w.Editor().SetSelStart({0, 0});
    w.Editor().SetSelEnd({1, 0});
    const QImage selected = w.viewport()->grab().toImage();
    // Selection inverts the cell, so against the light background more than half its pixels are
    // dark once 'x' is selected.
    QVERIFY(darkPixels(selected) > cell.width() * cell.height() / 2);
  }

  // The column block from (1,0) to (5,2) covers columns 1 to 4, but the inversion is painted only
  // where a line has text, so the empty line and the cells past "ab" stay light.
  void columnBlockStopsAtEachLinesEnd() {
    TVelEditorWidget w;
    w.resize(400, 200);
    w.Editor().SetText("abcdef\n\nab");
    w.show();
    w.Editor().SetBlockMode(abmColumn);
    w.Editor().SetSelStart({1, 0});
    w.Editor().SetSelEnd({5, 2});
    const QImage img = w.viewport()->grab().toImage();
    // Dark pixels in the cells of columns first..last of a row (the background is light).
    auto dark = [&](int line, int first, int last) {
      const QRect t = w.TextRect();
      int n = 0;
      // Rows are counted from TextRect's top with TopLine 0, since three lines fit without
      // scrolling.
      for (int y = t.top() + line * w.RowHeight(); y < t.top() + (line + 1) * w.RowHeight(); ++y)
        for (int x = t.left() + first * w.CharWidth(); x < t.left() + (last + 1) * w.CharWidth(); ++x)
          n += qGray(img.pixel(x, y)) < 128;
      return n;
    };
    const int cellArea = w.CharWidth() * w.RowHeight();
    QVERIFY(dark(0, 1, 4) > 2 * cellArea);  // inside the text: inverted
    QCOMPARE(dark(1, 0, 6), 0);              // the empty line: nothing
    QCOMPARE(dark(2, 2, 6), 0);              // past "ab": nothing
  }

  // Up keeps column 1, so Shift+Left selects the 'a', which Ctrl+C and Ctrl+V paste after End.
  // Ctrl+Z has no binding in the editor's key map, so the widget emits unhandledKey.
  void keysRunTheKeyMapsCommands() {
    TVelEditorWidget w;
    w.resize(600, 300);
    w.show();
    w.setFocus();
    QTest::keyClicks(&w, "abc");
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClicks(&w, "d");
    QCOMPARE(w.Editor().LineCount(), 2);
    QCOMPARE(w.Editor().LineString(0), std::string("abc"));
    QTest::keyClick(&w, Qt::Key_Up);
    QTest::keyClick(&w, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(w.Editor().SelText(), std::string("a"));
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_End);
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.Editor().LineString(0), std::string("abca"));
    // Undo is the main window's action, not an editor key: the widget passes the key on.
    bool passedOn = false;
    connect(&w, &TVelEditorWidget::unhandledKey, this, [&](QKeyEvent*) { passedOn = true; });
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(passedOn);
  }

  // With ColumnCount 10, wrapping breaks after the blank that follows bbbb, giving a first line of
  // exactly 10 characters. The second line is flagged as a break, GetTextStr joins it back with a
  // single CRLF, and turning wrap off restores one line.
  void wordWrapSplitsAndJoinsBack() {
    TVelEditorWidget w;
    w.Editor().SetText("aaaa bbbb cccc");
    w.Editor().SetColumnCount(10);
    w.Editor().SetWordWrap(true);
    QCOMPARE(w.Editor().LineCount(), 2);
    QCOMPARE(w.Editor().LineString(0), std::string("aaaa bbbb "));
    QCOMPARE(w.Editor().LineString(1), std::string("cccc"));
    QVERIFY(w.Editor().Lines().GetBreaked(1));
    QCOMPARE(w.Editor().Lines().GetTextStr(), std::string("aaaa bbbb cccc\r\n"));
    w.Editor().SetWordWrap(false);
    QCOMPARE(w.Editor().LineCount(), 1);
  }
};

QTEST_MAIN(VelEditorWidgetTest)
#include "VelEditorWidgetTest.moc"
