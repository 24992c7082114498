#!/usr/bin/python3
"""Reference values for the further filter-design tests (tests/engine/Dsp*.cpp of dsp_extras_tests).

Computed independently of the C++ code:
  * RBJ stage set-ups: the Audio EQ Cookbook formulas in their own form (b0, b1, b2, a0, a1, a2,
    then divided by a0 and the feedback terms negated), evaluated in double with numpy; the
    parabolic forms with this project's parabolic sine/cosine (tools/reference/dsp_reference.py)
    and the bit-pattern square root, re-implemented here.

Run:  /usr/bin/python3 tools/reference/dsp_designs_reference.py > tests/engine/fixtures/dsp_designs_reference.inc
"""

import math
import struct
import sys

import numpy as np
import scipy

from dsp_reference import fast_sin_cos

PI = math.pi


def fmt(x):
    return "%.17g" % float(x)


def fmt_list(values):
    return "{" + ", ".join(fmt(v) for v in values) + "}"


# --- RBJ cookbook ------------------------------------------------------------------------------

def fast_sqrt(x):
    """Half the exponent by a shift of the bit pattern (the parabolic shelves' square root)."""
    bits = struct.unpack("<q", struct.pack("<d", x))[0]
    bits = (bits >> 1) + 0x1FF8000000000000
    return struct.unpack("<d", struct.pack("<q", bits))[0]


def stored(b, a):
    """Cookbook b0..b2, a0..a2 -> the stored form a1, a2, b0, b1, b2 of
    H = (b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2)."""
    b = np.array(b, dtype=np.float64) / a[0]
    a = np.array(a, dtype=np.float64) / a[0]
    return [-a[1], -a[2], b[0], b[1], b[2]]


Q_KINDS = ("Lp", "Hp", "Bp2", "Bs", "Bp1", "Ap")


def q_kind_ba(kind, s, c, q):
    """Cookbook b, a of the Q-based kinds from sin w0, cos w0 and Q."""
    alpha = s / (2 * q)
    a = [1 + alpha, -2 * c, 1 - alpha]
    b = {
        "Lp": [(1 - c) / 2, 1 - c, (1 - c) / 2],
        # this system's high-pass has the opposite polarity of the cookbook's
        "Hp": [-(1 + c) / 2, 1 + c, -(1 + c) / 2],
        "Bp2": [alpha, 0.0, -alpha],
        "Bs": [1.0, -2 * c, 1.0],
        "Bp1": [s / 2, 0.0, -s / 2],
        "Ap": [1 - alpha, -2 * c, 1 + alpha],
    }[kind]
    return b, a


def shelf_ba(kind, c, big_a, two_sqrt_a_alpha):
    """Cookbook b, a of the low shelf ('Ls') and high shelf ('Hs')."""
    if kind == "Ls":
        b = [big_a * ((big_a + 1) - (big_a - 1) * c + two_sqrt_a_alpha),
             2 * big_a * ((big_a - 1) - (big_a + 1) * c),
             big_a * ((big_a + 1) - (big_a - 1) * c - two_sqrt_a_alpha)]
        a = [(big_a + 1) + (big_a - 1) * c + two_sqrt_a_alpha,
             -2 * ((big_a - 1) + (big_a + 1) * c),
             (big_a + 1) + (big_a - 1) * c - two_sqrt_a_alpha]
    else:
        b = [big_a * ((big_a + 1) + (big_a - 1) * c + two_sqrt_a_alpha),
             -2 * big_a * ((big_a - 1) + (big_a + 1) * c),
             big_a * ((big_a + 1) + (big_a - 1) * c - two_sqrt_a_alpha)]
        a = [(big_a + 1) - (big_a - 1) * c + two_sqrt_a_alpha,
             2 * ((big_a - 1) - (big_a + 1) * c),
             (big_a + 1) - (big_a - 1) * c - two_sqrt_a_alpha]
    return b, a


def peaking_ba(c, alpha, big_a):
    """Cookbook b, a of the peaking EQ (band shelf)."""
    return [1 + alpha * big_a, -2 * c, 1 - alpha * big_a], [1 + alpha / big_a, -2 * c,
                                                              1 - alpha / big_a]


def cookbook(kind, f, p1, p2, parabolic):
    """One cookbook stage, stored form. Q kinds: p1 = Q. Shelves: p1 = gain dB, p2 = slope S.
    Band shelf: p1 = gain dB, p2 = band width in octaves ('BshBw') or Q ('BshQ')."""
    w0 = 2 * PI * f
    if parabolic:
        s, c = fast_sin_cos(w0)
        root = fast_sqrt
    else:
        s, c = math.sin(w0), math.cos(w0)
        root = math.sqrt
    if kind in Q_KINDS:
        return stored(*q_kind_ba(kind, s, c, p1))
    big_a = 10.0 ** (p1 / 40)
    if kind in ("Ls", "Hs"):
        alpha = s / 2 * root((big_a + 1 / big_a) * (1 / p2 - 1) + 2)
        return stored(*shelf_ba(kind, c, big_a, 2 * root(big_a) * alpha))
    if kind == "BshBw":
        alpha = s * math.sinh(math.log(2) / 2 * p2 * w0 / s)
    else:
        alpha = s / (2 * p2)
    return stored(*peaking_ba(c, alpha, big_a))


RBJ_KINDS = ["Lp", "Hp", "Bp2", "Bs", "Bp1", "Ap", "Ls", "Hs", "BshBw", "BshQ"]


def rbj_section(w):
    w("// RBJ set-ups: kind index into kRbjKinds; p1, p2 as cookbook() in the script:")
    w("// (q, unused), (gain dB, slope), (gain dB, band width in octaves) or (gain dB, q).")
    w("// exact: with sin/cos of w0; fast: with the parabolic sin/cos and square root.")
    w("inline constexpr const char* kRbjKinds[] = {%s};"
      % ", ".join('"%s"' % k for k in RBJ_KINDS))
    w("struct RbjSetUpCase { int kind; double frequency; double p1; double p2;")
    w("                      double exact[5]; double fast[5]; };")
    w("inline constexpr RbjSetUpCase kRbjSetUps[] = {")
    q_freqs = [1000.0 / 44100.0, 0.0625, 0.2, 0.45]
    params = {
        "Q": [(0.5, 0.0), (0.707, 0.0), (4.0, 0.0)],
        "Ls": [(6.0, 1.0), (-12.0, 0.5), (0.0, 1.0), (2.0, 2.0)],
        "BshBw": [(6.0, 1.0), (-9.0, 0.3), (0.0, 2.0)],
        "BshQ": [(6.0, 0.707), (-12.0, 3.0)],
    }
    for k, kind in enumerate(RBJ_KINDS):
        group = "Q" if kind in Q_KINDS else (
            "Ls" if kind in ("Ls", "Hs") else kind)
        freqs = q_freqs if group == "Q" else [1000.0 / 44100.0, 0.1, 0.3]
        for f in freqs:
            for p1, p2 in params[group]:
                exact = cookbook(kind, f, p1, p2, False)
                fast = cookbook(kind, f, p1, p2, True)
                w("    {%d, %s, %s, %s, %s, %s}," % (k, fmt(f), fmt(p1), fmt(p2), fmt_list(exact),
                                                    fmt_list(fast)))
    w("};")
    w("")

    # The coefficient steps on their own, from inputs that need not lie on the unit circle.
    w("// DesignFromSinCos: inputs (s, c, q) for the Q kinds, (c, A, beta) for the shelves,")
    w("// (c, alpha, A) for the band shelf, and the stored coefficients the cookbook gives.")
    w("struct RbjStepCase { int kind; double in[3]; double coefficients[5]; };")
    w("inline constexpr RbjStepCase kRbjSteps[] = {")
    for k, kind in enumerate(RBJ_KINDS):
        if kind == "BshQ":
            continue
        for s, c, x in [(0.3, 0.8, 1.7), (0.9, -0.4, 0.6)]:
            if kind in Q_KINDS:
                inputs = (s, c, x)
                b, a = q_kind_ba(kind, s, c, x)
            elif kind in ("Ls", "Hs"):
                inputs = (c, 1.0 + x, s)  # any A and beta
                b, a = shelf_ba(kind, c, 1.0 + x, s)
            else:
                inputs = (c, s, x)  # any alpha and A
                b, a = peaking_ba(c, s, x)
            w("    {%d, %s, %s}," % (k, fmt_list(inputs), fmt_list(stored(b, a))))
    w("};")
    w("")


def main():
    out = []
    w = out.append
    w("// Generated by tools/reference/dsp_designs_reference.py (numpy %s, scipy %s); do not edit."
      % (np.__version__, scipy.__version__))
    w("// Regenerate: /usr/bin/python3 tools/reference/dsp_designs_reference.py >"
      " tests/engine/fixtures/dsp_designs_reference.inc")
    w("#pragma once")
    w("")
    w("namespace dsp_designs_reference {")
    w("")
    rbj_section(w)
    w("}  // namespace dsp_designs_reference")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
