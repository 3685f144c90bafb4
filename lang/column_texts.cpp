/*
 * Holds the column page's texts as one constant table of Polish/English pairs, one row per Col_Txt
 * id, and answers a lookup by id and language. The row's position is the id's value, so
 * Column_Text indexes the array directly instead of searching, and each row repeats its id so that
 * a row out of place is caught at lookup. The texts are UTF-8, and some hold markers {0} to {3}
 * (the areas line), which come back as stored. More rows than col_txt_count do not compile, and
 * fewer leave the last rows value-initialized with the id title, which the lookup then answers
 * with "?".
 */
#include "lang/column_texts.h"

// clang-format off
const TColumn_Text column_texts[col_txt_count] = {
    {Col_Txt::title, {"Smukłość słupa", "Column slenderness"}},
    {Col_Txt::inputs, {"Dane słupa", "Column data"}},
    {Col_Txt::l0_x, {"długość efektywna l0,x (ugięcie wzdłuż x, z Mx)", "effective length l0,x (deflection along x, with Mx)"}},
    {Col_Txt::l0_y, {"długość efektywna l0,y (ugięcie wzdłuż y, z My)", "effective length l0,y (deflection along y, with My)"}},
    {Col_Txt::phi_ef, {"efektywny współczynnik pełzania φef", "effective creep ratio φef"}},
    {Col_Txt::kind, {"układ", "frame"}},
    {Col_Txt::braced, {"usztywniony (bez przesuwu)", "braced (non-sway)"}},
    {Col_Txt::sway, {"nieusztywniony (z przesuwem)", "sway"}},
    {Col_Txt::length, {"długość elementu l (do αh)", "member length l (for αh)"}},
    {Col_Txt::length_none, {"nie podano: αh = 1, e_i = l0 / 400", "not given: αh = 1, e_i = l0 / 400"}},
    {Col_Txt::c_factor, {"współczynnik rozkładu krzywizny c", "curvature distribution factor c"}},
    {Col_Txt::n_bal, {"n_bal we współczynniku K_r", "n_bal of the factor K_r"}},
    {Col_Txt::n_bal_surface, {"z krzywych M-N: n przy największym momencie", "from the M-N curves: n at the largest moment"}},
    {Col_Txt::section, {"Wielkości przekroju", "Section quantities"}},
    {Col_Txt::direction, {"kierunek", "direction"}},
    {Col_Txt::dir_x, {"x (Mx)", "x (Mx)"}},
    {Col_Txt::dir_y, {"y (My)", "y (My)"}},
    {Col_Txt::areas, {"Ac = {0} cm², As = {1} cm², ω = As fyd / (Ac fcd) = {2}, εyd = fyd / Es = {3} ‰", "Ac = {0} cm², As = {1} cm², ω = As fyd / (Ac fcd) = {2}, εyd = fyd / Es = {3} ‰"}},
    {Col_Txt::loads, {"Momenty obliczeniowe (przypadek miarodajny)", "Design moments (governing case)"}},
    {Col_Txt::load, {"obciążenie", "load"}},
    {Col_Txt::sub_case, {"przypadek", "case"}},
    {Col_Txt::separate, {"Warunki (5.38a) i (5.38b) — informacyjnie", "Conditions (5.38a) and (5.38b) — information"}},
    {Col_Txt::holds, {"spełniony", "holds"}},
    {Col_Txt::does_not_hold, {"niespełniony", "does not hold"}},
    {Col_Txt::not_applicable, {"N_Ed ≤ 0: bez imperfekcji i efektów II rzędu", "N_Ed ≤ 0: no imperfection, no second order"}},
    {Col_Txt::legend, {"Momenty w kNm w zwrocie M02 (M_Ed ze znakiem), e2 w mm; przypadek x+, x-, y+, y-: kierunek imperfekcji i jej zwrot; kierunek z imperfekcją oznaczono *. λlim puste, gdy N_Ed ≤ 0.", "Moments in kNm in the sense of M02 (M_Ed signed), e2 in mm; case x+, x-, y+, y-: the direction of the imperfection and its sense; the direction carrying it is marked *. λlim empty where N_Ed ≤ 0."}},
    {Col_Txt::method_title, {"Metoda (smukłość)", "Method (slenderness)"}},
    {Col_Txt::method_limit, {"Smukłość λ = l0 / i, i = √(I / Ac) z komórek siatki betonu. Smukłość graniczna wg EN 1992-1-1 5.8.3.1, wzór (5.13N): λlim = 20 A B C / √n, A = 1 / (1 + 0,2 φef), B = √(1 + 2ω), C = 1,7 − r_m dla słupa usztywnionego (r_m = M01 / M02, r_m = 1 przy M02 = 0), C = 0,7 dla słupa z przesuwem; n = N_Ed / (Ac fcd).", "Slenderness λ = l0 / i, i = √(I / Ac) from the concrete grid's cells. Limit by EN 1992-1-1 5.8.3.1, (5.13N): λlim = 20 A B C / √n, A = 1 / (1 + 0.2 φef), B = √(1 + 2ω), C = 1.7 − r_m for a braced column (r_m = M01 / M02, r_m = 1 when M02 = 0), C = 0.7 for a sway column; n = N_Ed / (Ac fcd)."}},
    {Col_Txt::method_imperfection, {"Imperfekcja wg 5.2(7): e_i = θi l0 / 2, θi = αh / 200, αh = 2 / √l w granicach [2/3; 1], αm = 1 (jeden element); bez l: e_i = l0 / 400. Mimośród minimalny wg 6.1(4): e_0 = max(h / 30; 20 mm) w kierunku imperfekcji.", "Imperfection by 5.2(7): e_i = θi l0 / 2, θi = αh / 200, αh = 2 / √l within [2/3, 1], αm = 1 (one member); without l: e_i = l0 / 400. Minimum eccentricity by 6.1(4): e_0 = max(h / 30, 20 mm) in the direction of the imperfection."}},
    {Col_Txt::method_curvature, {"Efekty II rzędu metodą nominalnej krzywizny (5.8.8), gdy λ > λlim: e2 = (1/r) l0² / c, 1/r = K_r Kφ εyd / (0,45 d), d = h / 2 + i_s (5.35), K_r = min(1; (1 + ω − n) / (1 + ω − n_bal)), Kφ = max(1; 1 + β φef), β = 0,35 + fck / 200 − λ / 150, M2 = N_Ed e2. Moment zastępczy (5.32): M0e = max(0,6 M02 + 0,4 M01; 0,4 M02); słup usztywniony: M_Ed = max(M02; M0e + M2; M01 + M2 / 2), z przesuwem: M_Ed = M02 + M2 (momenty z imperfekcją).", "Second order by nominal curvature (5.8.8) where λ > λlim: e2 = (1/r) l0² / c, 1/r = K_r Kφ εyd / (0.45 d), d = h / 2 + i_s (5.35), K_r = min(1, (1 + ω − n) / (1 + ω − n_bal)), Kφ = max(1, 1 + β φef), β = 0.35 + fck / 200 − λ / 150, M2 = N_Ed e2. Equivalent moment (5.32): M0e = max(0.6 M02 + 0.4 M01, 0.4 M02); braced: M_Ed = max(M02, M0e + M2, M01 + M2 / 2), sway: M_Ed = M02 + M2 (moments with the imperfection)."}},
    {Col_Txt::method_biaxial, {"Zginanie ukośne (5.8.9): imperfekcja działa w jednym kierunku naraz (przypadki x i y; przy zerowym momencie I rzędu w obu zwrotach), efekty II rzędu w każdym smukłym kierunku, który coś zgina. Każdy przypadek sprawdzono na obliczonej powierzchni interakcji (η_M, η_NM) zamiast wzoru (5.39); miarodajny jest przypadek o największym wskaźniku. Warunki (5.38a) i (5.38b) podano informacyjnie. Przy N_Ed ≤ 0 sprawdzono moment końcowy o większej wartości bezwzględnej.", "Biaxial bending (5.8.9): the imperfection acts in one direction at a time (cases x and y; both senses where the first-order moment is zero), second order in every slender direction that is bent. Each case was checked on the computed interaction surface (η_M, η_NM) in place of (5.39); the case with the largest ratio governs. Conditions (5.38a) and (5.38b) are given for information. For N_Ed ≤ 0 the end moment of larger magnitude was checked."}},
};
// clang-format on

const char* Column_Text(Col_Txt id, int language) {
    // The enum's underlying value is the row index: Col_Txt::areas gives 17 and
    // Col_Txt::method_biaxial gives 30. An id cast from an integer outside 0..30, Col_Txt::count_
    // (31) among them, fails the bounds test and reads "?" instead of reading past the array.
    const int index = int(id);
    // A table out of the order of its ids reads "?" (checked by the tests).
    if (index < 0 || index >= col_txt_count || column_texts[index].id != id) return "?";
    // Bound by reference to the table's row; its pl and en pointers refer to string literals, so
    // the text returned stays valid for the whole run and the caller must not free it or keep its
    // own copy.
    const TText_Pair& t = column_texts[index].text;
    // Only lang_polish selects Polish; any other language value, including one outside the two
    // defined, gets the English text: Col_Txt::holds gives "spełniony" for lang_polish and "holds"
    // for everything else.
    return language == lang_polish ? t.pl : t.en;
}
