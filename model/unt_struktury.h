#pragma once
// The section model: records, the concrete grid, the angle frame that gives
// one capacity curve, and (in unt_struktury_lca.h) the drawing-entity list.
//
// Units and signs everywhere: coordinates in m, bar areas held in m² (entered
// in cm²), strengths in MPa, Es in GPa, forces in kN, moments in kNm, strains
// in per mille (2 means 0.002), compression positive. Moments of the results
// are referred to the centroid of the concrete.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TPoint2D {
    double x = 0.0;
    double y = 0.0;
};

struct TBarRec {
    double x = 0.0;     // m
    double y = 0.0;     // m
    double area = 0.0;  // m²
};

struct TMassPoint {
    double x = 0.0;
    double y = 0.0;
    bool inside = false;
};

struct TCurvePoint {
    double Mx = 0.0;  // kNm
    double My = 0.0;  // kNm
    double N = 0.0;   // kN, compression positive
};

// One straight contour line; also one drawing entity before circles and arcs
// are broken into lines (kind 0 line, 1 circle, 2 arc).
struct TLineRec {
    double x_pocz = 0.0, y_pocz = 0.0, x_kon = 0.0, y_kon = 0.0;
    double centre_x = 0.0, centre_y = 0.0, radius = 0.0;
    double angle_start = 0.0, angle_end = 0.0;  // degrees
    std::int32_t colour = 0;
    std::uint8_t kind = 0;
};

using TTabPunkt = std::vector<TPoint2D>;
using TTab_Punkt_Masa = std::vector<std::vector<TMassPoint>>;
using TTab_Obiekt_LCA = std::vector<TLineRec>;

class TRamka_DXF;
struct TInsideCells;  // model/frame_fast.h
using TTabRamka = std::vector<std::unique_ptr<TRamka_DXF>>;

constexpr int frame_count = 360;
constexpr int curve_points = 501;
constexpr int max_bars = 50;

// The section's contour: region 0 is the outer polygon, regions 1.. the
// openings; contour_lines holds the lines region after region.
struct TContour {
    std::vector<int> region_lines;
    TTab_Obiekt_LCA contour_lines;
    int opening_count() const { return region_lines.empty() ? 0 : int(region_lines.size()) - 1; }
};

// The data window's values as texts, exactly as typed, plus its (centred)
// bounding box. The window, the data files and the command line all fill the
// model from this record.
struct TDataTexts {
    std::string fck = "50", wsp = "1,4", fyd = "435", Es = "200";
    std::string podzX = "50", podzY = "100";
    std::string licz_pret = "0";
    // Bar editors: row i holds X [m], Y [m], area [cm²] of bar i + 1.
    std::vector<std::array<std::string, 3>> bars;
    double box_Xmin = 0.0, box_Ymin = 0.0, box_Xmax = 0.0, box_Ymax = 0.0;
};

// The single section model. One object owned by the application and passed by
// reference; frames read it and never write it.
struct TGlobal {
    int thread_count = 0;
    int frames_per_thread = 0;
    int finished_threads = 0;
    int line_count = 0;
    int opening_count = 0;
    int div_x = 0;
    int div_y = 0;
    double Xmin = 0.0, Ymin = 0.0, Xmax = 0.0, Ymax = 0.0;  // m
    double x_sc = 0.0, y_sc = 0.0;                          // m
    double fck = 0.0, fcd = 0.0, partial_factor = 0.0;      // MPa, MPa, -
    double fyd = 0.0, Es = 0.0, eps_yd = 0.0;                // MPa, GPa, per mille
    double dxf_scale = 0.0;
    int bar_count = 0;
    double cut_N = 0.0;  // kN
    std::vector<double> xi_table;
    std::vector<TBarRec> bars;
    TTab_Punkt_Masa mass_points;
    std::vector<int> region_lines;
    TTab_Obiekt_LCA contour_lines;

    void Fill_Xi_Table();
    void Build_Mass_Points();
    void Compute_Centroid();  // Skorva_Error when no grid cell lies inside
    void Centre_Lines();
    bool Point_In_Section(double x, double y) const;
    void Clear_Model();
    // Number of grid cells whose centre lies in the concrete.
    long long Inside_Count() const;
};

// Fills the model from the window's texts. Everything is converted and checked
// first (a bar field that is not a number raises Convert_Error naming the bar
// and field; a zero partial factor or Es, or a grid with no inside cell,
// raises Skorva_Error); only then is the model written, so a failure leaves it
// exactly as it was.
bool Fill_Model(TGlobal& g, const TDataTexts& texts);
// The same, replacing the contour in the same transaction.
bool Fill_Model(TGlobal& g, const TDataTexts& texts, const TContour& contour);

// The built-in section: a 0.4 m x 0.6 m rectangle around the origin, four
// lines traversed clockwise.
TContour Default_Contour();
// Moves the contour and the window's box so that the centre of the box is the
// origin: cx = (box_Xmax + box_Xmin) / 2, cy likewise, subtracted from every
// line end and from the box.
void Centre_Section(TContour& contour, TDataTexts& texts);
// The section a fresh data window starts with: a 0.4 m x 0.6 m rectangle
// (clockwise, centred), the window's default texts, no bars.
void Default_Section(TContour& contour, TDataTexts& texts);

// The capacity curve of one neutral-axis direction (whole degrees 0..359).
class TRamka_DXF {
public:
    // Create: stores the angle, takes the box from the model, computes depth.
    TRamka_DXF(const TGlobal& model, int angle);
    virtual ~TRamka_DXF() = default;
    TRamka_DXF(const TRamka_DXF&) = delete;
    TRamka_DXF& operator=(const TRamka_DXF&) = delete;

    bool Prepare();
    bool Compute_Curve();
    void Cut_At_N(double N);

    // The inside cells of the model's grid, packed once per computation and
    // shared by the frames (the workers set it before Prepare). Without it
    // Prepare packs them for this frame alone. Compute_Curve releases it.
    void Use_Inside_Cells(std::shared_ptr<const TInsideCells> cells);

    int angle = 0;
    double depth = 0.0, box_height = 0.0, box_width = 0.0;
    int cut_index = 0;
    double sought_N = 0.0, N_bottom = 0.0, N_top = 0.0;
    double cut_Mx = 0.0, cut_My = 0.0;
    TTabPunkt bars_rot;
    // The rotated grid (div_y rows of div_x points) is filled only by
    // Rotate_Mass_Points; the computation itself works from the packed inside
    // cells and keeps no rotated copy of the grid, so 360 frames of a fine
    // grid do not hold 360 copies of it. Empty after Prepare.
    std::vector<TTabPunkt> mass_rot;
    std::vector<TCurvePoint> curve;

protected:
    virtual void Compute_Depth();
    virtual void Rotate_Bars();
    virtual void Add_Steel();
    virtual void Rotate_Mass_Points();
    virtual void Add_Concrete();
    virtual void Shift_To_Centroid();
    virtual void Find_N_Bottom();
    virtual void Find_N_Top();
    virtual void Find_Cut_Index();

    const TGlobal& model_;

private:
    std::shared_ptr<const TInsideCells> cells_;
    bool prepared_ = false;
};

#include "model/unt_struktury_lca.h"
