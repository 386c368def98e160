// The word rules and the dictionaries: which words are checked against which
// dictionary, what passes, and dictionaries in an 8-bit encoding.
#include "prerequisites.h"
#include "qtestmain.h"
#include "spelling/spellchecker.h"
#include "spelltesting.h"
#include "spelling/spellword.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using spelling::Language;

// Makes the enum a meta-type, the form in which addColumn<Language> and QFETCH carry row values
// from the _data slots to the tests.
Q_DECLARE_METATYPE(spelling::Language)

class CheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void words_data();
    void words();
    void wordsOfText_data();
    void wordsOfText();
    void suggestions_data();
    void suggestions();
    void skippedAndAddedWords();
    void eightBitDictionary();
    void brokenDictionaries_data();
    void brokenDictionaries();

private:
    // Loaded once in initTestCase() and shared by words() and suggestions(). Both set the language
    // before asking anything, so a row that fails before switching back to Russian does not upset
    // the next one.
    spelling::SpellChecker m_checker{Language::Russian};
};

void CheckerTest::initTestCase()
{
    // Russian rows need the Ukrainian dictionary too: a word with letters found only in Ukrainian
    // is looked up there whatever the language set.
    QREQUIRE_PREREQUISITE(openSystemDictionaries(m_checker), SystemDictionaries);
}

void CheckerTest::words_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("word");
    // Given as substrings in the order misspelt() returns them; an empty list also means that
    // isMisspelt() must be false.
    QTest::addColumn<QStringList>("wrong"); // the parts underlined

    const auto ru = Language::Russian;
    const auto uk = Language::Ukrainian;
    QTest::newRow("ru right") << ru << "молоко" << QStringList();
    QTest::newRow("ru right, capital") << ru << "Молоко" << QStringList();
    QTest::newRow("ru misspelt") << ru << "малако" << QStringList{"малако"};
    QTest::newRow("ru stress mark") << ru << "молоко\u0301" << QStringList();
    QTest::newRow("ru stress mark inside") << ru << "моло\u0301ко" << QStringList();
    // The mark is ignored for the lookup but belongs to the reported span: all 7 characters are
    // expected, not the 6 letters.
    QTest::newRow("ru misspelt with stress") << ru << "мала\u0301ко" << QStringList{"мала\u0301ко"};
    QTest::newRow("ru ё") << ru << "ещё" << QStringList();
    QTest::newRow("ru е for ё") << ru << "еще" << QStringList();
    // The same letters are reported in lower case above, so this row passes because of the
    // capitals and not because of a dictionary entry.
    QTest::newRow("ru all capitals") << ru << "МАЛАКО" << QStringList();
    QTest::newRow("ru one capital letter") << ru << "Я" << QStringList();
    // A digit, a Latin letter or an underscore exempts the whole word. These rows build on the
    // misspelt "малако" so that a plain lookup could not let them pass.
    QTest::newRow("ru digits") << ru << "малако5" << QStringList();
    QTest::newRow("ru Latin letter") << ru << "мaлако" << QStringList(); // a Latin a
    QTest::newRow("ru Latin word") << ru << "hellp" << QStringList();
    QTest::newRow("ru underscore") << ru << "мал_ако" << QStringList();
    QTest::newRow("ru hyphenated") << ru << "кто-то" << QStringList();
    QTest::newRow("ru hyphenated, listed whole") << ru << "по-русски" << QStringList();
    // Only the bad part is reported: the span starts at 7, after "молоко" and the hyphen, and is 6
    // long.
    QTest::newRow("ru hyphenated, one part wrong")
        << ru << "молоко-малако" << QStringList{"малако"};
    // Every letter here exists in both alphabets, so the language set decides: wrong under
    // Russian, right in the first Ukrainian row.
    QTest::newRow("ru common letters, Ukrainian word") << ru << "мова" << QStringList{"мова"};
    QTest::newRow("ru Ukrainian letters go to Ukrainian") << ru << "їжак" << QStringList();
    QTest::newRow("ru Ukrainian letters, misspelt") << ru << "їжакк" << QStringList{"їжакк"};
    // ы is only Russian and і only Ukrainian, so neither alphabet covers the word and it is
    // reported whole. The escape keeps і from being mistaken for a Latin i.
    QTest::newRow("ru both alphabets") << ru << "ыжак\u0456" << QStringList{"ыжак\u0456"};
    // ў is in neither alphabet, so the word is left alone rather than reported.
    QTest::newRow("ru other Cyrillic") << ru << "ўсё" << QStringList();

    QTest::newRow("uk right") << uk << "мова" << QStringList();
    QTest::newRow("uk misspelt") << uk << "мовва" << QStringList{"мовва"};
    QTest::newRow("uk stress mark") << uk << "мо\u0301ва" << QStringList();
    // The three apostrophes, ASCII, U+2019 and U+02BC, must all lead to the same dictionary entry.
    QTest::newRow("uk apostrophe") << uk << "м'ясо" << QStringList();
    QTest::newRow("uk typographic apostrophe") << uk << "м\u2019ясо" << QStringList();
    QTest::newRow("uk modifier apostrophe") << uk << "м\u02BCясо" << QStringList();
    QTest::newRow("uk ґ") << uk << "ґанок" << QStringList();
    QTest::newRow("uk proper name") << uk << "Київ" << QStringList();
    QTest::newRow("uk all capitals") << uk << "КИЇВВ" << QStringList();
    QTest::newRow("uk digits") << uk << "2мовва" << QStringList();
    QTest::newRow("uk Latin i") << uk << "мiсто" << QStringList(); // a Latin i
    QTest::newRow("uk hyphenated") << uk << "будь-який" << QStringList();
    // ъ is not a Ukrainian letter, so the routing also works in this direction.
    QTest::newRow("uk Russian letters go to Russian") << uk << "съесть" << QStringList();
    QTest::newRow("uk Russian letters, misspelt") << uk << "съессть" << QStringList{"съессть"};
    QTest::newRow("uk common letters, Russian word") << uk << "сказал" << QStringList{"сказал"};
}

void CheckerTest::words()
{
    QFETCH(Language, language);
    QFETCH(QString, word);
    QFETCH(QStringList, wrong);
    m_checker.setLanguage(language);
    QStringList found;
    for (const spelling::Span &part : m_checker.misspelt(word))
        found << word.mid(part.start, part.length);
    QCOMPARE(found, wrong);
    // The yes-or-no answer must agree with the list of spans for every row.
    QCOMPARE(m_checker.isMisspelt(word), !wrong.isEmpty());
    m_checker.setLanguage(Language::Russian);
}

void CheckerTest::wordsOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("punctuation") << "Кто-то сказал: «молоко», и ушёл."
                                 << QStringList{"Кто-то", "сказал", "молоко", "и", "ушёл"};
    // A hyphen joins only when it touches letters on both sides; with spaces around it, it
    // separates like the dash.
    QTest::newRow("dash between words") << "дом - мир — лад" << QStringList{"дом", "мир", "лад"};
    // The same character serves as quote and as letter: kept between letters, cut off at either
    // end of a word.
    QTest::newRow("apostrophes inside and around")
        << "'м’ясо' п'ять'" << QStringList{"м’ясо", "п'ять"};
    // Both invisible characters stay in the span, even a stress mark at the very end, so the
    // positions still fit the original text.
    QTest::newRow("stress marks and soft hyphens")
        << "мо\u0301ло\u00ADко и\u0301" << QStringList{"мо\u0301ло\u00ADко", "и\u0301"};
    // Splitting does not filter: "12" comes out as a word, and letting digits pass is left to the
    // check.
    QTest::newRow("digits join a word") << "5кг 12 да" << QStringList{"5кг", "12", "да"};
    QTest::newRow("trailing hyphen") << "кто- то-" << QStringList{"кто", "то"};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("no words") << " ,.;— " << QStringList();
}

void CheckerTest::wordsOfText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    // A span of length 0 means no word is left. Each search resumes at the end of the last word:
    // in "дом - мир" the second starts at 3 and finds "мир" at 6.
    for (spelling::Span word = spelling::nextWord(text, 0); word.length > 0;
         word = spelling::nextWord(text, word.end())) {
        found << text.mid(word.start, word.length);
        // Every position inside a word leads back to its start.
        QCOMPARE(spelling::wordStartBefore(text, word.end()), word.start);
    }
    QCOMPARE(found, words);
}

void CheckerTest::suggestions_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ru") << Language::Russian << "малоко"
                        << "молоко";
    // The capital of the typed word must carry over to the suggestion.
    QTest::newRow("ru capital") << Language::Russian << "Малоко"
                                << "Молоко";
    QTest::newRow("ru stress mark") << Language::Russian << "мало\u0301ко"
                                    << "молоко";
    QTest::newRow("uk") << Language::Ukrainian << "мовва"
                        << "мова";
    // Suggestions follow the letters to the other dictionary, just as checking does.
    QTest::newRow("uk letters in a Russian run") << Language::Russian << "їжакк"
                                                 << "їжак";
}

void CheckerTest::suggestions()
{
    QFETCH(Language, language);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    m_checker.setLanguage(language);
    const QStringList suggestions = m_checker.suggestions(word, 5);
    // Switched back before the checks, since a failing QVERIFY returns from the function at once.
    m_checker.setLanguage(Language::Russian);
    QVERIFY(!suggestions.isEmpty());
    QVERIFY(suggestions.size() <= 5);
    // Looks for the word anywhere in the list, as the order and the other entries depend on the
    // installed dictionary.
    QVERIFY2(suggestions.contains(expected), qPrintable(suggestions.join(u',')));
}

void CheckerTest::skippedAndAddedWords()
{
    // A checker of its own, because accepted and ignored words change its state and would
    // otherwise show in the tests that share m_checker.
    spelling::SpellChecker checker(Language::Russian);
    // The checker has to remember the word and honour it once the dictionaries are set.
    checker.accept(QStringLiteral("тарнавел")); // before any dictionary
    QVERIFY(openSystemDictionaries(checker));
    QVERIFY(!checker.isMisspelt(QStringLiteral("тарнавел")));
    // A word accepted in lower case also covers its capitalised form.
    QVERIFY(!checker.isMisspelt(QStringLiteral("Тарнавел")));

    QVERIFY(checker.isMisspelt(QStringLiteral("малако")));
    // Ignored with a stress mark, yet the plain spelling must pass afterwards, while the similar
    // "маллако" stays wrong.
    checker.ignore(QStringLiteral("мала\u0301ко"));
    QVERIFY(!checker.isMisspelt(QStringLiteral("малако")));
    QVERIFY(checker.isMisspelt(QStringLiteral("маллако")));
    // Added Ukrainian words reach the Ukrainian dictionary.
    QVERIFY(checker.isMisspelt(QStringLiteral("їжакко")));
    // The language is still Russian here; the ї alone decides where the word goes.
    checker.accept(QStringLiteral("їжакко"));
    QVERIFY(!checker.isMisspelt(QStringLiteral("їжакко")));
}

// A dictionary in KOI8-R: words go to it and come back from it converted.
void CheckerTest::eightBitDictionary()
{
    QTemporaryDir dir;
    QStringEncoder koi8("KOI8-R");
    QVERIFY(koi8.isValid());
    // The file closes when the lambda ends, so its contents are on disk before the dictionary is
    // opened.
    const auto write = [&](const QString &name, const QString &text) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(koi8.encode(text));
    };
    // SET must name the encoding the bytes are written in. TRY lists the letters Hunspell tries in
    // suggestions; its о turns "малоко" into "молоко".
    write(QStringLiteral("ru_RU.aff"), QStringLiteral("SET KOI8-R\nTRY оаеилмкдр\n"));
    // The first line of a .dic file is the number of words, here 3.
    write(QStringLiteral("ru_RU.dic"), QStringLiteral("3\nмолоко\nдом\nёлка\n"));

    const QString aff = spelling::findDictionary(Language::Russian, {dir.path()});
    QCOMPARE(aff, dir.filePath(QStringLiteral("ru_RU.aff")));
    QString error;
    auto dictionary = spelling::Dictionary::open(aff, &error);
    QVERIFY2(dictionary, qPrintable(error));
    QCOMPARE(dictionary->encodingName(), QStringLiteral("KOI8-R"));
    QVERIFY(dictionary->spell(QStringLiteral("молоко")));
    QVERIFY(dictionary->spell(QStringLiteral("ёлка")));
    QVERIFY(!dictionary->spell(QStringLiteral("малако")));
    QVERIFY(dictionary->suggest(QStringLiteral("малоко")).contains(QStringLiteral("молоко")));
    // KOI8-R has no і: such a word is none of this dictionary's business.
    QVERIFY(dictionary->spell(QStringLiteral("міст")));
    dictionary->add(QStringLiteral("тарнавел"));
    QVERIFY(dictionary->spell(QStringLiteral("тарнавел")));
}

void CheckerTest::brokenDictionaries_data()
{
    QTest::addColumn<QByteArray>("aff");
    QTest::addColumn<bool>("withDic");
    // The .dic file is good in this row, so the encoding name alone must make opening fail.
    QTest::newRow("unknown encoding") << QByteArray("SET NO-SUCH-CODE\n") << true;
    QTest::newRow("no .dic file") << QByteArray("SET UTF-8\n") << false;
}

void CheckerTest::brokenDictionaries()
{
    QFETCH(QByteArray, aff);
    QFETCH(bool, withDic);
    QTemporaryDir dir;
    QFile affFile(dir.filePath(QStringLiteral("uk_UA.aff")));
    QVERIFY(affFile.open(QIODevice::WriteOnly));
    affFile.write(aff);
    // Written out before Dictionary::open() reads it by name; the .dic file closes at the end of
    // its block.
    affFile.close();
    if (withDic) {
        QFile dic(dir.filePath(QStringLiteral("uk_UA.dic")));
        QVERIFY(dic.open(QIODevice::WriteOnly));
        dic.write("1\nмова\n");
    }
    QString error;
    QVERIFY(!spelling::Dictionary::open(affFile.fileName(), &error));
    QVERIFY(!error.isEmpty());
    // The search needs both files but does not judge the encoding: the first row's pair is found
    // although it cannot be opened, while a lone .aff is not found.
    QCOMPARE(spelling::findDictionary(Language::Ukrainian, {dir.path()}).isEmpty(), !withDic);
}

TARNAVEL_TEST_GUILESS_MAIN(CheckerTest)
#include "tst_checker.moc"
