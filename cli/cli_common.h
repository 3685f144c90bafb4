#pragma once
// What the commands of skorva-cli share: option parsing, reading the section
// from DATA, computing the frames and the surface, writing output files.
//
// Options are not window edits: numbers take the decimal point and are
// strict; a malformed command line raises Usage_Error (exit 2). A bad data
// file or value raises Skorva_Error (exit 1).
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "files/unt_pliki.h"
#include "model/unt_struktury.h"
#include "surface/surface.h"

struct Parsed_Args {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options; // name with "--" -> its values

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    // The i-th value of an option that was given (Usage_Error otherwise).
    const std::string& Value(const std::string& name, std::size_t i = 0) const;
};

// Option name (with "--") -> number of values it takes (0 for a flag; -n for
// an option that may be repeated, n values each time, all kept in order). An
// unknown option, a missing value or an option given twice is a usage error.
// The values are taken as they stand, so "--n -100" works.
using Option_Table = std::map<std::string, int>;
// `optional_values`: options that may take that many values more, taken when
// each of the next ones is a value (a number, "inf" or "pinned"), as
// --l0-from L K1 K2 [K1Y K2Y].
Parsed_Args Parse_Args(const Cli_Args& args, const Option_Table& known,
                       const Option_Table& optional_values = {});

// The options of every command that reads DATA: --format text|xml, --grid NX NY.
Option_Table With_Data_Options(Option_Table extra);

// Strict conversions of option values (decimal point); Usage_Error naming the
// option when the text is not a number or names no finite one (inf, nan).
double Option_Number(const std::string& name, const std::string& text);
double Option_Double(const Parsed_Args& args, const std::string& name, std::size_t i = 0);
int Option_Int(const Parsed_Args& args, const std::string& name, std::size_t i = 0);
// --lang pl|en: the report's language, 0 Polish (also without --lang) or 1
// English.
int Report_Language_From_Args(const Parsed_Args& args);
// --threads T (a positive integer), or the number of processors.
int Threads_From_Args(const Parsed_Args& args);

// Exactly one positional argument, DATA, read in the format --format names, or
// else XML when its name ends in ".xml", else text.
TDataFile Load_Data_From_Args(const Parsed_Args& args);
// The data file (or, for a given record, that record) centred as the data
// window centres it, with --grid applied, filled into a new model.
TGlobal Load_Model_From_Args(const Parsed_Args& args);
// The data file with the divisions of --grid, when given, in its texts.
TDataFile Data_With_Grid(TDataFile data, const Parsed_Args& args);
TGlobal Model_From_Data(TDataFile data, const Parsed_Args& args);

// Computes the 360 frames with `threads` workers, showing progress on stderr
// when it is a terminal. Skorva_Error when a worker fails.
void Compute_Frames_From_Model(const TGlobal& model, TTabRamka& frames, int threads);
// The frames as above, then the assembled surface; with TLevelRowsFill::skip
// its levels without their rows, for a command that reads no row.
TSurface Compute_Surface_From_Model(const TGlobal& model, TTabRamka& frames, int threads,
                                    TLevelRowsFill rows = TLevelRowsFill::fill);

// Before any work: the outputs a command was given (by option name), each
// refused when it is the same file as one of its inputs or an earlier output
// (Usage_Error naming both options; Same_File: through links and spellings),
// or when it cannot be written there (Skorva_Error: a missing or read-only
// folder, a folder in its place). An input or output option not given is
// passed over; a name without "--" stands for the positional file (DATA,
// DRAWING).
void Check_Output_Files(const Parsed_Args& args, const std::vector<std::string>& inputs,
                        const std::vector<std::string>& outputs);

// Writes a data file in the format its name says: XML when it ends in
// ".xml", else text (an output of the command, see Write_Output_File).
void Save_Data_As_Named(const std::string& path, const TDataFile& data);

// Writes an output of the running command into a temporary file beside its
// target. The command's outputs replace their targets together when it
// returns (Commit_Output_Files, called by main); after an error none of them
// is put in place and every target stays as it was.
void Write_Output_File(const std::string& path, const std::function<void(std::ostream&)>& write);
void Commit_Output_Files();
