/*
 * Defines two text tables, error_texts with one Polish/English row per Err code and window_texts
 * with one row per Txt id, and the functions that turn them into strings. Each row repeats its
 * code, and compile-time checks require that code to equal the row's position, so every lookup
 * indexes the array by the code's value. An error is worded from its list of TErrorPart: each
 * part's row is picked in the chosen language, its {k} markers are filled from the part's values,
 * and the parts are joined with nothing between them. That joining works because places (ctx_*)
 * end with their own separator and notes (about_*) begin with theirs. Window texts come back as
 * stored, apart from the load count with its Polish plural and the report verdict, which are built
 * here.
 */
#include "lang/unt_messages.h"

#include <new>
#include <string_view>
#include <vector>

// One row per error code, in the order of text/error_codes.h (checked below
// at compile time). Places (ctx_*) end with their own separator, notes on the
// value (about_*) begin with theirs.
// clang-format off
constexpr TError_Text error_texts[err_count] = {
    // numbers as text
    {Err::not_a_float, {"'{0}' nie jest poprawną liczbą", "'{0}' is not a valid floating point value"}},
    {Err::not_an_int, {"'{0}' nie jest poprawną liczbą całkowitą", "'{0}' is not a valid integer value"}},
    {Err::coordinate_not_finite, {"współrzędna rysunku nie jest liczbą skończoną", "a drawing coordinate is not a finite number"}},
    {Err::coordinate_out_of_range, {"współrzędna rysunku leży poza zakresem", "a drawing coordinate is out of range"}},
    // the section model
    {Err::ctx_bar_x, {"pręt {0}, X [m]: ", "bar {0}, X [m]: "}},
    {Err::ctx_bar_y, {"pręt {0}, Y [m]: ", "bar {0}, Y [m]: "}},
    {Err::ctx_bar_area, {"pręt {0}, pole [cm2]: ", "bar {0}, area [cm2]: "}},
    {Err::no_contour, {"przekrój nie ma konturu", "the section has no contour"}},
    {Err::region_count_negative, {"obszar konturu ma ujemną liczbę linii", "a region of the contour has a negative line count"}},
    {Err::regions_exceed_lines, {"obszary konturu wymieniają więcej linii, niż zawiera kontur", "the regions of the contour name more lines than the contour holds"}},
    {Err::grid_divisions_below_one, {"siatka wymaga co najmniej jednego podziału wzdłuż x i y (podano {0} x {1})", "the grid needs at least one division along x and y (got {0} x {1})"}},
    {Err::grid_too_many_cells, {"siatka {0} x {1} ma zbyt wiele komórek (najwyżej {2})", "the grid {0} x {1} has too many cells (at most {2})"}},
    {Err::too_many_bars, {"dopuszczalnych jest najwyżej {0} prętów (podano {1})", "at most {0} bars are allowed (got {1})"}},
    {Err::bar_count_exceeds_rows, {"liczba prętów wynosi {0}, a podano tylko {1} prętów", "the bar count is {0} but only {1} bars are given"}},
    {Err::partial_factor_zero, {"częściowy współczynnik betonu nie może być równy 0", "the partial factor of the concrete must not be 0"}},
    {Err::modulus_zero, {"moduł Es stali nie może być równy 0", "the modulus Es of the steel must not be 0"}},
    {Err::materials_out_of_range, {"wartości materiałowe są poza zakresem", "the material values are out of range"}},
    {Err::no_inside_cell, {"żadna komórka siatki nie leży wewnątrz przekroju: środek ciężkości betonu jest nieokreślony", "no grid cell lies inside the section: the centroid of the concrete is undefined"}},
    {Err::section_too_large, {"przekrój jest zbyt duży do obliczeń: przy wymiarze {0} m pole komórki, środek ciężkości lub siły wypadkowe przekraczają zakres liczb", "the section is too large to compute: at a size of {0} m the cell area, the centroid or the resultant forces exceed the range of numbers"}},
    {Err::grid_mismatch, {"siatka betonu nie odpowiada swoim podziałom", "the concrete grid does not match its divisions"}},
    {Err::bars_mismatch, {"lista prętów nie odpowiada liczbie prętów", "the bar list does not match the bar count"}},
    {Err::xi_table_empty, {"tablica względnych wysokości strefy ściskanej nie jest wypełniona", "the table of neutral-axis depths is not filled"}},
    {Err::frame_not_prepared, {"ramka nie została przygotowana dla bieżącego modelu", "the frame has not been prepared for the current model"}},
    {Err::frame_curve_missing, {"ramka {0} nie ma obliczonej krzywej do przecięcia", "frame {0} has no computed curve to cut"}},
    {Err::curve_not_computed, {"krzywa do przecięcia nie ma {0} punktów", "the curve to cut does not hold {0} points"}},
    // drawings: arcs
    {Err::arc_angle_not_number, {"łuk rysunku ma kąt, który nie jest liczbą", "an arc of the drawing has an angle that is not a number"}},
    {Err::arc_spans_more_than_turn, {"łuk rysunku obejmuje więcej niż pełny obrót (od {0} do {1} stopni)", "an arc of the drawing spans more than one full turn (from {0} to {1} degrees)"}},
    // the computation
    {Err::computation_running, {"obliczenia już trwają", "a computation is already running"}},
    {Err::threads_below_one, {"liczba wątków musi wynosić co najmniej 1", "the number of threads must be at least 1"}},
    {Err::computation_not_finished, {"obliczenia nie zostały zakończone", "the computation has not finished"}},
    {Err::ctx_computation_failed, {"obliczenia nie powiodły się (wątki z błędem: {0}): ", "the computation failed in {0} worker(s): "}},
    {Err::ctx_frame, {"ramka {0}: ", "frame {0}: "}},
    {Err::computation_stopped, {"Obliczenia zostały przerwane.", "The computation was stopped."}},
    {Err::thread_not_started, {"nie można uruchomić wątku obliczeń", "the worker thread could not be started"}},
    // the surface and its cuts
    {Err::surface_needs_all_frames, {"powierzchnia wymaga wszystkich {0} ramek", "the surface needs all {0} frames"}},
    {Err::frame_not_computed, {"ramka {0} nie została obliczona", "frame {0} has not been computed"}},
    {Err::surface_degenerate, {"powierzchnia jest zdegenerowana: jej najmniejsza i największa siła osiowa są równe", "the surface is degenerate: its smallest and largest axial force are equal"}},
    {Err::surface_levels_undividable, {"zakresu siły osiowej nie można podzielić na poziomy", "the range of the axial force cannot be divided into levels"}},
    {Err::surface_not_assembled, {"powierzchnia nie została złożona", "the surface has not been assembled"}},
    {Err::surface_mismatch, {"powierzchnia nie odpowiada ramkom", "the surface does not match the frames"}},
    // The first line is pair 39 of the table of pairs.
    {Err::cut_force_out_of_range, {"Nieprawidłowa wartość siły.\nNmin = {0}; Nmax = {1}", "Force value out of range.\nNmin = {0}; Nmax = {1}"}},
    {Err::cut_point_count_mismatch, {"przekrój poziomy: liczby ramek i punktów się różnią", "horizontal cut: frame and point counts differ"}},
    {Err::cut_frame_missing, {"ramka nie została obliczona", "a frame has not been computed"}},
    {Err::ctx_vertical_cut, {"Przekrój pionowy pod kątem {0}: ", "Vertical cut at {0}: "}},
    {Err::cut_angle_outside, {"kąt {0} leży poza zakresem 0..359", "angle {0} is outside 0..359"}},
    {Err::cut_angles_outside, {"kąty przekroju muszą leżeć w zakresie 0..359", "the cut angles must lie in 0..359"}},
    {Err::cut_ray_not_number, {"kierunek promienia przekroju nie jest liczbą", "the direction of a cut ray is not a number"}},
    {Err::cut_too_many_crossings, {"kontur przy N = {0} kN przecina promień przekroju więcej niż {1} razy; pod tym kątem nie można wykonać przekroju.", "the contour at N = {0} kN meets the cut ray more than {1} times; the cut cannot be made at this angle."}},
    {Err::cut_level_points_mismatch, {"poziom powierzchni nie ma jednego punktu na każdą ramkę", "a level does not hold one point per frame"}},
    {Err::cut_too_few_levels, {"powierzchnia ma zbyt mało poziomów", "the surface has too few levels"}},
    {Err::cut_outer_branch_not_closed, {"gałąź zewnętrzna kończy się na poziomie {0}, którego sąsiedni poziom leży poza powierzchnią (poziomy 0..{1}); przekroju nie można domknąć na osi N.", "the outer branch ends at level {0}, whose neighbour level lies outside the surface (levels 0..{1}); the cut cannot be closed on the N axis."}},
    {Err::cut_inner_branch_not_closed, {"gałąź wewnętrzna kończy się na poziomie {0}, którego sąsiedni poziom leży poza powierzchnią (poziomy 0..{1}); przekroju nie można domknąć na osi N.", "the inner branch ends at level {0}, whose neighbour level lies outside the surface (levels 0..{1}); the cut cannot be closed on the N axis."}},
    {Err::cut_crossings_mismatch, {"przecięcia nie odpowiadają poziomom powierzchni", "the crossings do not match the levels"}},
    {Err::cut_branch_runs_invalid, {"nieprawidłowe przebiegi gałęzi przekroju", "invalid branch runs"}},
    {Err::cut_ray_misses_surface, {"promień przekroju nie przecina konturu żadnego poziomu; pod tym kątem nie ma krzywej M-N.", "the cut ray meets the contour of no level; there is no M-N curve at this angle."}},
    {Err::cut_curve_empty, {"krzywa M-N jest pusta", "an M-N curve is empty"}},
    {Err::cut_curve_too_short, {"krzywa M-N jest zbyt krótka dla swojej płaszczyzny", "an M-N curve is too short for its plane"}},
    {Err::cut_point_missing, {"Brak punktu przekroju ramki {0}.", "The cut has no point of frame {0}."}},
    {Err::cut_sector_missing, {"Brak maski sektora ramki {0}.", "The cut sector has no mark of frame {0}."}},
    {Err::curve_point_out_of_range, {"Indeks punktu krzywej poza zakresem: {0}", "Curve point index out of range: {0}"}},
    // the loads file
    {Err::ctx_loads_line, {"plik obciążeń, wiersz {0}: ", "loads file, line {0}: "}},
    {Err::loads_too_many_fields, {"więcej niż 4 pola; oczekiwano nazwa,N,MEdx,MEdy", "more than 4 fields; expected name,N,MEdx,MEdy"}},
    {Err::loads_field_count, {"liczba pól: {0}; oczekiwano nazwa,N,MEdx,MEdy", "{0} field(s); expected name,N,MEdx,MEdy"}},
    {Err::load_no_name, {"obciążenie nie ma nazwy", "the load has no name"}},
    {Err::loads_value_not_number, {"{0} '{1}' nie jest liczbą (oczekiwano kropki dziesiętnej)", "{0} '{1}' is not a number (decimal point expected)"}},
    {Err::loads_unreadable, {"nie można odczytać pliku obciążeń", "the loads file cannot be read"}},
    {Err::loads_empty, {"plik obciążeń nie zawiera żadnego obciążenia", "the loads file holds no load"}},
    {Err::loads_too_many, {"plik obciążeń mieści najwyżej {0} obciążeń", "a loads file holds at most {0} loads"}},
    {Err::loads_cannot_open, {"nie można otworzyć pliku obciążeń", "the loads file cannot be opened"}},
    {Err::loads_header_unknown, {"kolumna {0} nagłówka to '{1}'; oczekiwano nagłówka name,N,MEdx,MEdy lub name,N,Mx_top,Mx_bot,My_top,My_bot", "column {0} of the header is '{1}'; expected the header name,N,MEdx,MEdy or name,N,Mx_top,Mx_bot,My_top,My_bot"}},
    {Err::loads_header_mixed, {"kolumna {0} nagłówka, '{1}', należy do drugiej postaci; nagłówek to albo name,N,MEdx,MEdy, albo name,N,Mx_top,Mx_bot,My_top,My_bot", "column {0} of the header, '{1}', belongs to the other form; the header is either name,N,MEdx,MEdy or name,N,Mx_top,Mx_bot,My_top,My_bot"}},
    {Err::loads_ends_too_many_fields, {"więcej niż 6 pól; oczekiwano nazwa,N,Mx_top,Mx_bot,My_top,My_bot", "more than 6 fields; expected name,N,Mx_top,Mx_bot,My_top,My_bot"}},
    {Err::loads_ends_field_count, {"liczba pól: {0}; oczekiwano nazwa,N,Mx_top,Mx_bot,My_top,My_bot", "{0} field(s); expected name,N,Mx_top,Mx_bot,My_top,My_bot"}},
    // a slender column's data
    {Err::column_l0_invalid, {"{0} = {1} m: długość efektywna musi być dodatnią liczbą skończoną", "{0} = {1} m: an effective length must be a positive finite number"}},
    {Err::column_phi_ef_negative, {"φef = {0}: efektywny współczynnik pełzania nie może być ujemny", "phi_ef = {0}: the effective creep ratio cannot be negative"}},
    {Err::column_c_invalid, {"c = {0}: współczynnik rozkładu krzywizny musi być dodatni", "c = {0}: the curvature distribution factor must be positive"}},
    {Err::column_length_invalid, {"l = {0} m: długość elementu musi być dodatnia", "l = {0} m: the member's length must be positive"}},
    {Err::column_n_bal_outside, {"n_bal = {0} leży poza przedziałem (0; 1 + ω) = (0; {1})", "n_bal = {0} lies outside (0; 1 + omega) = (0; {1})"}},
    {Err::column_n_bal_no_curve, {"przekrój nie ma krzywej M-N w kierunku {0}, z której można wziąć n_bal", "the section has no M-N curve in direction {0} to take n_bal from"}},
    // why a load's ratio cannot be formed
    {Err::check_n_outside_range, {"N_Ed leży poza dopuszczalnym zakresem przekroju poziomego ({0} < N <= {1} kN)", "N_Ed is outside the admissible range of the horizontal cut ({0} < N <= {1} kN)"}},
    {Err::check_cut_misses_origin, {"przekrój poziomy przy N_Ed nie obejmuje początku układu", "the horizontal cut at N_Ed does not enclose the origin"}},
    {Err::check_cut_no_capacity, {"przekrój poziomy przy N_Ed nie ma nośności w kierunku momentu", "the horizontal cut at N_Ed has no capacity in the direction of the moment"}},
    {Err::check_no_compression, {"powierzchnia nie przenosi ściskania", "the surface carries no compression"}},
    {Err::check_no_tension, {"powierzchnia nie przenosi rozciągania", "the surface carries no tension"}},
    {Err::check_no_zero_level, {"powierzchnia nie sięga N = 0", "the surface does not reach N = 0"}},
    {Err::check_contour_misses_origin, {"kontur przy N = {0} kN nie obejmuje początku układu w kierunku obciążenia", "the contour at N = {0} kN does not enclose the origin in the load's direction"}},
    {Err::check_no_capacity, {"powierzchnia nie ma nośności w kierunku obciążenia", "the surface has no capacity in the load's direction"}},
    // the design of the bars
    {Err::design_no_bars, {"przekrój nie ma prętów do doboru", "the section has no bars to design"}},
    // files in general
    {Err::ctx_file, {"{0}: ", "{0}: "}},
    {Err::ctx_line, {"wiersz {0}: ", "line {0}: "}},
    {Err::file_cannot_open, {"nie można otworzyć pliku \"{0}\"", "cannot open the file \"{0}\""}},
    {Err::file_too_large, {"plik jest większy niż {0} MiB", "the file is larger than {0} MiB"}},
    {Err::file_unreadable, {"nie można odczytać pliku", "the file cannot be read"}},
    {Err::file_is_folder, {"to jest folder, nie plik", "it is a folder, not a file"}},
    {Err::file_line_nul, {"wiersz {0} zawiera znak NUL: to nie jest plik tekstowy", "line {0} holds a NUL character: not a text file"}},
    {Err::file_line_too_long, {"wiersz {0} jest dłuższy niż {1} znaków", "line {0} is longer than {1} characters"}},
    {Err::file_ends_early, {"plik kończy się za wcześnie, po wierszu {0}", "the file ends early, after line {0}"}},
    {Err::ctx_write_file, {"nie można zapisać pliku \"{0}\": ", "cannot write the file \"{0}\": "}},
    {Err::write_no_name, {"brak nazwy pliku", "no file name"}},
    {Err::write_is_folder, {"to jest folder", "it is a folder"}},
    {Err::write_link_loop, {"zbyt wiele poziomów dowiązań symbolicznych", "too many levels of symbolic links"}},
    {Err::write_no_permission, {"brak uprawnień", "permission denied"}},
    {Err::write_disk_full, {"brak miejsca na dysku", "no space left on the disk"}},
    {Err::write_no_folder, {"folder nie istnieje", "the folder does not exist"}},
    {Err::write_read_only, {"system plików jest tylko do odczytu", "the file system is read-only"}},
    {Err::write_system_error, {"błąd systemu nr {0}", "{1} (system error {0})"}},
    // data files
    {Err::data_negative_count, {"liczba {0} jest ujemna", "the count {0} is negative"}},
    {Err::data_openings_do_not_fit, {"{0} otworów nie mieści się w {1} następnych wierszach", "{0} openings cannot be held by the {1} lines that follow"}},
    {Err::data_lines_do_not_fit, {"{0} linii nie mieści się w {1} następnych wierszach", "{0} lines cannot be held by the {1} lines that follow"}},
    {Err::data_regions_exceed_lines, {"obszary zawierają {0} linii, więcej niż {1} linii konturu", "the regions hold {0} lines, more than the {1} lines of the contour"}},
    {Err::data_too_many_bars, {"{0} prętów; przekrój mieści najwyżej {1}", "{0} bars; a section holds at most {1}"}},
    {Err::data_not_finite, {"przekrój zawiera współrzędną, która nie jest liczbą skończoną; nie można go zapisać", "the section holds a coordinate that is not a finite number; it cannot be saved"}},
    {Err::data_bar_count_not_whole, {"liczba prętów '{0}' nie jest liczbą całkowitą", "the bar count '{0}' is not a whole number"}},
    {Err::data_bar_count_mismatch, {"liczba prętów '{0}' nie jest liczbą całkowitą od 0 do {1} zgodną z prętami w pliku", "the bar count '{0}' is not a whole number from 0 to {1} matching the bars in the file"}},
    {Err::data_file_type_not_chosen, {"Wybierz typ pliku: \"Pliki tekstowe\" lub \"Pliki konfiguracyjne\". Typ \"Wszystkie pliki\" nie określa formatu; dane nie zostały zapisane.", "Choose a file type: \"Text files\" or \"Configuration files\" (XML). The type \"All files\" names no format; the data were not saved."}},
    {Err::ctx_element, {"element {0}: ", "element {0}: "}},
    {Err::ctx_attribute, {"element {0}, atrybut {1}: ", "element {0}, attribute {1}: "}},
    {Err::xml_element_missing, {"brak elementu {0}", "the element {0} is missing"}},
    {Err::xml_attribute_missing, {"element {0} nie ma atrybutu {1}", "the element {0} has no attribute {1}"}},
    {Err::xml_not_well_formed, {"plik nie jest poprawnym dokumentem XML (wiersz {0})", "the file is not well-formed XML (line {0})"}},
    {Err::xml_second_root, {"plik nie jest poprawnym dokumentem XML (wiersz {0}): po dokumencie następuje drugi element główny", "the file is not well-formed XML (line {0}): a second root element follows the document"}},
    {Err::xml_no_root, {"plik nie ma elementu głównego dane_skorva", "the file has no root element dane_skorva"}},
    {Err::xml_openings_do_not_fit, {"{0} otworów nie da się opisać {1} elementami pliku", "{0} openings cannot be described by the file's {1} elements"}},
    {Err::xml_lines_do_not_fit, {"{0} linii nie da się opisać {1} elementami pliku", "{0} lines cannot be described by the file's {1} elements"}},
    // the loads window and the loads element of the XML data file
    {Err::ctx_column_field, {"słup, {0}: ", "column, {0}: "}},
    {Err::ctx_load_cell, {"wiersz {0}, kolumna {1}: ", "row {0}, column {1}: "}},
    {Err::loads_cell_count, {"{0} komórek; oczekiwano {1} (nazwa, N i momenty)", "{0} cell(s); expected {1} (name, N and the moments)"}},
    {Err::load_name_comma, {"nazwa '{0}' zawiera przecinek (plik CSV go nie pomieści)", "the name '{0}' holds a comma (a CSV file cannot hold it)"}},
    {Err::loads_paste_empty, {"schowek nie zawiera wierszy obciążeń", "the clipboard holds no rows of loads"}},
    {Err::loads_table_empty, {"tabela nie zawiera żadnego obciążenia", "the table holds no load"}},
    {Err::loads_ends_differ, {"momenty na końcach różnią się: nie można ich zastąpić jednym momentem", "the end moments differ: they cannot be replaced by one moment"}},
    {Err::loads_column_incomplete, {"słup wymaga l0x, l0y i phi_ef razem (puste wszystkie trzy: sprawdzenie samego przekroju)", "the column needs l0x, l0y and phi_ef together (all three empty: a check of the section alone)"}},
    {Err::xml_loads_form, {"forma '{0}' nie jest MEd ani konce", "the form '{0}' is neither MEd nor konce"}},
    {Err::xml_loads_unknown, {"nieoczekiwany element {0}", "unexpected element {0}"}},
    {Err::load_cell_empty, {"pusta komórka: potrzebna liczba", "an empty cell: a number is needed"}},
    {Err::load_value_implausible, {"{0}: wartość spoza zakresu możliwego obciążenia (|N|, |M| ≤ {1} kN, kNm)", "{0}: a value beyond any plausible load (|N|, |M| <= {1} kN, kNm)"}},
    {Err::column_value_implausible, {"{0} m: długość spoza możliwego zakresu (najwyżej {1} m)", "{0} m: a length beyond any plausible column (at most {1} m)"}},
    {Err::loads_paste_separators, {"przyjmowane rozdzielacze: tabulator (arkusz), średnik z przecinkiem dziesiętnym albo przecinek z kropką dziesiętną", "separators taken: tabs (a spreadsheet), semicolons with the decimal comma, or commas with the decimal point"}},
    {Err::about_fck, {" (wytrzymałość betonu fck)", " (the concrete strength fck)"}},
    {Err::about_wsp, {" (częściowy współczynnik betonu)", " (the concrete partial factor)"}},
    {Err::about_fyd, {" (wytrzymałość stali fyd)", " (the steel strength fyd)"}},
    {Err::about_Es, {" (moduł stali Es)", " (the steel modulus Es)"}},
    {Err::about_box, {" ({0})", " ({0})"}},
    {Err::about_openings, {" (liczba otworów)", " (the number of openings)"}},
    {Err::about_outer_lines, {" (liczba linii konturu zewnętrznego)", " (the line count of the outer contour)"}},
    {Err::about_opening_lines, {" (liczba linii otworu {0})", " (the line count of opening {0})"}},
    {Err::about_all_lines, {" (liczba wszystkich linii)", " (the number of all lines)"}},
    {Err::about_line_coordinate, {" ({0} linii {1})", " ({0} of line {1})"}},
    {Err::about_bar_count, {" (liczba prętów)", " (the bar count)"}},
    {Err::about_bar_x, {" (X pręta {0})", " (X of bar {0})"}},
    {Err::about_bar_y, {" (Y pręta {0})", " (Y of bar {0})"}},
    {Err::about_bar_area, {" (pole pręta {0})", " (the area of bar {0})"}},
    // the results file
    {Err::results_need_all_frames, {"wyniki wymagają wszystkich {0} ramek; nic nie zostało zapisane", "the results need all {0} frames; nothing was written"}},
    {Err::results_frame_missing, {"ramka {0} nie została obliczona; nic nie zostało zapisane", "frame {0} has not been computed; nothing was written"}},
    // DXF drawings
    {Err::ctx_drawing_line, {"wiersz {0} rysunku: ", "line {0} of the drawing: "}},
    {Err::dxf_line_too_long, {"wiersz jest dłuższy niż {0} znaków", "the line is longer than {0} characters"}},
    {Err::dxf_ends_inside_entity, {"rysunek kończy się wewnątrz obiektu {0} rozpoczętego w wierszu {1}", "the drawing ends inside the {0} entity that starts at line {1}"}},
    {Err::dxf_circle_too_large, {"okrąg sięga poza zakres liczb", "the circle reaches beyond the range of numbers"}},
    {Err::dxf_too_many_lines, {"rysunek zawiera więcej niż {0} linii po podziale okręgów i łuków na cięciwy", "the drawing holds more than {0} lines once circles and arcs are broken into chords"}},
    {Err::dxf_too_many_entities, {"rysunek zawiera więcej niż {0} obiektów po rozwinięciu wstawień bloków", "the drawing holds more than {0} entities once its block inserts are expanded"}},
    {Err::dxf_too_many_entities_read, {"rysunek zawiera więcej niż {0} obiektów (polilinia liczy się odcinkami)", "the drawing holds more than {0} entities (a polyline counts by its segments)"}},
    {Err::about_dxf_coordinate, {" (współrzędna, kod grupy {0})", " (a coordinate, group code {0})"}},
    {Err::about_dxf_colour, {" (numer koloru, kod grupy {0})", " (a colour number, group code {0})"}},
    {Err::about_dxf_angle, {" (kąt, kod grupy {0})", " (an angle, group code {0})"}},
    {Err::dxf_unit_not_positive, {"współczynnik jednostki rysunku musi być dodatni", "the drawing unit factor must be positive"}},
    {Err::dxf_nothing_to_import, {"rysunek nie zawiera żadnej linii, polilinii, okręgu ani łuku", "the drawing holds no line, polyline, circle or arc"}},
    {Err::dxf_cannot_open, {"nie można otworzyć rysunku", "the drawing cannot be opened"}},
    {Err::dxf_outer_not_closed, {"zewnętrzny przekrój nie jest domknięty", "the outer contour is not closed"}},
    {Err::dxf_inner_not_closed, {"wewnętrzny przekrój nie jest domknięty", "an opening of the contour is not closed"}},
    {Err::about_chain_stop, {" (łańcuch linii urywa się w punkcie ({0}; {1}) m)", " (the chain stops at ({0}; {1}) m)"}},
    {Err::dxf_insert_zero_scale, {"wstawienie INSERT w wierszu {0} bloku '{1}' ma skalę 0", "the INSERT at line {0} of block '{1}' has a scale of 0"}},
    {Err::ctx_dxf_entity, {"{0} rozpoczęty w wierszu {1} rysunku: ", "the {0} that starts at line {1} of the drawing: "}},
    {Err::dxf_vertex_count_negative, {"liczba wierzchołków jest ujemna", "announces a negative vertex count"}},
    {Err::dxf_too_many_vertices, {"zawiera zbyt wiele wierzchołków", "holds too many vertices"}},
    {Err::dxf_vertex_before_x, {"wartość wierzchołka występuje przed jego pierwszą współrzędną X", "gives a vertex value before its first X"}},
    {Err::dxf_polyline_cut_off, {"obcięty przez koniec rysunku", "is cut off by the end of the drawing"}},
    {Err::dxf_vertex_without_y, {"wierzchołek nie ma współrzędnej Y", "has a vertex without its Y"}},
    {Err::dxf_vertex_count_short, {"zapowiada {0} wierzchołków, a zawiera {1}", "announces {0} vertices but holds {1}"}},
    {Err::dxf_polyline_no_seqend, {"obcięty przez koniec rysunku (brak SEQEND)", "is cut off by the end of the drawing (no SEQEND)"}},
    {Err::dxf_polyline_not_ended, {"nie jest zakończony przez SEQEND (znaleziono {0})", "is not ended by SEQEND (found {0})"}},
    {Err::dxf_bulge_out_of_range, {"wybrzuszenie {0} nie daje łuku w zakresie liczb", "has a bulge of {0} that gives no arc within the range of numbers"}},
    {Err::dxf_bars_layer_empty, {"warstwa '{0}' rysunku nie zawiera żadnego okręgu, który mógłby być prętem", "the layer '{0}' of the drawing holds no circle to take as a bar"}},
    {Err::dxf_bars_layer_too_many, {"warstwa '{0}' rysunku zawiera więcej niż {1} okręgów; przekrój mieści najwyżej {1} prętów", "the layer '{0}' of the drawing holds more than {1} circles; a section takes at most {1} bars"}},
    {Err::dxf_bar_radius_too_large, {"promień pręta {0} m jest za duży", "a bar radius of {0} m is too large"}},
    {Err::dxf_block_odd_scale, {"blok '{0}' jest wstawiony z różnymi skalami x i y i zawiera okręgi lub łuki, które stałyby się elipsami", "the block '{0}' is inserted with different x and y scales and holds circles or arcs, which would become ellipses"}},
    {Err::dxf_entity_out_of_range, {"obiekt rozpoczęty w wierszu {0} rysunku leży poza zakresem liczb", "the entity that starts at line {0} of the drawing lies beyond the range of numbers"}},
    {Err::dxf_block_undefined, {"wstawienie INSERT w wierszu {0} rysunku wskazuje blok '{1}', którego rysunek nie definiuje", "the INSERT at line {0} of the drawing names the block '{1}', which the drawing does not define"}},
    {Err::dxf_block_inserts_itself, {"blok '{0}' rysunku wstawia sam siebie", "the block '{0}' of the drawing inserts itself"}},
    {Err::dxf_block_nested_too_deep, {"blok '{0}' rysunku jest zagnieżdżony głębiej niż {1} wstawień", "the block '{0}' of the drawing is nested more than {1} inserts deep"}},
    {Err::dxf_insert_not_number, {"wstawienie INSERT w wierszu {0} rysunku ma skalę lub obrót, który nie jest liczbą", "the INSERT at line {0} of the drawing has a scale or rotation that is not a number"}},
    {Err::dxf_inserts_too_many, {"wstawienia rysunku rozwijają się do ponad {0} obiektów", "the drawing's inserts expand to more than {0} entities"}},
    {Err::dxf_unread, {"nie wczytano: {0} (rozbij je lub narysuj ponownie jako linie, łuki, okręgi lub polilinie)", "not read: {0} (explode or redraw them as lines, arcs, circles or polylines)"}},
    {Err::about_dxf_bulge, {" (wybrzuszenie, kod grupy {0})", " (a bulge, group code {0})"}},
    {Err::about_dxf_scale, {" (skala, kod grupy {0})", " (a scale, group code {0})"}},
    {Err::about_dxf_vertex_count, {" (liczba wierzchołków, kod grupy {0})", " (a vertex count, group code {0})"}},
    {Err::about_dxf_polyline_flag, {" (znacznik polilinii, kod grupy {0})", " (a polyline flag, group code {0})"}},
    {Err::about_dxf_vertex_flag, {" (znacznik wierzchołka, kod grupy {0})", " (a vertex flag, group code {0})"}},
    {Err::about_dxf_column_count, {" (liczba kolumn, kod grupy {0})", " (a column count, group code {0})"}},
    {Err::about_dxf_row_count, {" (liczba wierszy, kod grupy {0})", " (a row count, group code {0})"}},
    {Err::about_dxf_layer_flag, {" (znacznik warstwy, kod grupy {0})", " (a layer flag, group code {0})"}},
    // standard sections, the creep coefficient, the effective length
    {Err::standard_size_invalid, {"{0} = {1}: wymiar musi być dodatnią liczbą skończoną", "{0} = {1}: a size must be a positive finite number"}},
    {Err::standard_part_exceeds, {"{0} = {1} m nie jest mniejsze niż {2} = {3} m", "{0} = {1} m is not less than {2} = {3} m"}},
    {Err::standard_too_thin, {"{0} = {1} mm jest mniejsze niż 2 (c_nom + strzemię) + φ = {2} mm: pręty nie mieszczą się z otuliną", "{0} = {1} mm is less than 2 (c_nom + stirrup) + phi = {2} mm: the bars do not fit with their cover"}},
    {Err::standard_bars_too_close, {"pręty {0} i {1}: odstęp w świetle {2} mm jest mniejszy niż max(φ; d_g + 5; 20 mm) = {3} mm", "bars {0} and {1}: the clear spacing {2} mm is below max(phi, d_g + 5, 20 mm) = {3} mm"}},
    {Err::standard_bar_count_invalid, {"{0} = {1}: wymagane co najmniej {2}", "{0} = {1}: at least {2} are needed"}},
    {Err::standard_cover_invalid, {"{0} = {1} mm: wartość musi być liczbą skończoną, nie mniejszą niż 0", "{0} = {1} mm: the value must be a finite number, 0 or more"}},
    {Err::xml_standard_shape, {"'{0}' nie jest kształtem przekroju typowego (rect, circle, hollow-rect, hollow-circle, T, L)", "'{0}' is not a standard section's shape (rect, circle, hollow-rect, hollow-circle, T, L)"}},
    {Err::layout_no_standard, {"przekrój nie powstał z wymiarów: dobór układu prętów wymaga przekroju typowego (skorva-cli section lub „Przekrój typowy...” w oknie danych, zapisanego w XML)", "the section was not made from its dimensions: the design of the layout needs a standard section (skorva-cli section or \"Standard section...\" in the data window, saved as XML)"}},
    {Err::layout_standard_stale, {"kontur lub pręty pliku nie są tymi, które dają zapisane wymiary przekroju typowego (plik zmieniono ręcznie)", "the file's contour or bars are not those its standard section's inputs make (the file was changed by hand)"}},
    {Err::creep_input_outside, {"{0} = {1} leży poza zakresem {2}", "{0} = {1} lies outside {2}"}},
    {Err::creep_cement_class, {"'{0}': klasa cementu to S, N lub R", "'{0}': the cement class is S, N or R"}},
    {Err::l0_flexibility_invalid, {"{0} = {1}: podatność węzła to liczba od 0 wzwyż albo 'inf' dla przegubu", "{0} = {1}: an end's relative flexibility is a number from 0 up, or 'inf' for a pinned end"}},
    {Err::l0_sway_mechanism, {"słup przesuwny przegubowy na obu końcach jest mechanizmem: nie ma długości efektywnej", "a sway column pinned at both ends is a mechanism: it has no effective length"}},
    // pictures and printing
    {Err::picture_gif_not_written, {"Program nie zapisuje obrazów w formacie GIF. Wybierz plik .bmp, .jpg, .jpeg lub .png.", "The program does not write GIF pictures. Choose a .bmp, .jpg, .jpeg or .png file."}},
    {Err::picture_unknown_format, {"Nieznany format obrazu: {0}. Wybierz plik .bmp, .jpg, .jpeg lub .png.", "Unknown picture format: {0}. Choose a .bmp, .jpg, .jpeg or .png file."}},
    {Err::picture_not_written, {"Nie można zapisać obrazu do pliku {0}", "The picture cannot be written to the file {0}"}},
    {Err::print_cannot_start, {"Nie można rozpocząć wydruku.", "The printing cannot be started."}},
    {Err::print_failed, {"Wydruk nie powiódł się.", "The printing failed."}},
    {Err::report_cannot_start, {"nie można rozpocząć raportu PDF", "the PDF report cannot be started"}},
    {Err::report_cannot_finish, {"nie można zakończyć raportu PDF", "the PDF report cannot be finished"}},
    {Err::report_no_fonts, {"raport PDF wymaga czcionek aplikacji (brak QGuiApplication)", "the PDF report needs the application's fonts (no QGuiApplication)"}},
    {Err::report_no_load, {"raport wymaga co najmniej jednego obciążenia", "the report needs at least one load"}},
    {Err::report_too_many_loads, {"plik obciążeń zawiera {0} obciążeń; raport mieści najwyżej {1} (sprawdzenie przyjmuje dowolną liczbę)", "the loads file holds {0} loads; a report takes at most {1} (check takes any number)"}},
    {Err::report_not_made, {"nie udało się utworzyć raportu PDF", "the PDF report could not be made"}},
    {Err::plot_not_made, {"nie udało się utworzyć rysunku", "the picture could not be made"}},
    {Err::pictures_module_missing, {"rysunki wymagają modułu skorva-cli-pictures.so ({0})", "pictures need the module skorva-cli-pictures.so ({0})"}},
    // what is not known more closely
    {Err::out_of_memory, {"za mało pamięci do wykonania tej operacji", "not enough memory for this operation"}},
    {Err::internal_error, {"błąd wewnętrzny programu: {0}", "internal error of the program: {0}"}},
    {Err::unknown_error, {"nieznany błąd", "unknown error"}},
    {Err::sep_line_break, {"\n", "\n"}},
    {Err::sep_semicolon, {"; ", "; "}},
};

// Declared constexpr, like error_texts, so that the order check below can read the ids during
// compilation. Most rows are returned as stored. report_verdict holds {0} to {2} and is filled by
// Verdict_Text. Rows such as loads_summary, design_candidate or design_chosen use %1 to %5
// markers, which Fill_Values does not touch, so Window_Text hands them out unfilled. The array is
// sized by txt_count, so one row too many does not compile.
constexpr TWindow_Text window_texts[txt_count] = {
    {Txt::memory_warning, {"UWAGA! Wybrany podział może wyczerpać zasoby pamięci komputera", "WARNING! The chosen division may exhaust the computer's memory"}},
    {Txt::no_printer_question, {"W systemie nie ma drukarki.\r\nCzy zapisać stronę do pliku PDF?", "There is no printer on this system.\r\nSave the page to a PDF file?"}},
    {Txt::all_files_filter, {"wszystkie pliki", "all files"}},
    {Txt::bars_layer, {"Warstwa prętów", "Bar layer"}},
    {Txt::bars_layer_none, {"(brak)", "(none)"}},
    {Txt::report_menu_item, {"Raport PDF...", "PDF report..."}},
    {Txt::report_loads_title, {"Obciążenia do raportu (anuluj: obciążenie z okna)", "Loads for the report (cancel: the window's load)"}},
    {Txt::report_pdf_title, {"Zapis raportu", "Save the report"}},
    {Txt::report_not_computed, {"Najpierw trzeba obliczyć powierzchnię interakcji.", "Compute the interaction surface first."}},
    {Txt::report_written, {"raport zapisany: ", "report written: "}},
    {Txt::unit_title, {"Wybór jednostki", "Drawing unit"}},
    {Txt::unit_caption, {"Jednostka AutoCAD'a to:", "One AutoCAD unit is:"}},
    {Txt::unit_metre, {"metr", "metre"}},
    {Txt::unit_centimetre, {"centymetr", "centimetre"}},
    {Txt::unit_millimetre, {"milimetr", "millimetre"}},
    {Txt::unit_confirm, {"Zatwierdź", "Confirm"}},
    {Txt::unit_drawing_size, {"rysunek ma:", "the drawing is:"}},
    {Txt::table_region, {"   numer", "  region"}},
    {Txt::table_x, {"  wsp. X", "  X [m]"}},
    {Txt::table_y, {"  wsp. Y", "  Y [m]"}},
    {Txt::data_save_title, {"Zapisywanie danych", "Saving data"}},
    {Txt::data_open_title, {"Wczytywanie danych", "Loading data"}},
    {Txt::data_default_name, {"dane_skorva", "skorva_data"}},
    {Txt::filter_text_files, {"Pliki tekstowe", "Text files"}},
    {Txt::filter_xml_files, {"Pliki konfiguracyjne", "Configuration files"}},
    {Txt::filter_all_files, {"Wszystkie pliki", "All files"}},
    {Txt::drawing_open_title, {"Wczytywanie przekroju", "Loading a section"}},
    {Txt::drawing_default_name, {"rysunek", "drawing"}},
    {Txt::filter_drawings, {"Pliki AutoCAD", "AutoCAD files"}},
    {Txt::save_to_file_title, {"Zapis do pliku", "Save to file"}},
    {Txt::results_default_name, {"brelka", "results"}},
    {Txt::filter_text_file, {"plik tekstowy", "text file"}},
    {Txt::picture_bmp, {"Mapy bitowe", "Bitmaps"}},
    {Txt::picture_jpeg, {"Plik obrazu JPEG", "JPEG Image File"}},
    {Txt::picture_png, {"Obraz PNG", "PNG Image"}},
    {Txt::picture_all, {"Wszystkie", "All"}},
    {Txt::config_caption, {"Konfiguracja wykresów", "Chart configuration"}},
    {Txt::config_chart_scale, {"współ. skali wykresu", "chart scale"}},
    {Txt::config_force_scale, {"współ. skali osi siły", "force axis scale"}},
    {Txt::config_axes_scale, {"współ. skali osi układu", "axes scale"}},
    {Txt::report_verdict, {"{0}: {1} OK, {2} nie spełnia", "{0}: {1} OK, {2} FAIL"}},
    {Txt::report_fail, {"nie spełnia", "FAIL"}},
    {Txt::loads_caption, {"Obciążenia", "Loads"}},
    {Txt::loads_button, {"Obciążenia...", "Loads..."}},
    {Txt::loads_add, {"Dodaj", "Add"}},
    {Txt::loads_delete, {"Usuń", "Delete"}},
    {Txt::loads_paste, {"Wklej", "Paste"}},
    {Txt::loads_import, {"Wczytaj CSV...", "Import CSV..."}},
    {Txt::loads_export, {"Zapisz CSV...", "Export CSV..."}},
    {Txt::loads_end_moments, {"momenty na końcach", "end moments"}},
    {Txt::loads_column, {" Słup ", " Column "}},
    {Txt::loads_braced, {"nieprzesuwny", "braced"}},
    {Txt::loads_sway, {"przesuwny", "sway"}},
    {Txt::loads_length, {"l [m] (opcja)", "l [m] (optional)"}},
    {Txt::loads_check, {"Sprawdź", "Check"}},
    {Txt::loads_name, {"nazwa", "name"}},
    {Txt::loads_case, {"przypadek", "case"}},
    {Txt::loads_case_none, {"brak", "none"}},
    {Txt::loads_verdict, {"wynik", "verdict"}},
    {Txt::loads_no_surface, {"Powierzchnia interakcji nie jest obliczona. Obliczyć ją teraz?", "The interaction surface has not been computed. Compute it now?"}},
    {Txt::loads_section_changed, {"Przekrój zmienił się od obliczenia powierzchni. Obliczyć ją teraz?", "The section has changed since the surface was computed. Compute it now?"}},
    {Txt::loads_confirm_data, {"Najpierw zatwierdź dane przekroju (Dane, OK).", "Confirm the section's data first (Data, OK)."}},
    {Txt::loads_computing, {"Powierzchnia jest właśnie obliczana: spróbuj po zakończeniu obliczeń.", "The surface is being computed: try again when the computation has finished."}},
    {Txt::loads_summary, {"obciążenia: %1, OK: %2, FAIL: %3", "loads: %1, OK: %2, FAIL: %3"}},
    {Txt::loads_pasted, {"wklejone wiersze: %1", "rows pasted: %1"}},
    {Txt::loads_csv_title, {"Plik obciążeń CSV", "Loads CSV file"}},
    {Txt::loads_results_dropped, {"Przekrój zmienił się: wyniki sprawdzenia usunięto.", "The section has changed: the check's results were dropped."}},
    {Txt::loads_column_changed, {"Dane słupa zmieniły się: wyniki sprawdzenia usunięto.", "The column's data have changed: the check's results were dropped."}},
    {Txt::loads_load_changed, {"Obciążenie zmieniło się: jego wyniki usunięto.", "A load has changed: its results were dropped."}},
    {Txt::design_button, {"Dobierz pręty...", "Design bars..."}},
    {Txt::design_caption, {"Dobór zbrojenia", "Bar design"}},
    {Txt::design_progress, {"Dobór zbrojenia: obliczanie kandydatów...", "Bar design: computing the candidates..."}},
    {Txt::design_candidate, {"średnica φ %1 mm: %2", "diameter φ %1 mm: %2"}},
    {Txt::design_limits, {"Ac = %1 cm², N_Ed,max = %2 kN: As,min = %3 cm², As,max = %4 cm²; odstęp w świetle ≥ max(φ; %5 mm; 20 mm)", "Ac = %1 cm², N_Ed,max = %2 kN: As,min = %3 cm², As,max = %4 cm²; clear spacing ≥ max(φ, %5 mm, 20 mm)"}},
    {Txt::design_list, {"średnice [mm]: %1 (φ ≥ %2 mm, d_g = %3 mm)", "diameters [mm]: %1 (φ ≥ %2 mm, d_g = %3 mm)"}},
    {Txt::design_list_sep, {"; ", ", "}},
    {Txt::design_rule, {"warunek", "rule"}},
    {Txt::design_governing, {"obciążenie decydujące", "governing load"}},
    {Txt::design_spacing, {"rozstaw", "spacing"}},
    {Txt::design_outside, {"poza betonem", "outside"}},
    {Txt::design_refused, {"odrzucony", "refused"}},
    {Txt::design_chosen, {"Wybrano: φ %1 mm w każdym pręcie (%2 cm² każdy, As = %3 cm², ρ = %4 %).", "Chosen: φ %1 mm in every bar (%2 cm² each, As = %3 cm², ρ = %4 %)."}},
    {Txt::design_none, {"Żadna średnica z listy nie wystarcza: przekrój pozostaje bez zmian.", "No diameter of the list passes: the section stays as it is."}},
    {Txt::design_apply, {"Zastosuj", "Apply"}},
    {Txt::design_cancel, {"Anuluj", "Cancel"}},
    {Txt::design_close, {"Zamknij", "Close"}},
    {Txt::design_busy, {"Przekroju nie można teraz zmienić: trwają obliczenia albo kontur nie jest zamknięty.", "The section cannot change now: a computation is running or the contour does not close."}},
    {Txt::design_applied, {"pręty: φ %1 mm w każdym (przekrój przyjęty jak po OK w oknie danych)", "bars: φ %1 mm in every one (the section taken in as after OK in the data window)"}},
};
// clang-format on

namespace {

// Evaluated by the compiler: it walks every row and compares its code with its index. Dropping the
// row of not_an_int, for instance, moves coordinate_not_finite (code 2) to index 1 and the check
// fails. A row too few also leaves the last element value-initialized with code 0, which fails at
// the end. Without the check, each message after such a slip would show its neighbour's text.
constexpr bool Error_Rows_In_Order() {
    // int(...) compares the enum's underlying value, the same value Word_Error_Part later uses as
    // the index.
    for (int i = 0; i < err_count; ++i)
        if (int(error_texts[i].code) != i) return false;
    // Reached only when all err_count rows sit at their own codes.
    return true;
}
// A false result stops the build with this message, so a table out of order can never be run; the
// check costs nothing at run time.
static_assert(Error_Rows_In_Order(), "error_texts must follow the order of the error codes");

// The same check for window_texts against the Txt ids. Window_Text relies on it to index by
// int(id) without a search, just as Word_Error_Part does for the error codes.
constexpr bool Window_Rows_In_Order() {
    // Every one of the txt_count rows is compared; a row too few leaves a trailing element with id
    // 0, which fails here unless txt_count is 1.
    for (int i = 0; i < txt_count; ++i)
        if (int(window_texts[i].id) != i) return false;
    return true;
}
// Like the error table's check, this fails compilation, not a test, when a row is added, removed
// or moved without its enumerator.
static_assert(Window_Rows_In_Order(), "window_texts must follow the order of Txt");

// Only lang_english selects the English text. Every other language value, including one outside
// the defined pair, gets Polish, so no language value can read a field that does not exist. Both
// fields are set in every row of both tables.
const char* Pick(const TText_Pair& pair, int language) {
    return language == lang_english ? pair.en : pair.pl;
}

} // namespace

namespace {

// A text with its values put in: {k} is value k (a single digit; no text
// carries more than ten), "?" for a value not given.
std::string Fill_Values(std::string_view text, const std::vector<std::string>& values) {
    // Built fresh for each call; the template is read once from left to right and never changed,
    // so the tables stay constant.
    std::string out;
    // Room for the text plus 32 bytes of values. This is only a hint: longer values make the
    // string grow as usual, and a short result just leaves spare capacity.
    out.reserve(text.size() + 32);
    // Any character that does not open a complete marker is copied as it is. Values a text does
    // not name are simply left out: the Polish row of write_system_error names only {0} while the
    // English row names {1} and {0}, so both are filled from the same two values.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A marker is exactly three characters: '{', one digit, '}'. The test i + 2 < size keeps
        // the closing brace inside the text. "{10}", "{x}" and a '{' among the last two characters
        // are copied literally: in "{10}" the third character is '0', not '}', so '{' is copied
        // and the scan goes on at '1'.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
            text[i + 1] <= '9') {
            // The digit's offset from '0' is the value's index: "{2}" gives k = 2, so at most ten
            // values (0 to 9) can ever be named.
            const std::size_t k = std::size_t(text[i + 1] - '0');
            // A marker whose value was not given turns into "?" rather than reading past the
            // vector: with the single value "a.txt", the text "{0}: {1}" gives "a.txt: ?". The
            // same marker may appear twice and is filled both times.
            if (k >= values.size()) {
                out += '?';
            } else {
                // A NUL of the input, shown as \0: the message goes on past it
                // wherever it is printed as a C string.
                for (char c : values[k]) {
                    // A value of the four bytes 'a', 'b', NUL, 'c' comes out as the five
                    // characters a, b, backslash, 0, c. All other bytes, the two or more of a
                    // UTF-8 character included, pass through unchanged.
                    if (c == '\0')
                        out += "\\0";
                    else
                        out += c;
                }
            }
            // Skips the digit, so that the loop's own increment lands past the '}'. For "'{0}'"
            // the marker starts at index 1, i becomes 3, and the scan resumes at index 4 with the
            // closing quote.
            i += 2;
        } else {
            // Ordinary characters are copied one by one, '%' and a stray '}' among them.
            out += text[i];
        }
    }
    // A template without markers comes back equal to itself, whatever values were passed.
    return out;
}

} // namespace

// Indexes error_texts by the code's value, which the order check makes equal to the row's
// position, so no search is needed. The row's text is picked in the language and its markers are
// filled from the part's own values. The result is a new std::string, so the caller owns it.
std::string Word_Error_Part(const TErrorPart& part, int language) {
    const int index = int(part.code);
    // A code outside the table, such as one cast from a stray integer, gives "?" instead of a
    // message, and no row is read.
    if (index < 0 || index >= err_count) return "?";
    // Pick returns a C string, which Fill_Values takes as a string_view measured up to its
    // terminating NUL.
    return Fill_Values(Pick(error_texts[index].text, language), part.values);
}

namespace {
std::string Word_Parts(const std::vector<TErrorPart>& parts, int language) {
    std::string out;
    // Parts are worded in list order, so a place part must come before the message it introduces.
    for (const TErrorPart& p : parts)
        out += Word_Error_Part(p, language);
    return out;
}
} // namespace

// The parts worded in English whatever language the caller uses elsewhere; it runs the same
// joining as Error_Text with lang_english fixed.
std::string Error_Text_English(const std::vector<TErrorPart>& parts) {
    return Word_Parts(parts, lang_english);
}

// Words the parts the error carries rather than any stored message, so the same error can be shown
// in either language after it was raised, and worded again after the language changes.
std::string Error_Text(const Skorva_Error& e, int language) {
    return Word_Parts(e.Parts(), language);
}

// Picks the wording by the exception's dynamic type, most specific first. An exception that is a
// Skorva_Error goes to its own overload and keeps its parts, so callers can pass any exception
// they catch.
std::string Error_Text(const std::exception& e, int language) {
    // dynamic_cast on a pointer yields null, not an exception, when the type does not match, so
    // each test simply falls through to the next one.
    if (const auto* s = dynamic_cast<const Skorva_Error*>(&e)) return Error_Text(*s, language);
    // Any std::bad_alloc, including std::bad_array_new_length since it derives from it, is worded
    // with the fixed out-of-memory text, and its what() is not used.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return Word_Error_Part({Err::out_of_memory, {}}, language);
    // Anything else becomes an internal error with what() put in as {0}: an exception whose what()
    // is "x" gives "internal error of the program: x" in English and "błąd wewnętrzny programu: x"
    // in Polish.
    return Word_Error_Part({Err::internal_error, {e.what()}}, language);
}

// Indexed the same way as the error table, relying on the compile-time order check of
// window_texts. The pointer returned refers to a string literal of the table and stays valid for
// the whole run.
const char* Window_Text(Txt id, int language) {
    const int index = int(id);
    // An id outside 0..txt_count-1 gives "?" instead of reading past the array.
    if (index < 0 || index >= txt_count) return "?";
    return Pick(window_texts[index].text, language);
}

// Words a load count with the noun in the form its number needs. The number itself is printed by
// std::to_string as it is, negatives included.
std::string Loads_Count_Text(long long count, int language) {
    const std::string n = std::to_string(count);
    // English uses the singular only for exactly 1, so 0 gives "0 loads", 1 gives "1 load" and 21
    // gives "21 loads".
    if (language == lang_english) return n + (count == 1 ? " load" : " loads");
    // Polish: one, then 2-4 (but not 12-14) in the last digit, then the rest.
    const long long last = count % 10, last_two = count % 100;
    // Only exactly 1 takes the singular. 21 and 101 also end in 1, but they fall through to the
    // last form, giving "21 obciążeń".
    if (count == 1) return n + " obciążenie";
    // A last digit of 2 to 4 outside the teens: 2, 23 and 104 give "obciążenia", while 12, 13, 14
    // and 112 have last_two 12 to 14 and drop to the last form. A negative count has a negative
    // remainder in C++ (-2 % 10 is -2), so it also ends with "obciążeń".
    if (last >= 2 && last <= 4 && !(last_two >= 12 && last_two <= 14)) return n + " obciążenia";
    // Everything else takes this form: 0 and 5 to 21, then 25 to 31, and so on.
    return n + " obciążeń";
}

// Fills the report verdict: {0} is the worded load count, {1} the passes taken as loads minus
// failed, and {2} the failures. With 5 loads of which 2 fail, English gives "5 loads: 3 OK, 2
// FAIL" and Polish gives "5 obciążeń: 3 OK, 2 nie spełnia".
std::string Verdict_Text(long long loads, long long failed, int language) {
    // Txt::report_verdict lies inside the table, so Window_Text never answers "?" here, and the
    // three values match the markers {0} to {2} of both texts.
    return Fill_Values(Window_Text(Txt::report_verdict, language),
                       {Loads_Count_Text(loads, language), std::to_string(loads - failed),
                        std::to_string(failed)});
}
