#!/usr/bin/env python3
"""Prints the width tables of pdf_standard_font.cpp from groff's devps font descriptions, which
afmtodit generated from Adobe's AFM files of the standard fonts. Usage: gen_standard_font_widths.py [DIR]"""
import sys

DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/groff/1.22.4/font/devps"
ASCII = ("space exclam quotedbl numbersign dollar percent ampersand quotesingle parenleft parenright "
         "asterisk plus comma hyphen period slash zero one two three four five six seven eight nine colon "
         "semicolon less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "
         "bracketleft backslash bracketright asciicircum underscore grave a b c d e f g h i j k l m n o p q r "
         "s t u v w x y z braceleft bar braceright asciitilde").split()
LATIN1 = ("exclamdown cent sterling currency yen brokenbar section dieresis copyright ordfeminine "
          "guillemotleft logicalnot registered macron degree plusminus twosuperior threesuperior acute mu "
          "paragraph periodcentered cedilla onesuperior ordmasculine guillemotright onequarter onehalf "
          "threequarters questiondown AE Eth multiply Oslash Thorn germandbls ae eth divide oslash thorn").split()
CP1252 = ("Euro quotesinglbase florin quotedblbase ellipsis dagger daggerdbl circumflex perthousand "
          "guilsinglleft OE quoteleft quoteright quotedblleft quotedblright bullet endash emdash tilde "
          "trademark guilsinglright oe").split()
# The micro sign: groff's AFM revision differs from the core-font AFMs that PDF readers use
# (and that the metric-compatible URW fonts match).
CORE_OVERRIDES = {"HR": {"mu": 556}, "TR": {"mu": 500}, "TB": {"mu": 556}, "TI": {"mu": 500}, "TBI": {"mu": 576}}
FACES = [("HR", "kHelvetica"), ("HB", "kHelveticaBold"), ("TR", "kTimesRoman"), ("TB", "kTimesBold"),
         ("TI", "kTimesItalic"), ("TBI", "kTimesBoldItalic")]


def widths(face):
    table = {}
    in_charset = False
    for line in open(f"{DIR}/{face}", encoding="latin-1"):
        line = line.rstrip("\n")
        if line == "charset":
            in_charset = True
            continue
        if not in_charset:
            continue
        fields = line.split("\t")
        if len(fields) >= 5:
            table.setdefault(fields[4], int(fields[1].split(",")[0]))
    table.update(CORE_OVERRIDES.get(face, {}))
    return table


ACCENTED = {"A": "Agrave Aacute Acircumflex Atilde Adieresis Aring", "C": "Ccedilla", "E": "Egrave Eacute Ecircumflex Edieresis",
            "I": "Igrave Iacute Icircumflex Idieresis", "N": "Ntilde", "O": "Ograve Oacute Ocircumflex Otilde Odieresis",
            "U": "Ugrave Uacute Ucircumflex Udieresis", "Y": "Yacute Ydieresis", "S": "Scaron", "Z": "Zcaron",
            "a": "agrave aacute acircumflex atilde adieresis aring", "c": "ccedilla", "e": "egrave eacute ecircumflex edieresis",
            "n": "ntilde", "o": "ograve oacute ocircumflex otilde odieresis", "u": "ugrave uacute ucircumflex udieresis",
            "y": "yacute ydieresis", "s": "scaron", "z": "zcaron"}

for face, const in FACES:
    t = widths(face)
    extra = [t[n] for n in LATIN1 + CP1252]
    assert len(extra) == 63
    # Accented letters take their base letter's width; the accented i is built on the dotless i,
    # whose width can differ from "i".
    for base, names in ACCENTED.items():
        assert all(t[n] == t[base] for n in names.split()), (face, base)
    accented_i = {t[n] for n in "igrave iacute icircumflex idieresis".split()}
    assert len(accented_i) == 1
    def rows(values):
        return "\n".join("    " + ", ".join(str(v) for v in values[i:i + 16]) + "," for i in range(0, len(values), 16))
    print(f"constexpr FaceWidths {const}{{\n  {{\n{rows([t[n] for n in ASCII])}\n  }},\n  {{\n{rows(extra)}\n  }},\n  {accented_i.pop()}}};\n")
