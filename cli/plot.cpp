/*
 * Turns a command's --plot and --size options into a picture request, loads the pictures module
 * and hands out its function table, and holds small helpers for the commands that draw or write
 * reports. Plot_Request_From_Args checks the extension and the size, then calls Cli_Pictures, so a
 * missing or foreign module fails before any computation starts. Cli_Pictures loads the module on
 * its first call and returns the same cached table afterwards.
 */
#include "cli/plot.h"

#include <cctype>

#include "platform/process.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

// The table is taken by value and returned, so the caller's own table is left as it was.
Option_Table With_Plot_Options(Option_Table extra) {
    extra.emplace("--plot", 1);
    extra.emplace("--size", 1);
    return extra;
}

namespace {

// Only the text's side is lowered, so the tail must be given in lower case: "Cut.PNG" ends with
// ".png", but nothing ends with ".PNG".
bool Ends_With(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = text[text.size() - tail.size() + i];
        if (char(std::tolower(static_cast<unsigned char>(c))) != tail[i]) return false;
    }
    return true;
}

} // namespace

std::optional<TPlot_Request> Plot_Request_From_Args(const Parsed_Args& args) {
    if (!args.Has("--plot")) {
        // A size with nothing to size is refused instead of being ignored.
        if (args.Has("--size")) throw Usage_Error{"--size needs --plot FILE"};
        return std::nullopt;
    }
    TPlot_Request r;
    r.path = args.Value("--plot");
    if (Ends_With(r.path, ".png"))
        r.kind = TPlot_Request::png;
    else if (Ends_With(r.path, ".svg"))
        r.kind = TPlot_Request::svg;
    else if (Ends_With(r.path, ".pdf"))
        r.kind = TPlot_Request::pdf;
    else
        throw Usage_Error{"--plot: '" + r.path + "' has no picture extension (.png, .svg or .pdf)"};
    if (args.Has("--size")) {
        const std::string& text = args.Value("--size");
        // Either letter case splits: "1200x800" and "1200X800" both give 1200 and 800, while
        // "1200" has no separator, so w and h stay empty and the size is refused.
        const std::size_t x = text.find_first_of("xX");
        std::optional<int> w, h;
        if (x != std::string::npos) {
            w = num_text::Parse_Int(text.substr(0, x));
            h = num_text::Parse_Int(text.substr(x + 1));
        }
        if (!w || !h || *w < 50 || *h < 50 || *w > plot_max_side || *h > plot_max_side)
            throw Usage_Error{"--size: '" + text +
                              "' is not WxH with 50 <= W, H <= " + std::to_string(plot_max_side)};
        // Each side is already within its own bound, so the product is taken in long long to keep
        // it from overflowing int.
        if (static_cast<long long>(*w) * *h > plot_max_pixels)
            throw Usage_Error{
                "--size: '" + text + "' is " + std::to_string(static_cast<long long>(*w) * *h) +
                " pixels; a picture takes at most " + std::to_string(plot_max_pixels) + " (W x H)"};
        r.width = *w, r.height = *h;
    }
    // The result is not needed here; the call loads the module now, so a missing one is reported
    // before the computation.
    Cli_Pictures(); // a missing module is found before the computation
    return r;
}

namespace {

// SKORVA_PICTURES_MODULE names the module beside the program in the build
// tree, or is empty when this build has none (no Qt for the system it is built
// for); SKORVA_PICTURES_INSTALLED is its place in an installation, relative to
// the program's folder.
const TCli_Pictures* Load_Cli_Pictures() {
    const std::string module = SKORVA_PICTURES_MODULE;
    if (module.empty()) {
        throw Skorva_Error(Err::pictures_module_missing,
                           {"this skorva-cli was built without it, having no Qt: --plot and "
                            "report are not available; the window program draws and prints"});
    }
    const std::string folder = platform::Program_Folder();
    // The build-tree place is tried first, then the installed one; why keeps the reason of the
    // last failure, which the final error reports.
    const std::string candidates[] = {folder + module, folder + SKORVA_PICTURES_INSTALLED};
    std::string why;
    for (const std::string& path : candidates) {
        using Entry = const TCli_Pictures* (*)();
        const auto entry = reinterpret_cast<Entry>(
            platform::Load_Module_Function(path, SKORVA_CLI_PICTURES_ENTRY, why));
        if (!entry) continue;
        const TCli_Pictures* table = entry();
        // A table whose size differs comes from a module built with another layout of
        // TCli_Pictures; it is refused and the next candidate tried.
        if (table && table->size == sizeof(TCli_Pictures)) return table;
        why = path + ": not the pictures module of this program";
    }
    throw Skorva_Error(Err::pictures_module_missing, {why});
}

} // namespace

// The load runs on the first call only; if it throws, the static stays uninitialised and a later
// call tries again.
const TCli_Pictures& Cli_Pictures() {
    static const TCli_Pictures* const table = Load_Cli_Pictures();
    return *table;
}

// Rethrows the same error object with the path given to --loads added as context.
void Check_Report_Loads(const Parsed_Args& args, std::size_t count) {
    try {
        Check_Report_Load_Count(count);
    } catch (Skorva_Error& e) {
        e.Add_Context(Err::ctx_file, {args.Value("--loads")});
        throw;
    }
}

// Example: "data/col.xml" gives "col.xml". Only '/' separates folders, and a command with no
// positional argument gets an empty name.
std::string Plot_Data_Name(const Parsed_Args& args) {
    if (args.positional.empty()) return std::string();
    const std::string& path = args.positional[0];
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Point_Fixed(double value) {
    return num_text::With_Decimal_Point(num_text::Format_Fixed(value, 0, 2));
}
