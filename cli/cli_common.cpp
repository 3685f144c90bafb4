/*
 * Shared command-line work for the skorva-cli commands. Parse_Args splits the arguments into
 * options and positional files, using a table of value counts, and the Option_ helpers turn option
 * text into numbers or raise usage errors. The data file is then loaded, given the --grid override
 * and turned into a model, and its frames are computed with a progress bar when stderr is a
 * terminal. Output paths are checked against inputs and each other before writing. Every write
 * goes through one output set per process, which Commit_Output_Files commits.
 */
#include "cli/cli_common.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <utility>

#include "compute/unt_watek_oblicz.h"
#include "files/atomic_write.h"
#include "platform/process.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

// Throws a usage error both when the option is absent and when i is past its values.
const std::string& Parsed_Args::Value(const std::string& name, std::size_t i) const {
    const auto it = options.find(name);
    if (it == options.end() || i >= it->second.size())
        throw Usage_Error{"missing value of " + name};
    return it->second[i];
}

namespace {

// Used only for optional values, so a following option such as "--sway" is never taken as a value.
bool Looks_Like_Value(const std::string& text) {
    return text == "inf" || text == "pinned" || num_text::Parse_Float_Point(text).has_value();
}

} // namespace

Parsed_Args Parse_Args(const Cli_Args& args, const Option_Table& known,
                       const Option_Table& optional_values) {
    Parsed_Args parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--" alone, and arguments with a single dash such as "-3", count as positional unless an
        // option's count has already consumed them.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            const auto it = known.find(a);
            if (it == known.end()) throw Usage_Error{"unknown option " + a};
            // A negative count: the option may be repeated, each time with
            // -count values, all kept in order.
            const bool repeatable = it->second < 0;
            const int count = repeatable ? -it->second : it->second;
            // A repeatable option appends to the same vector: count -2 given twice yields 4
            // values.
            if (parsed.options.count(a) && !repeatable)
                throw Usage_Error{"option " + a + " given twice"};
            std::vector<std::string>& values = parsed.options[a];
            for (int v = 0; v < count; ++v) {
                if (i + 1 >= args.size()) {
                    throw Usage_Error{"option " + a + " needs " + std::to_string(count) + " value" +
                                      (count > 1 ? "s" : "")};
                }
                values.push_back(args[++i]);
            }
            // Optional values are taken all or none. All of them must exist (i + n < size) and
            // each must look like a value. With "--l0-from 6 1 2 0.5 --sway", only one follows, so
            // none is taken and the option keeps 3 values.
            if (const auto more = optional_values.find(a); more != optional_values.end()) {
                bool all = i + std::size_t(more->second) < args.size();
                for (int v = 1; all && v <= more->second; ++v)
                    all = Looks_Like_Value(args[i + std::size_t(v)]);
                for (int v = 0; all && v < more->second; ++v)
                    values.push_back(args[++i]);
            }
        } else {
            parsed.positional.push_back(a);
        }
    }
    return parsed;
}

Option_Table With_Data_Options(Option_Table extra) {
    extra.emplace("--format", 1);
    extra.emplace("--grid", 2);
    return extra;
}

// A non-finite name and any other bad text get different messages; "1,5" fails with the hint to
// use the decimal point.
double Option_Number(const std::string& name, const std::string& text) {
    const auto v = num_text::Parse_Float_Point(text);
    if (!v && num_text::Names_Non_Finite_Point(text))
        throw Usage_Error{name + ": '" + text + "' is not finite"};
    if (!v) throw Usage_Error{name + ": '" + text + "' is not a number (use the decimal point)"};
    return *v;
}

double Option_Double(const Parsed_Args& args, const std::string& name, std::size_t i) {
    return Option_Number(name, args.Value(name, i));
}

int Option_Int(const Parsed_Args& args, const std::string& name, std::size_t i) {
    const std::string& text = args.Value(name, i);
    const auto v = num_text::Parse_Int(text);
    if (!v) throw Usage_Error{name + ": '" + text + "' is not a whole number"};
    return *v;
}

// No --lang gives 0, the same as "pl"; "en" gives 1.
int Report_Language_From_Args(const Parsed_Args& args) {
    if (!args.Has("--lang")) return 0;
    const std::string& lang = args.Value("--lang");
    if (lang == "pl") return 0;
    if (lang == "en") return 1;
    throw Usage_Error{"--lang: '" + lang + "' is not pl or en"};
}

// No --threads uses the processor count; an explicit value must be at least 1.
int Threads_From_Args(const Parsed_Args& args) {
    if (!args.Has("--threads")) return Processor_Count();
    const int t = Option_Int(args, "--threads");
    if (t < 1) throw Usage_Error{"--threads must be at least 1"};
    return t;
}

namespace {

// Case-insensitive, so "data.XML" also counts as XML.
bool Ends_With_Xml(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".xml";
}

// One line on stderr, redrawn in place: a bar of 40 steps and the count.
void Show_Progress(int done) {
    char bar[41];
    const int filled = done * 40 / frame_count;
    for (int i = 0; i < 40; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[40] = '\0';
    std::fprintf(stderr, "\rframes [%s] %3d/%d", bar, done, frame_count);
}

} // namespace

// The format comes from the extension unless --format names text or xml, which takes precedence.
TDataFile Load_Data_From_Args(const Parsed_Args& args) {
    if (args.positional.size() != 1) throw Usage_Error{"expected exactly one DATA file"};
    const std::string& path = args.positional[0];
    bool xml = Ends_With_Xml(path);
    if (args.Has("--format")) {
        const std::string& f = args.Value("--format");
        if (f == "xml") {
            xml = true;
        } else if (f == "text") {
            xml = false;
        } else {
            throw Usage_Error{"--format must be text or xml"};
        }
    }
    return Load_Data_File(path, xml);
}

// The grid replaces the data's own subdivision texts before the model is filled.
TDataFile Data_With_Grid(TDataFile data, const Parsed_Args& args) {
    if (args.Has("--grid")) {
        const int nx = Option_Int(args, "--grid", 0);
        const int ny = Option_Int(args, "--grid", 1);
        if (nx < 1 || ny < 1) throw Usage_Error{"--grid needs two positive whole numbers"};
        data.texts.podzX = std::to_string(nx);
        data.texts.podzY = std::to_string(ny);
    }
    return data;
}

TGlobal Model_From_Data(TDataFile data, const Parsed_Args& args) {
    data = Data_With_Grid(std::move(data), args);
    // The same sequence as after a change of the contour in the data window.
    Centre_Section(data.contour, data.texts);
    TGlobal model;
    Fill_Model(model, data.texts, data.contour);
    return model;
}

TGlobal Load_Model_From_Args(const Parsed_Args& args) {
    return Model_From_Data(Load_Data_From_Args(args), args);
}

void Compute_Frames_From_Model(const TGlobal& model, TTabRamka& frames, int threads) {
    // Progress is shown only on a terminal, so redirected stderr gets no carriage-return lines.
    const bool show = platform::Is_Terminal(stderr);
    std::atomic<int> done{0};
    Progress_Callback progress;
    if (show) {
        // The count is atomic because the callback can run on the computing threads; the argument
        // is ignored.
        progress = [&done](int) { Show_Progress(++done); };
    }
    const TComputeResult r = Compute_All_Frames(model, frames, threads, progress);
    if (show) {
        // A last redraw with the final count, then a newline that ends the in-place line.
        Show_Progress(done.load());
        std::fputc('\n', stderr);
    }
    if (!r.ok()) {
        // The first worker failure is rethrown, or unknown_error when none was kept, with the
        // number of failed workers added as context.
        Skorva_Error e = r.first_failure ? *r.first_failure : Skorva_Error(Err::unknown_error);
        e.Add_Context(Err::ctx_computation_failed, {std::to_string(r.failed_workers)});
        throw e;
    }
}

TSurface Compute_Surface_From_Model(const TGlobal& model, TTabRamka& frames, int threads,
                                    TLevelRowsFill rows) {
    Compute_Frames_From_Model(model, frames, threads);
    TSurface surface;
    surface.Assemble_Surface(frames, threads, rows);
    return surface;
}

namespace {

// The option's file, or the positional file for a name without "--"; null
// when not given.
const std::string* File_Of(const Parsed_Args& args, const std::string& name) {
    if (name.compare(0, 2, "--") != 0)
        return args.positional.empty() ? nullptr : &args.positional[0];
    return args.Has(name) ? &args.Value(name) : nullptr;
}

} // namespace

// Inputs are recorded first, then each output is compared with every input and every earlier
// output, so two outputs naming one file are refused as well. Check_Output_Path runs on each
// output only after those comparisons pass.
void Check_Output_Files(const Parsed_Args& args, const std::vector<std::string>& inputs,
                        const std::vector<std::string>& outputs) {
    struct TSeen {
        const std::string* name;
        const std::string* path;
        bool input;
    };
    std::vector<TSeen> seen;
    for (const std::string& name : inputs)
        if (const std::string* path = File_Of(args, name)) seen.push_back({&name, path, true});
    for (const std::string& name : outputs) {
        const std::string* path = File_Of(args, name);
        if (!path) continue;
        for (const TSeen& other : seen)
            if (Same_File(*path, *other.path))
                throw Usage_Error{name + " '" + *path + "' is the same file as " + *other.name +
                                  " '" + *other.path + "': an output never replaces " +
                                  (other.input ? "an input" : "another output")};
        Check_Output_Path(*path);
        seen.push_back({&name, path, false});
    }
}

void Save_Data_As_Named(const std::string& path, const TDataFile& data) {
    const std::string tail = ".xml";
    // Unlike Ends_With_Xml, this comparison is case-sensitive: "a.XML" is written as text.
    const bool xml = path.size() >= tail.size() &&
                     path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    Write_Output_File(path, [&](std::ostream& out) {
        if (xml)
            Write_Data_Xml(out, data);
        else
            Write_Data_Text(out, data);
    });
}

namespace {
// A function-local static: every Write_Output_File in the process adds to this one set until
// Commit_Output_Files.
TOutputSet& Command_Outputs() {
    static TOutputSet outputs;
    return outputs;
}
} // namespace

void Write_Output_File(const std::string& path, const std::function<void(std::ostream&)>& write) {
    Command_Outputs().Write(path, write);
}

void Commit_Output_Files() {
    Command_Outputs().Commit();
}
