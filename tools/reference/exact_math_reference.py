#!/usr/bin/env python3
"""Reference values for the engine's own elementary functions (engine/Dsp/ExactMath.h).

    python3 tools/reference/exact_math_reference.py fixture > tests/engine/fixtures/exact_math_reference.inc
    python3 tools/reference/exact_math_reference.py coefficients   # the fitted polynomials

`fixture` writes, for each function, a table of arguments and the true value of the function
at each, as a double-double: the correctly rounded double plus the (rounded) remainder, so the
test measures its error in fractional units in the last place of the true value. Arguments:
special values (NaN, +-Inf, +-0), subnormals, powers of two across the whole double range with
random mantissas, the regions each function treats specially (near 0, near tanh's saturation
point, exp's overflow and underflow thresholds, near multiples of pi/2, huge trigonometric
arguments including the hardest known one), and random arguments from a fixed seed.

`coefficients` prints the coefficients that ExactMath.h uses near 0: for tanh the Pade
approximant of degree 4 over 4 to (tanh(x) - x) / x^3 in x^2 (from its Taylor series), for sinh
a Chebyshev fit of (sinh(x) - x) / x^3 in x^2 (mpmath at 50 digits); and the bits of 2/pi for the
reduction of huge trigonometric arguments.

Needs Debian's python3-mpmath.
"""

import math
import random
import sys

import mpmath as mp

SEED = 16061  # fixed: the fixture must come out the same on every run
WORK_BITS = 2600  # enough for sin(1e308): the argument's reduction eats ~1100 bits


def round_to_double(v):
    """v (mpf) rounded to the nearest double, ties to even, subnormals and overflow included."""
    if mp.isnan(v):
        return float("nan")
    if mp.isinf(v):
        return float(v)
    if v == 0:
        return 0.0
    _, e = mp.frexp(v)  # v = m 2^e, 0.5 <= |m| < 1
    q = max(int(e) - 53, -1074)  # the spacing of doubles around v
    m = int(mp.nint(mp.ldexp(v, -q)))  # mpmath's nint rounds half to even
    if m == 0:
        return math.copysign(0.0, float(mp.sign(v)))  # underflow keeps the sign
    if abs(m) * mp.ldexp(1, q) >= mp.ldexp(1, 1024):
        return float("inf") if m > 0 else float("-inf")
    return math.ldexp(m, q)


def exact(x):
    return mp.mpf(x)


def f_tanh(x):
    return mp.tanh(exact(x))


def f_sin(x):
    return mp.sin(exact(x))


def f_cos(x):
    return mp.cos(exact(x))


def f_tan(x):
    return mp.tan(exact(x))


def f_exp(x):
    return mp.exp(exact(x))


def f_log(x):
    return mp.log(exact(x)) if x >= 0 else mp.nan


def f_atan(x):
    return mp.atan(exact(x))


def f_sinh(x):
    return mp.sinh(exact(x))


def f_cosh(x):
    return mp.cosh(exact(x))


def f_hypot(x, y):
    return mp.sqrt(exact(x) ** 2 + exact(y) ** 2)


def f_pow(x, y):
    return mp.power(exact(x), exact(y))


def special_unary(x, name):
    """Value for NaN/Inf/zero arguments (C99 Annex F), or None to compute it."""
    inf = float("inf")
    nan = float("nan")
    if x != x:
        return nan
    if name == "log":
        if x < 0:
            return nan
        if x == 0:
            return -inf
        if x == inf:
            return inf
    if x in (inf, -inf):
        return {
            "tanh": 1.0 if x > 0 else -1.0,
            "sin": nan,
            "cos": nan,
            "tan": nan,
            "exp": inf if x > 0 else 0.0,
            "atan": None,
            "sinh": x,
            "cosh": inf,
        }[name]
    if x == 0 and name in ("tanh", "sin", "tan", "atan", "sinh"):
        return x  # keeps the sign of zero
    return None


def special_pow(x, y):
    inf = float("inf")
    nan = float("nan")
    if y == 0 or x == 1:
        return 1.0
    if x != x or y != y:
        return nan
    y_int = y == int(y) if abs(y) != inf else True
    y_odd = y_int and abs(y) < 2**53 and int(y) % 2 == 1
    if x == 0:
        if y < 0:
            return (-inf if str(x).startswith("-") else inf) if y_odd else inf
        return x if y_odd else 0.0
    if abs(y) == inf:
        if x == -1:
            return 1.0
        return (inf if y > 0 else 0.0) if abs(x) > 1 else (0.0 if y > 0 else inf)
    if abs(x) == inf:
        negative = x < 0 and y_odd
        if y < 0:
            return -0.0 if negative else 0.0
        return -inf if negative else inf
    if x < 0 and not y_int:
        return nan
    return None


def value_pair(true_value):
    hi = round_to_double(true_value)
    if hi != hi or hi in (float("inf"), float("-inf")):
        return hi, 0.0
    lo = round_to_double(true_value - exact(hi))
    return hi, lo


def hexf(v):
    if v != v:
        return "kNaN"
    if v == float("inf"):
        return "kInf"
    if v == float("-inf"):
        return "-kInf"
    if v == 0:
        return "-0.0" if str(v).startswith("-") else "0.0"
    return v.hex()


def across_range(rng, low_exp, high_exp, count):
    out = []
    for _ in range(count):
        e = rng.randint(low_exp, high_exp)
        m = 1.0 + rng.random()
        s = -1.0 if rng.random() < 0.5 else 1.0
        out.append(s * m * 2.0**e if e >= -1022 else s * float(rng.randint(1, 2**52)) * 2.0**-1074)
    return out


def common_specials():
    return [float("nan"), float("inf"), float("-inf"), 0.0, -0.0, 5e-324, -5e-324,
            2.2250738585072009e-308, 2.2250738585072014e-308, -2.2250738585072014e-308,
            1.7976931348623157e308, -1.7976931348623157e308, 1.0, -1.0, 0.5, 2.0]


def dense(rng, low, high, count):
    return [rng.uniform(low, high) for _ in range(count)]


def arguments(name, rng):
    args = common_specials()
    args += across_range(rng, -1074, 1023, 300)
    args += dense(rng, -1.0, 1.0, 150)
    args += [2.0**-e for e in range(1, 60, 3)] + [-(2.0**-e) for e in range(1, 60, 4)]
    if name == "tanh":
        args += dense(rng, 18.0, 20.0, 150) + dense(rng, -20.0, -18.0, 50)
        args += dense(rng, 0.8, 0.95, 100) + dense(rng, -25.0, 25.0, 300)
        args += dense(rng, -0.875, 0.875, 1500) + dense(rng, 0.7, 0.875, 1500)
        args += [19.061547465398498, 19.06154746539849, 18.714973875118524, 0.875, -0.875]
    elif name in ("sin", "cos", "tan"):
        pio2 = mp.pi / 2
        for k in list(range(1, 40)) + [1000, 12345, 102943, 823549, 954929, 954930, 2**30, 2**40]:
            near = float(k * pio2)
            args += [near, -near, near * (1 + 2**-52)]
        args += dense(rng, -10.0, 10.0, 200) + dense(rng, 0.0, 7.0, 200)
        args += dense(rng, 1.4e6, 1.6e6, 50) + dense(rng, -1e22, 1e22, 50)
        # the double closest to a multiple of pi/2 (the reduction's hardest case) and its neighbours
        args += [6381956970095103.0 * 2.0**797, -6381956970095103.0 * 2.0**797,
                 6381956970095102.0 * 2.0**797, 6381956970095104.0 * 2.0**797]
    elif name == "exp":
        args += dense(rng, -746.0, 710.0, 300) + dense(rng, 709.0, 709.8, 50)
        args += dense(rng, -745.2, -708.0, 100)
        args += [709.782712893384, 709.7827128933839, -745.1332191019411, -745.1332191019412,
                 -708.3964185322641, -708.3964185322642, 1e-300, -1e-300]
    elif name == "log":
        args = [abs(a) if a == a else a for a in args]
        args += dense(rng, 0.5, 2.0, 300) + [1.0 + k * 2.0**-52 for k in range(1, 20)]
        args += [1.0 - k * 2.0**-53 for k in range(1, 20)] + [-1.0, -0.0, -1e-300]
    elif name == "atan":
        args += dense(rng, -3.0, 3.0, 300) + [0.4375, 0.6875, 1.1875, 2.4375, 2.0**66, 2.0**-27]
    elif name in ("sinh", "cosh"):
        args += dense(rng, -30.0, 30.0, 300) + dense(rng, 709.0, 710.6, 100)
        args += dense(rng, -710.6, -709.0, 50) + dense(rng, 0.9, 1.1, 50)
        args += [710.4758600739439, 710.475860073944, 22.0, 1.0]
    return args


def pow_arguments(rng):
    specials = [float("nan"), float("inf"), float("-inf"), 0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0,
                -2.0, 3.0, -3.0, 2.5, 1e300, -1e300, 5e-324, 2.0**53, 2.0**53 + 2, 2.0**64, 0.25]
    pairs = [(x, y) for x in specials for y in specials]
    for _ in range(600):
        x = across_range(rng, -1074, 1023, 1)[0]
        y = rng.uniform(-2.0, 2.0) * (1100.0 / max(1.0, abs(mp.log(abs(x), 2))))
        pairs.append((abs(x), float(y)))
    for _ in range(300):  # the plug-in's uses: shapes in 0..1, follower and slew coefficients
        pairs.append((rng.random(), rng.uniform(0.1, 5.0)))
        pairs.append((0.01, 1.0 / rng.uniform(1.0, 200000.0)))
    for _ in range(200):  # negative bases with integer exponents
        pairs.append((-rng.uniform(0.5, 3.0), float(rng.randint(-600, 600))))
    for _ in range(200):  # near 1 with huge exponents: the log's precision matters most
        pairs.append((1.0 + rng.uniform(-1e-10, 1e-10), rng.uniform(-1e12, 1e12)))
    pairs += [(2.0, 1023.0), (2.0, 1024.0), (2.0, -1074.0), (2.0, -1075.0), (2.0, -1022.5),
              (10.0, 308.25), (0.5, 1074.0), (float(mp.e), 709.7827), (-2.0, 1025.0), (-2.0, -1075.0)]
    return pairs


def hypot_arguments(rng):
    pairs = [(3.0, 4.0), (0.0, -0.0), (float("inf"), float("nan")), (float("nan"), float("-inf")),
             (float("nan"), 1.0), (1e308, 1e308), (5e-324, 5e-324), (1e-300, 1e-300),
             (1.0, 1e-20), (-0.0, -0.0)]
    for _ in range(600):
        a = across_range(rng, -1074, 1023, 1)[0]
        b = a * rng.uniform(-3.0, 3.0) * 2.0 ** rng.randint(-40, 40)
        pairs.append((a, b))
    for _ in range(200):
        pairs.append((rng.uniform(-2.0, 2.0), rng.uniform(-2.0, 2.0)))
    return pairs


UNARY = [("tanh", f_tanh), ("sin", f_sin), ("cos", f_cos), ("tan", f_tan), ("exp", f_exp),
         ("log", f_log), ("atan", f_atan), ("sinh", f_sinh), ("cosh", f_cosh)]


def fixture():
    mp.mp.prec = WORK_BITS
    rng = random.Random(SEED)
    out = ["// Generated by tools/reference/exact_math_reference.py (seed %d): do not edit." % SEED,
           "// { function, x, y, true value rounded to double, remainder }"]
    for name, f in UNARY:
        out.append("// %s" % name)
        for x in arguments(name, rng):
            special = special_unary(x, name)
            hi, lo = (special, 0.0) if special is not None else value_pair(f(x))
            out.append('{"%s", %s, 0.0, %s, %s},' % (name, hexf(x), hexf(hi), hexf(lo)))
    out.append("// pow")
    for x, y in pow_arguments(rng):
        special = special_pow(x, y)
        hi, lo = (special, 0.0) if special is not None else value_pair(f_pow(x, y))
        out.append('{"pow", %s, %s, %s, %s},' % (hexf(x), hexf(float(y)), hexf(hi), hexf(lo)))
    out.append("// hypot")
    for x, y in hypot_arguments(rng):
        if abs(x) == float("inf") or abs(y) == float("inf"):
            hi, lo = float("inf"), 0.0
        elif x != x or y != y:
            hi, lo = float("nan"), 0.0
        else:
            hi, lo = value_pair(f_hypot(x, y))
        out.append('{"hypot", %s, %s, %s, %s},' % (hexf(x), hexf(y), hexf(hi), hexf(lo)))
    print("\n".join(out))


def fit(g, top, count):
    coefficients, _ = mp.chebyfit(g, [0, top * top], count, error=True)
    return [float(c) for c in coefficients]


def coefficients():
    mp.mp.dps = 50

    def g_sinh(z):
        if z == 0:
            return mp.mpf(1) / 6
        x = mp.sqrt(z)
        return (mp.sinh(x) - x) / (x * z)

    # tanh: the Taylor series of (tanh(x) - x) / x^3 in z = x^2, then its [4/4] Pade approximant,
    # the denominator's constant term 1; both lowest power first.
    taylor = mp.taylor(mp.tanh, 0, 21)
    series = [taylor[2 * j + 3] for j in range(9)]
    numerator, denominator = mp.pade(series, 4, 4)
    scale = denominator[0]
    print("// lowest power first, in x^2, for |x| <= 0.875")
    print("constexpr double kTanhSmallP[] = {%s};"
          % ", ".join(float(c / scale).hex() for c in numerator))
    print("constexpr double kTanhSmallQ[] = {%s};"
          % ", ".join(float(c / scale).hex() for c in denominator))
    print("// highest power first, in x^2, for |x| <= 1.0")
    print("constexpr double kSinhSmall[] = {%s};" % ", ".join(c.hex() for c in fit(g_sinh, 1.0, 9)))
    mp.mp.prec = 1400
    bits = int(mp.floor(2 / mp.pi * mp.mpf(2) ** (64 * 20)))
    words = [(bits >> (64 * (19 - i))) & (2**64 - 1) for i in range(20)]
    print("constexpr std::uint64_t kTwoOverPiBits[] = {%s};" % ", ".join("0x%016xull" % w for w in words))


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("fixture", "coefficients"):
        sys.exit(__doc__)
    fixture() if sys.argv[1] == "fixture" else coefficients()
