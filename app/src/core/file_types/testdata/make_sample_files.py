#!/usr/bin/env python3
"""Writes small real files of the kinds the file type checks know into the given folder.

Everything is made by hand with the standard library (no imaging or PDF packages), so the
files are byte-exact and the same on every machine. Run: make_sample_files.py OUTPUT_FOLDER
"""
import os
import shutil
import struct
import sys
import zipfile
import zlib

out = sys.argv[1]


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


# --- PDF -------------------------------------------------------------------------------------


def pdf(objects, trailer_extra=b""):
    """A PDF with a correct cross-reference table; objects are numbered from 1."""
    body = b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"
    offsets = []
    for number, content in enumerate(objects, start=1):
        offsets.append(len(body))
        body += b"%d 0 obj\n" % number + content + b"\nendobj\n"
    xref = len(body)
    body += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        body += b"%010d 00000 n \n" % offset
    body += b"trailer\n<< /Size %d /Root 1 0 R " % (len(objects) + 1) + trailer_extra + b">>\n"
    body += b"startxref\n%d\n%%%%EOF\n" % xref
    return body


def stream(data, extra=b""):
    return b"<< /Length %d " % len(data) + extra + b">>\nstream\n" + data + b"\nendstream"


page_text = b"BT /F1 12 Tf 72 720 Td (Hello) Tj ET"
basic_objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
    b" /Resources << /Font << /F1 5 0 R >> >> >>",
    stream(page_text),
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
]
write("sample.pdf", pdf(basic_objects))

# A PDF about encryption: the name appears in its page text, a string and its metadata only.
about = list(basic_objects)
about[3] = stream(b"BT /F1 12 Tf 72 720 Td (The /Encrypt entry names the key \\(see /Encrypt\\)) Tj ET")
about.append(stream(b"<x:xmpmeta><dc:title>/Encrypt /EncryptMetadata</dc:title></x:xmpmeta>",
                    b"/Type /Metadata /Subtype /XML "))
about.append(b"<< /Title (How /Encrypt works) /Subject <2F456E6372797074> >>")
write("about_encryption.pdf", pdf(about, b"/Info 7 0 R "))

# The trailer names an encryption dictionary (a hand-written stand-in for a protected file).
locked = list(basic_objects)
locked.append(b"<< /Filter /Standard /V 2 /R 3 /Length 128 /P -3904 /O <00> /U <00> >>")
write("trailer_encrypt.pdf", pdf(locked, b"/Encrypt 6 0 R /ID [<01> <01>] "))
# The same key written with a #xx escape is still the same name.
write("escaped_encrypt.pdf", pdf(locked, b"/Encr#79pt 6 0 R /ID [<01> <01>] "))

# --- PNG, GIF, WebP ----------------------------------------------------------------------------


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


write("sample.png", b"\x89PNG\r\n\x1a\n"
      + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
      + png_chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00"))
      + png_chunk(b"IEND", b""))

write("sample.gif", b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
      b",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")

# Lossless WebP of one pixel: every prefix code is a simple code with one symbol.
vp8l = b"\x2f\x00\x00\x00\x00\x88\x88\x08"
write("sample.webp", b"RIFF" + struct.pack("<I", 4 + 8 + len(vp8l)) + b"WEBP"
      + b"VP8L" + struct.pack("<I", len(vp8l)) + vp8l)

# --- JPEG --------------------------------------------------------------------------------------


def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg_core():
    """Tables, frame and scan of an 8x8 grey baseline picture, without SOI and EOI."""
    dqt = segment(0xDB, b"\x00" + bytes([1] * 64))
    sof = segment(0xC0, b"\x08\x00\x08\x00\x08\x01\x01\x11\x00")
    # One code of length 1 in each table: DC category 0, AC end of block.
    dht_dc = segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x00")
    dht_ac = segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    sos = segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    data = b"\x3f"  # DC 0 then end of block (bits 0 0), padded with ones
    return dqt + sof + dht_dc + dht_ac + sos + data


def jpeg(app=b""):
    return b"\xff\xd8" + app + jpeg_core() + b"\xff\xd9"


jfif = segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
thumbnail = jpeg()
# Exif with a thumbnail: the thumbnail's own end marker sits inside the APP1 segment.
exif_payload = b"Exif\x00\x00" + b"MM\x00\x2a\x00\x00\x00\x08" + b"\x00\x00" + b"\x00\x00\x00\x00" + thumbnail
exif = segment(0xE1, exif_payload)
spiff = segment(0xE8, b"SPIFF\x00\x01\x00\x01\x00\x00\x08\x00\x00\x00\x08\x00\x00\x00\x08\x01\x0a\x00\x00\x00\x48\x00\x00\x00\x48")
adobe = segment(0xEE, b"Adobe\x00\x64\x00\x00\x00\x00\x01")

write("jfif.jpg", jpeg(jfif))
write("exif.jpg", jpeg(exif))
write("spiff.jpg", jpeg(spiff))
write("adobe.jpg", jpeg(adobe))
write("raw.jpg", jpeg())
# A camera or phone picture with bytes after the end marker (padding, a trailer, a motion video).
write("trailing.jpg", jpeg(exif) + b"\x00" * 16 + b"\x00\x00\x00\x18ftypmp42" + b"\x00" * 40)
# Cut off inside the scan: the only end marker left is the thumbnail's.
whole = jpeg(exif)
write("truncated.jpg", whole[:-3])

# --- Office, OpenDocument, ZIP -------------------------------------------------------------------

content_types = (b'<?xml version="1.0" encoding="UTF-8"?>'
                 b'<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')


def package(name, main_part):
    with zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", content_types)
        z.writestr("_rels/.rels", b"<Relationships/>")
        z.writestr(main_part, b"<root/>")


package("sample.docx", "word/document.xml")
package("sample.xlsx", "xl/workbook.xml")
package("sample.pptx", "ppt/presentation.xml")
with zipfile.ZipFile(os.path.join(out, "sample.odt"), "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.text")
    z.writestr("content.xml", "<office:document-content/>")
with zipfile.ZipFile(os.path.join(out, "sample.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("readme.txt", "hello")
# A ZIP whose first entry names a Windows program.
with zipfile.ZipFile(os.path.join(out, "setup_bundle.zip"), "w") as z:
    z.writestr("setup.exe", b"MZ")

# --- Programs and text ---------------------------------------------------------------------------

# The smallest PE header: DOS stub pointing at a COFF header for i386 without sections.
pe = bytearray(b"MZ" + b"\x00" * 0x3A + struct.pack("<I", 0x40))
pe += b"PE\x00\x00" + struct.pack("<HHIIIHH", 0x14C, 0, 0, 0, 0, 0, 0x0102)
write("setup.exe", bytes(pe))
shutil.copyfile("/bin/true", os.path.join(out, "tool"))

write("notes.txt", "Grüße aus Köln — 東京\n".encode("utf-8"))
write("data.json", b'{"name": "Quorvel", "count": 3}\n')
write("latin1.txt", "Gr\xfc\xdfe\n".encode("latin-1"))
