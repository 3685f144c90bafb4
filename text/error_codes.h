/*
 * Turns the single SKORVA_ERROR_CODES list into four things kept in step: the Err enumeration, the
 * total err_count, a table of value counts read by Err_Value_Count and a table of names read by
 * Err_Name. Each is built by handing the list a small two-argument macro that emits one piece per
 * X entry and is undefined straight after, so the list can be expanded again with another meaning.
 * Since every expansion walks the entries in written order, a code's enum value is also its index
 * into both tables. Inserting or moving an entry renumbers every code after it, while appending at
 * the end keeps earlier numbers.
 */
#pragma once
// The mistakes the program reports, one code per mistake, with the number of
// values each carries. The code and its values are all an error holds; the
// wording in Polish and English lives in lang/unt_messages.cpp, one pair per
// code in this order, with the values written as {0}, {1}, ...
//
// Three kinds of entries:
//   a mistake        - what went wrong ("'{0}' is not a valid floating point value");
//   ctx_*            - where it happened, worded in front of the mistake with
//                      its own separator ("line {0}: ", "bar {0}, X [m]: ");
//   about_*          - which value was meant, worded after the mistake (" ({0})").
// A code raised from several places is worded once: the same mistake reads the
// same wherever it is found.
//
// X(name, number of values)
#define SKORVA_ERROR_CODES(X)                                                                      \
    /* numbers as text */                                                                          \
    X(not_a_float, 1)                                                                              \
    X(not_an_int, 1)                                                                               \
    X(coordinate_not_finite, 0)                                                                    \
    X(coordinate_out_of_range, 0)                                                                  \
    /* the section model */                                                                        \
    X(ctx_bar_x, 1)                                                                                \
    X(ctx_bar_y, 1)                                                                                \
    X(ctx_bar_area, 1)                                                                             \
    X(no_contour, 0)                                                                               \
    X(region_count_negative, 0)                                                                    \
    X(regions_exceed_lines, 0)                                                                     \
    X(grid_divisions_below_one, 2)                                                                 \
    X(grid_too_many_cells, 3)                                                                      \
    X(too_many_bars, 2)                                                                            \
    X(bar_count_exceeds_rows, 2)                                                                   \
    X(partial_factor_zero, 0)                                                                      \
    X(modulus_zero, 0)                                                                             \
    X(materials_out_of_range, 0)                                                                   \
    X(no_inside_cell, 0)                                                                           \
    X(section_too_large, 1)                                                                        \
    X(grid_mismatch, 0)                                                                            \
    X(bars_mismatch, 0)                                                                            \
    X(xi_table_empty, 0)                                                                           \
    X(frame_not_prepared, 0)                                                                       \
    X(frame_curve_missing, 1)                                                                      \
    X(curve_not_computed, 1)                                                                       \
    /* drawings: arcs and contours */                                                              \
    X(arc_angle_not_number, 0)                                                                     \
    X(arc_spans_more_than_turn, 2)                                                                 \
    /* the computation */                                                                          \
    X(computation_running, 0)                                                                      \
    X(threads_below_one, 0)                                                                        \
    X(computation_not_finished, 0)                                                                 \
    X(ctx_computation_failed, 1)                                                                   \
    X(ctx_frame, 1)                                                                                \
    X(computation_stopped, 0)                                                                      \
    X(thread_not_started, 0)                                                                       \
    /* the surface and its cuts */                                                                 \
    X(surface_needs_all_frames, 1)                                                                 \
    X(frame_not_computed, 1)                                                                       \
    X(surface_degenerate, 0)                                                                       \
    X(surface_levels_undividable, 0)                                                               \
    X(surface_not_assembled, 0)                                                                    \
    X(surface_mismatch, 0)                                                                         \
    X(cut_force_out_of_range, 2)                                                                   \
    X(cut_point_count_mismatch, 0)                                                                 \
    X(cut_frame_missing, 0)                                                                        \
    X(ctx_vertical_cut, 1)                                                                         \
    X(cut_angle_outside, 1)                                                                        \
    X(cut_angles_outside, 0)                                                                       \
    X(cut_ray_not_number, 0)                                                                       \
    X(cut_too_many_crossings, 2)                                                                   \
    X(cut_level_points_mismatch, 0)                                                                \
    X(cut_too_few_levels, 0)                                                                       \
    X(cut_outer_branch_not_closed, 2)                                                              \
    X(cut_inner_branch_not_closed, 2)                                                              \
    X(cut_crossings_mismatch, 0)                                                                   \
    X(cut_branch_runs_invalid, 0)                                                                  \
    X(cut_ray_misses_surface, 0)                                                                   \
    X(cut_curve_empty, 0)                                                                          \
    X(cut_curve_too_short, 0)                                                                      \
    X(cut_point_missing, 1)                                                                        \
    X(cut_sector_missing, 1)                                                                       \
    X(curve_point_out_of_range, 1)                                                                 \
    /* the loads file */                                                                           \
    X(ctx_loads_line, 1)                                                                           \
    X(loads_too_many_fields, 0)                                                                    \
    X(loads_field_count, 1)                                                                        \
    X(load_no_name, 0)                                                                             \
    X(loads_value_not_number, 2)                                                                   \
    X(loads_unreadable, 0)                                                                         \
    X(loads_empty, 0)                                                                              \
    X(loads_too_many, 1)                                                                           \
    X(loads_cannot_open, 0)                                                                        \
    X(loads_header_unknown, 2)                                                                     \
    X(loads_header_mixed, 2)                                                                       \
    X(loads_ends_too_many_fields, 0)                                                               \
    X(loads_ends_field_count, 1)                                                                   \
    /* a slender column's data */                                                                  \
    X(column_l0_invalid, 2)                                                                        \
    X(column_phi_ef_negative, 1)                                                                   \
    X(column_c_invalid, 1)                                                                         \
    X(column_length_invalid, 1)                                                                    \
    X(column_n_bal_outside, 2)                                                                     \
    X(column_n_bal_no_curve, 1)                                                                    \
    /* why a load's ratio cannot be formed (not raised: kept with the result) */                   \
    X(check_n_outside_range, 2)                                                                    \
    X(check_cut_misses_origin, 0)                                                                  \
    X(check_cut_no_capacity, 0)                                                                    \
    X(check_no_compression, 0)                                                                     \
    X(check_no_tension, 0)                                                                         \
    X(check_no_zero_level, 0)                                                                      \
    X(check_contour_misses_origin, 1)                                                              \
    X(check_no_capacity, 0)                                                                        \
    /* the design of the bars */                                                                   \
    X(design_no_bars, 0)                                                                           \
    /* files in general */                                                                         \
    X(ctx_file, 1)                                                                                 \
    X(ctx_line, 1)                                                                                 \
    X(file_cannot_open, 1)                                                                         \
    X(file_too_large, 1)                                                                           \
    X(file_unreadable, 0)                                                                          \
    X(file_is_folder, 0)                                                                           \
    X(file_line_nul, 1)                                                                            \
    X(file_line_too_long, 2)                                                                       \
    X(file_ends_early, 1)                                                                          \
    X(ctx_write_file, 1)                                                                           \
    X(write_no_name, 0)                                                                            \
    X(write_is_folder, 0)                                                                          \
    X(write_link_loop, 0)                                                                          \
    X(write_no_permission, 0)                                                                      \
    X(write_disk_full, 0)                                                                          \
    X(write_no_folder, 0)                                                                          \
    X(write_read_only, 0)                                                                          \
    X(write_system_error, 2)                                                                       \
    /* data files */                                                                               \
    X(data_negative_count, 1)                                                                      \
    X(data_openings_do_not_fit, 2)                                                                 \
    X(data_lines_do_not_fit, 2)                                                                    \
    X(data_regions_exceed_lines, 2)                                                                \
    X(data_too_many_bars, 2)                                                                       \
    X(data_not_finite, 0)                                                                          \
    X(data_bar_count_not_whole, 1)                                                                 \
    X(data_bar_count_mismatch, 2)                                                                  \
    X(data_file_type_not_chosen, 0)                                                                \
    X(ctx_element, 1)                                                                              \
    X(ctx_attribute, 2)                                                                            \
    X(xml_element_missing, 1)                                                                      \
    X(xml_attribute_missing, 2)                                                                    \
    X(xml_not_well_formed, 1)                                                                      \
    X(xml_second_root, 1)                                                                          \
    X(xml_no_root, 0)                                                                              \
    X(xml_openings_do_not_fit, 2)                                                                  \
    X(xml_lines_do_not_fit, 2)                                                                     \
    /* the loads window and the loads element of the XML data file */                              \
    X(ctx_column_field, 1)                                                                         \
    X(ctx_load_cell, 2)                                                                            \
    X(loads_cell_count, 2)                                                                         \
    X(load_name_comma, 1)                                                                          \
    X(loads_paste_empty, 0)                                                                        \
    X(loads_table_empty, 0)                                                                        \
    X(loads_ends_differ, 0)                                                                        \
    X(loads_column_incomplete, 0)                                                                  \
    X(xml_loads_form, 1)                                                                           \
    X(xml_loads_unknown, 1)                                                                        \
    X(load_cell_empty, 0)                                                                          \
    X(load_value_implausible, 2)                                                                   \
    X(column_value_implausible, 2)                                                                 \
    X(loads_paste_separators, 0)                                                                   \
    X(about_fck, 0)                                                                                \
    X(about_wsp, 0)                                                                                \
    X(about_fyd, 0)                                                                                \
    X(about_Es, 0)                                                                                 \
    X(about_box, 1)                                                                                \
    X(about_openings, 0)                                                                           \
    X(about_outer_lines, 0)                                                                        \
    X(about_opening_lines, 1)                                                                      \
    X(about_all_lines, 0)                                                                          \
    X(about_line_coordinate, 2)                                                                    \
    X(about_bar_count, 0)                                                                          \
    X(about_bar_x, 1)                                                                              \
    X(about_bar_y, 1)                                                                              \
    X(about_bar_area, 1)                                                                           \
    /* the results file */                                                                         \
    X(results_need_all_frames, 1)                                                                  \
    X(results_frame_missing, 1)                                                                    \
    /* DXF drawings */                                                                             \
    X(ctx_drawing_line, 1)                                                                         \
    X(dxf_line_too_long, 1)                                                                        \
    X(dxf_ends_inside_entity, 2)                                                                   \
    X(dxf_circle_too_large, 0)                                                                     \
    X(dxf_too_many_lines, 1)                                                                       \
    X(dxf_too_many_entities, 1)                                                                    \
    X(dxf_too_many_entities_read, 1)                                                               \
    X(about_dxf_coordinate, 1)                                                                     \
    X(about_dxf_colour, 1)                                                                         \
    X(about_dxf_angle, 1)                                                                          \
    X(dxf_unit_not_positive, 0)                                                                    \
    X(dxf_nothing_to_import, 0)                                                                    \
    X(dxf_cannot_open, 0)                                                                          \
    X(dxf_outer_not_closed, 0)                                                                     \
    X(dxf_inner_not_closed, 0)                                                                     \
    X(about_chain_stop, 2)                                                                         \
    X(dxf_insert_zero_scale, 2)                                                                    \
    X(ctx_dxf_entity, 2)                                                                           \
    X(dxf_vertex_count_negative, 0)                                                                \
    X(dxf_too_many_vertices, 0)                                                                    \
    X(dxf_vertex_before_x, 0)                                                                      \
    X(dxf_polyline_cut_off, 0)                                                                     \
    X(dxf_vertex_without_y, 0)                                                                     \
    X(dxf_vertex_count_short, 2)                                                                   \
    X(dxf_polyline_no_seqend, 0)                                                                   \
    X(dxf_polyline_not_ended, 1)                                                                   \
    X(dxf_bulge_out_of_range, 1)                                                                   \
    X(dxf_bars_layer_empty, 1)                                                                     \
    X(dxf_bars_layer_too_many, 2)                                                                  \
    X(dxf_bar_radius_too_large, 1)                                                                 \
    X(dxf_block_odd_scale, 1)                                                                      \
    X(dxf_entity_out_of_range, 1)                                                                  \
    X(dxf_block_undefined, 2)                                                                      \
    X(dxf_block_inserts_itself, 1)                                                                 \
    X(dxf_block_nested_too_deep, 2)                                                                \
    X(dxf_insert_not_number, 1)                                                                    \
    X(dxf_inserts_too_many, 1)                                                                     \
    X(dxf_unread, 1)                                                                               \
    X(about_dxf_bulge, 1)                                                                          \
    X(about_dxf_scale, 1)                                                                          \
    X(about_dxf_vertex_count, 1)                                                                   \
    X(about_dxf_polyline_flag, 1)                                                                  \
    X(about_dxf_vertex_flag, 1)                                                                    \
    X(about_dxf_column_count, 1)                                                                   \
    X(about_dxf_row_count, 1)                                                                      \
    X(about_dxf_layer_flag, 1)                                                                     \
    /* standard sections, the creep coefficient, the effective length */                           \
    X(standard_size_invalid, 2)                                                                    \
    X(standard_part_exceeds, 4)                                                                    \
    X(standard_too_thin, 3)                                                                        \
    X(standard_bars_too_close, 4)                                                                  \
    X(standard_bar_count_invalid, 3)                                                               \
    X(standard_cover_invalid, 2)                                                                   \
    X(xml_standard_shape, 1)                                                                       \
    X(layout_no_standard, 0)                                                                       \
    X(layout_standard_stale, 0)                                                                    \
    X(creep_input_outside, 3)                                                                      \
    X(creep_cement_class, 1)                                                                       \
    X(l0_flexibility_invalid, 2)                                                                   \
    X(l0_sway_mechanism, 0)                                                                        \
    /* pictures and printing */                                                                    \
    X(picture_gif_not_written, 0)                                                                  \
    X(picture_unknown_format, 1)                                                                   \
    X(picture_not_written, 1)                                                                      \
    X(print_cannot_start, 0)                                                                       \
    X(print_failed, 0)                                                                             \
    X(report_cannot_start, 0)                                                                      \
    X(report_cannot_finish, 0)                                                                     \
    X(report_no_fonts, 0)                                                                          \
    X(report_no_load, 0)                                                                           \
    X(report_too_many_loads, 2)                                                                    \
    X(report_not_made, 0)                                                                          \
    X(plot_not_made, 0)                                                                            \
    X(pictures_module_missing, 1)                                                                  \
    /* what is not known more closely */                                                           \
    X(out_of_memory, 0)                                                                            \
    X(internal_error, 1)                                                                           \
    X(unknown_error, 0)                                                                            \
    X(sep_line_break, 0)                                                                           \
    X(sep_semicolon, 0)

// Each X entry becomes one enumerator, numbered from 0 in list order with no explicit values:
// not_a_float is 0, not_an_int is 1, and grid_too_many_cells, the twelfth entry, is 11. The value
// count plays no part here. The int underlying type lets the helpers below turn a code into an
// array index with int(code), and the enum class keeps these short names from clashing with other
// identifiers.
enum class Err : int {
// Keeps only the name followed by a comma; a trailing comma after the last entry is allowed in an
// enumerator list, so no entry needs special handling. Undefining it after use leaves the next
// expansion free to define its own macro.
#define SKORVA_ERROR_ENUM(name, values) name,
    SKORVA_ERROR_CODES(SKORVA_ERROR_ENUM)
#undef SKORVA_ERROR_ENUM
};

// Starts from 0 and adds +1 per entry, so the expansion reads 0 +1 +1 ... with one term per code,
// and the lone semicolon below closes the declaration. The result equals the number of
// enumerators, one more than the largest Err value, and follows any entry added to the list
// without being edited. Being constexpr, it can size arrays or bound loops over every code at
// compile time.
constexpr int err_count = 0
#define SKORVA_ERROR_COUNT(name, values) +1
    SKORVA_ERROR_CODES(SKORVA_ERROR_COUNT)
#undef SKORVA_ERROR_COUNT
    ;

// Number of values the code carries.
constexpr int Err_Value_Count(Err code) {
    // One int per entry, in the same order as the enum, so counts[int(code)] is that code's number
    // of values. For grid_too_many_cells at index 11 the entry is X(grid_too_many_cells, 3),
    // giving 3; for not_a_float at index 0 it gives 1; for standard_part_exceeds it gives 4. The
    // array's size comes from its initialiser and so equals err_count.
    constexpr int counts[] = {
#define SKORVA_ERROR_VALUES(name, values) values,
        SKORVA_ERROR_CODES(SKORVA_ERROR_VALUES)
#undef SKORVA_ERROR_VALUES
    };
    // There is no range check: code must be one of the listed enumerators, with int(code) from 0
    // to err_count - 1. Inside a constant expression an index outside that range stops the compile
    // instead of being read.
    return counts[int(code)];
}

// The code's name as written above ("not_a_float"), for tests and logs.
constexpr const char* Err_Name(Err code) {
    // #name turns the identifier into a string literal, so X(ctx_line, 1) yields "ctx_line" and
    // the value count is dropped. The order matches the enum, exactly as in the counts table
    // above.
    constexpr const char* names[] = {
#define SKORVA_ERROR_NAMES(name, values) #name,
        SKORVA_ERROR_CODES(SKORVA_ERROR_NAMES)
#undef SKORVA_ERROR_NAMES
    };
    // Same indexing and same precondition as Err_Value_Count; the pointer refers to a string
    // literal, so it stays valid for the whole run and must not be freed.
    return names[int(code)];
}
