#pragma once
// The loads element in the XML data file (files/loads_element.h), for the
// data file's reader and writer.
#include <cstddef>
#include <functional>
#include <optional>

#include <pugixml.hpp>

#include "files/loads_element.h"

// Appends the element to root's children.
void Write_Loads_Element(pugi::xml_node root, const TLoads_Element& loads);

// The element `obciazenia` among root's children, or nothing when there is
// none. A malformed element (an unknown form or child, a missing or
// non-numeric value, a name that is empty or holds a comma) raises
// Skorva_Error naming its line, given by `line_of` from a node's offset.
std::optional<TLoads_Element>
Read_Loads_Element(pugi::xml_node root, const std::function<std::size_t(std::ptrdiff_t)>& line_of);
