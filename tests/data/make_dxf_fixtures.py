#!/usr/bin/python3
"""Writes the DXF drawings the reader is tested on, with ezdxf (Debian's
python3-ezdxf), so they come from software independent of ours.

Run by hand with /usr/bin/python3 from this folder; the .dxf files it writes
are committed. It also writes the drawings of ../../examples/.
"""
import math
import os
import random

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")


def rect(msp, x0, y0, x1, y1, **attribs):
    pts = [(x0, y1), (x1, y1), (x1, y0), (x0, y0)]
    for i in range(4):
        msp.add_line(pts[i], pts[(i + 1) % 4], dxfattribs=attribs)


def rect_with_circle(version, name):
    # 0.4 m x 0.6 m rectangle in metres, circular opening of radius 0.1 m
    doc = ezdxf.new(version)
    doc.layers.add("BETON", color=3)
    msp = doc.modelspace()
    rect(msp, -0.2, -0.3, 0.2, 0.3, layer="BETON", color=1)
    msp.add_circle((0.05, 0.1), 0.1, dxfattribs={"layer": "BETON", "color": 5})
    doc.saveas(os.path.join(HERE, name))


def d_shape(version, name):
    # the diameter as a line, the half circle as an arc from 270 to 90 degrees
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0.0, 0.2), (0.0, -0.2), dxfattribs={"color": 2})
    msp.add_arc((0.0, 0.0), 0.2, 270, 90, dxfattribs={"color": 4})
    doc.saveas(os.path.join(HERE, name))


def rectangle_mm_any_order(version, name):
    # 400 x 600 mm, lines shuffled and some reversed, at an elevation of 250 mm
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    pts = [(1000, 2600, 250), (1400, 2600, 250), (1400, 2000, 250), (1000, 2000, 250)]
    lines = [(pts[i], pts[(i + 1) % 4]) for i in range(4)]
    random.Random(12).shuffle(lines)
    for k, (a, b) in enumerate(lines):
        if k % 2:
            a, b = b, a
        msp.add_line(a, b, dxfattribs={"layer": "KONTUR"})
    doc.saveas(os.path.join(HERE, name))


def hollow_mm(version, path):
    # 600 x 600 mm hollow box with a 400 x 400 mm opening, away from the origin.
    # The opening sits in a block inserted at the origin; a polyline frame on a
    # layer that is switched off and a text are not read.
    doc = ezdxf.new(version)
    doc.layers.add("RAMKA").off()
    msp = doc.modelspace()
    rect(msp, 5000, 3000, 5600, 3600, color=7)
    block = doc.blocks.new(name="OTWOR")
    pts = [(5100, 3100), (5100, 3500), (5500, 3500), (5500, 3100)]
    for i in range(4):
        block.add_line(pts[i], pts[(i + 1) % 4], dxfattribs={"color": 1})
    msp.add_blockref("OTWOR", (0, 0))
    frame = [(4900, 2900), (5700, 2900), (5700, 3700), (4900, 3700)]
    if version == "R12":
        msp.add_polyline2d(frame, close=True, dxfattribs={"layer": "RAMKA"})
    else:
        msp.add_lwpolyline(frame, close=True, dxfattribs={"layer": "RAMKA"})
    msp.add_text("przekroj skrzynkowy", dxfattribs={"height": 50}).set_placement((5000, 3700))
    doc.saveas(path)


def open_contour(version, name):
    # a rectangle whose last line stops 1 mm short of the first
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0, 0.6), (0.4, 0.6))
    msp.add_line((0.4, 0.6), (0.4, 0))
    msp.add_line((0.4, 0), (0, 0))
    msp.add_line((0, 0), (0, 0.599))
    doc.saveas(os.path.join(HERE, name))


def polyline_only(version, name):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (0.4, 0), (0.4, 0.6), (0, 0.6)], close=True)
    doc.saveas(os.path.join(HERE, name))


QUARTER = math.tan(math.radians(90) / 4)  # bulge of a quarter circle


def polyline(msp, version, points, close=False, **attribs):
    """A 2-D polyline of (x, y, bulge) vertices: LWPOLYLINE, or in R12 the
    older POLYLINE with VERTEX entities and SEQEND."""
    if version == "R12":
        pl = msp.add_polyline2d([(x, y) for x, y, _ in points], close=close, dxfattribs=attribs)
        for vertex, (_, _, bulge) in zip(pl.vertices, points):
            vertex.dxf.bulge = bulge
        return pl
    return msp.add_lwpolyline(points, format="xyb", close=close, dxfattribs=attribs)


def explode_into(entity, out):
    """Writes `entity` into the layout `out` as plain LINE, CIRCLE and ARC
    entities, by ezdxf's own explode (virtual_entities), inserts within inserts
    too. A repeated polyline vertex gives ezdxf a line of zero length, which
    the reader drops: it is left out here as well."""
    kind = entity.dxftype()
    attribs = {"layer": entity.dxf.layer}
    if entity.dxf.hasattr("color"):
        attribs["color"] = entity.dxf.color
    if kind == "LINE":
        if entity.dxf.start != entity.dxf.end:
            out.add_line(entity.dxf.start, entity.dxf.end, dxfattribs=attribs)
    elif kind == "CIRCLE":
        out.add_circle(entity.dxf.center, entity.dxf.radius, dxfattribs=attribs)
    elif kind == "ARC":
        out.add_arc(entity.dxf.center, entity.dxf.radius, entity.dxf.start_angle,
                    entity.dxf.end_angle, dxfattribs=attribs)
    elif kind in ("LWPOLYLINE", "POLYLINE", "INSERT"):
        for e in entity.virtual_entities():
            explode_into(e, out)
    else:
        raise ValueError("nothing to explode into: " + kind)


def with_twin(version, name, build):
    """Writes the drawing made by `build` and its twin of plain entities."""
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = 4
    build(doc, version)
    doc.saveas(os.path.join(HERE, name % ""))
    twin = ezdxf.new(version)
    twin.header["$INSUNITS"] = 4
    for layer in doc.layers:
        if layer.dxf.name not in twin.layers:
            twin.layers.add(layer.dxf.name, color=layer.dxf.color)
    for e in doc.modelspace():
        explode_into(e, twin.modelspace())
    twin.saveas(os.path.join(HERE, name % "_exploded"))


def build_polylines(doc, version):
    # in millimetres: a 400 x 600 rectangle with rounded corners (counter-
    # clockwise quarter bulges, one vertex repeated), a slot of two clockwise
    # half circles, a closed shape whose last vertex repeats the first instead
    # of the closed flag, and a D closed by the flag
    msp = doc.modelspace()
    r = 50
    polyline(msp, version, [
        (r, 0, 0), (400 - r, 0, QUARTER), (400, r, 0), (400, r, 0), (400, 600 - r, QUARTER),
        (400 - r, 600, 0), (r, 600, QUARTER), (0, 600 - r, 0), (0, r, QUARTER)],
        close=True, color=1)
    polyline(msp, version, [(100, 100, 0), (300, 100, -1), (300, 160, 0), (100, 160, -1)],
             close=True, color=5)
    polyline(msp, version, [(100, 250, 0.3), (300, 250, 0), (300, 350, -0.2), (100, 350, 0),
                            (100, 250, 0)], color=3)
    polyline(msp, version, [(200, 420, 0.7), (200, 520, 0)], close=True, color=4)


def build_inserts(doc, version):
    # in millimetres: a 3000 x 1500 outline holding openings that come from
    # blocks moved, rotated and scaled, one block inside another, and a block of
    # lines only scaled differently in x and y
    msp = doc.modelspace()
    polyline(msp, version, [(0, 0, 0), (3000, 0, 0), (3000, 1500, 0), (0, 1500, 0)], close=True)
    d_shape = doc.blocks.new(name="OTWOR_D", base_point=(10, 20))
    d_shape.add_line((10, 120), (10, -80), dxfattribs={"color": 2})
    d_shape.add_arc((10, 20), 100, 270, 90, dxfattribs={"color": 6})
    d_shape.add_circle((-60, 20), 30, dxfattribs={"color": 5})
    rounded = doc.blocks.new(name="ZAOKRAGLONY")
    polyline(rounded, version, [(0, 0, 0), (100, 0, QUARTER), (150, 50, 0), (150, 100, 0),
                                (0, 100, 0)], close=True, color=3)
    pair = doc.blocks.new(name="PARA")
    pair.add_blockref("OTWOR_D", (0, 0), dxfattribs={"rotation": 90, "xscale": 0.5,
                                                      "yscale": 0.5})
    pair.add_blockref("OTWOR_D", (200, 0), dxfattribs={"rotation": 10})
    square = doc.blocks.new(name="KWADRAT")
    for a, b in (((0, 0), (100, 0)), ((100, 0), (100, 100)), ((100, 100), (0, 100)),
                 ((0, 100), (0, 0))):
        square.add_line(a, b, dxfattribs={"color": 1})
    msp.add_blockref("OTWOR_D", (500, 700), dxfattribs={"rotation": 30, "xscale": 1.5,
                                                         "yscale": 1.5})
    msp.add_blockref("PARA", (1300, 500), dxfattribs={"rotation": -45, "xscale": 2,
                                                       "yscale": 2})
    msp.add_blockref("KWADRAT", (2200, 300), dxfattribs={"xscale": 3, "yscale": 0.5})
    msp.add_blockref("ZAOKRAGLONY", (2300, 900), dxfattribs={"rotation": 60})


def why(version, name, bars_layer="Prety"):
    # A 400 x 600 mm rectangle drawn as one closed polyline away from the
    # origin, a circular opening, four bar circles of 10 mm on their own layer,
    # a dimension and a text, units in the header.
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = 4
    doc.layers.add("BETON", color=7)
    doc.layers.add(bars_layer, color=3)
    msp = doc.modelspace()
    x0, y0 = 1000, 2000
    polyline(msp, version, [(x0, y0, 0), (x0 + 400, y0, 0), (x0 + 400, y0 + 600, 0),
                            (x0, y0 + 600, 0)], close=True, layer="BETON")
    msp.add_circle((x0 + 200, y0 + 300), 60, dxfattribs={"layer": "BETON"})
    for dx in (-150, 150):
        for dy in (-250, 250):
            msp.add_circle((x0 + 200 + dx, y0 + 300 + dy), 10, dxfattribs={"layer": bars_layer})
    msp.add_linear_dim(base=(x0, y0 - 100), p1=(x0, y0), p2=(x0 + 400, y0)).render()
    msp.add_text("SLUP S1", dxfattribs={"height": 40}).set_placement((x0, y0 + 700))
    doc.saveas(os.path.join(HERE, name))


def why_lines_with_dimension(version, name):
    # the same rectangle as four lines and one dimension, in metres
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    rect(msp, 0, 0, 0.4, 0.6)
    msp.add_linear_dim(base=(0, -0.1), p1=(0, 0), p2=(0.4, 0)).render()
    doc.saveas(os.path.join(HERE, name))


def annotated(version, name):
    # A rectangle of lines with a circular opening (metres) among what a real
    # drawing carries: dimensions, a text, a hatch, lines on a frozen and on a
    # switched-off layer, a paper-space frame. Only the section is read.
    doc = ezdxf.new(version)
    doc.layers.add("ZAMROZONA").freeze()
    doc.layers.add("WYLACZONA").off()
    msp = doc.modelspace()
    rect(msp, 0, 0, 0.4, 0.6, color=1)
    msp.add_circle((0.2, 0.3), 0.1, dxfattribs={"color": 5})
    msp.add_linear_dim(base=(0, -0.1), p1=(0, 0), p2=(0.4, 0)).render()
    msp.add_linear_dim(base=(-0.1, 0), p1=(0, 0), p2=(0, 0.6), angle=90).render()
    msp.add_text("PRZEKROJ A-A", dxfattribs={"height": 0.05}).set_placement((0, 0.7))
    msp.add_line((-1, -1), (-0.5, -0.5), dxfattribs={"layer": "ZAMROZONA"})
    msp.add_circle((-2, 0), 0.3, dxfattribs={"layer": "WYLACZONA"})
    if version != "R12":
        hatch = msp.add_hatch(color=8)
        hatch.paths.add_polyline_path([(0, 0), (0.4, 0), (0.4, 0.6), (0, 0.6)], is_closed=True)
    paper = doc.layout()
    rect(paper, -5, -5, 5, 5)
    doc.saveas(os.path.join(HERE, name))


def not_read(name):
    # nothing the reader takes, but shapes a user could explode
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_spline([(0, 0), (1, 1), (2, 0), (3, 1)])
    msp.add_ellipse((0, 0), major_axis=(1, 0), ratio=0.5)
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 0)], close=True)
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
    msp.add_text("tekst")
    doc.saveas(os.path.join(HERE, name))


def open_with_spline(name):
    # three sides of a rectangle as lines, the fourth as a spline
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0.6), (0.4, 0.6))
    msp.add_line((0.4, 0.6), (0.4, 0))
    msp.add_line((0.4, 0), (0, 0))
    msp.add_spline([(0, 0), (-0.01, 0.3), (0, 0.6)])
    doc.saveas(os.path.join(HERE, name))


if __name__ == "__main__":
    for version, tag in (("R12", "r12"), ("R2000", "r2000"), ("R2018", "r2018")):
        rect_with_circle(version, "rect_circle_%s.dxf" % tag)
        d_shape(version, "d_shape_%s.dxf" % tag)
        rectangle_mm_any_order(version, "rect_mm_any_order_%s.dxf" % tag)
        hollow_mm(version, os.path.join(HERE, "hollow_mm_%s.dxf" % tag))
        with_twin(version, "eq_polylines%s_" + tag + ".dxf", build_polylines)
        with_twin(version, "eq_inserts%s_" + tag + ".dxf", build_inserts)
        why(version, "why_%s.dxf" % tag)
        why_lines_with_dimension(version, "why_lines_dimension_%s.dxf" % tag)
        annotated(version, "annotated_%s.dxf" % tag)
    not_read("not_read_r2000.dxf")
    open_with_spline("open_with_spline_r2000.dxf")
    open_contour("R2000", "open_contour_r2000.dxf")
    polyline_only("R2000", "polyline_only_r2000.dxf")
    hollow_mm("R2000", os.path.join(EXAMPLES, "hollow_box_mm.dxf"))
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((-0.2, 0.2), (0.2, 0.2))
    msp.add_arc((0.2, 0.0), 0.2, 270, 90)
    msp.add_line((0.2, -0.2), (-0.2, -0.2))
    msp.add_arc((-0.2, 0.0), 0.2, 90, 270)
    doc.saveas(os.path.join(EXAMPLES, "rounded_column_m.dxf"))
