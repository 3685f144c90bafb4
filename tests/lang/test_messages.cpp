// The wording of the program's errors: every code in both languages, how the
// places and notes around a mistake read, and that one mistake reads the same
// wherever it is found.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/unt_pliki.h"
#include "lang/column_texts.h"
#include "lang/unt_language.h"
#include "lang/unt_messages.h"
#include "model/unt_struktury.h"
#include "surface/cut_horizontal.h"
#include "text/skorva_error.h"

namespace {

// Codes whose text has no word of either language (a name, a separator).
const std::set<Err> neutral = {Err::ctx_file, Err::ctx_element, Err::about_box, Err::sep_line_break,
                               Err::sep_semicolon};

bool Has_Polish_Letter(const std::string& s) {
    for (const char* letter : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ł", "Ś", "Ż"})
        if (s.find(letter) != std::string::npos) return true;
    return false;
}

// English words that have no business in a Polish text (with their blanks,
// so that names like "dane_skorva" do not count).
const char* const english_words[] = {" the ", " is ",   " not ",  " of ",   " and ", " cannot ",
                                     " has ", " must ", " file ", " line ", "The "};

std::vector<std::string> Sample_Values(Err code) {
    std::vector<std::string> v;
    for (int k = 0; k < Err_Value_Count(code); ++k)
        v.push_back("<" + std::to_string(k) + ">");
    return v;
}

} // namespace

TEST(Messages, EveryCodeIsWordedInBothLanguagesWithItsValues) {
    for (int i = 0; i < err_count; ++i) {
        const Err code = Err(i);
        SCOPED_TRACE(Err_Name(code));
        const std::vector<std::string> values = Sample_Values(code);
        const std::string pl = Word_Error_Part({code, values}, lang_polish);
        const std::string en = Word_Error_Part({code, values}, lang_english);
        EXPECT_FALSE(pl.empty());
        EXPECT_FALSE(en.empty());
        if (!neutral.count(code)) {
            EXPECT_NE(pl, en);
        }
        for (int language : {lang_polish, lang_english}) {
            const std::string& text = language == lang_polish ? pl : en;
            // Every value shows, and no placeholder is left over or unfilled.
            for (std::size_t k = 0; k < values.size(); ++k) {
                // The system's own text of a failure is English: the Polish
                // wording gives its number only.
                if (code == Err::write_system_error && k == 1 && language == lang_polish) continue;
                EXPECT_NE(text.find(values[k]), std::string::npos) << text;
            }
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            EXPECT_EQ(text.find('?'), std::string::npos) << text;
        }
        for (const char* word : english_words)
            EXPECT_EQ(pl.find(word), std::string::npos) << "English '" << word << "' in: " << pl;
        EXPECT_FALSE(Has_Polish_Letter(en)) << en;

        // A place reads in front of the mistake, a note after it.
        const std::string name = Err_Name(code);
        if (name.rfind("ctx_", 0) == 0) {
            for (const std::string& text : {pl, en}) {
                const bool ends_with_separator =
                    (text.size() >= 2 && text.compare(text.size() - 2, 2, ": ") == 0) ||
                    text.back() == '\n';
                EXPECT_TRUE(ends_with_separator) << text;
            }
        }
        if (name.rfind("about_", 0) == 0) {
            for (const std::string& text : {pl, en}) {
                EXPECT_EQ(text.rfind(" (", 0), 0u) << text;
                EXPECT_EQ(text.back(), ')') << text;
            }
        }
    }
}

TEST(Messages, WindowTextsInBothLanguages) {
    for (int i = 0; i < txt_count; ++i) {
        SCOPED_TRACE(i);
        const std::string pl = Window_Text(Txt(i), lang_polish);
        const std::string en = Window_Text(Txt(i), lang_english);
        EXPECT_FALSE(pl.empty());
        EXPECT_NE(pl, en);
        EXPECT_FALSE(Has_Polish_Letter(en)) << en;
        for (const char* word : english_words)
            EXPECT_EQ(pl.find(word), std::string::npos) << pl;
    }
}

// The column page's table: in the order of its ids, both languages given,
// no Polish letter in the English texts.
TEST(Messages, ColumnTextsInOrderInBothLanguages) {
    for (int i = 0; i < col_txt_count; ++i) {
        SCOPED_TRACE(i);
        const std::string pl = Column_Text(Col_Txt(i), lang_polish);
        const std::string en = Column_Text(Col_Txt(i), lang_english);
        EXPECT_NE(pl, "?");
        EXPECT_FALSE(pl.empty());
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(Has_Polish_Letter(en)) << en;
    }
}

TEST(Messages, PlacesAndNotesAroundAMistake) {
    // A value of a data file that does not convert: the file, the line, the
    // mistake, and what the value was meant to be; the type stays a
    // conversion error through the rethrow.
    std::istringstream in("50\r\n1,4\r\n435\r\n200\r\n-0.2\r\n");
    try {
        try {
            Read_Data_Text(in);
            FAIL() << "accepted";
        } catch (Skorva_Error& e) {
            e.Add_Context(Err::ctx_file, {"dane.txt"});
            throw;
        }
    } catch (const Convert_Error& e) {
        EXPECT_EQ(e.Code(), Err::not_a_float);
        EXPECT_EQ(e.Values(), std::vector<std::string>{"-0.2"});
        EXPECT_EQ(Error_Text(e, lang_english),
                  "dane.txt: line 5: '-0.2' is not a valid floating point value (Xmin)");
        EXPECT_EQ(Error_Text(e, lang_polish),
                  "dane.txt: wiersz 5: '-0.2' nie jest poprawną liczbą (Xmin)");
        EXPECT_EQ(std::string(e.what()), Error_Text(e, lang_english));
    }
}

TEST(Messages, AnyExceptionIsWordedInTheLanguage) {
    EXPECT_EQ(Error_Text(std::bad_alloc(), lang_polish),
              "za mało pamięci do wykonania tej operacji");
    EXPECT_EQ(Error_Text(std::bad_alloc(), lang_english), "not enough memory for this operation");
    EXPECT_EQ(Error_Text(std::out_of_range("index 7"), lang_polish),
              "błąd wewnętrzny programu: index 7");
    try {
        throw std::bad_alloc();
    } catch (...) {
        EXPECT_EQ(Current_Error().Code(), Err::out_of_memory);
    }
    try {
        throw 5;
    } catch (...) {
        EXPECT_EQ(Current_Error().Code(), Err::unknown_error);
    }
}

TEST(Messages, CutRangeRefusalBeginsWithItsPairOfTheTable) {
    const Cut_Range_Error e(-500.0, 3000.0);
    for (int language : {lang_polish, lang_english}) {
        const std::string text = Error_Text(e, language);
        EXPECT_EQ(
            text.rfind(std::string(Lang_Text(lang_pair::force_out_of_range, language)) + "\n", 0),
            0u)
            << text;
    }
}

TEST(Messages, ABarValueReadsTheSameFromTheModelAndThePreview) {
    // The model (OK of the data window) and the preview read bar fields
    // through one function: the mistake has one wording.
    TGlobal g;
    TDataTexts texts;
    texts.box_Xmin = -0.2;
    texts.box_Ymin = -0.3;
    texts.box_Xmax = 0.2;
    texts.box_Ymax = 0.3;
    texts.podzX = "10";
    texts.podzY = "10";
    texts.licz_pret = "1";
    texts.bars = {{"0.1", "0", "3,14"}};
    std::string from_model, from_preview;
    try {
        Fill_Model(g, texts, Default_Contour());
    } catch (const Convert_Error& e) {
        from_model = Error_Text(e, lang_polish);
    }
    try {
        Read_Bar_Value("0.1", 1, 0);
    } catch (const Convert_Error& e) {
        from_preview = Error_Text(e, lang_polish);
    }
    EXPECT_EQ(from_model, "pręt 1, X [m]: '0.1' nie jest poprawną liczbą");
    EXPECT_EQ(from_preview, from_model);
}

TEST(Messages, LoadCountsTakeThePluralOfTheirNumber) {
    // Polish: 1 takes the singular; 2-4 in the last digit (but not 12-14)
    // the paucal; everything else, 0 included, the genitive plural.
    const struct {
        long long n;
        const char* pl;
        const char* en;
    } cases[] = {{0, "0 obciążeń", "0 loads"},       {1, "1 obciążenie", "1 load"},
                 {2, "2 obciążenia", "2 loads"},     {4, "4 obciążenia", "4 loads"},
                 {5, "5 obciążeń", "5 loads"},       {11, "11 obciążeń", "11 loads"},
                 {12, "12 obciążeń", "12 loads"},    {14, "14 obciążeń", "14 loads"},
                 {21, "21 obciążeń", "21 loads"},    {22, "22 obciążenia", "22 loads"},
                 {112, "112 obciążeń", "112 loads"}, {1003, "1003 obciążenia", "1003 loads"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Loads_Count_Text(c.n, lang_polish), c.pl);
        EXPECT_EQ(Loads_Count_Text(c.n, lang_english), c.en);
    }
    EXPECT_EQ(Verdict_Text(5, 1, lang_polish), "5 obciążeń: 4 OK, 1 nie spełnia");
    EXPECT_EQ(Verdict_Text(1, 0, lang_english), "1 load: 1 OK, 0 FAIL");
}
