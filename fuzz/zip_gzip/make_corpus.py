#!/usr/bin/env python3
"""Writes the seed corpus for zip_gzip_fuzzer: small gzip files with the optional header fields,
several members, trailing bytes and damaged trailers. Run once from the repository root:
python3 fuzz/zip_gzip/make_corpus.py fuzz/zip_gzip/corpus"""

import gzip
import struct
import sys
import zlib
from pathlib import Path


def member(content, flags=0, extra=b"", name=b"", comment=b"", hcrc=0, crc_xor=0):
    head = bytes([0x1F, 0x8B, 8, flags, 0, 0, 0, 0, 0, 3])
    if flags & 0x04:
        head += struct.pack("<H", len(extra)) + extra
    if flags & 0x08:
        head += name + b"\0"
    if flags & 0x10:
        head += comment + b"\0"
    if flags & 0x02:
        head += struct.pack("<H", hcrc)
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    body = c.compress(content) + c.flush()
    return head + body + struct.pack("<II", zlib.crc32(content) ^ crc_xor, len(content) & 0xFFFFFFFF)


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    text = b"spell checker dictionary entry\n" * 10
    seeds = {
        "python_gzip": gzip.compress(text, mtime=0),
        "empty_content": member(b""),
        "name_and_comment": member(text, 0x18, name=b"words.txt", comment=b"en"),
        "extra_and_header_crc": member(text, 0x06, extra=b"AB\x02\x00xy", hcrc=0x1234),
        "two_members": member(b"first\n") + member(b"second\n"),
        "trailing_zeros": member(b"x") + bytes(20),
        "wrong_crc": member(text, crc_xor=1),
        "truncated_trailer": member(text)[:-3],
        "method_9": bytes([0x1F, 0x8B, 9, 0]) + bytes(20),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "corpus")
