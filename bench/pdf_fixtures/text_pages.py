#!/usr/bin/env python3
"""Writes a text PDF of N pages (50 Flate-compressed lines each, one shared Helvetica font) with a
classic cross-reference table: the input of the PDF benchmarks.

usage: text_pages.py OUT.pdf PAGES
"""
import sys, zlib
path, pages = sys.argv[1], int(sys.argv[2])
objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}
kids = []
for i in range(pages):
    page, content = 4 + 2 * i, 5 + 2 * i
    text = b"".join(b"BT /F1 11 Tf 72 %d Td (Page %d line %d of the benchmark text) Tj ET\n" % (760 - 14 * k, i + 1, k)
                    for k in range(50))
    data = zlib.compress(text)
    objects[content] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream"
    objects[page] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >>"
                     b" /Contents %d 0 R >>" % content)
    kids.append(b"%d 0 R" % page)
objects[2] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, b" ".join(kids))
out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
offsets = {}
for number in sorted(objects):
    offsets[number] = len(out)
    out += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
size = max(objects) + 1
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % size
for number in range(1, size):
    out += b"%010d 00000 n \n" % offsets[number]
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
open(path, "wb").write(out)
