// Drawings: `skorva-cli dxf` of generated drawings as a user waits for it,
// and the chaining of large line lists in this process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "bench/bench_process.h"
#include "bench/bench_tables.h"

namespace {

// A drawing written to a temporary file, removed with this object.
struct TTempDrawing {
    std::string path;
    explicit TTempDrawing(const std::function<void(std::ostream&)>& write) {
        char name[] = "/tmp/skorva-bench-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        close(fd);
        path = name;
        std::ofstream out(path, std::ios::binary);
        write(out);
        if (!out) {
            std::remove(path.c_str());
            path.clear();
        }
    }
    ~TTempDrawing() {
        if (!path.empty()) std::remove(path.c_str());
    }
    TTempDrawing(const TTempDrawing&) = delete;
    TTempDrawing& operator=(const TTempDrawing&) = delete;
};

void Dxf_Line(std::ostream& out, long x1, long y1, long x2, long y2) {
    out << "0\nLINE\n8\n0\n10\n"
        << x1 << "\n20\n"
        << y1 << "\n11\n"
        << x2 << "\n21\n"
        << y2 << "\n";
}

// n separate segments (mm) that never join, the leftmost written last.
void Separate_Segments(std::ostream& out, long n) {
    out << "0\nSECTION\n2\nENTITIES\n";
    for (long k = n - 1; k >= 0; --k)
        Dxf_Line(out, 2 * k, 0, 2 * k + 1, 1);
    out << "0\nENDSEC\n0\nEOF\n";
}

// An outer square of side 4 side_count mm with side_count^2 square openings of
// 1 mm, 4 mm apart.
void Square_With_Openings(std::ostream& out, long side_count) {
    const long side = 4 * side_count;
    out << "0\nSECTION\n2\nENTITIES\n";
    Dxf_Line(out, 0, 0, side, 0);
    Dxf_Line(out, side, 0, side, side);
    Dxf_Line(out, side, side, 0, side);
    Dxf_Line(out, 0, side, 0, 0);
    for (long i = 0; i < side_count; ++i) {
        for (long j = 0; j < side_count; ++j) {
            const long x = 4 * i + 2, y = 4 * j + 2;
            Dxf_Line(out, x, y, x + 1, y);
            Dxf_Line(out, x + 1, y, x + 1, y + 1);
            Dxf_Line(out, x + 1, y + 1, x, y + 1);
            Dxf_Line(out, x, y + 1, x, y);
        }
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

// side_count^2 inserts of a block of one 1 mm square, 2 mm apart: separate
// squares, each a closed contour, and no grid cell of the drawing's box
// inside them.
void Inserted_Squares(std::ostream& out, long side_count) {
    out << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nSQ\n10\n0\n20\n0\n";
    Dxf_Line(out, 0, 0, 1, 0);
    Dxf_Line(out, 1, 0, 1, 1);
    Dxf_Line(out, 1, 1, 0, 1);
    Dxf_Line(out, 0, 1, 0, 0);
    out << "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (long k = 0; k < side_count * side_count; ++k)
        out << "0\nINSERT\n8\n0\n2\nSQ\n10\n"
            << (k % side_count) * 2 << "\n20\n"
            << (k / side_count) * 2 << "\n";
    out << "0\nENDSEC\n0\nEOF\n";
}

} // namespace

// `skorva-cli dxf` of generated drawings as a user waits for it: the largest
// drawings the reader accepts, or refuses only after assembling them, with
// their peak memory; and the chaining of large line lists in this process.
void Drawings_Process() {
    std::printf("\n== drawings: skorva-cli dxf of generated drawings (mm) ==\n");
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
#else
    struct TDrawingCase {
        const char* what;
        std::function<void(std::ostream&)> write;
        int code; // the expected exit code
        int runs;
    };
    const TDrawingCase cases[] = {
        {"200 000 segments, never closed", [](std::ostream& o) { Separate_Segments(o, 200000); }, 1,
         process_runs},
        {"square, 99 856 openings (399 428 l.)",
         [](std::ostream& o) { Square_With_Openings(o, 316); }, 0, process_runs},
        {"10^6 inserted squares (4 M lines)", [](std::ostream& o) { Inserted_Squares(o, 1000); }, 1,
         5},
    };
    std::printf("  %-36s %5s %9s %9s %9s %8s\n", "drawing, measured", "runs", "median", "min",
                "max", "peak MB");
    for (const TDrawingCase& c : cases) {
        const TTempDrawing drawing(c.write);
        if (drawing.path.empty()) {
            std::printf("  %-36s (not measured: no temporary file)\n", c.what);
            continue;
        }
        const std::string out = drawing.path + ".txt";
        const std::vector<std::string> args{"dxf", drawing.path, "--unit", "mm", "--out", out};
        TSpread wall, cpu;
        bool as_expected = true;
        for (int round = 0; round < c.runs; ++round) {
            const TProcessRun r = Run_Cli(args);
            as_expected = as_expected && r.code == c.code;
            wall.Add(r.wall), cpu.Add(r.cpu);
        }
        const TProcessRun peak = Run_Cli(args, drawing.path + ".peak");
        std::remove(out.c_str());
        std::printf("  %s\n", c.what);
        if (!as_expected) {
            std::printf("  %-36s (skorva-cli dxf did not exit with %d)\n", "", c.code);
            continue;
        }
        std::printf("  %-36s %5zu %9.3f %9.3f %9.3f", "  skorva-cli dxf, wall", wall.runs.size(),
                    wall.Median(), wall.Min(), wall.Max());
        if (peak.peak_mb > 0)
            std::printf(" %8.0f\n", peak.peak_mb);
        else
            std::printf(" %8s\n", "-");
        std::printf("  %-36s %5zu %9.3f %9.3f %9.3f\n", "  skorva-cli dxf, processor",
                    cpu.runs.size(), cpu.Median(), cpu.Min(), cpu.Max());
        std::fflush(stdout);
    }
    std::printf("  load average after: %s\n", Load_Average().c_str());
    std::printf("  (seconds, start to exit of `skorva-cli dxf DRAWING --unit mm --out DATA`;\n"
                "   peak MB: the process's own peak resident memory, from one more run)\n");
#endif
    // The chaining alone, in this process: lines appended to the entity list
    // and assembled into contours.
    struct TChainCase {
        const char* what;
        std::function<void(TLista_Obiekt_LCA&)> fill;
    };
    const TChainCase chains[] = {
        {"zig-zag, 200 000 lines in reverse",
         [](TLista_Obiekt_LCA& l) {
             for (int k = 200000; k-- > 0;) {
                 TLineRec r;
                 r.x_pocz = k, r.y_pocz = k % 2, r.x_kon = k + 1, r.y_kon = (k + 1) % 2;
                 l.Append(r);
             }
         }},
        {"200 000 triangles",
         [](TLista_Obiekt_LCA& l) {
             for (int k = 0; k < 200000; ++k) {
                 const double x = k * 3.0;
                 const double p[3][4] = {{x, 0, x + 1, 0}, {x, 1, x, 0}, {x + 1, 0, x, 1}};
                 for (const auto& q : p) {
                     TLineRec r;
                     r.x_pocz = q[0], r.y_pocz = q[1], r.x_kon = q[2], r.y_kon = q[3];
                     l.Append(r);
                 }
             }
         }},
    };
    std::printf("  %-36s %5s %9s %9s %9s\n", "chaining in this process", "runs", "median", "min",
                "max");
    for (const TChainCase& c : chains) {
        TSpread t;
        for (int round = 0; round < 5; ++round) {
            TLista_Obiekt_LCA list;
            c.fill(list);
            TContour contour;
            const double t0 = Now();
            list.Assemble_Contours(contour);
            t.Add(Now() - t0);
        }
        std::printf("  %-36s %5zu %9.4f %9.4f %9.4f\n", c.what, t.runs.size(), t.Median(), t.Min(),
                    t.Max());
    }
    std::printf("  (seconds of Assemble_Contours on a filled list, wall)\n");
}
