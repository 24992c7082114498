#!/usr/bin/env python3
"""Writes the seed corpus of tools/fuzz/ZorvikFuzzer.cpp into tools/fuzz/corpus.

Each seed is a sequence of the harness's operations in its input layout (bytes read front to
back, little-endian), one host scenario per seed, so that the fuzzer starts from inputs that
reach deep into the plug-in: a set-up and processing with automation and a transport, states
saved, restored and damaged, typed text, conversions at the edges, huge blocks, re-activation.

Run from anywhere: python3 tools/fuzz/make_seeds.py
"""

import math
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

# Operations (enum Op).
SETUP, ACTIVATE, PROCESSING, PROCESS, SAVE_AND_RESTORE, RESTORE, VALUE_CALLS, TEXT_CALL, \
    QUERIES, ARRANGEMENT, RESTART = range(11)

BYPASS, PRESET = 0x62706173, 0x70727374


def u8(v):
    return bytes([v & 0xFF])


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def u64(v):
    return struct.pack("<Q", v & 0xFFFFFFFFFFFFFFFF)


def value(v):
    """A value as Value() reads it: 0..1 by a 16-bit step, NaN, infinities, or raw bits."""
    if isinstance(v, float) and math.isnan(v):
        return u8(2)
    if v in (math.inf, -math.inf):
        return u8(3) + u8(1 if v > 0 else 0)
    if 0.0 <= v <= 1.0 and round(v * 65535) / 65535 == v:
        return u8(0) + u16(round(v * 65535))
    return u8(7) + struct.pack("<d", v)


def param_id(i):
    """Id(): the plug-in's parameters 0..19, the bypass, the preset, or any id."""
    if i < 20:
        return u8(i)
    if i == BYPASS:
        return u8(161)
    if i == PRESET:
        return u8(160)
    return u8(255) + u32(i)


def setup(rate_index=0, block_index=1, sample64=False, mode=0):
    # mode pick, sample size pick, any block, block pick, rate pick, no raw rate
    return (u8(SETUP) + u8(mode) + u8(1 if sample64 else 0) + u32(0) + u8(block_index) +
            u8(rate_index) + u8(0))


def activate(on):
    return u8(ACTIVATE) + u8(1 if on else 0)


def process(frames_index, sample64, source, amplitude, channels, queues=(), context=None):
    """A stereo (or given) call: frames by pick index, the signal, parameter queues, a context."""
    out = u8(PROCESS) + u16(0) + u8(frames_index) + u8(1 if sample64 else 0)
    out += u8(1) + u8(1) + u8(source) + value(amplitude) + u32(12345)
    out += u8(channels) + u8(channels) + u8(0)  # input bus, output bus, no holes
    out += u8(len(queues))
    for pid, points in queues:
        out += param_id(pid) + u8(len(points))
        for offset, v in points:
            out += u16(offset + 100) + value(v)
    if context is None:
        out += u8(0)
    else:
        tempo, ppq = context
        out += u8(1) + u8(0)  # a context with the usual flags
        out += value(44100.0) + u64(0) + value(ppq) + value(0.0) + value(0.0) + value(4.0)
        out += u8(1) + value(tempo) + u32(4) + u32(4)
    if not queues:
        out += u8(1)  # an empty change list rather than none
    return out


def restore(values, count=20, flag_bytes=4, component=True):
    out = u8(RESTORE) + u8(1)
    out += u8(1) if count == 20 else u8(0) + u32(count + 8)
    out += u8(len(values)) + b"".join(value(v) for v in values) + u32(1) + u8(flag_bytes)
    return out + u8(1 if component else 0)


def value_call(pid, v, kind):
    return u8(VALUE_CALLS) + param_id(pid) + value(v) + u8(kind)


def text_call(pid, units):
    out = u8(TEXT_CALL) + param_id(pid) + u8(len(units))
    for unit in units:
        out += u8(unit) if unit < 128 else u8(200) + u16(unit)
    return out


DEFAULTS = [1000.0, 0.0, 0.0, 0.0, 50.0, 50.0, 0.0, 1.0, 0.0, 0.0, 0.0, 50.0, 50.0, 0.0, 1.0,
            0.0, 0.0, 0.0, 1.0, 1.0]

SEEDS = {
    # A session: set-up, automation with a synced LFO and a playing transport, a save and restore.
    "session": setup() + activate(True) + process(
        2, False, 2, 0.5, 2,
        queues=[(0, [(0, 0.4)]), (1, [(0, 0.8)]), (8, [(0, 3 / 7)]), (10, [(0, 0.7)])],
        context=(128.0, 2.5)) + process(2, False, 3, 0.9, 2) + u8(SAVE_AND_RESTORE),
    # Stop and start around a run, 64-bit.
    "restart": setup(sample64=True) + activate(True) + process(4, True, 3, 0.5, 2) +
    activate(False) + activate(True) + process(4, True, 0, 0.0, 2) + u8(RESTART) +
    process(2, True, 2, 0.25, 1),
    # A huge announced block and a block beyond the buffers.
    "huge-block": setup(block_index=5) + activate(True) + process(5, False, 2, 0.5, 2),
    # A tone near the float maximum through a resonance without saturation.
    "float-max": setup() + activate(True) + process(
        4, False, 2, 3e38, 2, queues=[(1, [(0, 0.9)]), (18, [(0, 0.0)])]),
    # States with infinities, NaN, short and long counts.
    "states": restore(DEFAULTS[:2] + [math.inf] + DEFAULTS[3:]) +
    restore([math.nan, -math.inf] + DEFAULTS[2:], flag_bytes=2) +
    restore(DEFAULTS[:10], count=20) + restore(DEFAULTS + [1.0, 2.0], count=22, component=False),
    # Typed text: a lone surrogate inside the text, a pair, a number, a number with its unit.
    "typed-text": text_call(0, [0xD800, ord("1")]) + text_call(2, [0xD83D, 0xDE00]) +
    text_call(BYPASS, [ord("o"), ord("n")]) + text_call(0, [ord(c) for c in "1000 Hz"]) +
    text_call(PRESET, [ord("5")]),
    # Conversions at and beyond the edges, and a value's text typed back.
    "conversions": value_call(BYPASS, 2147483648.0, 0) + value_call(PRESET, -3.0, 1) +
    value_call(2, math.nan, 0) + value_call(0, math.inf, 3) + value_call(0, 0.5, 2) +
    value_call(16, 0.7, 2),
}


def main():
    CORPUS.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (CORPUS / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
