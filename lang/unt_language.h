#pragma once
// The Polish/English text table of the windows. Pair p holds the Polish text
// at entry 2p and the English one at entry 2p + 1 (UTF-8); the text shown is
// entry 2p + language (0 Polish, 1 English). Pairs that no window shows any
// more (37, 38, 40-45) keep their places so the numbers of the others hold.
// Texts that came later live in the second table (unt_messages.h).
#include <stdexcept>

constexpr int language_pair_count = 46;

extern const char* const language_texts[2 * language_pair_count];

// Text of pair `pair` in `language` (0 Polish, 1 English). The pair numbers
// used by the windows are fixed, so an index outside the table is a
// programming error and is raised rather than read past the end.
inline const char* Lang_Text(int pair, int language) {
    if (pair < 0 || pair >= language_pair_count || language < 0 || language > 1)
        throw std::out_of_range("language_texts: pair or language out of range");
    return language_texts[2 * pair + language];
}

// Pair numbers named by their use.
namespace lang_pair {
constexpr int app_title = 0, main_caption = 1, btn_oblicz = 2, btn_dane = 3, btn_zapisz_mn = 4,
              about = 5, logo_hint = 6, gbx_przekroj = 7, rb_poziomy = 8, rb_pionowy = 9,
              btn_przekroj = 10, grid_x = 11, grid_y_moment = 12, grid_y_force = 13, hint_alfa = 14,
              hint_beta = 15, hint_zi = 16, hint_zj = 17, hint_zk = 18, calc_finished = 19,
              save_finished = 20, pum_drukuj = 21, pum_zapisz = 22, dane_caption = 23, beton = 24,
              stal = 25, podzialy = 26, wsp = 27, podz_x = 28, podz_y = 29, licz_pret = 30,
              pole = 31, anuluj = 32, pokaz = 33, wczytaj = 34, zapisz = 35, otworz_dxf = 36,
              force_out_of_range = 39;
}
