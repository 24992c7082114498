#!/usr/bin/python3
"""Reference values for the further filter-design tests (tests/engine/Dsp*.cpp of dsp_extras_tests).

Computed independently of the C++ code:
  * RBJ stage set-ups: the Audio EQ Cookbook formulas in their own form (b0, b1, b2, a0, a1, a2,
    then divided by a0 and the feedback terms negated), evaluated in double with numpy; the
    parabolic forms with this project's parabolic sine/cosine (tools/reference/dsp_reference.py)
    and the bit-pattern square root, re-implemented here;
  * Chebyshev I prototypes from scipy.signal.cheb1ap, digital Chebyshev I low-passes and the
    band-stop designs (Butterworth, Chebyshev I and II prototypes) from scipy.signal's digital
    designs (output='zpk', freqz_zpk), with the band edges the C++ design computes;
  * shelf magnitudes at DC, the corner and Nyquist from closed forms rather than from poles and
    zeros: the Butterworth identity |H|^2 = (g + w^2n) / (1/g + w^2n), and for the Chebyshev
    shelves |D(jw)|^2 = 4^(1-n) (sinh^2(n a) + T_n(w)^2) for the monic polynomial whose roots lie
    on the Chebyshev ellipse of parameter a (with T_n(1/w) for the reciprocal points);
  * elliptic prototypes from scipy.signal.ellipap; the design is given by order, ripple and
    roll-off (stop band from 1 + roll-off rad/s), so the stop-band attenuation that ellipap
    takes is derived from the degree equation: nome q1 = q^n with q = exp(-pi K'/K) of the
    modulus k = 1 / (1 + roll-off) (scipy.special.ellipk), k1 = (theta2(q1) / theta3(q1))^2,
    attenuation = 10 log10(1 + (10^(ripple/10) - 1) / k1^2); K itself from
    scipy.special.ellipk;
  * Bessel prototypes from scipy.signal.besselap(norm='delay') (the roots of the reverse Bessel
    polynomial), scaled by 1 / sqrt((2n - 1) ln 2); the polynomial's coefficients as exact
    integers (Python's arbitrary precision) rounded once to double;
  * root-finder cases from known roots: coefficients by numpy.poly, values by numpy.polyval.

Run:  /usr/bin/python3 tools/reference/dsp_designs_reference.py > tests/engine/fixtures/dsp_designs_reference.inc
"""

import math
import struct
import sys

import numpy as np
import scipy
from scipy import signal, special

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


# --- Analog prototypes and the band-stop transform ----------------------------------------

def band_edges(centre, width):
    """The band edges the band transforms use (radians per sample), clamped into
    [1e-8, pi - 1e-8]."""
    lower = 2 * PI * centre - PI * width
    upper = lower + 2 * PI * width
    return min(upper, 3.141592643589793), max(lower, 1e-8)


def dc_gain(z, p, k):
    """|H(0)| of an analog zpk design."""
    z = np.atleast_1d(z)
    p = np.atleast_1d(p)
    return abs(k * np.prod(-z) / np.prod(-p))


def complex_list(values, size):
    values = list(np.atleast_1d(values)) + [0j] * (size - len(np.atleast_1d(values)))
    return "{" + ", ".join("{%s, %s}" % (fmt(v.real), fmt(v.imag)) for v in values) + "}"


def shelf_parameters_cheby1(n, ripple, gain):
    """sinh(n u) and sinh(n p) of the Chebyshev I shelf's zero and pole ellipses."""
    r = abs(gain) if abs(gain) <= ripple else ripple
    s = -r if gain > 0 else r
    d = 10 ** (-gain / 20)
    f = 10 ** ((-gain - s) / 20)
    h = math.sqrt((d * d - f * f) / (f * f - 1))
    m = math.sqrt(1 / h ** 2 + 1)
    big_x = f * m + d / h
    return 1 / h, (big_x - 1 / big_x) / 2


def shelf_parameters_cheby2(n, ripple, gain):
    """sinh(n u) and sinh(n v) of the Chebyshev II shelf's (reciprocal) ellipses."""
    c = -gain - ripple
    r = abs(c) if abs(c) <= ripple else ripple
    s = -r if c < 0 else r
    d = 10 ** (c / 20)
    f = 10 ** (s / 20)
    h = math.sqrt((d * d - f * f) / (f * f - 1))
    m = math.sqrt(h * h + 1)
    big_y = (f * m + h) / d
    return h, (big_y - 1 / big_y) / 2


def shelf_gains(kind, n, ripple, gain):
    """Digital gains (linear) at DC, at the cutoff and at Nyquist after a low-pass transform:
    the analog ones at 0, 1 rad/s and infinity, times the normal gain (the analog response is
    1 at infinity)."""
    t0_squared = 0.0 if n % 2 else 1.0  # T_n(0)^2
    if kind == "Butter":
        g = 10 ** (gain / 20)
        return g, math.sqrt(g), 1.0
    if kind == "ChebyI":
        su, sp = shelf_parameters_cheby1(n, ripple, gain)

        def mag(t_squared):
            return math.sqrt((su ** 2 + t_squared) / (sp ** 2 + t_squared))

        return mag(t0_squared), mag(1.0), 1.0
    su, sv = shelf_parameters_cheby2(n, ripple, gain)
    normal = 10 ** (-ripple / 20) if n % 2 else 1.0
    at_dc = math.sqrt((sv ** 2 + t0_squared) / (su ** 2 + t0_squared))
    at_corner = at_dc * math.sqrt((su ** 2 + 1) / (sv ** 2 + 1))
    return at_dc * normal, at_corner * normal, normal


PROTOTYPE_GRID = [0.0, 0.02, 0.05, 0.08, 0.1, 0.12, 0.15, 0.2, 0.3, 0.4, 0.5]


def prototype_section(w):
    w("// scipy.signal.cheb1ap(order, ripple): poles (zeros all at infinity) and |H(0)|, the")
    w("// normal gain; then the digital low-pass scipy.signal.cheby1(order, ripple, 2 cutoff)")
    w("// as |H| on kPrototypeGrid (cycles per sample) from its poles and zeros.")
    w("inline constexpr double kPrototypeGrid[] = {%s};" % ", ".join(fmt(f) for f in PROTOTYPE_GRID))
    w("struct ChebyICase { int order; double rippleDb; double poles[8][2]; double dcGain;")
    w("                    double cutoff; double gain[%d]; };" % len(PROTOTYPE_GRID))
    w("inline constexpr ChebyICase kChebyI[] = {")
    for n, ripple, cutoff in [(1, 1.0, 0.1), (2, 0.5, 0.2), (3, 1.0, 0.1), (4, 1.0, 0.1),
                              (5, 3.0, 0.3), (8, 0.1, 0.15)]:
        z, p, k = signal.cheb1ap(n, ripple)
        zd, pd, kd = signal.cheby1(n, ripple, 2 * cutoff, output="zpk")
        _, h = signal.freqz_zpk(zd, pd, kd, worN=[2 * PI * f for f in PROTOTYPE_GRID])
        w("    {%d, %s, %s, %s, %s, %s}," % (n, fmt(ripple), complex_list(p, 8),
                                            fmt(dc_gain(z, p, k)), fmt(cutoff),
                                            fmt_list(abs(h))))
    w("};")
    w("")

    w("// Shelves: kind 0 Butterworth, 1 Chebyshev I, 2 Chebyshev II; linear gains of the")
    w("// low-pass transformed shelf at DC, at the cutoff and at Nyquist (closed forms).")
    w("struct ShelfCase { int kind; int order; double rippleDb; double gainDb;")
    w("                   double dc; double corner; double nyquist; };")
    w("inline constexpr ShelfCase kShelves[] = {")
    cases = [("Butter", 3, 0.0, 6.0), ("Butter", 4, 0.0, -12.0), ("Butter", 1, 0.0, 3.0),
             ("Butter", 5, 0.0, 0.0),
             ("ChebyI", 4, 1.0, 6.0), ("ChebyI", 3, 1.0, 6.0), ("ChebyI", 5, 0.5, -12.0),
             ("ChebyI", 2, 1.0, 10.0), ("ChebyI", 6, 2.0, -8.0),
             ("ChebyII", 4, 1.0, 6.0), ("ChebyII", 3, 1.0, 6.0), ("ChebyII", 5, 0.5, 12.0),
             ("ChebyII", 2, 3.0, 2.0), ("ChebyII", 6, 2.0, 5.0)]
    for kind, n, ripple, gain in cases:
        dc, corner, nyquist = shelf_gains(kind, n, ripple, gain)
        w("    {%d, %d, %s, %s, %s, %s, %s}," % (["Butter", "ChebyI", "ChebyII"].index(kind), n,
                                                fmt(ripple), fmt(gain), fmt(dc), fmt(corner),
                                                fmt(nyquist)))
    w("};")
    w("")

    w("// Band-stop designs: prototype 0 Butterworth, 1 Chebyshev I (parameter = ripple dB),")
    w("// 2 Chebyshev II (parameter = stop-band dB), of `order`; scipy.signal's digital")
    w("// 'bandstop' design on [lower, upper] / pi: its 2 order poles and zeros and |H| on")
    w("// kBandStopGrid. reliable: no edge clamped (otherwise poles sit within 1e-8 of the unit")
    w("// circle and only the response is compared).")
    grid = [0.0, 0.01, 0.05, 0.1, 0.13, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5]
    w("inline constexpr double kBandStopGrid[] = {%s};" % ", ".join(fmt(f) for f in grid))
    w("struct BandStopCase { const char* name; int prototype; int order; double parameter;")
    w("                      double centre; double width; double upper; double lower;")
    w("                      bool reliable; double poles[8][2]; double zeros[8][2];")
    w("                      double gain[%d]; };" % len(grid))
    w("inline constexpr BandStopCase kBandStops[] = {")
    bands = [("Butterworth 2 at 0.1", 0, 2, 0.0, 0.1, 0.05),
             ("Butterworth 3 at 0.3", 0, 3, 0.0, 0.3, 0.1),
             ("Chebyshev I 4 at 0.2", 1, 4, 1.0, 0.2, 0.04),
             ("Chebyshev I 3 at 0.13", 1, 3, 0.5, 0.13, 0.06),
             ("Chebyshev II 3 at 0.15", 2, 3, 30.0, 0.15, 0.05),
             ("Chebyshev II 4 at 0.35", 2, 4, 20.0, 0.35, 0.08),
             ("Butterworth 2, lower edge clamped", 0, 2, 0.0, 0.005, 0.02),
             ("Butterworth 2, upper edge clamped", 0, 2, 0.0, 0.495, 0.02)]
    for name, proto, n, param, centre, width in bands:
        upper, lower = band_edges(centre, width)
        raw_lower = 2 * PI * centre - PI * width
        reliable = raw_lower >= 1e-8 and raw_lower + 2 * PI * width <= 3.141592643589793
        wn = [lower / PI, upper / PI]
        if proto == 0:
            z, p, k = signal.butter(n, wn, btype="bandstop", output="zpk")
        elif proto == 1:
            z, p, k = signal.cheby1(n, param, wn, btype="bandstop", output="zpk")
        else:
            z, p, k = signal.cheby2(n, param, wn, btype="bandstop", output="zpk")
        _, h = signal.freqz_zpk(z, p, k, worN=[2 * PI * f for f in grid])
        w('    {"%s", %d, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s},' % (
            name, proto, n, fmt(param), fmt(centre), fmt(width), fmt(upper), fmt(lower),
            "true" if reliable else "false", complex_list(p, 8), complex_list(z, 8),
            fmt_list(abs(h))))
    w("};")
    w("")


# --- Elliptic prototype ------------------------------------------------------------------------

def stop_band_db(order, ripple, roll_off):
    """The stop-band attenuation of the elliptic design with pass band to 1 rad/s and stop band
    from 1 + roll_off rad/s (the degree equation through the nome)."""
    m = (1.0 / (1.0 + roll_off)) ** 2
    nome = math.exp(-PI * special.ellipk(1.0 - m) / special.ellipk(m))
    q1 = nome ** order
    theta2 = 2 * sum(q1 ** ((j + 0.5) ** 2) for j in range(60))
    theta3 = 1 + 2 * sum(q1 ** (j * j) for j in range(1, 60))
    k1 = (theta2 / theta3) ** 2
    return 10 * math.log10(1 + (10 ** (ripple / 10) - 1) / k1 ** 2)


ELLIPTIC_CASES = [(1, 1.0, 0.5), (2, 0.5, 0.2), (3, 1.0, 0.5), (4, 1.0, 0.5), (5, 0.1, 0.1),
                  (6, 3.0, 0.05), (7, 0.5, 1.5), (8, 1.0, 0.05), (10, 0.5, 0.3), (12, 1.0, 1.0),
                  (16, 0.2, 0.5), (20, 1.0, 0.5)]


def elliptic_section(w):
    w("// Complete elliptic integral of the first kind, scipy.special.ellipk(k^2).")
    w("struct EllipticKCase { double k; double value; };")
    w("inline constexpr EllipticKCase kEllipticK[] = {")
    for k in [1e-15, 1e-6, 0.1, 0.5, 0.6666666666666666, 0.9, 0.99, 0.999999, 1 - 1e-12]:
        w("    {%s, %s}," % (fmt(k), fmt(special.ellipk(k * k))))
    w("};")
    w("")
    w("// Jacobi elliptic sine sn(u, k) of the modulus k = 1 / (1 + rollOff) at u = fraction K(k),")
    w("// scipy.special.ellipj.")
    w("struct JacobiSnCase { double rollOff; double fraction; double sn; };")
    w("inline constexpr JacobiSnCase kJacobiSn[] = {")
    for roll_off in [0.05, 0.5, 3.0]:
        m = (1.0 / (1.0 + roll_off)) ** 2
        for fraction in [0.1, 1.0 / 3.0, 0.5, 0.9, 1.0]:
            sn = special.ellipj(fraction * special.ellipk(m), m)[0]
            w("    {%s, %s, %s}," % (fmt(roll_off), fmt(fraction), fmt(sn)))
    w("};")
    w("")
    w("// Elliptic prototypes of order, ripple (dB) and roll-off: the stop-band attenuation")
    w("// they reach (dB), scipy.signal.ellipap(order, ripple, stopBandDb): poles, the finite")
    w("// zeros (order - order % 2 of them) and |H(0)|.")
    w("struct EllipticCase { int order; double rippleDb; double rollOff; double stopBandDb;")
    w("                      double poles[20][2]; double zeros[20][2]; double dcGain; };")
    w("inline constexpr EllipticCase kElliptic[] = {")
    for n, ripple, roll_off in ELLIPTIC_CASES:
        rs = stop_band_db(n, ripple, roll_off)
        z, p, k = signal.ellipap(n, ripple, rs)
        w("    {%d, %s, %s, %s, %s, %s, %s}," % (n, fmt(ripple), fmt(roll_off), fmt(rs),
                                                complex_list(p, 20), complex_list(z, 20),
                                                fmt(dc_gain(z, p, k))))
    w("};")
    w("")


# --- Bessel prototype and root finder ----------------------------------------------------------

BESSEL_ORDERS = range(1, 21)
BESSEL_COEFFICIENT_ORDERS = [2, 4, 10, 30, 85, 86, 100]
# Orders at and beyond the prototype's accurate range (scipy finds these roots accurately).
BESSEL_EDGE_ORDERS = [20, 24, 30, 50]


def bessel_section(w):
    w("// Bessel prototypes: scipy.signal.besselap(order, norm='delay') poles times")
    w("// 1 / sqrt((2 order - 1) ln 2).")
    w("struct BesselCase { int order; double poles[20][2]; };")
    w("inline constexpr BesselCase kBessel[] = {")
    for n in BESSEL_ORDERS:
        _, p, _ = signal.besselap(n, norm="delay")
        p = np.atleast_1d(p) / math.sqrt((2 * n - 1) * math.log(2))
        w("    {%d, %s}," % (n, complex_list(p, 20)))
    w("};")
    w("")
    w("// The same at the edge of the prototype's accurate range and beyond it.")
    w("struct BesselEdgeCase { int order; double poles[50][2]; };")
    w("inline constexpr BesselEdgeCase kBesselEdge[] = {")
    for n in BESSEL_EDGE_ORDERS:
        _, p, _ = signal.besselap(n, norm="delay")
        p = np.atleast_1d(p) / math.sqrt((2 * n - 1) * math.log(2))
        w("    {%d, %s}," % (n, complex_list(p, 50)))
    w("};")
    w("")
    w("// Reverse Bessel polynomial coefficients (2n - i)! / (2^(n - i) (n - i)! i!), exact")
    w("// integers rounded once to double; entry i of x^i.")
    w("struct BesselCoefficientCase { int order; double coefficients[101]; };")
    w("inline constexpr BesselCoefficientCase kBesselCoefficients[] = {")
    for n in BESSEL_COEFFICIENT_ORDERS:
        exact = [math.factorial(2 * n - i) // (2 ** (n - i) * math.factorial(n - i)
                                                * math.factorial(i)) for i in range(n + 1)]
        w("    {%d, %s}," % (n, fmt_list([float(c) for c in exact])))
    w("};")
    w("")

    w("// Root finder: polynomials of known roots, coefficients ascending (entry i of x^i) by")
    w("// numpy.poly, and values at kEvaluatePoints by numpy.polyval.")
    points = [0.5 + 0.25j, -1.5 + 0.0j, 0.0 + 2.0j, 1.0 - 1.0j]
    w("inline constexpr double kEvaluatePoints[][2] = {%s};" % ", ".join(
        "{%s, %s}" % (fmt(z.real), fmt(z.imag)) for z in points))
    w("struct RootCase { const char* name; int degree; double coefficients[5][2];")
    w("                  double roots[4][2]; double values[%d][2]; };" % len(points))
    w("inline constexpr RootCase kRootCases[] = {")
    cases = [("degree 1", [-2.0]),
             ("real roots", [1.0, -2.0, 3.5]),
             ("complex pairs", [1 + 2j, 1 - 2j, -0.5 + 0.25j, -0.5 - 0.25j]),
             ("complex coefficients", [2j, -1 + 1j, 0.5]),
             ("mixed magnitudes", [1e-3, -40.0, 7.0 + 3.0j, 7.0 - 3.0j])]
    for name, roots in cases:
        leading = 2.0  # not monic
        coefficients = leading * np.poly(roots)[::-1]
        values = [leading * np.polyval(np.poly(roots), z) for z in points]
        w('    {"%s", %d, %s, %s, %s},' % (name, len(roots), complex_list(coefficients, 5),
                                          complex_list(np.array(roots, dtype=complex), 4),
                                          complex_list(np.array(values), len(points))))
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
    prototype_section(w)
    elliptic_section(w)
    bessel_section(w)
    w("}  // namespace dsp_designs_reference")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
