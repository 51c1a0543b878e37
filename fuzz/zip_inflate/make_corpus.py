#!/usr/bin/env python3
"""Writes the seed corpus for zip_inflate_fuzzer: small raw DEFLATE streams of every block type
(from Python's zlib and by hand), zlib-framed and damaged ones. Run once from the repository root:
python3 fuzz/zip_inflate/make_corpus.py fuzz/zip_inflate/corpus"""

import sys
import zlib
from pathlib import Path


def raw(data, level=6, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
    return c.compress(data) + c.flush()


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    text = b"<w:p><w:r><w:t>Quorvel document text, text, text.</w:t></w:r></w:p>\n" * 20
    seeds = {
        "empty_fixed_block": bytes([0x03, 0x00]),
        "stored_block": raw(b"stored bytes", 0),
        "fixed_block": raw(text[:200], 6, zlib.Z_FIXED),
        "dynamic_block": raw(text, 9),
        "huffman_only": raw(text[:300], 6, zlib.Z_HUFFMAN_ONLY),
        "run_of_one_byte": raw(b"a" * 2000, 9, zlib.Z_RLE),
        "zlib_framed": zlib.compress(text, 6),
        "truncated": raw(text, 6)[:40],
        "trailing_bytes": raw(b"hello hello hello", 6) + b"\x00\x01\x02",
        "reserved_block_type": bytes([0x07, 0x00]),
        "stored_length_check": bytes([0x01, 0x05, 0x00, 0x00, 0x00]) + b"abcde",
        # A non-final stored block followed by a final fixed one.
        "two_blocks": bytes([0x00, 0x03, 0x00, 0xFC, 0xFF]) + b"abc" + raw(b"def", 6, zlib.Z_FIXED),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "corpus")
