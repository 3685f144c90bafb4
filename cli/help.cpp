// The texts of skorva-cli's help. One entry per command: its synopsis (one or
// more lines of the usage) and what `help COMMAND` adds below it.
#include "cli/help.h"

#include <cstdio>

#ifndef SKORVA_VERSION
#error "SKORVA_VERSION comes from the CMake project's version"
#endif

namespace {

// One row of the help table: the command's name as typed, the usage lines that appear both in the
// general usage and in its own help, and the longer text `help COMMAND` prints after them. The two
// flags choose which shared option blocks Cmd_Help appends, so options common to several commands
// are written once. All strings are literals with static storage, so the pointers stay valid for
// the whole run.
struct Help_Entry {
    // Compared as a whole, case-sensitive string by Find_Entry. "help" is not a name in the table,
    // so `help help` is reported as an unknown command.
    const char* name;
    // One or more whole lines, each ending in a newline: Usage_Text joins the synopses with no
    // separator, and Cmd_Help adds one more newline after it to leave a blank line.
    const char* synopsis;
    // Must end in a newline too, because the option blocks and the closing note are appended
    // straight after it.
    const char* details;
    // Set for every entry except dxf and section; info sets it but not takes_threads.
    bool reads_data;    // takes DATA, --format and --grid
    bool takes_threads; // takes --threads
};

// The block shared by the commands that read a section's data file. Cmd_Help appends it after the
// details of each entry whose reads_data is set, and its descriptions start at the same column as
// the entries' own options so the two read as one list.
const char* const data_options =
    "  DATA              a data file of the program: text, or XML when its name ends\n"
    "                    in .xml\n"
    "  --format text|xml the format of DATA whatever its name\n"
    "  --grid NX NY      the grid divisions of the concrete (default 50 x 100)\n";

// Appended after data_options, so --threads is always the last option listed; among the commands
// that read data, only info leaves it out.
const char* const threads_option =
    "  --threads T       worker threads (default: the number of processors)\n";

// Both Usage_Text and Cmd_Help walk this table, and its order is the order of the synopses in the
// usage. The texts are plain literals, not built from the options the commands accept, so a change
// to a command's options must be made here by hand, in its synopsis and its details. Find_Entry
// returns the first entry of a name, so a second entry with the same name would never be shown by
// `help`.
const Help_Entry entries[] = {
    {"compute",
     "  skorva-cli compute DATA [--format text|xml] [--grid NX NY] [--threads T]\n"
     "                          [--results FILE] [--csv FILE] [--plot FILE [--size WxH]]\n",
     "Computes the 360 capacity curves (one per whole degree of the neutral axis)\n"
     "and assembles the N-Mx-My interaction surface.\n"
     "  --results FILE    the M-N results file, byte for byte as the window's\n"
     "                    \"Zapisz M-N\" writes it\n"
     "  --csv FILE        frame,point,Mx,My,N (decimal point, full precision)\n"
     "  --plot FILE       the 3-D surface at the window's first view;\n"
     "                    the format from the name: .png, .svg or .pdf\n"
     "  --size WxH        the picture's size in pixels (PDF: points), default 1000x750\n",
     true, true},
    {"hcut",
     "  skorva-cli hcut    DATA --n N [--format ..] [--grid NX NY] [--threads T] [--csv FILE]\n"
     "                          [--plot FILE [--size WxH] [--mark MEdx MEdy]...]\n",
     "The horizontal cut of the surface at the axial force N: the Mx-My contour.\n"
     "  --n N             axial force in kN, compression positive (decimal point)\n"
     "  --csv FILE        frame,Mx,My (the cut points after the repair)\n"
     "  --plot FILE       the contour, Mx and My at equal scales;\n"
     "                    the format from the name: .png, .svg or .pdf\n"
     "  --size WxH        the picture's size in pixels (PDF: points), default 1000x750\n"
     "  --mark MEdx MEdy  a design load (kNm) drawn as a circle; repeatable\n",
     true, true},
    {"vcut",
     "  skorva-cli vcut    DATA --alfa1 A --alfa2 B [--format ..] [--grid NX NY] [--threads T]\n"
     "                          [--csv FILE] [--plot FILE [--size WxH]]\n",
     "The vertical cuts of the surface at the angles A and B: two M-N curves.\n"
     "  --alfa1 A, --alfa2 B  whole degrees; 0 or below counts as 0, then modulo 360\n"
     "  --csv FILE        curve,index,M,N (after the join of the two curves)\n"
     "  --plot FILE       the curve at A right of the N axis, at B left;\n"
     "                    the format from the name: .png, .svg or .pdf\n"
     "  --size WxH        the picture's size in pixels (PDF: points), default 1000x750\n",
     true, true},
    {"check",
     "  skorva-cli check   DATA --loads LOADS.csv [COLUMN] [--format ..] [--grid NX NY]\n"
     "                          [--threads T] [--csv OUT]\n"
     "  COLUMN = (--l0 LX LY | --l0-from L K1 K2 [K1Y K2Y])\n"
     "           (--phi-ef F | --creep RH T0 CLASS --creep-ratio R)\n"
     "           [--sway] [--length L] [--c C] [--nbal V|surface]\n",
     "Computes the surface once and reports the utilisation of every design load:\n"
     "eta_M at constant N, eta_NM at constant eccentricity. Exit 3 when a load fails.\n"
     "  --loads LOADS.csv name,N,MEdx,MEdy per line (kN, kNm, compression positive,\n"
     "                    decimal point), or with the header\n"
     "                    name,N,Mx_top,Mx_bot,My_top,My_bot the first-order end\n"
     "                    moments (without COLUMN the end of larger magnitude)\n"
     "  --csv OUT         name,N,MEdx,MEdy,eta_M,eta_NM,verdict; a ratio that is not\n"
     "                    defined is empty and its reason goes to stderr; with COLUMN\n"
     "                    the design moments, then case,lambda_x,lambda_lim_x,ei_x,\n"
     "                    e2_x,lambda_y,lambda_lim_y,ei_y,e2_y (m)\n"
     "A slender column (COLUMN): imperfection, minimum eccentricity and second-order\n"
     "moments by nominal curvature (EN 1992-1-1 5.8.8), the imperfection along x or\n"
     "y (case x+, x-, y+, y-; none for N <= 0), the governing case checked.\n"
     "  --l0 LX LY        effective lengths for deflection along x (Mx) and y (My), m\n"
     "  --l0-from L K1 K2 [K1Y K2Y]  l0 from the member's clear length L (m) and the\n"
     "                    relative flexibilities of its ends (0 fixed, inf or pinned a\n"
     "                    pin; below 0.1 taken as 0.1, the least for a real\n"
     "                    restraint): EN 1992-1-1 (5.15) braced, (5.16) sway; K1Y K2Y\n"
     "                    those of direction y (default K1 K2)\n"
     "  --phi-ef F        effective creep ratio (with --l0)\n"
     "  --creep RH T0 CLASS  phi_ef from the creep coefficient phi(inf, t0) of\n"
     "                    EN 1992-1-1 Annex B: RH in %, the age at loading T0 in days,\n"
     "                    the cement class S, N or R; h0 = 2 Ac / u of the section\n"
     "                    (u its outer perimeter), fcm = fck + 8 MPa\n"
     "  --creep-ratio R   M0Eqp / M0Ed: phi_ef = phi(inf, t0) R (with --creep)\n"
     "  --sway            a sway column (default braced)\n"
     "  --length L        the member's length for alpha_h, m (default e_i = l0 / 400)\n"
     "  --c C             curvature distribution factor (default 10)\n"
     "  --nbal V|surface  n_bal of K_r (default 0.4; surface: n at the largest moment\n"
     "                    of the section's M-N curve in the direction bent)\n",
     true, true},
    {"report",
     "  skorva-cli report  DATA --loads LOADS.csv --out REPORT.pdf [COLUMN] [--lang pl|en]\n"
     "                          [--format ..] [--grid NX NY] [--threads T]\n",
     "Computes the surface once and writes an A4 PDF calculation report: the\n"
     "section with its materials and bars, the surface, for every axial force the\n"
     "horizontal cut and each load's M-N curve with eta_M and eta_NM, and the table\n"
     "of all loads. The ratios are those of check. Exit 3 when a load fails (the\n"
     "report is still written); on an error nothing is written (exit 1).\n"
     "  --loads LOADS.csv the loads file, as for check\n"
     "  COLUMN            the column options of check; the report adds a page on the\n"
     "                    column's slenderness and checks the design moments\n"
     "  --out REPORT.pdf  the report (written through a temporary file)\n"
     "  --lang pl|en      Polish with the decimal comma (default) or English\n",
     true, true},
    {"design",
     "  skorva-cli design  DATA --loads LOADS.csv [COLUMN] [--diameters LIST]\n"
     "                          [--min-diameter D] [--dg D] [--format ..] [--grid NX NY]\n"
     "                          [--threads T]\n"
     "                          [--out DATA2] [--csv TABLE] [--report R.pdf [--lang pl|en]]\n"
     "  skorva-cli design  DATA --layouts --loads LOADS.csv [COLUMN] [--diameters LIST]\n"
     "                          [--min-diameter D] [--dg D] [--out DATA2] [--csv TABLE]\n",
     "Finds the smallest common bar diameter with which every design load passes.\n"
     "Every bar keeps its place and gets the area pi phi^2 / 4. A candidate is\n"
     "refused before any computation by the first rule it breaks, in this order:\n"
     "As_min (As < max(0.10 N_Ed,max / fyd, 0.002 Ac)), As_max (As > 0.04 Ac),\n"
     "spacing (two bars closer than max(phi, d_g + 5 mm, 20 mm) clear), outside (a\n"
     "bar's circle not wholly in the concrete). The others are computed smallest\n"
     "first and checked as check does; the first that passes is the answer.\n"
     "Prints the table of candidates and the chosen diameter. Exit 3 when no\n"
     "diameter passes (the table is printed, no file is written).\n"
     "  --loads LOADS.csv the loads file, as for check\n"
     "  COLUMN            the column options of check: each candidate's loads with the\n"
     "                    second order of its own bars (omega, B and K_r follow As)\n"
     "  --diameters LIST  diameters in mm, comma-separated, any order (default\n"
     "                    8,10,12,14,16,20,25,28,32,40); an empty list, or one that\n"
     "                    --min-diameter leaves empty, is a usage error (exit 2)\n"
     "  --min-diameter D  the least diameter in mm (default 8)\n"
     "  --dg D            the largest aggregate size d_g in mm (default 16)\n"
     "  --out DATA2       the section with the chosen bars: XML when its name ends\n"
     "                    in .xml, else text\n"
     "  --csv TABLE       phi_mm,As_cm2,rho_pct,rule,max_eta_M,max_eta_NM,governing,\n"
     "                    verdict: one row per candidate up to the chosen one\n"
     "  --report R.pdf    the calculation report of the chosen bars with the page\n"
     "                    \"Bar design\"\n"
     "  --lang pl|en      the report's language: Polish (default) or English\n"
     "With --layouts, for a standard section (skorva-cli section, XML): the bar counts\n"
     "and diameters are designed together. A rectangle tries NX x NY bars (2 up to\n"
     "what a face holds), every bar of one diameter or the corners one size up from\n"
     "the middle bars; a circle 6 up to what it holds, of one diameter; T and L 0 to\n"
     "3 middle bars a face. They are taken in the order of As, then of fewer bars;\n"
     "the rules above refuse before any computation (spacing with the larger\n"
     "diameter); the first with which every load passes is the answer, printed with\n"
     "the next smaller As and why it was not enough. The table lists the layouts\n"
     "computed; --csv writes them (layout,bars,phi_corner_mm,phi_mm,As_cm2,rho_pct,\n"
     "max_eta_M,max_eta_NM,governing,verdict); --out the chosen section with its\n"
     "inputs.\n",
     true, true},
    {"dxf", "  skorva-cli dxf     DRAWING [--unit m|cm|mm] [--bars-layer NAME] --out DATA\n",
     "Reads the lines, arcs, circles and 2-D polylines of a DXF drawing's model\n"
     "space (blocks through their inserts; paper space and layers switched off or\n"
     "frozen are left out), chains them into the outer contour and the openings,\n"
     "and writes a data file with the default materials. Nothing is written when a\n"
     "contour does not close, the drawing holds nothing to import, a value does not\n"
     "convert or the bars layer holds no circle or more than 50 (exit 1).\n"
     "  --unit m|cm|mm    the unit of the drawing (default: the drawing's $INSUNITS\n"
     "                    when it names mm, cm or m, else metres)\n"
     "  --bars-layer NAME the circles on this layer (any letter case) are the bars:\n"
     "                    centre as X, Y, area pi r^2; without it there are no bars\n"
     "  --out DATA        the data file to write: XML when its name ends in .xml,\n"
     "                    else text\n",
     false, false},
    {"section",
     "  skorva-cli section SHAPE SIZES [--bars B --cover C --stirrup S --phi P\n"
     "                          [--corner-phi P] [--dg D]] [--fck F] [--gamma-c G] [--fyd F]\n"
     "                          [--es E] --out DATA\n"
     "  SIZES = --b B --h H [--t T | --tx TX --ty TY] | --D D [--t T]\n"
     "          | --bf BF --hf HF --bw BW --h H\n",
     "Makes a standard section from its dimensions and writes it as a data file:\n"
     "an ordinary contour and bars, with the default materials unless given. In\n"
     "XML the file also keeps the inputs, so the data window's dialog reopens with\n"
     "them. Nothing is written when a size or the layout is refused (exit 1).\n"
     "Shapes and their sizes (m, decimal point):\n"
     "  rect              --b B --h H (x along b)\n"
     "  circle            --D D (a polygon of 96 sides)\n"
     "  hollow-rect       --b B --h H and the walls --tx TX --ty TY (or --t T for both)\n"
     "  hollow-circle     --D D --t T\n"
     "  T                 --bf BF --hf HF (the flange, on top) --bw BW --h H (overall)\n"
     "  L                 --b B --h H (overall) --tx TX (upright leg, at the left)\n"
     "                    --ty TY (lower leg)\n"
     "Bars (without --bars the section has none):\n"
     "  --bars B          rect, hollow-rect: NXxNY, bars along each face parallel to b\n"
     "                    and to h, corners included (2 (NX + NY) - 4 bars, on the\n"
     "                    outer faces); circle, hollow-circle: the count around;\n"
     "                    T, L: a bar at every corner and B middle bars on each face\n"
     "  --cover C         c_nom in mm to the stirrup, not to the bar: a bar's centre is\n"
     "                    at C + S + P / 2 from the face\n"
     "  --stirrup S       the stirrup's diameter in mm\n"
     "  --phi P           the bars' diameter in mm (the middle bars when corners differ)\n"
     "  --corner-phi P    the corner bars' diameter in mm (default --phi)\n"
     "  --dg D            the largest aggregate size d_g in mm (default 16)\n"
     "Refused: a size not positive, a wall or size less than 2 (C + S) + P, bars\n"
     "closer than max(P, D + 5, 20 mm) clear, more than 50 bars.\n"
     "  --fck F, --gamma-c G, --fyd F, --es E  the materials (MPa, -, MPa, GPa;\n"
     "                    default 50, 1.4, 435, 200)\n"
     "  --out DATA        XML when its name ends in .xml, else text\n",
     false, false},
    {"info",
     "  skorva-cli info    DATA [--format ..] [--grid NX NY]\n"
     "  skorva-cli info    --default [--grid NX NY]\n",
     "Fills the model and prints the box, the grid, the inside-cell count, the\n"
     "centroid and frame 0's N_bottom and N_top.\n"
     "  --default         the built-in section (0.4 m x 0.6 m rectangle) in place of DATA\n",
     true, false},
};

// The last line of the usage, for the options main handles before looking up a command. It is not
// an entry, so `help --help` is an unknown command (exit 2).
const char* const help_synopsis =
    "  skorva-cli --help | -h,  skorva-cli help COMMAND,  skorva-cli --version | -V\n";

// A linear search over the nine entries. It returns a pointer into the static table, valid for the
// whole run, or nullptr when no name is equal, which Cmd_Help turns into a usage error.
const Help_Entry* Find_Entry(const std::string& name) {
    for (const Help_Entry& e : entries)
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace

// Builds the usage on the first call and returns a reference to the same static string on every
// later call; a function-local static is initialised once even when several threads call at the
// same time. main keeps the c_str() of this string for the whole run, which holds because the
// string is never changed after it is built.
const std::string& Usage_Text() {
    static const std::string text = [] {
        // Example: "usage:\n", then compute's two synopsis lines, hcut's two and so on in table
        // order through info's two, and last the help line.
        std::string t = "usage:\n";
        for (const Help_Entry& e : entries)
            t += e.synopsis;
        t += help_synopsis;
        return t;
    }();
    return text;
}

// SKORVA_VERSION must expand to a string literal, because it is pasted onto the literal before it
// at compile time; the #error at the top stops a build where it is not defined.
std::string Version_Text() {
    return "skorva-cli (Skorva N-M) " SKORVA_VERSION;
}

// Three outcomes: no argument prints the whole usage on stdout with exit 0; exactly one known
// command prints that command's help on stdout with exit 0; anything else prints a message and the
// usage on stderr and returns 2, the same usage-error code main uses.
int Cmd_Help(const Cli_Args& args) {
    if (args.empty()) {
        std::fputs(Usage_Text().c_str(), stdout);
        return 0;
    }
    // With two or more arguments no name is looked up, so `help compute hcut` fails even though
    // both names are known.
    const Help_Entry* e = args.size() == 1 ? Find_Entry(args[0]) : nullptr;
    if (!e) {
        // The message tells the two failures apart: a single unknown word is quoted as given,
        // while extra words get a fixed sentence and are not echoed.
        const std::string what = args.size() == 1 ? "unknown command '" + args[0] + "'"
                                                  : std::string("help takes one COMMAND");
        // The usage goes to stderr with the message, not to stdout, so a script reading stdout
        // gets nothing on this failure.
        std::fprintf(stderr, "skorva-cli help: %s\n%s", what.c_str(), Usage_Text().c_str());
        return 2;
    }
    // Example for info: "usage:\n", its two synopsis lines, a blank line (the synopsis ends in a
    // newline and this adds one more), its details, then data_options because reads_data is set,
    // and no threads_option. The closing note follows.
    std::string t = std::string("usage:\n") + e->synopsis + "\n" + e->details;
    if (e->reads_data) t += data_options;
    if (e->takes_threads) t += threads_option;
    // The same note ends every command's help, including those such as dxf and section whose own
    // details mention no exit 3.
    t += "Options take the decimal point. Exit codes: 0 success, 1 a user error (message\n"
         "on stderr), 2 bad usage, 3 (check, report) a load fails, (design) no diameter\n"
         "passes.\n";
    // fputs adds no newline of its own; t already ends in one, from the closing note.
    std::fputs(t.c_str(), stdout);
    return 0;
}
