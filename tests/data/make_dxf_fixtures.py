#!/usr/bin/python3
"""Writes the DXF drawings the reader is tested on, with ezdxf (Debian's
python3-ezdxf), so they come from software independent of ours.

Run by hand with /usr/bin/python3 from this folder; the .dxf files it writes
are committed. It also writes the drawings of ../../examples/.
"""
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
    # The opening sits in a block definition (read like any other entity; the
    # insert itself is ignored); a polyline frame and a text are ignored too.
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    rect(msp, 5000, 3000, 5600, 3600, color=7)
    block = doc.blocks.new(name="OTWOR")
    pts = [(5100, 3100), (5100, 3500), (5500, 3500), (5500, 3100)]
    for i in range(4):
        block.add_line(pts[i], pts[(i + 1) % 4], dxfattribs={"color": 1})
    msp.add_blockref("OTWOR", (0, 0))
    frame = [(4900, 2900), (5700, 2900), (5700, 3700), (4900, 3700)]
    if version == "R12":
        msp.add_polyline2d(frame, close=True)
    else:
        msp.add_lwpolyline(frame, close=True)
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


if __name__ == "__main__":
    for version, tag in (("R12", "r12"), ("R2000", "r2000"), ("R2018", "r2018")):
        rect_with_circle(version, "rect_circle_%s.dxf" % tag)
        d_shape(version, "d_shape_%s.dxf" % tag)
        rectangle_mm_any_order(version, "rect_mm_any_order_%s.dxf" % tag)
        hollow_mm(version, os.path.join(HERE, "hollow_mm_%s.dxf" % tag))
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
