#!/usr/bin/env python3
"""Writes the seed corpus: small compound files holding a Word piece table, a BIFF8 workbook and
a damaged chain. Streams live in regular 512-byte sectors (mini stream cut-off 0)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
END, FREE, FATSECT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD


def compound(streams):
    sectors, fat = [], [FATSECT]
    def place(data):
        if not data:
            return END
        first = len(fat)
        count = (len(data) + 511) // 512
        for k in range(count):
            fat.append(len(fat) + 1 if k + 1 < count else END)
            sectors.append(data[k * 512:(k + 1) * 512].ljust(512, b"\0"))
        return first
    directory_start = place(b"\0" * 128 * (len(streams) + 1))
    entries = [(u"Root Entry", 5, END, 0)]
    for name, data in streams:
        entries.append((name, 2, place(data), len(data)))
    directory = b""
    for name, kind, start, size in entries:
        raw = name.encode("utf-16-le")
        entry = raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw) + 2, kind, 1)
        entry += struct.pack("<III", FREE, FREE, FREE) + b"\0" * 36 + struct.pack("<III", start, size, 0)
        directory += entry
    for k in range(0, len(directory), 512):
        sectors[k // 512] = directory[k:k + 512].ljust(512, b"\0")
    fat += [FREE] * (128 - len(fat))
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
    header += b"\0" * 10 + struct.pack("<IIIIIIII", 1, directory_start, 0, 0, END, 0, END, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108
    return header + struct.pack("<128I", *fat) + b"".join(sectors)


def word(text, table_one=True):
    stream = bytearray(0x800)
    struct.pack_into("<H", stream, 0, 0xA5EC)
    struct.pack_into("<H", stream, 10, 0x0200 if table_one else 0)
    struct.pack_into("<H", stream, 32, 14)
    struct.pack_into("<H", stream, 62, 22)
    struct.pack_into("<I", stream, 76, len(text))
    struct.pack_into("<H", stream, 152, 93)
    stream += text.encode("cp1252")
    plc = struct.pack("<II", 0, len(text)) + struct.pack("<HIH", 0, (0x800 * 2) | 0x40000000, 0)
    clx = b"\x02" + struct.pack("<I", len(plc)) + plc
    struct.pack_into("<II", stream, 152 + 266, 0, len(clx))
    return compound([(u"WordDocument", bytes(stream)), (u"1Table" if table_one else u"0Table", clx)])


def record(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def xls_string(text):
    return struct.pack("<HB", len(text), 0) + text.encode("cp1252")


def workbook():
    sst = struct.pack("<II", 3, 2) + xls_string("Name") + xls_string("Amount")
    records = record(0x0809, b"\0" * 16) + record(0x00FC, sst)
    records += record(0x00FD, b"\0" * 6 + struct.pack("<I", 0)) + record(0x0204, b"\0" * 6 + xls_string("Label"))
    return compound([(u"Workbook", records)])


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    seeds = {
        "word_table_one.doc": word("Hello from a piece table\r\x13 HYPERLINK x \x14link\x15\r"),
        "word_table_zero.doc": word("A\x07B\x07\x07", table_one=False),
        "workbook.xls": workbook(),
    }
    looped = bytearray(word("Loop"))
    struct.pack_into("<I", looped, 512 + 4 * 2, 2)
    seeds["looped_chain.doc"] = bytes(looped)
    seeds["short_signature.bin"] = b"\xD0\xCF\x11\xE0" + b"printable run of enough length\x01" * 10
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as handle:
            handle.write(data)


if __name__ == "__main__":
    main()
