#!/usr/bin/env python3
"""Checks `qv library text` against files an office suite writes.

LibreOffice headless converts one source text (a document, a table and a slide deck) to every
format the library reads; the words qv prints for each file must be the source's words in the
same order (layout white space is ignored). Exits 77 (skipped) when LibreOffice is missing.

usage: qv_office_text_check.py QV
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

PARAGRAPHS = [
    "Quarterly report for the northern region",
    "Sales grew by twelve percent while costs stayed flat",
    "The naïve café owner signed the renewal in März",
    "Next steps: hire two engineers and open the Leeds office",
]

TABLE = [
    ["Region", "Total", "Owner"],
    ["North", "42", "Alice"],
    ["South", "17", "Bob"],
]

SLIDES = [
    ("Launch plan", "Ship the beta in spring"),
    ("Risks", "Suppliers may be late"),
]


def words(text):
    return text.split()


def flat_presentation():
    pages = []
    for number, (title, body) in enumerate(SLIDES, start=1):
        pages.append(
            f'<draw:page draw:name="page{number}">'
            '<draw:frame svg:x="1cm" svg:y="1cm" svg:width="20cm" svg:height="3cm">'
            f"<draw:text-box><text:p>{title}</text:p></draw:text-box></draw:frame>"
            '<draw:frame svg:x="1cm" svg:y="5cm" svg:width="20cm" svg:height="8cm">'
            f"<draw:text-box><text:p>{body}</text:p></draw:text-box></draw:frame>"
            "</draw:page>"
        )
    return (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
        'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
        'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">'
        "<office:body><office:presentation>" + "".join(pages) + "</office:presentation></office:body>"
        "</office:document>"
    )


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    qv = os.path.abspath(sys.argv[1])
    soffice = shutil.which("soffice")
    if soffice is None:
        print("soffice is not installed; skipped")
        return 77

    folder = tempfile.mkdtemp(prefix="qv_office_text_")
    try:
        with open(os.path.join(folder, "report.txt"), "w", encoding="utf-8") as out:
            out.write("\n\n".join(PARAGRAPHS) + "\n")
        with open(os.path.join(folder, "table.csv"), "w", encoding="utf-8") as out:
            out.write("".join(",".join(row) + "\n" for row in TABLE))
        with open(os.path.join(folder, "deck.fodp"), "w", encoding="utf-8") as out:
            out.write(flat_presentation())

        document_words = [w for p in PARAGRAPHS for w in words(p)]
        table_words = [cell for row in TABLE for cell in row]
        # A legacy workbook gives its shared strings, so its numbers are not part of its text.
        table_strings = [cell for cell in table_words if not cell.isdigit()]
        deck_words = [w for slide in SLIDES for part in slide for w in words(part)]
        cases = [
            ("report.txt", "docx", "docx:MS Word 2007 XML", document_words),
            ("report.txt", "odt", "odt", document_words),
            ("report.txt", "rtf", "rtf", document_words),
            ("report.txt", "doc", "doc:MS Word 97", document_words),
            ("table.csv", "xlsx", "xlsx", table_words),
            ("table.csv", "xls", "xls:MS Excel 97", table_strings),
            ("table.csv", "ods", "ods", table_words),
            ("deck.fodp", "pptx", "pptx:Impress MS PowerPoint 2007 XML", deck_words),
            ("deck.fodp", "odp", "odp", deck_words),
            ("deck.fodp", "ppt", "ppt:MS PowerPoint 97", deck_words),
        ]

        profile = "file://" + os.path.join(folder, "profile")
        failures = []
        for source, extension, target, expected in cases:
            converted = os.path.join(folder, os.path.splitext(source)[0] + "." + extension)
            subprocess.run(
                [soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", target,
                 "--outdir", folder, os.path.join(folder, source)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180, check=False)
            if not os.path.exists(converted):
                failures.append(f"{extension}: LibreOffice wrote no file")
                continue
            result = subprocess.run([qv, "library", "text", converted], capture_output=True, timeout=60,
                                    check=False)
            got = words(result.stdout.decode("utf-8", errors="replace"))
            if result.returncode != 0:
                failures.append(f"{extension}: qv failed: {result.stderr.decode(errors='replace').strip()}")
            elif got != expected:
                failures.append(f"{extension}: words differ\n  expected {expected}\n  got      {got}")
            else:
                print(f"{extension}: {len(got)} words equal")
        for failure in failures:
            print(failure, file=sys.stderr)
        return 1 if failures else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
