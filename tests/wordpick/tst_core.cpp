// The writing aids' core against the real statistics library: the thesaurus
// lookup (as written, lower case, stems), the cleaned synonyms, case keeping,
// the ranking on a pole with its ties and a moved stress, what cannot be
// analysed, a word without an entry, no thesaurus at all, and the words of a
// pole.
#include "inflection.h"
#include "polewords.h"
#include "qtestmain.h"
#include "synonymlist.h"
#include "thesaurus.h"
#include "wordcase.h"

#include "normfreqlink.h"

#include <QTemporaryDir>
#include <QtTest>

#include "fixturethesaurus.h"

using namespace wordpick;

namespace {

// Checks the core without opening a window: lookup first, then the helpers that clean, inflect and
// re-case a synonym, then ranking and the grouping of a text's words. initTestCase writes a small
// thesaurus to a temporary folder, and the lookup, ranking and no-entry tests share the object
// opened on it. Tests named as installed go through Thesaurus::shared instead and need the real
// packages. Many expected values are computed again with profile() rather than written out, so
// those checks compare the lists with the statistics library itself.
const QString Stem = QStringLiteral("th_ru_RU_v2");

// Keeps the order of candidates(), so an index found in the result is also a row of the list.
// After a re-ranking the rows may differ and it has to be called again.
QStringList texts(const SynonymList &list)
{
    QStringList out;
    for (const Candidate &c : list.candidates())
        out << c.text;
    return out;
}

// A stemmer that knows a few inflected forms.
QStringList fakeStems(const QString &word)
{
    // Both forms are matched in lower case without marks, so "Хаты" or a stressed form reaches its
    // stem here only if the lookup has lower-cased and stripped the word before asking.
    if (word == QStringLiteral("домами"))
        return {QStringLiteral("дом")};
    if (word == QStringLiteral("хаты"))
        return {QStringLiteral("хата")};
    // An empty list means no known stem, which is how "лодка" ends with nothing found.
    return {};
}

} // namespace

class CoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Checked before all else, so that a failure to link the statistics shows its own message
        // instead of a row of wrong values.
        QVERIFY2(m_norms.ok(), m_norms.error().c_str());
        QVERIFY(m_folder.isValid());
        // The entry for "дом" repeats "здание" in both meanings, lists the headword itself and
        // holds "всё" beside "все", a phrase, a hyphenated word and a bracketed qualifier:
        // material for the duplicate, tie and tail checks of ranking(). The entries may be given
        // in any order, as the writer sorts the index by the UTF-8 bytes of the words.
        QVERIFY(writeThesaurus(
            m_folder.path(), Stem,
            {{QStringLiteral("дом"),
              {{QStringLiteral("(синоним)"), QStringLiteral("здание"), QStringLiteral("всё"),
                QStringLiteral("все"), QStringLiteral("в то же время"), QStringLiteral("кое-что"),
                QStringLiteral("дом")},
               {QStringLiteral("(сходный термин)"), QStringLiteral("здание"), QStringLiteral("(старое) жилище"),
                QStringLiteral("хата")}}},
             {QStringLiteral("Москва"), {{QString(), QStringLiteral("столица")}}},
             {QStringLiteral("хата"), {{QString(), QStringLiteral("изба"), QStringLiteral("дом")}}}}));
        // With the fake stemmer passed in, the stem rows do not depend on the spelling
        // dictionaries of the machine.
        m_thesaurus = Thesaurus::open(ThesaurusLanguage::Russian, {m_folder.path()}, fakeStems);
        QVERIFY(m_thesaurus);
    }

    void lookUp_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("how");
        QTest::addColumn<QStringList>("headwords");
        using F = ThesaurusEntry::Found;
        QTest::newRow("as written") << "дом" << int(F::AsWritten) << QStringList{"дом"};
        // The headword has a capital of its own, and there is no entry "москва": lower-casing
        // before the first try would lose it.
        QTest::newRow("capitals of its own") << "Москва" << int(F::AsWritten) << QStringList{"Москва"};
        QTest::newRow("capitalised") << "Дом" << int(F::LowerCase) << QStringList{"дом"};
        QTest::newRow("in capitals") << "ДОМ" << int(F::LowerCase) << QStringList{"дом"};
        QTest::newRow("inflected") << "домами" << int(F::Stem) << QStringList{"дом"};
        // Takes both steps: "хаты" in lower case is no entry either, then its stem "хата" is. The
        // result is reported as Stem, the last step taken.
        QTest::newRow("inflected, capitalised") << "Хаты" << int(F::Stem) << QStringList{"хата"};
        // A writer's stress mark or an optional break inside the word is no
        // part of how the thesaurus writes it.
        QTest::newRow("stress marked") << "до\u0301м" << int(F::AsWritten) << QStringList{"дом"};
        // The mark goes first, then the capital, then the ending: "Ха́ты", "Хаты", "хаты", "хата".
        QTest::newRow("stress marked, inflected")
            << "Ха\u0301ты" << int(F::Stem) << QStringList{"хата"};
        QTest::newRow("soft hyphen inside")
            << "ха\u00ADта" << int(F::AsWritten) << QStringList{"хата"};
        QTest::newRow("unknown") << "лодка" << int(F::Nothing) << QStringList{};
        QTest::newRow("blank") << "  " << int(F::Nothing) << QStringList{};
    }
    void lookUp()
    {
        QFETCH(QString, word);
        QFETCH(int, how);
        QFETCH(QStringList, headwords);
        const ThesaurusEntry entry = m_thesaurus->lookUp(word);
        QCOMPARE(int(entry.how), how);
        QCOMPARE(entry.headwords, headwords);
        // Headwords and meanings come together or not at all, so callers may test either one for a
        // miss.
        QCOMPARE(entry.meanings.isEmpty(), headwords.isEmpty());
    }

    // The installed thesauri with the spelling dictionaries' stems.
    void lookUpInstalled_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("headword");
        QTest::addColumn<QString>("synonym");
        const int ru = int(ThesaurusLanguage::Russian), uk = int(ThesaurusLanguage::Ukrainian);
        QTest::newRow("лес") << ru << "лес" << "лес" << "бор";
        QTest::newRow("Лес") << ru << "Лес" << "лес" << "роща";
        // No direct hit is expected here: the dictionary's stem leads from "нежной" to "нежный".
        QTest::newRow("нежной") << ru << "нежной" << "нежный" << "ласковый";
        QTest::newRow("ліс") << uk << "ліс" << "ліс" << "бір";
        // The thesaurus writes the apostrophe as ’; a text may have ' or ʼ.
        QTest::newRow("сім’я") << uk << "сім’я"
                               << "сім’я"
                               << "родина";
        QTest::newRow("сім'я") << uk << "сім'я"
                               << "сім’я"
                               << "родина";
        QTest::newRow("сімʼя") << uk << "сімʼя"
                               << "сім’я"
                               << "родина";
    }
    void lookUpInstalled()
    {
        QFETCH(int, language);
        QFETCH(QString, word);
        QFETCH(QString, headword);
        QFETCH(QString, synonym);
        Thesaurus *thesaurus = Thesaurus::shared(ThesaurusLanguage(language));
        QVERIFY2(thesaurus, "mythes-ru and mythes-uk are installed (scripts/deps.sh)");
        const ThesaurusEntry entry = thesaurus->lookUp(word);
        // A form may have several dictionary forms, so further headwords beside the expected one
        // are allowed.
        QVERIFY(entry.headwords.contains(headword));
        // Synonyms of all meanings are pooled, because the row does not say under which meaning
        // its synonym stands.
        QStringList all;
        for (const Meaning &m : entry.meanings)
            all << m.synonyms;
        QVERIFY2(all.contains(synonym), qPrintable(all.join(u',')));
    }

    void noThesaurus()
    {
        QTemporaryDir empty;
        QVERIFY(!Thesaurus::open(ThesaurusLanguage::Russian, {empty.path()}, nullptr));
        // This folder holds the Russian files, so the language must decide which file name is
        // looked for; a folder with some thesaurus in it is not enough.
        QVERIFY(!Thesaurus::open(ThesaurusLanguage::Ukrainian, {m_folder.path()}, nullptr));
        QCOMPARE(thesaurusPackage(ThesaurusLanguage::Russian), QStringLiteral("mythes-ru"));
        QCOMPARE(thesaurusPackage(ThesaurusLanguage::Ukrainian), QStringLiteral("mythes-uk"));
    }

    void cleanSynonyms_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << "бор" << "бор";
        QTest::newRow("qualifier") << "(хвойний) бір" << "бір";
        QTest::newRow("several") << "(незайманий, дрімучий, одвічний) праліс" << "праліс";
        // Taking "(в)" out of the middle must leave one blank, not the two that stood around it.
        QTest::newRow("inside a phrase") << "брать (в) наем" << "брать наем";
        // Nothing remains of an entry that is all qualifier, and the result is empty.
        QTest::newRow("only a qualifier") << "(див.)" << "";
    }
    void cleanSynonyms()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(cleanSynonym(raw), clean);
    }

    void caseKept_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("lower") << "лес" << "бор" << "бор";
        QTest::newRow("capitalised") << "Лес" << "бор" << "Бор";
        QTest::newRow("capitals") << "ЛЕС" << "бор" << "БОР";
        QTest::newRow("capitals, phrase") << "ВРЕМЯ" << "тем не менее" << "ТЕМ НЕ МЕНЕЕ";
        QTest::newRow("capitalised, phrase") << "Время" << "в то же время" << "В то же время";
        // A single capital fits both patterns, capitalised and all capitals; it counts as
        // capitalised, giving "Мы" and not "МЫ".
        QTest::newRow("one capital letter") << "Я" << "мы" << "Мы";
        // A lower-case original changes nothing in the replacement, so capitals that belong to the
        // synonym survive.
        QTest::newRow("a name kept") << "страна" << "США" << "США";
        // "леС" is neither capitalised nor all capitals, so no pattern is carried over.
        QTest::newRow("mixed case left") << "леС" << "бор" << "бор";
        QTest::newRow("stress mark") << "Ле́с" << "бор" << "Бор";
    }
    void caseKept()
    {
        QFETCH(QString, original);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(keepCase(original, replacement), result);
    }

    // The replaced word's ending on its synonym, only where the dictionary
    // takes the result for a form of that synonym: the fake dictionary knows
    // the forms each row lists with their dictionary forms.
    void inflected_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QString>("synonym");
        QTest::addColumn<QStringList>("known"); // form, its dictionary form, ...
        QTest::addColumn<QString>("result");
        // "нежной" and "нежный" share "нежн", so "ый" gives way to "ой": "ласковый" becomes
        // "ласковой", and the dictionary traces that back to "ласковый".
        QTest::newRow("the same ending") << "нежной" << QStringList{"нежный"} << "ласковый"
                                         << QStringList{"ласковой", "ласковый"} << "ласковой";
        QTest::newRow("an ending added") << "домах" << QStringList{"дом"} << "терем"
                                         << QStringList{"теремах", "терем"} << "теремах";
        // "мягкий" has no "ый" to exchange; replacing its last two letters by "ой" gives "мягкой",
        // which the dictionary confirms.
        QTest::newRow("last letters replaced") << "нежной" << QStringList{"нежный"} << "мягкий"
                                               << QStringList{"мягкой", "мягкий"} << "мягкой";
        // Replacing the last letter would give "рощу", a real form but of another case than
        // "лесу". One letter is too little evidence for that, so the dictionary's yes is not
        // enough here.
        QTest::newRow("a one-letter ending on another ending: as listed")
            << "лесу" << QStringList{"лес"} << "роща" << QStringList{"рощу", "роща"} << "роща";
        // Here "у" is added to "бор" just as it is added to "лес", so even a one-letter ending is
        // taken.
        QTest::newRow("a one-letter ending made the same way")
            << "лесу" << QStringList{"лес"} << "бор" << QStringList{"бору", "бор"} << "бору";
        // "пар" with "ом" gives "паром", but the dictionary form listed for it is "паром", the
        // ferry, and not "пар". A known word is not enough; it has to lead back to the synonym.
        QTest::newRow("a word of another meaning: as listed")
            << "полом" << QStringList{"пол"} << "пар" << QStringList{"паром", "паром"} << "пар";
        QTest::newRow("no such form: as listed")
            << "домах" << QStringList{"дом"} << "изба" << QStringList{} << "изба";
        // The word equals its dictionary form, so there is no ending to pass on, and the known
        // "боры" must not be picked up.
        QTest::newRow("the word in its dictionary form")
            << "лес" << QStringList{"лес"} << "бор" << QStringList{"боры", "бор"} << "бор";
        // The fake dictionary would accept "жилой домах", so the row shows that a phrase is left
        // alone whatever the dictionary says.
        QTest::newRow("a phrase as listed") << "домах" << QStringList{"дом"} << "жилой дом"
                                            << QStringList{"жилой домах", "жилой дом"} << "жилой дом";
        // Capital and mark are ignored when the ending is worked out, and the result is in lower
        // case: the case is put back separately, by keepCase.
        QTest::newRow("capitalised, stress mark") << "Не́жной" << QStringList{"нежный"} << "ласковый"
                                                  << QStringList{"ласковой", "ласковый"} << "ласковой";
        QTest::newRow("soft hyphen inside") << "неж\u00ADной" << QStringList{"нежный"} << "ласковый"
                                            << QStringList{"ласковой", "ласковый"} << "ласковой";
        // The dictionary is asked about "оонах" in lower case, yet the result keeps the synonym's
        // capitals and adds the ending as it is.
        QTest::newRow("a synonym with capitals") << "странах" << QStringList{"страна"} << "ООН"
                                                 << QStringList{"оонах", "оон"} << "ООНах";
        // Without a dictionary form there is nothing to compare "нежной" with, so no ending can be
        // found.
        QTest::newRow("no forms") << "нежной" << QStringList{} << "ласковый"
                                  << QStringList{"ласковой", "ласковый"} << "ласковый";
    }
    void inflected()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, forms);
        QFETCH(QString, synonym);
        QFETCH(QStringList, known);
        QFETCH(QString, result);
        // Reads the flat list in pairs, form then dictionary form. A form may occur in several
        // pairs and then returns several stems; one that is not listed returns none.
        const auto stemsOf = [&](const QString &w) {
            QStringList stems;
            for (int i = 0; i + 1 < known.size(); i += 2)
                if (known[i] == w)
                    stems << known[i + 1];
            return stems;
        };
        QCOMPARE(inflectLike(word, forms, synonym, stemsOf), result);
    }

    // The same with the installed spelling dictionaries.
    void inflectedInstalled_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("synonym");
        QTest::addColumn<QString>("result");
        const int ru = int(ThesaurusLanguage::Russian), uk = int(ThesaurusLanguage::Ukrainian);
        QTest::newRow("нежной: ласковой") << ru << "нежной" << "ласковый" << "ласковой";
        QTest::newRow("светлыми: лучистыми") << ru << "светлыми" << "лучистый" << "лучистыми";
        QTest::newRow("нежной: мягкой") << ru << "нежной" << "мягкий" << "мягкой";
        QTest::newRow("домах: хижинах") << ru << "домах" << "хижина" << "хижинах";
        // Adding "ах" gives "дворецах", which is no form: the real one drops a vowel, "дворцах",
        // and such changes inside the stem are not attempted.
        QTest::newRow("домах: дворец as listed") << ru << "домах" << "дворец" << "дворец";
        QTest::newRow("лесу: рощу never") << ru << "лесу" << "роща" << "роща";
        QTest::newRow("лісом: пралісом") << uk << "лісом" << "праліс" << "пралісом";
        // The real form changes its vowel, "бором", so "бір" with "ом" is not confirmed.
        QTest::newRow("лісом: бір as listed") << uk << "лісом" << "бір" << "бір";
    }
    void inflectedInstalled()
    {
        QFETCH(int, language);
        QFETCH(QString, word);
        QFETCH(QString, synonym);
        QFETCH(QString, result);
        Thesaurus *thesaurus = Thesaurus::shared(ThesaurusLanguage(language));
        QVERIFY2(thesaurus, "mythes-ru and mythes-uk are installed (scripts/deps.sh)");
        const ThesaurusEntry entry = thesaurus->lookUp(word);
        // The headwords found by the lookup serve as the word's dictionary forms, so this covers
        // lookup and inflection together.
        QCOMPARE(inflectLike(ThesaurusLanguage(language), word, entry.headwords, synonym), result);
    }

    // The order on a pole: by the value as shown, the word itself first in a
    // tie, then the thesaurus order; each synonym once, the word itself not
    // repeated; phrases and what cannot be analysed last, in thesaurus order.
    void ranking_data()
    {
        QTest::addColumn<QString>("pole");
        for (const char *pole : {"Нежный", "Грубый", "Сильный", "Светлый"})
            QTest::newRow(pole) << QString::fromUtf8(pole);
    }
    void ranking()
    {
        QFETCH(QString, pole);
        const int p = poleByName(pole);
        QVERIFY(p >= 0);
        // The word is "все" although the entry is that of "дом": the entry then repeats the word
        // itself and also offers "всё", which ties with it.
        SynonymList list(QStringLiteral("все"), m_thesaurus->lookUp(QStringLiteral("дом")));
        list.rank(p);
        const QList<Candidate> &c = list.candidates();
        QCOMPARE(c.size(), 7); // все; здание, всё, в то же время, кое-что, дом, хата, жилище less "все"
        QStringList tail;
        for (int i = 0; i < c.size(); ++i) {
            // From the first candidate without an analysis on, all the rest must lack one too; the
            // check on the empty tail below fails if an analysed one follows.
            if (!c[i].analysed()) {
                tail << c[i].text;
                continue;
            }
            QVERIFY2(tail.isEmpty(), "analysed candidates come first");
            QCOMPARE(c[i].values.onPole(p), profile(c[i].word, c[i].stress).onPole(p));
            if (i > 0 && c[i - 1].analysed()) {
                const int before = c[i - 1].values.onPole(p), now = c[i].values.onPole(p);
                QVERIFY(before >= now);
                // With equal values, the thesaurus order decides, and it must strictly rise.
                if (before == now)
                    QVERIFY(c[i - 1].order < c[i].order);
            }
        }
        QCOMPARE(tail, (QStringList{"в то же время", "кое-что"}));
        // "всё" sounds as "все" does (one vowel, the stress on it): a tie, and
        // the word itself comes first.
        const int self = int(texts(list).indexOf(QStringLiteral("все")));
        QCOMPARE(texts(list).at(self + 1), QStringLiteral("всё"));
        QVERIFY(c[self].self);
        QCOMPARE(c[self].values.onPole(p), c[self + 1].values.onPole(p));
    }

    void movedStress()
    {
        const int pole = poleByName(QStringLiteral("Нежный"));
        // Built by hand, so the row does not hang on what a thesaurus lists for the word.
        ThesaurusEntry entry;
        entry.meanings = {{QString(), {QStringLiteral("замок"), QStringLiteral("крепость"), QStringLiteral("дворец")}}};
        SynonymList list(QStringLiteral("цитадель"), entry);
        list.rank(pole);
        const int row = int(texts(list).indexOf(QStringLiteral("замок")));
        // Stress positions count letters from 1: in "замок" а is 2, м is 3 and о is 4.
        QCOMPARE(list.candidates()[row].stress, 2); // the first vowel
        const int before = list.candidates()[row].values.onPole(pole);
        QVERIFY(!list.setStress(row, 3)); // м is no vowel
        // The same row is used again: a refused position must have left the list as it was.
        QVERIFY(list.setStress(row, 4));
        // Setting a stress ranks the list again, so the old row may now hold another word.
        const int moved = int(texts(list).indexOf(QStringLiteral("замок")));
        const Candidate &c = list.candidates()[moved];
        QCOMPARE(c.stress, 4);
        QCOMPARE(c.values.onPole(pole), profile(c.word, 4).onPole(pole));
        // Without this the test would also pass if the stress had no effect on the value.
        QVERIFY(c.values.onPole(pole) != before);
        for (int i = 1; i < list.candidates().size(); ++i)
            QVERIFY(list.candidates()[i - 1].values.onPole(pole) >= list.candidates()[i].values.onPole(pole));
    }

    void noEntry()
    {
        // Neither the fixture nor the fake stemmer knows the word, so the entry is empty; the word
        // must still be analysed from its own sounds.
        SynonymList list(QStringLiteral("Лодка"), m_thesaurus->lookUp(QStringLiteral("Лодка")));
        QVERIFY(!list.hasSynonyms());
        QVERIFY(list.self().analysed());
        QCOMPARE(list.self().values.strongest[0] >= 0, true);
    }

    // The words of a small text on «Нежный» and against it, with their
    // counts, as the marks and `polewords` group them.
    void poleWords()
    {
        const int pole = poleByName(QStringLiteral("Нежный"));
        textprobe::WordTally words;
        const QString text = QStringLiteral("Лилия, милая лилия, мила. Грохот, гром и рык! Гром. А я и ты.");
        // The tally takes UTF-16 units, which is what QString holds, so the text is passed as a
        // view without conversion; the string has to outlive the call.
        words.addUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
        ValueCache cache;
        const PoleWordGroups groups = groupWords(words, pole, cache);
        // A word that is missing comes back as an empty PoleWord, so the comparison fails with its
        // values instead of reading past a list.
        const auto find = [](const QList<PoleWord> &group, const QString &word) {
            for (const PoleWord &w : group)
                if (w.word == word)
                    return w;
            return PoleWord{};
        };
        for (const PoleWord &w : groups.forPole) {
            QCOMPARE(leaningOf(profile(QStringView(w.word)), pole), Leaning::For);
            QCOMPARE(w.cents, profile(QStringView(w.word)).onPole(pole));
        }
        for (const PoleWord &w : groups.against) {
            QCOMPARE(leaningOf(profile(QStringView(w.word)), pole), Leaning::Against);
            // For a word against the pole the value is its strength on the opposite pole, not a
            // low value on the pole asked for.
            QCOMPARE(w.cents, profile(QStringView(w.word)).onPole(oppositePole(pole)));
        }
        // Most frequent first, then the higher value: лилия twice; мила 3.86
        // before милая 3.81; against, гром twice before рык 4.04 once.
        QCOMPARE(groups.forPole.size(), 3);
        QCOMPARE(groups.forPole[0].word, QStringLiteral("лилия"));
        // "Лилия" and "лилия" count as one word, whatever the case.
        QCOMPARE(groups.forPole[0].occurrences, 2);
        QCOMPARE(groups.forPole[1].word, QStringLiteral("мила"));
        QCOMPARE(groups.forPole[2].word, QStringLiteral("милая"));
        QCOMPARE(groups.against.front().word, QStringLiteral("гром"));
        QCOMPARE(groups.against.front().occurrences, 2);
        // Values are whole hundredths: 4.04 is 404.
        QCOMPARE(find(groups.against, QStringLiteral("рык")).cents, 404);
        // The text ends in "А я и ты": the first three have one letter and must be in neither
        // group, while "ты" is long enough to be counted.
        for (const QList<PoleWord> *group : {&groups.forPole, &groups.against})
            for (const PoleWord &w : *group)
                QVERIFY2(w.word.size() >= 2, "one-letter words do not count");
    }

private:
    sonprobe::NormFreqLink m_norms;
    QTemporaryDir m_folder;
    // Declared after the folder and so destroyed before it, since members go in reverse order.
    std::unique_ptr<Thesaurus> m_thesaurus;
};

// The moc file is included after the class because Q_OBJECT stands in a .cpp file.
TARNAVEL_TEST_GUILESS_MAIN(CoreTest)
#include "tst_core.moc"
