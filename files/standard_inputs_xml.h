#pragma once
// The standard section's inputs in the XML data file, one element after the
// bars (absent in older files and in every section not made from its
// dimensions):
//
//   <przekroj_typowy ksztalt="rect" b="0,4" h="0,6" D="0,5" tx="0,1" ty="0,1"
//       t="0,1" hf="0,15" bw="0,25" prety="1" c_nom="35" strzemie="8" phi="20"
//       phi_naroza="25" nx="3" ny="4" n="8" srodkowe="0" d_g="16"/>
//
// Sizes in m, the rest in mm or counts, numbers with the decimal comma. The
// element only remembers how the section was made: the section itself is
// always the file's contour and bars.
#include <cstddef>
#include <functional>
#include <optional>

#include <pugixml.hpp>

#include "files/standard_inputs.h"

void Write_Standard_Element(pugi::xml_node root, const TStandardSection& section);

// The element among root's children, or nothing. An unknown shape, a missing
// attribute or a value that does not convert raises Skorva_Error naming the
// attribute and the line (`line_of` from a node's offset).
std::optional<TStandardSection>
Read_Standard_Element(pugi::xml_node root,
                      const std::function<std::size_t(std::ptrdiff_t)>& line_of);
