#!/usr/bin/env python3
"""Writes the seed corpus for method_codec_fuzzer: a handful of values, calls and reply
envelopes in the standard codec's byte layout (little-endian, padding measured from the
start of the message). Run once: python3 fuzz/method_codec/make_corpus.py fuzz/method_codec/corpus"""

import struct
import sys
from pathlib import Path


class Writer:
    def __init__(self):
        self.out = bytearray()

    def size(self, n):
        if n < 254:
            self.out.append(n)
        elif n <= 0xFFFF:
            self.out += b"\xfe" + struct.pack("<H", n)
        else:
            self.out += b"\xff" + struct.pack("<I", n)

    def align(self, n):
        while len(self.out) % n:
            self.out.append(0)

    def value(self, v):
        if v is None:
            self.out.append(0)
        elif v is True:
            self.out.append(1)
        elif v is False:
            self.out.append(2)
        elif isinstance(v, int):
            if -(2**31) <= v < 2**31:
                self.out.append(3)
                self.out += struct.pack("<i", v)
            else:
                self.out.append(4)
                self.out += struct.pack("<q", v)
        elif isinstance(v, float):
            self.out.append(6)
            self.align(8)
            self.out += struct.pack("<d", v)
        elif isinstance(v, str):
            data = v.encode("utf-8")
            self.out.append(7)
            self.size(len(data))
            self.out += data
        elif isinstance(v, bytes):
            self.out.append(8)
            self.size(len(v))
            self.out += v
        elif isinstance(v, tuple):  # (type byte, format, alignment, elements): a typed list
            kind, fmt, alignment, elements = v
            self.out.append(kind)
            self.size(len(elements))
            self.align(alignment)
            for e in elements:
                self.out += struct.pack("<" + fmt, e)
        elif isinstance(v, list):
            self.out.append(12)
            self.size(len(v))
            for e in v:
                self.value(e)
        elif isinstance(v, dict):
            self.out.append(13)
            self.size(len(v))
            for k, e in v.items():
                self.value(k)
                self.value(e)
        else:
            raise TypeError(v)
        return self


def encode(*values, prefix=b""):
    w = Writer()
    w.out += prefix
    for v in values:
        w.value(v)
    return bytes(w.out)


SEEDS = {
    "value_null": encode(None),
    "value_scalars": encode([True, False, 7, -(2**40), 1.5, "text"]),
    "value_double_after_string": encode(["ab", 0.25]),
    "value_typed_lists": encode([b"\x01\x02", (9, "i", 4, [1, -1]), (10, "q", 8, [2**40]),
                                 (14, "f", 4, [0.5]), (11, "d", 8, [1.0, -2.0])]),
    "value_nested_map": encode({"k": [True, {"x": (9, "i", 4, [5])}], 3: None}),
    "value_long_string": encode("x" * 300),
    "value_large_int": bytes([5, 2]) + b"1F",
    "call_map_arguments": encode("open", {"path": "/a", "line": 4}),
    "call_double_argument": encode("zoom", 1.25),
    "envelope_success": encode({"ok": True}, prefix=b"\x00"),
    "envelope_error": encode("bad_input", "no such file", {"path": "/x"}, prefix=b"\x01"),
    "envelope_error_null_message": encode("E", None, None, prefix=b"\x01"),
    "envelope_error_stack_trace": encode("E", None, None, "at main", prefix=b"\x01"),
    "envelope_not_implemented": b"",
}


def main():
    target = Path(sys.argv[1])
    target.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (target / name).write_bytes(data)


if __name__ == "__main__":
    main()
