#!/usr/bin/env python3
"""Writes the example measurements in assets/examples.

A made-up dual-band antenna: two series resonators (one near 880 MHz, one near 1920 MHz)
side by side, seen from a 50-ohm line. Nothing here is measured; the files only show the
formats the program reads. Run from anywhere: python3 scripts/make_examples.py
"""
import cmath
import math
import os

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "examples")

Z0 = 50.0
# (resistance ohm, inductance nH, resonance MHz) of each branch
BRANCHES = [(28.0, 60.0, 880.0), (65.0, 18.0, 1920.0)]


def impedance(f_mhz):
    w = 2 * math.pi * f_mhz * 1e6
    admittance = 0
    for r, l_nh, f0 in BRANCHES:
        l = l_nh * 1e-9
        c = 1 / ((2 * math.pi * f0 * 1e6) ** 2 * l)
        admittance += 1 / complex(r, w * l - 1 / (w * c))
    return 1 / admittance


def reflection(f_mhz):
    z = impedance(f_mhz)
    return (z - Z0) / (z + Z0)


def sweep(start, stop, count):
    return [start + (stop - start) * i / (count - 1) for i in range(count)]


def write_touchstone(name, fmt, freqs):
    with open(os.path.join(EXAMPLES, name), "w", newline="\n") as out:
        out.write("! Example: a made-up dual-band antenna (not a measurement)\n")
        out.write("! S11 of two series resonators near 880 MHz and 1920 MHz\n")
        out.write(f"# MHz S {fmt} R 50\n")
        for f in freqs:
            g = reflection(f)
            if fmt == "RI":
                a, b = g.real, g.imag
            else:
                a, b = abs(g), math.degrees(cmath.phase(g))
            out.write(f"{f:.3f}\t{a:.6f}\t{b:.6f}\n")


def write_citifile(name, start_hz, stop_hz, count):
    with open(os.path.join(EXAMPLES, name), "w", newline="\n") as out:
        out.write("CITIFILE A.01.00\n")
        out.write("NAME EXAMPLE_ANTENNA\n")
        out.write(f"VAR FREQ MAG {count}\n")
        out.write("DATA S[1,1] RI\n")
        out.write("SEG_LIST_BEGIN\n")
        out.write(f"SEG {start_hz} {stop_hz} {count}\n")
        out.write("SEG_LIST_END\n")
        out.write("BEGIN\n")
        for f in sweep(start_hz, stop_hz, count):
            g = reflection(f / 1e6)
            out.write(f"{g.real:.6E},{g.imag:.6E}\n")
        out.write("END\n")


if __name__ == "__main__":
    freqs = sweep(700.0, 2200.0, 151)
    write_touchstone("dualband_antenna_ri.s1p", "RI", freqs)
    write_touchstone("dualband_antenna_ma.s1p", "MA", freqs)
    write_citifile("dualband_antenna_seg.cti", 700000000, 2200000000, 61)
