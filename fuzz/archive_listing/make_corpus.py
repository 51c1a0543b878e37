#!/usr/bin/env python3
"""Writes the seed corpus of the archive listing fuzz target: a small ZIP (stored and deflated
entries, a folder), a tar, a gzip of a tar and a damaged ZIP end record."""
import gzip
import io
import os
import tarfile
import zipfile

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)

zip_buffer = io.BytesIO()
with zipfile.ZipFile(zip_buffer, "w") as archive:
    archive.writestr("docs/", b"")
    archive.writestr("docs/a.txt", b"hello", compress_type=zipfile.ZIP_STORED)
    archive.writestr("b.txt", b"b" * 2000, compress_type=zipfile.ZIP_DEFLATED)
    archive.writestr("../evil.txt", b"x")
tar_buffer = io.BytesIO()
with tarfile.open(fileobj=tar_buffer, mode="w") as tar:
    info = tarfile.TarInfo("t.txt")
    info.size = 3
    tar.addfile(info, io.BytesIO(b"abc"))
seeds = {
    "zip": zip_buffer.getvalue(),
    "tar": tar_buffer.getvalue(),
    "tar_gz": gzip.compress(tar_buffer.getvalue(), mtime=0),
    "zip_cut_end": zip_buffer.getvalue()[:-10],
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as out:
        out.write(data)
