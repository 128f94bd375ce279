/*
 * Unit-tests the pure edit rules against plain strings and numbers, with no database. It covers
 * number operations with rounding and .9 endings, range limits, title and description text
 * operations, rule validation, picture-list renaming, replacement-list parsing and word removal.
 * Most slots are data-driven: each *_data slot adds named rows, and the matching slot reads them
 * back with QFETCH, builds an EditOperation and compares what one free function returns. The
 * helpers fill only the fields an operation kind needs and leave the rest at their defaults. The
 * tests share no state, so they can run in any order.
 */
#include "edit/edit_operation.h"
#include "edit/replacement_list.h"

#include <QtTest>

// Registers EditOperation with QMetaType so it can be a QTest column type and be read back with
// QFETCH in the title and description tables.
Q_DECLARE_METATYPE(EditOperation)

namespace {

// Decodes the literal as UTF-8, so the Chinese test text in this source reaches QString intact.
QString u(const char *text) { return QString::fromUtf8(text); }

// Builds a numeric rule. Step, endInNine and the range fields stay at their defaults unless a test
// sets them afterwards.
EditOperation number(EditField field, EditOperation::Kind kind, double value)
{
    EditOperation op;
    op.field = field;
    op.kind = kind;
    op.value = value;
    return op;
}

// Builds a Replace rule that holds a single from/to pair. Tests that need more pairs append to
// op.pairs.
EditOperation replace(EditField field, MatchMode mode, const QString &from, const QString &to)
{
    EditOperation op;
    op.field = field;
    op.kind = EditOperation::Replace;
    op.mode = mode;
    op.pairs = {{from, to}};
    return op;
}

} // namespace

class TestEditRules : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void priceRange();
    void titles_data();
    void titles();
    void descriptions_data();
    void descriptions();
    void invalidPatternNamesTheRule();
    void pictureListNames();
    void replacementLists_data();
    void replacementLists();
    void removeWords_data();
    void removeWords();
};

// The longest word must go first: with the words 最 and 最新, the text 最新款最好 becomes 款好, whereas
// removing 最 first would leave 新款好. The third row shows that removal runs again on text it has
// just produced: dropping 最 from 第最一款 forms 第一, which is removed in turn, leaving 款. With
// outsideTags, a word inside a tag's attributes survives even when it matches ignoring case.
void TestEditRules::removeWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("outsideTags");
    QTest::addColumn<QString>("expected");
    const QString most = QString::fromUtf8("最");
    QTest::newRow("longest word first") << QString::fromUtf8("最新款最好") << QStringList{most, QString::fromUtf8("最新")}
                                        << false << QString::fromUtf8("款好");
    QTest::newRow("case ignored") << QStringLiteral("Top1 tee") << QStringList{QStringLiteral("TOP1")} << false
                                  << QStringLiteral(" tee");
    QTest::newRow("a word the removal makes") << QString::fromUtf8("第最一款") << QStringList{most, QString::fromUtf8("第一")}
                                              << false << QString::fromUtf8("款");
    QTest::newRow("tags keep their words")
        << QStringLiteral("<a href=\"top1.jpg\">TOP1 tee</a>") << QStringList{QStringLiteral("TOP1")} << true
        << QStringLiteral("<a href=\"top1.jpg\"> tee</a>");
    QTest::newRow("no word") << QStringLiteral("tee") << QStringList{most} << true << QStringLiteral("tee");
}

void TestEditRules::removeWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(bool, outsideTags);
    QFETCH(QString, expected);
    QCOMPARE(RemoveWordsFrom(text, words, outsideTags), expected);
    // The same row runs again through ApplyTextOperation. A Description rule must act as removal
    // outside tags and a Title rule as removal over the whole text, so the field alone picks the
    // mode.
    EditOperation op;
    op.field = outsideTags ? EditField::Description : EditField::Title;
    op.kind = EditOperation::RemoveWords;
    op.words = words;
    QCOMPARE(ApplyTextOperation(op, text), expected);
}

// Rounding is half to even on the last kept digit: 0.25 × 0.5 = 0.125 gives 0.12, 0.27 × 0.5 =
// 0.135 gives 0.14, and 12.34 × 1.15 = 14.191 gives 14.19. A nonzero step rounds to a multiple of
// that step: 12.26 is 0.24 from 12.5 and 0.26 from 12.0, so it becomes 12.5. With step 1, 12.5 is
// a tie and goes to the even 12.
void TestEditRules::numbers_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("operand");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("nine");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("expected");
    const int price = int(EditField::Price);
    const int quantity = int(EditField::Quantity);
    QTest::newRow("set") << price << int(EditOperation::Set) << 9.5 << 0.0 << false << 3.0 << 9.5;
    QTest::newRow("add") << price << int(EditOperation::Add) << 0.1 << 0.0 << false << 0.2 << 0.3;
    QTest::newRow("subtract") << price << int(EditOperation::Subtract) << 2.5 << 0.0 << false << 10.0 << 7.5;
    QTest::newRow("multiply, cents half to even down") << price << int(EditOperation::Multiply) << 0.5 << 0.0 << false
                                                       << 0.25 << 0.12;
    QTest::newRow("multiply, cents half to even up") << price << int(EditOperation::Multiply) << 0.5 << 0.0 << false
                                                     << 0.27 << 0.14;
    QTest::newRow("markup") << price << int(EditOperation::Multiply) << 1.15 << 0.0 << false << 12.34 << 14.19;
    QTest::newRow("step of 0.5") << price << int(EditOperation::Multiply) << 1.0 << 0.5 << false << 12.26 << 12.5;
    QTest::newRow("step 1, half to even") << price << int(EditOperation::Set) << 12.5 << 1.0 << false << 0.0 << 12.0;
    // endInNine moves a price up to the next value whose tenths digit is 9. So 12.34 becomes 12.9
    // and 12.9 stays. 12.95 is already past 12.9, so it becomes 13.9, and 13.0 becomes 13.9 even
    // though Add 0 changed nothing.
    QTest::newRow("ends in .9 goes up") << price << int(EditOperation::Multiply) << 1.0 << 0.0 << true << 12.34
                                        << 12.9;
    QTest::newRow("already .9") << price << int(EditOperation::Multiply) << 1.0 << 0.0 << true << 12.9 << 12.9;
    QTest::newRow("past .9 to next") << price << int(EditOperation::Multiply) << 1.0 << 0.0 << true << 12.95 << 13.9;
    QTest::newRow("whole number to .9") << price << int(EditOperation::Add) << 0.0 << 0.0 << true << 13.0 << 13.9;
    // Quantities are whole numbers: 5 × 1.5 = 7.5 rounds half to even to 8. endInNine is not
    // applied to quantities, so 5 + 3 stays 8.
    QTest::newRow("quantity half to even") << quantity << int(EditOperation::Multiply) << 1.5 << 0.0 << false << 5.0
                                           << 8.0;
    QTest::newRow("quantity ignores .9") << quantity << int(EditOperation::Add) << 3.0 << 0.0 << true << 5.0 << 8.0;
}

void TestEditRules::numbers()
{
    QFETCH(int, field);
    QFETCH(int, kind);
    QFETCH(double, operand);
    QFETCH(double, step);
    QFETCH(bool, nine);
    QFETCH(double, current);
    QFETCH(double, expected);
    // Field and kind travel through the table as int and are cast back here, so these rows need no
    // extra metatype registration.
    EditOperation op = number(EditField(field), EditOperation::Kind(kind), operand);
    op.step = step;
    op.endInNine = nine;
    QCOMPARE(ApplyNumberOperation(op, current), expected);
}

// Without limited, NumberInRange accepts any value, even a negative one. Once limited is set, low
// and high are both inclusive: 10 and 20 pass, while 9.99 and 20.01 fail.
void TestEditRules::priceRange()
{
    EditOperation op = number(EditField::Price, EditOperation::Add, 1);
    QVERIFY(NumberInRange(op, -5));
    op.limited = true;
    op.low = 10;
    op.high = 20;
    QVERIFY(NumberInRange(op, 10));
    QVERIFY(NumberInRange(op, 20));
    QVERIFY(!NumberInRange(op, 9.99));
    QVERIFY(!NumberInRange(op, 20.01));
}

// Plain matching is case-sensitive and IgnoreCase is not. IgnoreWidth treats full-width and
// half-width forms as equal but still compares case, so A1店 matches the full-width tail of ＡＡ１店
// and A1店, but not a1店. Regex replacement text may refer to a capture group as \1.
void TestEditRules::titles_data()
{
    QTest::addColumn<EditOperation>("op");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("plain is exact") << replace(EditField::Title, MatchMode::Plain, u("Shop"), u("店"))
                                    << u("Shop shop SHOP") << u("店 shop SHOP");
    QTest::newRow("ignoring case") << replace(EditField::Title, MatchMode::IgnoreCase, u("shop"), u("店"))
                                   << u("Shop shop SHOP") << u("店 店 店");
    QTest::newRow("ignoring width") << replace(EditField::Title, MatchMode::IgnoreWidth, u("A1店"), u("B"))
                                    << u("ＡＡ１店 A1店 a1店") << u("ＡB B a1店");
    QTest::newRow("regex with a group") << replace(EditField::Title, MatchMode::Regex, u("(\\d+)cm"), u("\\1厘米"))
                                        << u("长20cm宽5cm") << u("长20厘米宽5厘米");
    // A pattern that matches everything leaves an empty title, and Replace does not refuse the
    // result.
    QTest::newRow("regex may empty the title") << replace(EditField::Title, MatchMode::Regex, u(".*"), QString())
                                               << u("全部") << QString();
    EditOperation prefix;
    prefix.field = EditField::Title;
    prefix.kind = EditOperation::Prefix;
    prefix.text = u("【新】");
    QTest::newRow("prefix") << prefix << u("裙") << u("【新】裙");
    EditOperation cut;
    cut.field = EditField::Title;
    // CutToBytes counts ASCII as one byte and Chinese as two. With maxBytes 5, 中文abc keeps 中(2) +
    // 文(2) + a(1) = 5 bytes. ab中文 keeps a + b + 中 = 4, because adding 文 would make 6.
    cut.kind = EditOperation::CutToBytes;
    cut.maxBytes = 5;
    QTest::newRow("cut counts Chinese as two bytes") << cut << u("中文abc") << u("中文a");
    QTest::newRow("cut never splits a character") << cut << u("ab中文") << u("ab中");
    QTest::newRow("cut leaves a short title") << cut << u("短") << u("短");
    cut.maxBytes = 6;
    // A character beyond the BMP, such as U+20000, counts as four bytes and is kept or dropped
    // whole. With 6 bytes, ab𠀀 fits exactly and c is cut. With 5 bytes, the character would bring
    // the total to 6, so only ab remains and its surrogate pair is never split.
    QTest::newRow("a character outside GBK counts four") << cut << u("ab𠀀c") << u("ab𠀀");
    cut.maxBytes = 5;
    QTest::newRow("and is not split") << cut << u("ab𠀀c") << u("ab");
}

void TestEditRules::titles()
{
    QFETCH(EditOperation, op);
    QFETCH(QString, before);
    QFETCH(QString, after);
    bool cut = false;
    // The optional third argument reports whether the cut removed anything. It must be true
    // exactly when the text changed, and it is checked only for CutToBytes rules.
    QCOMPARE(ApplyTextOperation(op, before, &cut), after);
    if (op.kind == EditOperation::CutToBytes)
        QCOMPARE(cut, before != after);
}

// By default, DeleteBetween removes only the first start…end span, including both markers.
// everyOccurrence repeats this for each span. Clearing markersIncluded keeps the markers and
// deletes only what lies between them. A start marker with no end after it deletes nothing.
void TestEditRules::descriptions_data()
{
    QTest::addColumn<EditOperation>("op");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    EditOperation between;
    between.field = EditField::Description;
    between.kind = EditOperation::DeleteBetween;
    between.start = u("<!--a-->");
    between.end = u("<!--b-->");
    const QString html = u("x<!--a-->1<!--b-->y<!--a-->2<!--b-->z");
    QTest::newRow("between, first, with markers") << between << html << u("xy<!--a-->2<!--b-->z");
    between.everyOccurrence = true;
    QTest::newRow("between, every, with markers") << between << html << u("xyz");
    between.markersIncluded = false;
    QTest::newRow("between, every, markers kept") << between << html << u("x<!--a--><!--b-->y<!--a--><!--b-->z");
    QTest::newRow("between, no end marker") << between << u("x<!--a-->1") << u("x<!--a-->1");

    EditOperation links;
    links.field = EditField::Description;
    links.kind = EditOperation::RemoveLinks;
    // Link tags match ignoring case (an upper-case opening tag closes with a lower-case one), and
    // the link's text is kept in place.
    QTest::newRow("links keep their text")
        << links << u("<p><A HREF=\"http://old.example/\">进店</a> 看看</p>") << u("<p>进店 看看</p>");

    EditOperation images;
    images.field = EditField::Description;
    images.kind = EditOperation::RemoveImages;
    // The image pattern uses * as a wildcard against the src value, so only images whose source
    // fits are removed. An empty pattern removes every img tag, whether its src is quoted,
    // unquoted or absent.
    images.text = u("old.example/*");
    QTest::newRow("images matching the pattern")
        << images << u("<img src=\"http://old.example/a.jpg\"><IMG SRC='http://new.example/b.jpg'/>")
        << u("<IMG SRC='http://new.example/b.jpg'/>");
    images.text.clear();
    QTest::newRow("every image without a pattern") << images << u("a<img src=x.jpg>b<img>c") << u("abc");

    EditOperation active;
    active.field = EditField::Description;
    active.kind = EditOperation::RemoveActiveContent;
    // Script, style and iframe elements go with their contents, whatever their case, attributes or
    // line breaks inside.
    QTest::newRow("scripts, styles and frames")
        << active
        << u("<p>a</p><SCRIPT type=x>alert(1)\n</script><style>p{}</style><iframe src=y></iframe><p>b</p>")
        << u("<p>a</p><p>b</p>");

    // Each pair runs over the output of the previous pair. The first turns 旧店 into 新店, giving 新店
    // 新店, and the second then turns both into 本店.
    EditOperation pairs = replace(EditField::Description, MatchMode::Plain, u("旧店"), u("新店"));
    pairs.pairs.append({u("新店"), u("本店")});
    QTest::newRow("pairs run in order") << pairs << u("旧店 新店") << u("本店 本店");
}

void TestEditRules::descriptions()
{
    QFETCH(EditOperation, op);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(ApplyTextOperation(op, before), after);
}

// ValidateOperation rejects a regex that does not compile and puts the rule's label into the
// message. A well-formed pattern passes, even when the same error string is passed in again.
void TestEditRules::invalidPatternNamesTheRule()
{
    const EditOperation op = replace(EditField::Description, MatchMode::Regex, u("(unclosed"), u("x"));
    QString error;
    QVERIFY(!ValidateOperation(op, error));
    QVERIFY2(error.contains(op.label()), qPrintable(error));
    QVERIFY(ValidateOperation(replace(EditField::Title, MatchMode::Regex, u("(closed)"), u("x")), error));
}

// Renaming touches only the first colon-separated field of each entry. old1 and old2 become new1
// and new2, while the later field holding old is left alone.
void TestEditRules::pictureListNames()
{
    const EditOperation op = replace(EditField::Pictures, MatchMode::Plain, u("old"), u("new"));
    QCOMPARE(RenameInPictureList(u("old1:1:0:|;old2:2:1:old:|;"), op), u("new1:1:0:|;new2:2:1:old:|;"));
}

// A list has one pair per line, with old and new text separated by a single TAB. CRLF endings and
// blank lines are accepted and the new text may be empty, so the first row yields two pairs. A
// line with no TAB, two TABs or an empty old text fails, and the message names that line, counting
// from 1.
void TestEditRules::replacementLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QString>("error");
    QTest::newRow("pairs and blank lines") << u("a\tb\r\n\r\nc\t\r\n") << 2 << QString();
    QTest::newRow("no TAB") << u("a\tb\r\nnothing\r\n") << 0 << u("第 2 行");
    QTest::newRow("two TABs") << u("a\tb\tc\n") << 0 << u("第 1 行");
    QTest::newRow("empty old text") << u("x\ty\n\tb\n") << 0 << u("第 2 行");
}

void TestEditRules::replacementLists()
{
    QFETCH(QString, text);
    QFETCH(int, pairs);
    QFETCH(QString, error);
    ReplacePairs parsed;
    QString message;
    // parse returns true only on success, so the expected-error column doubles as the success
    // flag. The pair count is checked only when parsing succeeds.
    QCOMPARE(ReplacementList::parse(text, u("list.txt"), parsed, message), error.isEmpty());
    if (error.isEmpty())
        QCOMPARE(parsed.size(), pairs);
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestEditRules)
#include "tst_edit_rules.moc"
