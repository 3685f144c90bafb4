#pragma once
// The section's data files (text and XML) and the M-N results file.
//
// Both data formats carry the material texts and the bar texts exactly as
// typed, the centred bounding box, the contour (region counts, line count,
// end points of every line) and the bar count. Readers parse and check the
// whole input before they return, so a bad file changes nothing: the caller
// applies the record only when it is complete. Errors are Skorva_Error (or
// Convert_Error for a value that is not a number) naming the line or element.
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/loads_element.h"
#include "files/standard_inputs.h"
#include "model/unt_struktury.h"

struct TDataFile {
    TDataTexts texts; // texts.licz_pret = bar count text, texts.bars = its rows
    TContour contour;
    // The design loads and the column: XML only, in an element of their own
    // after the bars; the text format never holds them.
    std::optional<TLoads_Element> loads;
    // How a standard section was made (files/standard_inputs_xml.h): XML
    // only, so the dialog that made it reopens with its inputs.
    std::optional<TStandardSection> standard;
};

// The data window's default section: 0.4 m x 0.6 m rectangle traversed
// clockwise from (-0.2, 0.3), materials 50 / 1,4 / 435 / 200, no bars.
TDataFile Default_Data_File();

// Text format: one value per line, CR LF, numbers with the decimal comma.
TDataFile Read_Data_Text(std::istream& in);
void Write_Data_Text(std::ostream& out, const TDataFile& data);

// XML format: root element dane_skorva, one child element per value.
TDataFile Read_Data_Xml(std::istream& in);
void Write_Data_Xml(std::ostream& out, const TDataFile& data);

// What the data window holds after loading the file `loaded` (read from
// `path`) over its texts `current` and its contour lines `current_lines`: the
// file's materials, bars and box replace the window's, the window's divisions
// stay (a data file has none); the contour is the file's, and its lines keep
// the colours of the window's lines at the same places (a data file carries
// no colours, new lines are black). Raises Skorva_Error naming the path when
// the bar count is not a whole number from 0 to 50 matching the file's bars.
TDataFile Loaded_Section(const TDataFile& loaded, const std::string& path,
                         const TDataTexts& current, const TTab_Obiekt_LCA& current_lines);

// Reads a whole file; the message of an error starts with the file's path.
TDataFile Load_Data_File(const std::string& path, bool xml);
// Writes through a temporary file beside the target (see atomic_write.h).
void Save_Data_File(const std::string& path, const TDataFile& data, bool xml);

// The M-N results file: an empty line, the header line, then per frame one
// line of its 501 points "[%10.2f; %10.2f; %10.2f] " (Mx, My, N, decimal
// comma) followed by an empty line. CR LF line ends. A frame that is missing
// or has not got its 501 points raises Skorva_Error before anything is written.
void Write_MN_Results(std::ostream& out, const TTabRamka& frames);
void Save_MN_Results(const std::string& path, const TTabRamka& frames);
// The same for plain curves (one per frame, in frame order).
void Write_MN_Curves(std::ostream& out, const std::vector<const std::vector<TCurvePoint>*>& curves);

// Limits of what a data file may hold; a file beyond them is refused.
constexpr std::size_t data_file_max_line = 4096;        // characters per line
constexpr std::size_t data_file_max_bytes = 256u << 20; // 256 MiB
