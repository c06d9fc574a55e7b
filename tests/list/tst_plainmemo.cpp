// The memo of the selected names: the text comes back exactly, editing
// with keys, mouse, clipboard and input method, undo, and a list of a
// million lines.
#include "list/plainmemo.h"
#include "support/testmain.h"
#include "text/characters.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

using list::PlainMemo;

// Each private slot is a Qt Test function, and each *_data slot supplies its rows. Every test
// builds its own PlainMemo. The one state kept between tests is the static list behind events(),
// which editedAndAnnouncedThroughTheTree clears before use.
class PlainMemoTest : public QObject {
    Q_OBJECT

    // One step of a test: a key such as "Shift+Right" or "Ctrl+End", or
    // "type:" followed by text to type.
    static void type(PlainMemo& m, const QString& text)
    {
        // Character by character, as a keyboard or an input method sends
        // them (QTest::keyClicks knows Latin-1 only).
        for (const QString& c : text::characters(text)) {
            // The event carries only the text, with key code 0, so the memo has to insert from the
            // event's text and not from a key code. Each element that text::characters yields is
            // sent as one press.
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, c);
            QApplication::sendEvent(&m, &e);
        }
    }
    static void press(PlainMemo& m, const QString& step)
    {
        // For example, "type:李" passes "李" on: mid(5) drops the five characters of the prefix.
        if (step.startsWith(QLatin1String("type:"))) {
            type(m, step.mid(5));
            return;
        }
        // Any other step is parsed as a key sequence and only its first combination is clicked, so
        // "Shift+Right" becomes the Right key held with Shift.
        const QKeyCombination k = QKeySequence::fromString(step)[0];
        QTest::keyClick(&m, k.key(), k.keyboardModifiers());
    }

    // The focus is set only after the window is exposed, and then the caret, key and input method
    // handling act as in real use.
    static void show(PlainMemo& m, int width = 300, int height = 200)
    {
        m.resize(width, height);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.setFocus();
    }

private slots:
    // Only "\n" separates lines; everything else is a character and comes
    // back as it went in (a QPlainTextEdit turns U+00A0 into a blank and
    // U+2028 into a line break).
    void textComesBackExactly_data()
    {
        // "lines" counts the line breaks plus one, so a text ending in "\n" has an empty last
        // line, and "" still has one line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("one name") << "张明华\n" << 2;
        // Two lines only: the "\n" at the end is the one break, and U+2028 and U+2029 count as
        // characters.
        QTest::newRow("no-break space and separators") << "张\u00a0明\u2028华\u2029婷\n" << 2;
        // 𫖮 is a surrogate pair of two UTF-16 units. It must survive the round trip whole, next to
        // an empty line and a last line with no break.
        QTest::newRow("outside the basic plane, empty line, open end") << "𫖮张\n\n李" << 3;
        // A lone "\r" is not a break here, so this text has one break and two lines.
        QTest::newRow("tab and carriage return") << "\t张\r李\n" << 2;
    }
    void textComesBackExactly()
    {
        QFETCH(QString, text);
        PlainMemo m;
        show(m);
        m.setPlainText(text);
        QCOMPARE(m.toPlainText(), text);
        QTEST(int(m.lineCount()), "lines");
        // Selecting all and reading the selection must give the same string as toPlainText, with
        // "\n" as the line break in the selected text too.
        m.selectAll();
        QCOMPARE(m.selectedText(), text);
    }

    void editing_data()
    {
        // "cursor" is an offset in UTF-16 units. In "张𫖮" the offset 3 lies after the pair, since 张
        // takes one unit and 𫖮 two.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("after");
        QTest::newRow("backspace takes a whole pair") << "张𫖮" << 3 << QStringList{"Backspace"} << "张";
        QTest::newRow("delete takes a whole pair") << "𫖮张" << 0 << QStringList{"Delete"} << "张";
        // From 0, Right moves to 2, past both units of 𫖮, and x lands between the pair and 张.
        QTest::newRow("right steps over a pair") << "𫖮张" << 0 << QStringList{"Right", "type:x"} << "𫖮x张";
        QTest::newRow("left steps over a pair") << "张𫖮" << 3 << QStringList{"Left", "type:x"} << "张x𫖮";
        QTest::newRow("typing replaces the selection")
            << "张明华" << 0 << QStringList{"Shift+Right", "Shift+Right", "type:李"} << "李华";
        QTest::newRow("enter splits the line") << "张明" << 1 << QStringList{"Return"} << "张\n明";
        QTest::newRow("backspace joins lines") << "张\n明" << 2 << QStringList{"Backspace"} << "张明";
        // Ctrl+End moves from 1 to 3, the end of "b", giving "a\nbc". Ctrl+Home moves to 0, and d
        // goes in front of "a".
        QTest::newRow("ctrl+end, ctrl+home") << "a\nb" << 1 << QStringList{"Ctrl+End", "type:c", "Ctrl+Home", "type:d"}
                                           << "da\nbc";
        // The cursor stands at column 1 of "abc". Down goes to column 1 of "xyz", which is offset
        // 5, so "!" is inserted between x and y.
        QTest::newRow("down keeps the column") << "abc\nxyz" << 1 << QStringList{"Down", "type:!"} << "abc\nx!yz";
        QTest::newRow("up on the first line goes to its start") << "abc" << 2 << QStringList{"Up", "type:!"} << "!abc";
        QTest::newRow("down on the last line goes to its end") << "abc" << 1 << QStringList{"Down", "type:!"} << "abc!";
        QTest::newRow("home and end") << "abc" << 1 << QStringList{"End", "type:>", "Home", "type:<"} << "<abc>";
        // Shift+End selects only to the end of the current line, "bc", not to the end of the text,
        // so "\nd" stays.
        QTest::newRow("shift+end, delete") << "abc\nd" << 1 << QStringList{"Shift+End", "Delete"} << "a\nd";
        QTest::newRow("select all, type") << "abc\nd" << 1 << QStringList{"Ctrl+A", "type:z"} << "z";
    }
    void editing()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QStringList, steps);
        PlainMemo m;
        show(m);
        m.setPlainText(text);
        // The cursor is placed after the text is loaded and before any step. The steps then run in
        // the order listed.
        m.setCursorPosition(cursor);
        for (const QString& s : steps)
            press(m, s);
        QTEST(m.toPlainText(), "after");
    }

    void undoAndRedo()
    {
        PlainMemo m;
        show(m);
        m.setPlainText(QStringLiteral("张\n"));
        // Offset 2 lies after "张\n", so the typed names start the second line.
        m.setCursorPosition(2);
        type(m, QStringLiteral("李婷"));
        m.appendText(QStringLiteral("\n王芳\n"));
        QCOMPARE(m.toPlainText(), QStringLiteral("张\n李婷\n王芳\n"));
        m.undo();   // the appended line, one step
        QCOMPARE(m.toPlainText(), QStringLiteral("张\n李婷"));
        m.undo();   // the typed characters, together
        QCOMPARE(m.toPlainText(), QStringLiteral("张\n"));
        // Undoing the typing puts the cursor back where the typing began.
        QCOMPARE(m.cursorPosition(), 2);
        // Nothing is left to undo, so setPlainText itself is not an undo step.
        QVERIFY(!m.isUndoAvailable());
        // The key shortcut redoes exactly as redo() does: one step, the typed characters.
        press(m, QStringLiteral("Ctrl+Shift+Z"));
        QCOMPARE(m.toPlainText(), QStringLiteral("张\n李婷"));
        m.redo();
        QCOMPARE(m.toPlainText(), QStringLiteral("张\n李婷\n王芳\n"));
        press(m, QStringLiteral("Ctrl+Z"));
        QCOMPARE(m.toPlainText(), QStringLiteral("张\n李婷"));
        // Loading a text drops the steps.
        m.setPlainText(QStringLiteral("x"));
        QVERIFY(!m.isUndoAvailable() && !m.isRedoAvailable());
    }

    // A name added by a double click on the grid goes to the end; the
    // user's cursor and selection stay where they were.
    void appendLeavesTheCursor()
    {
        PlainMemo m;
        show(m);
        m.setPlainText(QStringLiteral("张明\n李华\n"));
        // The second call, with true, extends from the anchor at 1 to 2. This selects "明" and
        // leaves the cursor at 2.
        m.setCursorPosition(1);
        m.setCursorPosition(2, true);
        m.appendText(QStringLiteral("王芳\n"));
        QCOMPARE(m.toPlainText(), QStringLiteral("张明\n李华\n王芳\n"));
        QCOMPARE(m.cursorPosition(), 2);
        QCOMPARE(m.selectedText(), QStringLiteral("明"));
        // Three breaks give four lines, the last one empty.
        QCOMPARE(m.lineCount(), 4);
    }

    void clipboard()
    {
        PlainMemo m;
        show(m);
        m.setPlainText(QStringLiteral("张明\n"));
        press(m, QStringLiteral("Ctrl+A"));
        press(m, QStringLiteral("Ctrl+C"));
        // The test writes to the system clipboard and reads it back, so anything the clipboard
        // held before is replaced.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("张明\n"));
        press(m, QStringLiteral("Ctrl+End"));
        press(m, QStringLiteral("Ctrl+V"));
        QCOMPARE(m.toPlainText(), QStringLiteral("张明\n张明\n"));
        // Windows line ends from elsewhere become line breaks of the memo.
        QGuiApplication::clipboard()->setText(QStringLiteral("李\r\n王\r"));
        press(m, QStringLiteral("Ctrl+V"));
        QCOMPARE(m.toPlainText(), QStringLiteral("张明\n张明\n李\n王\n"));
        // The text now holds four breaks and an empty last line, so it has five lines.
        QCOMPARE(m.lineCount(), 5);
        m.setCursorPosition(0);
        press(m, QStringLiteral("Shift+Right"));
        // Cutting removes the selected 张 and leaves it on the clipboard, in place of the pasted
        // text.
        press(m, QStringLiteral("Ctrl+X"));
        QCOMPARE(m.toPlainText(), QStringLiteral("明\n张明\n李\n王\n"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("张"));
    }

    // What an input method composes shows at the cursor but is not text
    // until it is committed.
    void inputMethod()
    {
        PlainMemo m;
        show(m);
        m.setPlainText(QStringLiteral("张\n"));
        m.setCursorPosition(1);
        // A preedit string with no attributes. It is shown at the cursor but must not enter the
        // text.
        QInputMethodEvent composing(QStringLiteral("ming"), {});
        QApplication::sendEvent(&m, &composing);
        QCOMPARE(m.toPlainText(), QStringLiteral("张\n"));
        // The repaint draws the memo while the preedit is pending.
        m.repaint();
        // An event with only a commit string takes the place of the preedit "ming" and inserts "明"
        // at offset 1.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("明"));
        QApplication::sendEvent(&m, &commit);
        QCOMPARE(m.toPlainText(), QStringLiteral("张明\n"));
        // The surrounding text is the current line without its break, and the cursor, 2, sits
        // after 明 within that line.
        QCOMPARE(m.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("张明"));
        QCOMPARE(m.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
        QVERIFY(m.inputMethodQuery(Qt::ImCursorRectangle).toRect().height() > 0);
    }

    void mouse()
    {
        PlainMemo m;
        show(m);
        m.setPlainText(QStringLiteral("aaaa\nbbbb\ncccc"));
        const int lineHeight = QFontMetrics(m.font()).lineSpacing();
        // x = 6 is near the left edge. The y value falls in the middle of the second line, one and
        // a half line heights down plus a small offset.
        const QPoint secondLine(6, 4 + lineHeight + lineHeight / 2);
        QTest::mouseClick(m.viewport(), Qt::LeftButton, {}, secondLine);
        // "bbbb" starts at offset 5. A click near its first character may land on either side of
        // it, so 5 and 6 both pass.
        QVERIFY2(m.cursorPosition() >= 5 && m.cursorPosition() <= 6, qPrintable(QString::number(m.cursorPosition())));
        // A Shift-click far below and right of the text extends the selection to the end, so the
        // selection ends in "cccc".
        QTest::mouseClick(m.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 190));
        QCOMPARE(m.selectedText().right(4), QStringLiteral("cccc"));
    }

    // A line longer than the memo is wide wraps; down moves within it.
    void longLinesWrap()
    {
        PlainMemo m;
        show(m, 120, 200);
        // The line has 100 characters, far wider than 120 pixels, so it wraps into several rows.
        const QString line = QString(QStringLiteral("张明华李婷")).repeated(20);
        m.setPlainText(line + QStringLiteral("\n尾"));
        m.setCursorPosition(0);
        press(m, QStringLiteral("Down"));
        // Down moves to the next visual row of the same line and does not reach "尾".
        QVERIFY(m.cursorPosition() > 0 && m.cursorPosition() < line.size());
        press(m, QStringLiteral("End"));
        // End goes to the end of the visual row, which is still before the end of the line.
        QVERIFY(m.cursorPosition() < line.size());
    }

    // A list of a million lines opens, scrolls and takes edits at its end.
    void aMillionLines()
    {
        PlainMemo m;
        show(m);
        // Each repeat is four UTF-16 units, so the text holds 4,000,000 units and ends in a break,
        // which gives 1,000,001 lines.
        const QString text = QString(QStringLiteral("张明华\n")).repeated(1'000'000);
        m.setPlainText(text);
        QCOMPARE(m.lineCount(), 1'000'001);
        press(m, QStringLiteral("Ctrl+End"));
        type(m, QStringLiteral("李"));
        m.repaint();
        QVERIFY(m.toPlainText().endsWith(QStringLiteral("张明华\n李")));
        for (int i = 0; i < 3; ++i)
            press(m, QStringLiteral("PgUp"));
        press(m, QStringLiteral("Backspace"));
        // One character was typed and one removed by Backspace a few pages up, so the length is
        // back to the original.
        QCOMPARE(m.toPlainText().size(), text.size());
        press(m, QStringLiteral("Ctrl+Home"));
        m.repaint();
        QCOMPARE(m.cursorPosition(), 0);
    }

    // Through the accessibility tree, as a screen reader reads the list: an
    // editable text of many lines with its name, its whole text, the caret
    // and the selection.
    void readByAScreenReader()
    {
        PlainMemo m;
        m.setAccessibleName(QStringLiteral("已选择名单"));
        show(m);
        // Offsets: 张明华 and the break take 0 to 3, 李 4, 𫖮 5 and 6, 婷 7, the space 8, "Li" 9 and 10,
        // the space 11, "Ting" 12 to 15, the break 16, and 王芳 17 and 18.
        m.setPlainText(QStringLiteral("张明华\n李𫖮婷 Li Ting\n王芳"));
        m.setCursorPosition(4);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&m);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QVERIFY(a->state().editable && a->state().multiLine && a->state().focusable);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("已选择名单"));
        QCOMPARE(a->text(QAccessible::Value), m.toPlainText());
        QAccessibleTextInterface* t = a->textInterface();
        QVERIFY(t);
        QCOMPARE(t->characterCount(), int(m.toPlainText().size()));
        QCOMPARE(t->cursorPosition(), 4);
        QCOMPARE(t->text(0, 3), QStringLiteral("张明华"));
        QCOMPARE(t->selectionCount(), 0);

        // Selection 0 runs from 4 up to 7, exclusive, which covers 李 and both units of 𫖮.
        t->setSelection(0, 4, 7);
        QCOMPARE(m.selectedText(), QStringLiteral("李𫖮"));
        int from = -1, to = -1;
        t->selection(0, &from, &to);
        QCOMPARE(from, 4);
        QCOMPARE(to, 7);
        // Moving the caret through the interface also clears the selection.
        t->setCursorPosition(9);
        QCOMPARE(m.cursorPosition(), 9);
        QVERIFY(!m.hasSelection());
        const QRect l = t->characterRect(9);
        QVERIFY(l.isValid());
        // A point just inside the left edge of character 9's rectangle must map back to 9, so
        // rectangles and hit testing agree.
        QCOMPARE(t->offsetAtPoint(QPoint(l.left() + 1, l.center().y())), 9);
    }

    // The text by its units, as a screen reader asks for it when the caret
    // moves: a character (a pair outside the basic plane whole), a word, a
    // line with its break, the unit before and after.
    void textByUnits_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QAccessible::TextBoundaryType>("unit");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Offset 5 is the start of 𫖮, and the whole pair counts as one character, with 李 before it
        // and 婷 after it.
        QTest::newRow("character") << 5 << QAccessible::CharBoundary << "𫖮" << "李" << "婷";
        QTest::newRow("word") << 10 << QAccessible::WordBoundary << "Li" << " " << " ";
        QTest::newRow("line in the middle") << 6 << QAccessible::LineBoundary << "李𫖮婷 Li Ting\n" << "张明华\n" << "王芳";
        // A line unit includes its break, and the first line has nothing before it.
        QTest::newRow("first line") << 1 << QAccessible::LineBoundary << "张明华\n" << "" << "李𫖮婷 Li Ting\n";
        QTest::newRow("last line, at the end") << 21 << QAccessible::LineBoundary << "王芳" << "李𫖮婷 Li Ting\n" << "";
        QTest::newRow("the whole") << 3 << QAccessible::NoBoundary << "张明华\n李𫖮婷 Li Ting\n王芳" << "" << "";
    }
    void textByUnits()
    {
        QFETCH(int, offset);
        QFETCH(QAccessible::TextBoundaryType, unit);
        PlainMemo m;
        show(m);
        m.setPlainText(QStringLiteral("张明华\n李𫖮婷 Li Ting\n王芳"));
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&m)->textInterface();
        int from = -1, to = -1;
        const QString at = t->textAtOffset(offset, unit, &from, &to);
        QTEST(at, "at");
        // The from and to that textAtOffset returns must bound the same text when passed to
        // text().
        QCOMPARE(t->text(from, to), at);
        QTEST(t->textBeforeOffset(offset, unit, &from, &to), "before");
        QTEST(t->textAfterOffset(offset, unit, &from, &to), "after");
    }

    // Edits through the tree change the list as typing does (one undo step
    // each), and every change of the text, the caret and the selection is
    // announced.
    void editedAndAnnouncedThroughTheTree()
    {
        PlainMemo m;
        show(m);
        m.setPlainText(QStringLiteral("张明华\n"));
        // events() is static and outlives each test, so it is cleared before the watcher starts
        // recording. The setPlainText above is therefore not recorded.
        events().clear();
        PlainMemo::setAnnouncementWatcher(recordEvent);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&m);
        QAccessibleEditableTextInterface* e = a->editableTextInterface();
        QVERIFY(e);
        // The "\r\n" is stored as "\n", which gives "insert 4 李婷\n" and a caret at 4 + 3 = 7.
        e->insertText(4, QStringLiteral("李婷\r\n"));
        e->replaceText(1, 3, QStringLiteral("晓"));
        e->deleteText(0, 1);
        QCOMPARE(m.toPlainText(), QStringLiteral("晓\n李婷\n"));
        m.undo();
        QCOMPARE(m.toPlainText(), QStringLiteral("张晓\n李婷\n"));
        press(m, QStringLiteral("Ctrl+End"));
        type(m, QStringLiteral("王"));
        press(m, QStringLiteral("Shift+Left"));
        // The watcher is set on the class, not on this memo, so it is cleared before the memo and
        // the test end.
        PlainMemo::setAnnouncementWatcher(nullptr);

        // Each edit is announced as its text change, then "value", then the new caret. For
        // example, replacing 明华 at 1 with 晓 leaves the caret at 2. Ctrl+End gives caret 6, the
        // length of "张晓\n李婷\n".
        const QStringList expected{
            "insert 4 李婷\n", "value", "caret 7",
            "update 1 明华 晓", "value", "caret 2",
            "remove 0 张", "value", "caret 0",
            "insert 0 张", "value", "caret 2",   // undo: the caret where it was
            "caret 6", "insert 6 王", "value", "caret 7", "caret 6", "selection 6 7",
        };
        QCOMPARE(events(), expected);
    }

private:
    // recordEvent is static and has no test object, so it writes to this list, which is created on
    // first use.
    static QStringList& events()
    {
        static QStringList seen;
        return seen;
    }
    // Each event is turned into a short line such as "caret 7", and any other event type is
    // dropped. Each cast relies on type() naming the event's class.
    static void recordEvent(QAccessibleEvent* e)
    {
        switch (e->type()) {
        case QAccessible::TextInserted: {
            auto* i = static_cast<QAccessibleTextInsertEvent*>(e);
            events() << QStringLiteral("insert %1 %2").arg(i->changePosition()).arg(i->textInserted());
            break;
        }
        case QAccessible::TextRemoved: {
            auto* r = static_cast<QAccessibleTextRemoveEvent*>(e);
            events() << QStringLiteral("remove %1 %2").arg(r->changePosition()).arg(r->textRemoved());
            break;
        }
        case QAccessible::TextUpdated: {
            auto* u = static_cast<QAccessibleTextUpdateEvent*>(e);
            // The two-argument arg() fills %2 with the removed text and %3 with the inserted text.
            events() << QStringLiteral("update %1 %2 %3").arg(u->changePosition()).arg(u->textRemoved(), u->textInserted());
            break;
        }
        case QAccessible::ValueChanged:
            events() << QStringLiteral("value");
            break;
        case QAccessible::TextCaretMoved:
            events() << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition());
            break;
        case QAccessible::TextSelectionChanged: {
            auto* s = static_cast<QAccessibleTextSelectionEvent*>(e);
            events() << QStringLiteral("selection %1 %2").arg(s->selectionStart()).arg(s->selectionEnd());
            break;
        }
        default:
            break;
        }
    }
};

// The test class has Q_OBJECT and is declared in this .cpp file, so the moc output included below
// supplies its meta-object.
JIAMING_TEST_MAIN(PlainMemoTest)
#include "tst_plainmemo.moc"
