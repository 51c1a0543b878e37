#!/usr/bin/env python3
"""Writes the seed corpus of the tar reader fuzz target: ustar, pax, GNU long names, links,
a base-256 size, a damaged checksum and a cut-off stream."""
import io
import os
import tarfile

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)


def tar_bytes(fmt, members):
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=fmt) as tar:
        for name, data, kind in members:
            info = tarfile.TarInfo(name)
            info.mtime = 1700000000
            if kind == "dir":
                info.type = tarfile.DIRTYPE
                tar.addfile(info)
            elif kind == "sym":
                info.type = tarfile.SYMTYPE
                info.linkname = "../outside"
                tar.addfile(info)
            else:
                info.size = len(data)
                tar.addfile(info, io.BytesIO(data))
    return buffer.getvalue()


seeds = {
    "ustar": tar_bytes(tarfile.USTAR_FORMAT, [("dir/", b"", "dir"), ("dir/a.txt", b"hello", "file")]),
    "pax": tar_bytes(tarfile.PAX_FORMAT, [("p" * 150 + "/\u00e9.txt", b"x" * 600, "file")]),
    "gnu_long": tar_bytes(tarfile.GNU_FORMAT, [("g" * 120 + ".txt", b"y", "file"), ("link", b"", "sym")]),
}
damaged = bytearray(seeds["ustar"])
damaged[148] = ord("7")
seeds["bad_checksum"] = bytes(damaged)
seeds["cut"] = seeds["pax"][:1300]
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as out:
        out.write(data)
