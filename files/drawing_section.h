#pragma once
// A drawing turned into a section record: the one step from a DXF drawing to
// what a data file holds, shared by the command line and the data window.
#include <map>
#include <string>

#include "files/unt_dxf.h"
#include "files/unt_pliki.h"

struct TDrawing_Section {
    // The section: the given texts with the drawing's box and, when a bars
    // layer is named, its bars (the bar count to match); the contour and the
    // lines' colours as drawn. Contour, box and bars centred on the box.
    TDataFile section;
    int result = 0;                    // as TDxfImport: 0, or which contour stays open
    double open_x = 0.0, open_y = 0.0; // where the chain stopped, m, before centring
    std::map<std::string, int> unread; // entity types not read, with their counts
};

// Reads the drawing (`drawing`, the whole file) at the options' unit: read,
// chords, assembly, the box, the bars of the bars layer, the centring. Raises
// as Import_Dxf does (a drawing that cannot be read or holds nothing to
// import). A contour that does not close is returned chained as far as it
// goes, with result != 0: the caller decides whether that is an error.
// Without a bars layer the bars of `texts` stay as they are.
TDrawing_Section Drawing_To_Section(const std::string& drawing, const TDxfOptions& options,
                                    TDataTexts texts);
