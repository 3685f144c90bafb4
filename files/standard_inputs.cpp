/*
 * Gives each section shape the name used on the command line and in the data file, and groups the
 * shapes by how their bars are laid out. Shape_From_Name finds a shape by testing each entry of
 * all_shapes with an exact, case-sensitive comparison.
 */
#include "files/standard_inputs.h"

const char* Shape_Name(TShape shape) {
    switch (shape) {
    case TShape::rectangle:
        return "rect";
    case TShape::circle:
        return "circle";
    case TShape::hollow_rectangle:
        return "hollow-rect";
    case TShape::hollow_circle:
        return "hollow-circle";
    case TShape::tee:
        return "T";
    case TShape::ell:
        return "L";
    }
    // This is reached only for a value outside the enumerators. Shape_From_Name never matches "?".
    return "?";
}

std::optional<TShape> Shape_From_Name(std::string_view name) {
    for (TShape shape : all_shapes)
        if (name == Shape_Name(shape)) return shape;
    return std::nullopt;
}

bool Shape_Is_Round(TShape shape) {
    return shape == TShape::circle || shape == TShape::hollow_circle;
}

bool Shape_Is_Rectangular(TShape shape) {
    return shape == TShape::rectangle || shape == TShape::hollow_rectangle;
}
